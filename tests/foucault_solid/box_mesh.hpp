// A structured box of tetrahedra for the cases of foucault_solid: nx × ny × nz cells,
// each cut into six positively oriented tetrahedra along its main diagonal, every
// cell of air (reference 1) unless its centre lies in one of the conductor blocks
// (reference 2); faces labelled by label_faces along x, b being the index of the block
// that holds the cell.
#pragma once

#include <array>
#include <vector>

#include "solid_cases.hpp"

namespace fs_test {

struct block {
  double x0, x1, y0, y1, z0, z1;
  bool holds(double x, double y, double z) const {
    return x > x0 && x < x1 && y > y0 && y < y1 && z > z0 && z < z1;
  }
};

struct box_spec {
  double lx = 1, ly = 1, lz = 1;
  int nx = 2, ny = 2, nz = 2;
  std::vector<block> conductors;
};

inline tets box_mesh(const box_spec& s) {
  tets t;
  const auto node = [&](int i, int j, int k) { return 1 + i + (s.nx + 1) * (j + (s.ny + 1) * k); };
  for (int k = 0; k <= s.nz; ++k)
    for (int j = 0; j <= s.ny; ++j)
      for (int i = 0; i <= s.nx; ++i) t.z.push_back({s.lx * i / s.nx, s.ly * j / s.ny, s.lz * k / s.nz});
  std::vector<int> cell_block;  // per element: the conductor block of its cell, or -1
  static constexpr int perms[6][3] = {{0, 1, 2}, {0, 2, 1}, {1, 0, 2}, {1, 2, 0}, {2, 0, 1}, {2, 1, 0}};
  for (int k = 0; k < s.nz; ++k)
    for (int j = 0; j < s.ny; ++j)
      for (int i = 0; i < s.nx; ++i) {
        const double cx = s.lx * (i + 0.5) / s.nx, cy = s.ly * (j + 0.5) / s.ny, cz = s.lz * (k + 0.5) / s.nz;
        int b = -1;
        for (std::size_t q = 0; q < s.conductors.size() && b < 0; ++q)
          if (s.conductors[q].holds(cx, cy, cz)) b = static_cast<int>(q);
        for (const auto& p : perms) {
          std::array<int, 3> at{i, j, k};
          std::array<int, 4> v{};
          v[0] = node(at[0], at[1], at[2]);
          for (int step = 0; step < 3; ++step) {
            ++at[static_cast<std::size_t>(p[step])];
            v[static_cast<std::size_t>(step + 1)] = node(at[0], at[1], at[2]);
          }
          // Positive orientation: an odd path order is turned by exchanging two corners.
          const bool odd = (p[0] == 0 && p[1] == 2) || (p[0] == 1 && p[1] == 0) || (p[0] == 2 && p[1] == 1);
          if (odd) std::swap(v[2], v[3]);
          t.mm.push_back(v);
          t.nsd.push_back(b < 0 ? 1 : 2);
          t.nrc.push_back({0, 0, 0, 0});
          cell_block.push_back(b);
        }
      }
  label_faces(t, cell_block, 0, s.lx);
  return t;
}

// Writes the total mesh of a box and the dielectric mesh of its air.
inline void write_box(const box_spec& s, const std::string& total, const std::string& dielectric) {
  write_total_and_air(box_mesh(s), total, dielectric);
}

}  // namespace fs_test
