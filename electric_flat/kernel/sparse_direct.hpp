// Sparse symmetric LDLᵀ with a nested-dissection ordering, for the large systems of the
// 2D programs: the profile of a 2D mesh grows as n^1.5 and its factorisation as n^2
// whatever the numbering, while nested dissection keeps the factor near n log n.
//
// The factorisation is the sequential multifrontal solver that the 3D programs also
// call (real and complex symmetric: products never conjugate). The matrix comes as the
// lower triangle by rows, the diagonal last in each row, as the kernel assembles it.
#pragma once

#include <complex>
#include <cstdint>
#include <memory>
#include <span>

namespace kernel2d {

// What a factorisation found: a row whose pivot is null (zero or tiny against the row's
// diagonal, as the skyline's chol decides) or a non-finite entry; 0 when none.
struct direct_outcome {
  int null_row = 0;                   // a row of a singular part of the matrix
  int non_finite_row = 0;             // a row holding an entry that is not finite
  std::int64_t factor_entries = 0;    // entries of the factor (L and D)
};

template <class T>
class sparse_ldlt {
 public:
  sparse_ldlt();
  ~sparse_ldlt();
  sparse_ldlt(const sparse_ldlt&) = delete;
  sparse_ldlt& operator=(const sparse_ldlt&) = delete;

  // Factorises the symmetric matrix of order n whose row r (1-based) holds the columns
  // columns[p] <= r with the values values[p], p = start[r-1] .. start[r]-1 (0-based
  // positions). A pivot is null when it is no larger than `null_ratio` times its row's
  // diagonal. The factors stay here for any number of solves.
  direct_outcome factorize(int n, std::span<const std::int64_t> start, std::span<const int> columns,
                           std::span<const T> values, double null_ratio);

  // Solves with the factors; the solution overwrites b(0..n-1).
  void solve(std::span<T> b) const;

 private:
  struct state;
  std::unique_ptr<state> s_;
};

extern template class sparse_ldlt<double>;
extern template class sparse_ldlt<std::complex<double>>;

}  // namespace kernel2d
