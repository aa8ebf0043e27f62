// A straight round wire along z through a coaxial cylinder of air, for the skin-effect
// cases of foucault_solid. The cross-section is the ring disc of the support library:
// `rings` evenly spaced rings up to the wire's radius a (reference 2) and `air_rings`
// evenly spaced rings from a to the outer radius b (reference 1), so the wire's surface
// is a polygon of 6·rings sides inscribed in its circle. The section is extruded in
// `layers` layers of thickness a / rings; each prism is cut into three tetrahedra by the
// diagonals from the lowest-numbered vertex of each side, which keeps neighbouring
// prisms conforming. Faces are labelled by label_faces along z: 11 at z = 0 and 21 at
// z = length (the wire's ends), 7 on the air's outer boundary, 8 on the air's side of
// the wire's surface.
#pragma once

#include <algorithm>
#include <array>
#include <vector>

#include "ring_disc.hpp"
#include "solid_cases.hpp"

namespace fs_test {

struct wire_spec {
  double a = 1, b = 1.5;
  int rings = 4, air_rings = 2, layers = 2;
  double length() const { return layers * a / rings; }
};

inline tets wire_mesh(const wire_spec& s) {
  std::vector<double> radii;
  for (int i = 1; i <= s.rings; ++i) radii.push_back(s.a * i / s.rings);
  for (int i = 1; i <= s.air_rings; ++i) radii.push_back(s.a + (s.b - s.a) * i / s.air_rings);
  const auto disc = test_support::rings_of(radii);
  const int per_layer = static_cast<int>(disc.p.size());
  tets t;
  for (int l = 0; l <= s.layers; ++l)
    for (const auto& p : disc.p) t.z.push_back({p[0], p[1], s.length() * l / s.layers});
  const auto x = [&](int v) { return t.z[static_cast<std::size_t>(v - 1)]; };
  const auto volume6 = [&](const std::array<int, 4>& v) {
    std::array<std::array<double, 3>, 3> d{};
    for (std::size_t r = 0; r < 3; ++r)
      for (std::size_t c = 0; c < 3; ++c) d[r][c] = x(v[r + 1])[c] - x(v[0])[c];
    return d[0][0] * (d[1][1] * d[2][2] - d[1][2] * d[2][1]) - d[0][1] * (d[1][0] * d[2][2] - d[1][2] * d[2][0]) +
           d[0][2] * (d[1][0] * d[2][1] - d[1][1] * d[2][0]);
  };
  std::vector<int> conductor;
  for (int l = 0; l < s.layers; ++l)
    for (const auto& tri : disc.t) {
      // Vertices in ascending number, below (p) and above (q = p + per_layer): the
      // side (pi, pj), i < j, is cut by the diagonal pi–qj.
      std::array<int, 3> p = tri.v;
      std::sort(p.begin(), p.end());
      for (auto& v : p) v += 1 + l * per_layer;
      const std::array<int, 3> q{p[0] + per_layer, p[1] + per_layer, p[2] + per_layer};
      for (auto v : {std::array<int, 4>{p[0], p[1], p[2], q[2]}, std::array<int, 4>{p[0], p[1], q[1], q[2]},
                     std::array<int, 4>{p[0], q[0], q[1], q[2]}}) {
        if (volume6(v) < 0) std::swap(v[2], v[3]);
        t.mm.push_back(v);
        const bool wire = tri.ring <= s.rings;
        t.nsd.push_back(wire ? 2 : 1);
        t.nrc.push_back({0, 0, 0, 0});
        conductor.push_back(wire ? 0 : -1);
      }
    }
  label_faces(t, conductor, 2, s.length());
  return t;
}

inline void write_wire(const wire_spec& s, const std::string& total, const std::string& dielectric) {
  write_total_and_air(wire_mesh(s), total, dielectric);
}

}  // namespace fs_test
