// A structured box of tetrahedra for the cases of foucault_solid: nx × ny × nz cells,
// each cut into six positively oriented tetrahedra along its main diagonal, every
// cell of air (reference 1) unless its centre lies in one of the conductor blocks
// (reference 2). Face references:
//   - a conductor face on the wall x = 0 gets 11 + b, on the wall x = lx 21 + b, b being
//     the index of the block that holds its cell (the input surfaces);
//   - an air face on the outer boundary gets 7, an air face against a conductor 8
//     (together the boundary of the non-conducting region).
#pragma once

#include <algorithm>
#include <array>
#include <map>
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
  static constexpr int face[4][3] = {{0, 2, 1}, {0, 3, 2}, {0, 1, 3}, {1, 2, 3}};
  std::map<std::array<int, 3>, std::vector<std::pair<std::size_t, int>>> faces;
  for (std::size_t e = 0; e < t.mm.size(); ++e)
    for (int a = 0; a < 4; ++a) {
      std::array<int, 3> key{};
      for (int l = 0; l < 3; ++l) key[static_cast<std::size_t>(l)] = t.mm[e][static_cast<std::size_t>(face[a][l])];
      std::sort(key.begin(), key.end());
      faces[key].emplace_back(e, a);
    }
  const double tol = 1e-9 * std::max({s.lx, s.ly, s.lz});
  const auto on_wall = [&](const std::array<int, 3>& key, int c, double at) {
    return std::all_of(key.begin(), key.end(),
                       [&](int v) { return std::abs(t.z[static_cast<std::size_t>(v - 1)][static_cast<std::size_t>(c)] - at) < tol; });
  };
  for (const auto& [key, owners] : faces) {
    if (owners.size() == 1) {
      const auto [e, a] = owners[0];
      int& ref = t.nrc[e][static_cast<std::size_t>(a)];
      if (t.nsd[e] == 1)
        ref = 7;
      else if (on_wall(key, 0, 0.0))
        ref = 11 + cell_block[e];
      else if (on_wall(key, 0, s.lx))
        ref = 21 + cell_block[e];
    } else {
      for (int side = 0; side < 2; ++side) {
        const auto [e, a] = owners[static_cast<std::size_t>(side)];
        const auto [other, unused] = owners[static_cast<std::size_t>(1 - side)];
        if (t.nsd[e] == 1 && t.nsd[other] != 1) t.nrc[e][static_cast<std::size_t>(a)] = 8;
      }
    }
  }
  return t;
}

// Writes the total mesh of a box and the dielectric mesh of its air.
inline void write_box(const box_spec& s, const std::string& total, const std::string& dielectric) {
  const auto t = box_mesh(s);
  mesh::mesh_write(total, mesh_of(t, 6));
  mesh::mesh_write(dielectric, mesh_of(air_of(t, 1), 4));
}

}  // namespace fs_test
