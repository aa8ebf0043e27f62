/*
 * Inverts small dense matrices and takes 4 × 4 determinants, with 1-based indices. The adjugate
 * path runs minor3, then cofactor, then det4x4z, then adjugate_inverse. The block routines split a
 * 4 × 4 matrix into 2 × 2 blocks with block, combine them through a Schur complement with mul, sub
 * and neg, and write them back with put.
 */
#include "inversa.hpp"

namespace inversa_mod {
namespace {

using small_dense::mat22;
using small_dense::mat44;

// The 3 × 3 minor of a 4 × 4 matrix without row r and column c, as six triple products.
double minor3(const mat44& m, int r, int c) {
  // The three indices left after dropping r and c: r = 2, c = 4 gives rows {1,3,4} and cols
  // {1,2,3}.
  int rows[3], cols[3];
  for (int i = 1, k = 0; i <= 4; ++i)
    if (i != r) rows[k++] = i;
  for (int j = 1, k = 0; j <= 4; ++j)
    if (j != c) cols[k++] = j;
  auto e = [&](int i, int j) { return m(rows[i], cols[j]); };
  return e(0, 0) * e(1, 1) * e(2, 2) + e(0, 1) * e(1, 2) * e(2, 0) + e(0, 2) * e(1, 0) * e(2, 1) -
         e(0, 2) * e(1, 1) * e(2, 0) - e(0, 0) * e(1, 2) * e(2, 1) - e(0, 1) * e(1, 0) * e(2, 2);
}

double cofactor(const mat44& m, int r, int c) {
  const double d = minor3(m, r, c);
  return (r + c) % 2 == 0 ? d : -d;
}

// The inverse is built in a local and copied to inv only on success, so a zero determinant leaves
// inv untouched.
int adjugate_inverse(const mat44& m, mat44& inv) {
  const double d = det4x4z(m);
  if (d == 0.0) return 0;
  mat44 r;
  // The indices are transposed: the adjugate holds cofactor (j,i) at (i,j).
  for (int i = 1; i <= 4; ++i)
    for (int j = 1; j <= 4; ++j) r(i, j) = cofactor(m, j, i);
  for (auto& v : r.v) v /= d;
  inv = r;
  return 1;
}

mat22 mul(const mat22& a, const mat22& b) {
  mat22 c;
  for (int i = 1; i <= 2; ++i)
    for (int j = 1; j <= 2; ++j) c(i, j) = a(i, 1) * b(1, j) + a(i, 2) * b(2, j);
  return c;
}
mat22 sub(const mat22& a, const mat22& b) {
  mat22 c;
  for (std::size_t k = 0; k < 4; ++k) c.v[k] = a.v[k] - b.v[k];
  return c;
}
mat22 neg(const mat22& a) {
  mat22 c;
  for (std::size_t k = 0; k < 4; ++k) c.v[k] = -a.v[k];
  return c;
}
mat22 block(const mat44& a, int bi, int bj) {
  mat22 b;
  for (int i = 1; i <= 2; ++i)
    for (int j = 1; j <= 2; ++j) b(i, j) = a(2 * (bi - 1) + i, 2 * (bj - 1) + j);
  return b;
}
void put(mat44& a, int bi, int bj, const mat22& b) {
  for (int i = 1; i <= 2; ++i)
    for (int j = 1; j <= 2; ++j) a(2 * (bi - 1) + i, 2 * (bj - 1) + j) = b(i, j);
}

}  // namespace

double det4x4z(const mat44& a) {
  double d = 0.0;
  // Four first-row cofactors of six triple products each give the 24 terms.
  for (int j = 1; j <= 4; ++j) d += a(1, j) * cofactor(a, 1, j);
  return d;
}

int inv3x4_1(const small_dense::mat34& x, mat44& a) {
  mat44 m;
  // Row 1 is all ones, and rows 2 to 4 take the coordinates of vertex v from column v.
  for (int v = 1; v <= 4; ++v) {
    m(1, v) = 1.0;
    for (int c = 1; c <= 3; ++c) m(c + 1, v) = x(c, v);
  }
  return adjugate_inverse(m, a);
}

int inv4x4z(const mat44& a, mat44& inv) { return adjugate_inverse(a, inv); }

int inv2x2(const mat22& a, mat22& inv) {
  const double d = a(1, 1) * a(2, 2) - a(1, 2) * a(2, 1);
  if (d == 0.0) return 0;
  inv(1, 1) = a(2, 2) / d;
  inv(1, 2) = -a(1, 2) / d;
  inv(2, 1) = -a(2, 1) / d;
  inv(2, 2) = a(1, 1) / d;
  return 1;
}

int inv4x4a(const mat44& a, mat44& inv) {
  const mat22 p = block(a, 1, 1), q = block(a, 1, 2), r = block(a, 2, 1), s = block(a, 2, 2);
  mat22 pi, si;
  // Fails when the upper-left block P is singular, even if the whole matrix is not; the complement
  // S − R·P⁻¹·Q must be invertible too.
  if (!inv2x2(p, pi)) return 0;
  if (!inv2x2(sub(s, mul(mul(r, pi), q)), si)) return 0;
  const mat22 piq = mul(pi, q), rpi = mul(r, pi);
  mat44 out;
  // sub of neg adds, so the upper-left block is P⁻¹ + P⁻¹Q·S'⁻¹·R·P⁻¹.
  put(out, 1, 1, sub(pi, neg(mul(mul(piq, si), rpi))));
  put(out, 1, 2, neg(mul(piq, si)));
  put(out, 2, 1, neg(mul(si, rpi)));
  put(out, 2, 2, si);
  inv = out;
  return 1;
}

int inv4x4b(const mat44& a, mat44& inv) {
  const mat22 p = block(a, 1, 1), q = block(a, 1, 2), r = block(a, 2, 1), s = block(a, 2, 2);
  mat22 si, pi;
  // Mirrors inv4x4a, so it needs S and P − Q·S⁻¹·R to be invertible.
  if (!inv2x2(s, si)) return 0;
  if (!inv2x2(sub(p, mul(mul(q, si), r)), pi)) return 0;
  const mat22 qsi = mul(q, si), sir = mul(si, r);
  mat44 out;
  put(out, 1, 1, pi);
  put(out, 1, 2, neg(mul(pi, qsi)));
  put(out, 2, 1, neg(mul(sir, pi)));
  put(out, 2, 2, sub(si, neg(mul(mul(sir, pi), qsi))));
  inv = out;
  return 1;
}

}  // namespace inversa_mod
