// Tetrahedral meshes for the tests of the 3D static programs, built in the tests: a
// box of cubes each cut into six tetrahedra, and one octant of a spherical shell made
// of prisms each cut into three; written as mfm text or mum records.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "sequential_records.hpp"

namespace solid_test {

using point = std::array<double, 3>;

// Local faces of a tetrahedron: (1,3,2), (1,4,3), (1,2,4), (2,3,4); edges (1,2), (2,3),
// (3,1), (1,4), (2,4), (3,4) (0-based below).
inline constexpr int faces[4][3] = {{0, 2, 1}, {0, 3, 2}, {0, 1, 3}, {1, 2, 3}};
inline constexpr int edges[6][2] = {{0, 1}, {1, 2}, {2, 0}, {0, 3}, {1, 3}, {2, 3}};

struct tet_mesh {
  std::vector<point> z;
  std::vector<std::array<int, 4>> mm;  // 1-based vertex numbers
  std::vector<std::array<int, 4>> nrc;
  std::vector<std::array<int, 6>> nra;
  std::vector<int> nsd;

  int nel() const { return static_cast<int>(mm.size()); }
  int nver() const { return static_cast<int>(z.size()); }

  static double signed_volume(const point& a, const point& b, const point& c, const point& d) {
    const point u{b[0] - a[0], b[1] - a[1], b[2] - a[2]}, v{c[0] - a[0], c[1] - a[1], c[2] - a[2]},
        w{d[0] - a[0], d[1] - a[1], d[2] - a[2]};
    return (u[0] * (v[1] * w[2] - v[2] * w[1]) - u[1] * (v[0] * w[2] - v[2] * w[0]) +
            u[2] * (v[0] * w[1] - v[1] * w[0])) / 6;
  }
  double volume(int e) const {
    const auto& t = mm[static_cast<std::size_t>(e)];
    return signed_volume(z[t[0] - 1], z[t[1] - 1], z[t[2] - 1], z[t[3] - 1]);
  }
  // Adds an element with positive volume (two vertices swapped when needed).
  void add(std::array<int, 4> t, int domain) {
    if (signed_volume(z[t[0] - 1], z[t[1] - 1], z[t[2] - 1], z[t[3] - 1]) < 0) std::swap(t[0], t[1]);
    mm.push_back(t);
    nsd.push_back(domain);
  }
  // Face and edge references from functions of the vertex numbers.
  void tag(const std::function<int(const std::array<int, 3>&)>& face,
           const std::function<int(int, int)>& edge = [](int, int) { return 0; }) {
    nrc.clear();
    nra.clear();
    for (const auto& t : mm) {
      std::array<int, 4> f{};
      for (int j = 0; j < 4; ++j) f[j] = face({t[faces[j][0]], t[faces[j][1]], t[faces[j][2]]});
      std::array<int, 6> a{};
      for (int j = 0; j < 6; ++j) a[j] = edge(t[edges[j][0]], t[edges[j][1]]);
      nrc.push_back(f);
      nra.push_back(a);
    }
  }

  std::string mfm() const {
    std::ostringstream s;
    s.precision(17);
    s << nel() << ' ' << nver() << ' ' << nver() << " 3 4 4 6 4\n";
    for (const auto& t : mm) s << t[0] << ' ' << t[1] << ' ' << t[2] << ' ' << t[3] << '\n';
    for (const auto& t : nrc) s << t[0] << ' ' << t[1] << ' ' << t[2] << ' ' << t[3] << '\n';
    for (const auto& t : nra) s << t[0] << ' ' << t[1] << ' ' << t[2] << ' ' << t[3] << ' ' << t[4] << ' ' << t[5] << '\n';
    for (std::size_t k = 0; k < mm.size(); ++k) s << "0 0 0 0\n";
    for (const auto& p : z) s << p[0] << ' ' << p[1] << ' ' << p[2] << '\n';
    for (const int d : nsd) s << d << '\n';
    return s.str();
  }

  bool write_mum(const std::filesystem::path& file) const {
    sequential_records::output out(file);
    sequential_records::record r;
    r.put(std::vector<int>{nel(), nver(), nver(), 3, 4, 4, 6, 4});
    bool ok = out.write(r);
    r.clear();
    for (const auto* list : {&mm, &nrc})
      for (const auto& t : *list) r.put(std::span<const int>(t));
    for (const auto& t : nra) r.put(std::span<const int>(t));
    for (std::size_t k = 0; k < mm.size(); ++k) r.put(std::vector<int>{0, 0, 0, 0});
    for (const auto& p : z) r.put(std::span<const double>(p));
    ok = ok && out.write(r);
    r.clear();
    r.put(nsd);
    ok = ok && out.write(r);
    return out.close() && ok;
  }
};

// A box [0, lx] x [0, ly] x [0, lz] of nx x ny x nz cubes, each cut into the six
// tetrahedra around its main diagonal (the same cut everywhere, so faces match). Faces
// on z = 0 get reference 1, on z = lz 2, x = 0 3, x = lx 4, y = 0 5, y = ly 6, and
// faces on the plane z = inner_z (when set) 7. Domains from `domain` at the centroid.
struct box {
  int nx = 1, ny = 1, nz = 1;
  double lx = 1, ly = 1, lz = 1;
  double inner_z = -1;
  std::function<int(const point&)> domain = [](const point&) { return 1; };
  // Edge references from the end points (0 none).
  std::function<int(const point&, const point&)> edge = [](const point&, const point&) { return 0; };

  int id(int i, int j, int k) const { return 1 + i + (nx + 1) * (j + (ny + 1) * k); }

  tet_mesh build() const {
    tet_mesh m;
    for (int k = 0; k <= nz; ++k)
      for (int j = 0; j <= ny; ++j)
        for (int i = 0; i <= nx; ++i) m.z.push_back({lx * i / nx, ly * j / ny, lz * k / nz});
    static constexpr int perms[6][3] = {{0, 1, 2}, {0, 2, 1}, {1, 0, 2}, {1, 2, 0}, {2, 0, 1}, {2, 1, 0}};
    for (int k = 0; k < nz; ++k)
      for (int j = 0; j < ny; ++j)
        for (int i = 0; i < nx; ++i)
          for (const auto& p : perms) {
            std::array<int, 3> c{i, j, k};
            std::array<int, 4> t{};
            t[0] = id(c[0], c[1], c[2]);
            for (int s = 0; s < 3; ++s) {
              ++c[static_cast<std::size_t>(p[s])];
              t[static_cast<std::size_t>(s + 1)] = id(c[0], c[1], c[2]);
            }
            point g{};
            for (const int v : t)
              for (int s = 0; s < 3; ++s) g[static_cast<std::size_t>(s)] += m.z[static_cast<std::size_t>(v - 1)][static_cast<std::size_t>(s)] / 4;
            m.add(t, domain(g));
          }
    const double tol = 1e-12;
    m.tag([&](const std::array<int, 3>& f) {
      const auto all = [&](int axis, double value) {
        return std::all_of(f.begin(), f.end(), [&](int v) {
          return std::abs(m.z[static_cast<std::size_t>(v - 1)][static_cast<std::size_t>(axis)] - value) < tol;
        });
      };
      if (all(2, 0)) return 1;
      if (all(2, lz)) return 2;
      if (all(0, 0)) return 3;
      if (all(0, lx)) return 4;
      if (all(1, 0)) return 5;
      if (all(1, ly)) return 6;
      if (inner_z >= 0 && all(2, inner_z)) return 7;
      return 0;
    }, [&](int a, int c) { return edge(m.z[static_cast<std::size_t>(a - 1)], m.z[static_cast<std::size_t>(c - 1)]); });
    return m;
  }
};

// One octant (x, y, z >= 0) of the shell a <= r <= b: the flat triangle (1,0,0),
// (0,1,0), (0,0,1) cut into n^2 triangles, its points pushed out to the spheres of m + 1
// radii, each prism between two spheres cut into three tetrahedra. Faces on r = a get
// reference 1, on r = b reference 2; the three planes get none (a natural boundary,
// the symmetry of the whole shell).
inline tet_mesh shell_octant(double a, double b, int n, int m) {
  tet_mesh mesh;
  std::vector<std::array<int, 2>> ij;
  for (int i = 0; i <= n; ++i)
    for (int j = 0; i + j <= n; ++j) ij.push_back({i, j});
  const int ns = static_cast<int>(ij.size());
  const auto surface = [&](int i, int j) {
    return static_cast<int>(std::find(ij.begin(), ij.end(), std::array<int, 2>{i, j}) - ij.begin());
  };
  for (int k = 0; k <= m; ++k) {
    const double r = a + (b - a) * k / m;
    for (const auto& p : ij) {
      const point q{static_cast<double>(n - p[0] - p[1]) / n, static_cast<double>(p[0]) / n,
                    static_cast<double>(p[1]) / n};
      const double l = std::sqrt(q[0] * q[0] + q[1] * q[1] + q[2] * q[2]);
      mesh.z.push_back({r * q[0] / l, r * q[1] / l, r * q[2] / l});
    }
  }
  std::vector<std::array<int, 3>> triangles;
  for (int i = 0; i < n; ++i)
    for (int j = 0; i + j < n; ++j) {
      triangles.push_back({surface(i, j), surface(i + 1, j), surface(i, j + 1)});
      if (i + j + 2 <= n) triangles.push_back({surface(i + 1, j), surface(i + 1, j + 1), surface(i, j + 1)});
    }
  for (int k = 0; k < m; ++k)
    for (auto t : triangles) {
      std::sort(t.begin(), t.end());
      const int lo = k * ns + 1, hi = (k + 1) * ns + 1;
      const int A = t[0] + lo, B = t[1] + lo, C = t[2] + lo, A1 = t[0] + hi, B1 = t[1] + hi, C1 = t[2] + hi;
      mesh.add({A, B, C, A1}, 1);
      mesh.add({B, C, A1, B1}, 1);
      mesh.add({C, A1, B1, C1}, 1);
    }
  mesh.tag([&](const std::array<int, 3>& f) {
    const auto layer = [&](int v) { return (v - 1) / ns; };
    if (layer(f[0]) == 0 && layer(f[1]) == 0 && layer(f[2]) == 0) return 1;
    if (layer(f[0]) == m && layer(f[1]) == m && layer(f[2]) == m) return 2;
    return 0;
  });
  return mesh;
}

}  // namespace solid_test
