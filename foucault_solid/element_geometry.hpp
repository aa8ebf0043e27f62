// The geometry of one tetrahedron of a mesh, as the element routines need it: its
// corner coordinates, signed volume and barycentric gradients.
#pragma once

#include <array>

#include "mesh.hpp"
#include "module_math.hpp"
#include "small_dense.hpp"

namespace element_geometry {

using small_dense::vec3;

// Column v: the coordinates of local vertex v of element k.
inline small_dense::mat34 corners(const mesh::mfm_mesh& m, int k) {
  small_dense::mat34 x;
  for (int v = 1; v <= 4; ++v) {
    const auto p = static_cast<std::size_t>(m.mm(static_cast<std::size_t>(v), static_cast<std::size_t>(k)));
    for (int c = 1; c <= 3; ++c) x(c, v) = m.z(static_cast<std::size_t>(c), p);
  }
  return x;
}

// det[x2 − x1, x3 − x1, x4 − x1] / 6: positive when vertex 4 lies on the side towards
// which (x2 − x1) × (x3 − x1) points.
inline double signed_volume(const small_dense::mat34& x) {
  small_dense::matrix<3, 3> d;
  for (int j = 1; j <= 3; ++j)
    for (int c = 1; c <= 3; ++c) d(c, j) = x(c, j + 1) - x(c, 1);
  return module_math::det(d) / 6.0;
}

// grad[v − 1] = ∇λ_v, v = 1..4; false for a degenerate element (after the inverse
// has printed its report).
inline bool gradients(const small_dense::mat34& x, std::array<vec3, 4>& grad) {
  small_dense::mat44 a;
  if (module_math::inverse3x4_1(x, a) != 1) return false;
  for (int v = 1; v <= 4; ++v) grad[static_cast<std::size_t>(v - 1)] = {a(v, 2), a(v, 3), a(v, 4)};
  return true;
}

inline double dot(const vec3& a, const vec3& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

}  // namespace element_geometry
