// Small matrices for the toolkit's tests: built from dense tables (stored zeros
// included where a table says so) and read back as dense tables.
#pragma once

#include <complex>
#include <cstdint>
#include <vector>

#include "sparse_complex.hpp"
#include "sparse_real.hpp"

namespace sparse_test {

using complex = std::complex<double>;
template <class T>
using dense = std::vector<std::vector<T>>;  // dense[i][j], 0-based

// The matrix of the table; an entry is stored when `stored` says so (default: when it
// is not 0), whatever its value.
template <class T>
sparse_aux::sparse_matrix<T> make(const dense<T>& d, const dense<bool>* stored = nullptr) {
  sparse_aux::sparse_matrix<T> a;
  a.nr = static_cast<int>(d.size());
  a.nc = d.empty() ? 0 : static_cast<int>(d[0].size());
  a.colptr.allocate(static_cast<std::size_t>(a.nc) + 1);
  std::vector<int> rows;
  std::vector<T> values;
  a.colptr(1) = 1;
  for (int j = 0; j < a.nc; ++j) {
    for (int i = 0; i < a.nr; ++i)
      if (stored ? (*stored)[i][j] : d[i][j] != T{}) {
        rows.push_back(i + 1);
        values.push_back(d[i][j]);
      }
    a.colptr(static_cast<std::size_t>(j) + 2) = static_cast<int>(rows.size()) + 1;
  }
  a.nnz = static_cast<int>(rows.size());
  a.rowind.allocate(rows.size());
  a.nzval.allocate(values.size());
  for (std::size_t k = 0; k < rows.size(); ++k) {
    a.rowind(k + 1) = rows[k];
    a.nzval(k + 1) = values[k];
  }
  return a;
}

template <class T>
dense<T> to_dense(const sparse_aux::sparse_matrix<T>& a) {
  dense<T> d(static_cast<std::size_t>(a.nr), std::vector<T>(static_cast<std::size_t>(a.nc)));
  for (int j = 1; j <= a.nc; ++j)
    for (int k = a.colptr(static_cast<std::size_t>(j)); k < a.colptr(static_cast<std::size_t>(j) + 1); ++k)
      d[static_cast<std::size_t>(a.rowind(static_cast<std::size_t>(k)) - 1)][static_cast<std::size_t>(j - 1)] =
          a.nzval(static_cast<std::size_t>(k));
  return d;
}

// The stored (row, column) pairs, column by column.
template <class T>
std::vector<std::pair<int, int>> pattern(const sparse_aux::sparse_matrix<T>& a) {
  std::vector<std::pair<int, int>> p;
  for (int j = 1; j <= a.nc; ++j)
    for (int k = a.colptr(static_cast<std::size_t>(j)); k < a.colptr(static_cast<std::size_t>(j) + 1); ++k)
      p.emplace_back(a.rowind(static_cast<std::size_t>(k)), j);
  return p;
}

// A reproducible sparse table: about `fill` of the entries nonzero, small integers
// scaled so that sums are exact.
inline dense<double> random_table(int nr, int nc, double fill, std::uint32_t seed) {
  dense<double> d(static_cast<std::size_t>(nr), std::vector<double>(static_cast<std::size_t>(nc)));
  for (auto& row : d)
    for (auto& v : row) {
      seed = seed * 1664525u + 1013904223u;
      const double u = (seed >> 8) / 16777216.0;
      seed = seed * 1664525u + 1013904223u;
      if (u < fill) v = static_cast<int>(seed >> 28) - 8 + 0.5;
    }
  return d;
}

}  // namespace sparse_test
