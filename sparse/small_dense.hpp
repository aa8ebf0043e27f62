// Small fixed-size dense matrices of 64-bit reals for element routines: 1-based,
// first index fastest, no allocation.
#pragma once

#include <array>
#include <cstddef>

namespace small_dense {

template <int R, int C>
struct matrix {
  std::array<double, static_cast<std::size_t>(R * C)> v{};
  double& operator()(int i, int j) { return v[static_cast<std::size_t>((i - 1) + (j - 1) * R)]; }
  double operator()(int i, int j) const {
    return v[static_cast<std::size_t>((i - 1) + (j - 1) * R)];
  }
};

using mat34 = matrix<3, 4>;  // column v: the coordinates of vertex v of a tetrahedron
using mat44 = matrix<4, 4>;
using mat22 = matrix<2, 2>;
using vec3 = std::array<double, 3>;

}  // namespace small_dense
