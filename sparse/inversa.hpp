// Inverses of small dense matrices. Each returns 1 on success and 0 on failure (a
// determinant of exactly 0), leaving the result untouched on failure; none reports.
#pragma once

#include "small_dense.hpp"

namespace inversa_mod {

// The inverse of the barycentric matrix of a tetrahedron: [1 1 1 1; x], x holding the
// coordinates of vertex v in column v. With a = the inverse, the barycentric
// coordinate of vertex v is a(v,1) + a(v,2)·x + a(v,3)·y + a(v,4)·z, so row v,
// columns 2 to 4, is its gradient. By the adjugate, without pivoting.
int inv3x4_1(const small_dense::mat34& x, small_dense::mat44& a);
// A general 4 × 4 matrix by the adjugate.
int inv4x4z(const small_dense::mat44& a, small_dense::mat44& inv);
// The determinant of a 4 × 4 matrix as the 24-term expansion.
double det4x4z(const small_dense::mat44& a);
// By 2 × 2 blocks, starting from the upper-left (a) or the lower-right (b) block.
int inv4x4a(const small_dense::mat44& a, small_dense::mat44& inv);
int inv4x4b(const small_dense::mat44& a, small_dense::mat44& inv);
int inv2x2(const small_dense::mat22& a, small_dense::mat22& inv);

}  // namespace inversa_mod
