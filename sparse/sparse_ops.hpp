// The operations of the real and complex matrices, written once for both value types.
// sparse_real.cpp and sparse_complex.cpp give them their names (sparse_real_<op>,
// sparse_complex_<op>); `name` is that prefix, which the printed lines and the messages
// carry. Only those two files and the benchmark include this header.
#pragma once

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstddef>
#include <fstream>
#include <iostream>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "module_convers.hpp"
#include "sparse_aux.hpp"
#include "vector.hpp"

namespace sparse_ops {

using sparse_aux::free_line;
using sparse_aux::sparse_column;
using sparse_aux::sparse_matrix;
using sparse_aux::sperror;

template <class T>
inline constexpr bool is_complex = !std::is_same_v<T, double>;

// Products store a value only when it passes this absolute threshold (each part of a
// complex value on its own; a NaN part does not pass).
inline constexpr double drop_threshold = 1e-14;
// from_dense keeps a real entry above the machine epsilon of 64-bit reals.
inline constexpr double dense_threshold = 2.220446049250313e-16;

inline bool keep_product(double s) { return std::abs(s) > drop_threshold; }
inline bool keep_product(const std::complex<double>& s) {
  return std::abs(s.real()) > drop_threshold || std::abs(s.imag()) > drop_threshold;
}
inline bool keep_dense(double d) { return std::abs(d) > dense_threshold; }
inline bool keep_dense(const std::complex<double>& d) { return d.real() != 0.0 || d.imag() != 0.0; }

// The plain products, written out so that every part is formed the same way everywhere.
inline double mul(double a, double b) { return a * b; }
inline std::complex<double> mul(const std::complex<double>& a, const std::complex<double>& b) {
  return {a.real() * b.real() - a.imag() * b.imag(), a.real() * b.imag() + a.imag() * b.real()};
}
inline void add_to(double& s, double v) { s += v; }
inline void add_to(std::complex<double>& s, const std::complex<double>& v) {
  s = {s.real() + v.real(), s.imag() + v.imag()};
}

inline std::size_t ext(int n) { return n > 0 ? static_cast<std::size_t>(n) : 0; }
inline std::string str(long long v) { return module_convers::string_int(v); }

// ---------------------------------------------------------------------------------------
// Sizing and release

template <class T>
void free(sparse_matrix<T>& a) {
  a.nr = a.nc = a.nnz = 0;
  if (a.nzval.allocated()) a.nzval.deallocate();
  if (a.rowind.allocated()) a.rowind.deallocate();
  if (a.colptr.allocated()) a.colptr.deallocate();
}

template <class T>
void build(std::string_view name, sparse_matrix<T>& a, int nr, int nc, int nnz) {
  free_line(std::cout, std::string(name) + "_build rows", nr, "cols", nc, "nnz", nnz);
  free(a);
  a.nr = nr;
  a.nc = nc;
  a.nnz = nnz;
  a.nzval.allocate(ext(nnz));
  a.rowind.allocate(ext(nnz));
  a.colptr.allocate(ext(nc + 1));
}

template <class T>
void build1(std::string_view name, sparse_matrix<T>& a, int nr, int nc) {
  free_line(std::cout, std::string(name) + "_build1 rows", nr, "cols", nc);
  if (a.colptr.allocated()) a.colptr.deallocate();
  a.nr = nr;
  a.nc = nc;
  a.colptr.allocate(ext(nc + 1));
}

template <class T>
void build2(std::string_view name, sparse_matrix<T>& a, int nnz) {
  free_line(std::cout, std::string(name) + "_build2 nnz", nnz);
  a.nnz = nnz;
  a.nzval.allocate(ext(nnz));
  a.rowind.allocate(ext(nnz));
}

// Appends (row, value) at position nnz + 1 of a matrix filled by appending.
template <class T>
void append(sparse_matrix<T>& a, int row, const T& value) {
  ::vector::vector_append(a.nnz, a.nzval, value);
  ::vector::vector_append(a.nnz, a.rowind, row);
  ++a.nnz;
}

// ---------------------------------------------------------------------------------------
// Construction, conversion, comparison, printing

template <class T>
void from_dense(std::string_view name, sparse_matrix<T>& a, const fem::array2<T>& d) {
  const int m = static_cast<int>(d.extent1()), n = static_cast<int>(d.extent2());
  free(a);
  build1(name, a, m, n);
  a.nnz = 0;
  a.colptr(1) = 1;
  for (int j = 1; j <= n; ++j) {
    for (int i = 1; i <= m; ++i)
      if (keep_dense(d(ext(i), ext(j)))) append(a, i, d(ext(i), ext(j)));
    a.colptr(ext(j + 1)) = a.nnz + 1;
  }
}

// b = f(a) entry by entry, with arrays of exactly the needed length; prints nothing.
template <class S, class T, class F>
void convert(const sparse_matrix<S>& a, sparse_matrix<T>& b, F&& f) {
  free(b);
  b.nr = a.nr;
  b.nc = a.nc;
  b.nnz = a.nnz;
  b.nzval.allocate(ext(a.nnz));
  b.rowind.allocate(ext(a.nnz));
  b.colptr.allocate(ext(a.nc + 1));
  for (std::size_t k = 1; k <= ext(a.nnz); ++k) {
    b.nzval(k) = f(a.nzval(k));
    b.rowind(k) = a.rowind(k);
  }
  for (std::size_t j = 1; j <= ext(a.nc + 1); ++j) b.colptr(j) = a.colptr(j);
}

template <class T>
void copy(const sparse_matrix<T>& a, sparse_matrix<T>& b) {
  convert(a, b, [](const T& v) { return v; });
}

template <class T>
void to_dense(std::string_view name, const sparse_matrix<T>& a, fem::array2<T>& d) {
  if (static_cast<long long>(d.extent1()) != a.nr || static_cast<long long>(d.extent2()) != a.nc)
    sperror(std::string(name) + "_to_dense: sizes do not match");
  std::fill(d.vec().begin(), d.vec().end(), T{});
  for (int j = 1; j <= a.nc; ++j)
    for (int k = a.colptr(ext(j)); k < a.colptr(ext(j + 1)); ++k)
      d(ext(a.rowind(ext(k))), ext(j)) = a.nzval(ext(k));
}

template <class T>
void collapse(sparse_matrix<T>& a) {
  if (a.nzval.allocated() && a.nzval.size() > ext(a.nnz)) ::vector::vector_adjust(a.nnz, a.nzval);
  if (a.rowind.allocated() && a.rowind.size() > ext(a.nnz)) ::vector::vector_adjust(a.nnz, a.rowind);
  if (a.colptr.allocated() && a.colptr.size() > ext(a.nc + 1))
    ::vector::vector_adjust(a.nc + 1, a.colptr);
}

template <class T>
bool equal(const sparse_matrix<T>& a, const sparse_matrix<T>& b) {
  if (a.nr != b.nr || a.nc != b.nc || a.nnz != b.nnz) return false;
  if (a.nnz > 0) {
    if (!a.nzval.allocated() || !b.nzval.allocated() || !a.rowind.allocated() ||
        !b.rowind.allocated())
      return false;
    for (std::size_t k = 1; k <= ext(a.nnz); ++k)
      if (a.nzval(k) != b.nzval(k) || a.rowind(k) != b.rowind(k)) return false;
  }
  if (!a.colptr.allocated() || !b.colptr.allocated()) return false;
  for (std::size_t j = 1; j <= ext(a.nc + 1); ++j)
    if (a.colptr(j) != b.colptr(j)) return false;
  return true;
}

template <class T>
bool test(const sparse_matrix<T>& a) {
  if (!a.colptr.allocated() || a.colptr.size() < ext(a.nc + 1)) return false;
  if (a.colptr(1) != 1 || a.colptr(ext(a.nc + 1)) - 1 != a.nnz) return false;
  for (int j = 1; j <= a.nc; ++j) {
    const int s = a.colptr(ext(j)), e = a.colptr(ext(j + 1));
    if (e < s) return false;
    for (int k = s; k < e; ++k) {
      const int r = a.rowind(ext(k));
      if (r < 1 || r > a.nr) return false;
      if (k > s && r <= a.rowind(ext(k - 1))) return false;
    }
  }
  return true;
}

template <class T>
void print(const sparse_matrix<T>& a) {
  auto& out = std::cout;
  free_line(out, "nr", a.nr, "nc", a.nc, "nnz", a.nnz);
  free_line(out, "nzval");
  if (a.nnz > 0) {
    for (std::size_t k = 1; k <= ext(a.nnz); ++k) (out << ' ', sparse_aux::detail::put(out, a.nzval(k)));
    out << '\n';
  }
  free_line(out, "rowind");
  if (a.nnz > 0) {
    for (std::size_t k = 1; k <= ext(a.nnz); ++k) out << ' ' << a.rowind(k);
    out << '\n';
  }
  free_line(out, "colptr");
  if (a.nc + 1 > 0) {
    for (std::size_t j = 1; j <= ext(a.nc + 1); ++j) out << ' ' << a.colptr(j);
    out << '\n';
  }
}

template <class T>
void print_s(const sparse_matrix<T>& a) {
  free_line(std::cout, "nr", a.nr, "nc", a.nc, "nnz", a.nnz);
  free_line(std::cout, "nzval", a.nzval.allocated(), a.nzval.size(), "rowind",
            a.rowind.allocated(), a.rowind.size(), "colptr", a.colptr.allocated(),
            a.colptr.size());
}

template <class T>
void print_to_file(std::string_view name, const sparse_matrix<T>& a, std::string_view file,
                   bool nonzero_only) {
  const std::string path(module_convers::trim(file));
  std::ofstream out(path);
  if (!out) sperror(std::string(name) + "_print_to_file: cannot open " + path);
  for (int j = 1; j <= a.nc; ++j)
    for (int k = a.colptr(ext(j)); k < a.colptr(ext(j + 1)); ++k) {
      const T& v = a.nzval(ext(k));
      if (nonzero_only && v == T{}) continue;
      if constexpr (is_complex<T>)
        free_line(out, a.rowind(ext(k)), j, v.real(), v.imag());
      else
        free_line(out, a.rowind(ext(k)), j, v);
    }
  if (!out.flush()) sperror(std::string(name) + "_print_to_file: cannot write " + path);
}

// The value stored at (i, j), 0 when it is not stored or lies outside the matrix.
template <class T>
T lookup(const sparse_matrix<T>& a, int i, int j) {
  if (i < 1 || i > a.nr || j < 1 || j > a.nc) return T{};
  const int k = sparse_aux::binarysearch(a.rowind, i, a.colptr(ext(j)), a.colptr(ext(j + 1)) - 1);
  return k < 0 ? T{} : a.nzval(ext(k));
}

template <class T>
double symmetric_error(const sparse_matrix<T>& a) {
  double s = 0.0;
  for (int j = 1; j <= a.nc; ++j)
    for (int k = a.colptr(ext(j)); k < a.colptr(ext(j + 1)); ++k) {
      const int r = a.rowind(ext(k));
      const T d = a.nzval(ext(k)) - lookup(a, j, r);
      if constexpr (is_complex<T>) {
        const double re = static_cast<float>(d.real()), im = static_cast<float>(d.imag());
        s += re * re + im * im;
      } else {
        s += d * d;
      }
    }
  return std::sqrt(s / 2.0);
}

template <class T>
void lower_triangular(std::string_view name, const sparse_matrix<T>& a, sparse_matrix<T>& b) {
  build(name, b, a.nr, a.nc, a.nnz);
  int n = 0;
  b.colptr(1) = 1;
  for (int j = 1; j <= a.nc; ++j) {
    for (int k = a.colptr(ext(j)); k < a.colptr(ext(j + 1)); ++k)
      if (a.rowind(ext(k)) >= j) {
        ++n;
        b.rowind(ext(n)) = a.rowind(ext(k));
        b.nzval(ext(n)) = a.nzval(ext(k));
      }
    b.colptr(ext(j + 1)) = n + 1;
  }
  b.nnz = n;
}

template <class T>
void upper_triangular_diagonal(std::string_view name, const sparse_matrix<T>& a,
                               sparse_matrix<T>& b) {
  build(name, b, a.nr, a.nc, std::min(a.nr, a.nc) + a.nnz);
  int n = 0;
  b.colptr(1) = 1;
  for (int j = 1; j <= a.nc; ++j) {
    bool diagonal = false;
    for (int k = a.colptr(ext(j)); k < a.colptr(ext(j + 1)); ++k)
      if (a.rowind(ext(k)) <= j) {
        ++n;
        b.rowind(ext(n)) = a.rowind(ext(k));
        b.nzval(ext(n)) = a.nzval(ext(k));
        if (a.rowind(ext(k)) == j) diagonal = true;
      }
    if (!diagonal && j <= a.nr) {
      ++n;
      b.rowind(ext(n)) = j;
      b.nzval(ext(n)) = T{};
    }
    b.colptr(ext(j + 1)) = n + 1;
  }
  b.nnz = n;
}

template <class T>
void one(std::string_view name, sparse_matrix<T>& a, int nr, int nc, int i, int j, const T& v) {
  build(name, a, nr, nc, 1);
  a.nzval(1) = v;
  a.rowind(1) = i;
  for (int k = 1; k <= nc + 1; ++k) a.colptr(ext(k)) = k <= j ? 1 : 2;
}

template <class T>
void identity(std::string_view name, sparse_matrix<T>& a, int nr, int nc, const T& v) {
  const int m = std::min(nr, nc);
  build(name, a, nr, nc, m);
  for (int k = 1; k <= m; ++k) {
    a.nzval(ext(k)) = v;
    a.rowind(ext(k)) = k;
  }
  for (int j = 1; j <= nc + 1; ++j) a.colptr(ext(j)) = std::min(j, m + 1);
}

template <class T>
void shift_base(sparse_matrix<T>& a, int by) {
  for (std::size_t j = 1; j <= ext(a.nc + 1); ++j) a.colptr(j) += by;
  for (std::size_t k = 1; k <= ext(a.nnz); ++k) a.rowind(k) += by;
}

// ---------------------------------------------------------------------------------------
// Transposition, products, sums, scaling

template <class T>
void transpose(std::string_view name, const sparse_matrix<T>& a, sparse_matrix<T>& at) {
  build(name, at, a.nc, a.nr, a.nnz);
  std::vector<int> marker(ext(a.nr), 0);
  for (std::size_t k = 1; k <= ext(a.nnz); ++k) ++marker[ext(a.rowind(k) - 1)];
  at.colptr(1) = 1;
  for (int r = 1; r <= a.nr; ++r) {
    at.colptr(ext(r + 1)) = at.colptr(ext(r)) + marker[ext(r - 1)];
    marker[ext(r - 1)] = at.colptr(ext(r));
  }
  for (int j = 1; j <= a.nc; ++j)
    for (int k = a.colptr(ext(j)); k < a.colptr(ext(j + 1)); ++k) {
      const int r = a.rowind(ext(k));
      const int p = marker[ext(r - 1)]++;
      at.rowind(ext(p)) = j;
      at.nzval(ext(p)) = a.nzval(ext(k));
    }
}

// Row access of a matrix without printing anything: positions ptr[r-1] .. ptr[r]-1
// (1-based) of idx/val hold the columns (ascending) and values of row r.
template <class T>
struct row_view {
  std::vector<int> ptr, idx;
  std::vector<T> val;
};
template <class T>
row_view<T> rows_of(const sparse_matrix<T>& a) {
  row_view<T> v;
  v.ptr.assign(ext(a.nr) + 1, 0);
  v.idx.resize(ext(a.nnz));
  v.val.resize(ext(a.nnz));
  for (std::size_t k = 1; k <= ext(a.nnz); ++k) ++v.ptr[ext(a.rowind(k))];
  v.ptr[0] = 1;
  for (std::size_t r = 1; r <= ext(a.nr); ++r) v.ptr[r] += v.ptr[r - 1];
  std::vector<int> next(v.ptr.begin(), v.ptr.end() - 1);
  for (int j = 1; j <= a.nc; ++j)
    for (int k = a.colptr(ext(j)); k < a.colptr(ext(j + 1)); ++k) {
      const int p = next[ext(a.rowind(ext(k)) - 1)]++;
      v.idx[ext(p - 1)] = j;
      v.val[ext(p - 1)] = a.nzval(ext(k));
    }
  return v;
}

// Row-merge product with a dense accumulator. For every column j of b, C(:, j) is the
// sum over the stored entries (k, v) of that column, in storage order, of v times the
// "column" k of X, X being given by positions xptr[k-1] .. xptr[k]-1 (1-based) of
// xidx (output rows) and xval. Each output value receives its terms in ascending k,
// exactly as a merge of two sorted columns would add them, so the values are the same
// to the bit. emit(j, rows, values) gets the kept entries of column j, rows ascending.
template <class T, class Emit>
void row_merge(int nout, const sparse_matrix<T>& b, const int* xptr, const int* xidx,
               const T* xval, Emit&& emit) {
  std::vector<T> acc(ext(nout));
  std::vector<int> mark(ext(nout), 0);
  std::vector<int> touched, rows;
  std::vector<T> values;
  for (int j = 1; j <= b.nc; ++j) {
    touched.clear();
    for (int kb = b.colptr(ext(j)); kb < b.colptr(ext(j + 1)); ++kb) {
      const int k = b.rowind(ext(kb));
      const T& bv = b.nzval(ext(kb));
      for (int p = xptr[k - 1]; p < xptr[k]; ++p) {
        const auto i = ext(xidx[p - 1] - 1);
        if (mark[i] != j) {
          mark[i] = j;
          acc[i] = T{};
          touched.push_back(static_cast<int>(i));
        }
        add_to(acc[i], mul(xval[p - 1], bv));
      }
    }
    std::sort(touched.begin(), touched.end());
    rows.clear();
    values.clear();
    for (const int i : touched)
      if (keep_product(acc[ext(i)])) {
        rows.push_back(i + 1);
        values.push_back(acc[ext(i)]);
      }
    emit(j, std::span<const int>(rows), std::span<const T>(values));
  }
}

// The lengths that the growable-vector appends give the result arrays, from the
// entry count of every column: joined column by column (block appends) or entry by
// entry (single appends). -1: never allocated.
inline long long block_append_capacity(std::span<const int> counts) {
  long long cap = -1, n = 0;
  for (const int m : counts) {
    const long long need = n + m;
    if (cap < 0)
      cap = need;
    else if (cap < need)
      cap = std::max(2 * cap, need);
    n = need;
  }
  return cap;
}
inline long long single_append_capacity(std::span<const int> counts) {
  long long cap = -1, n = 0;
  for (const int m : counts)
    for (int k = 0; k < m; ++k, ++n)
      if (cap < 0)
        cap = n + 1;
      else if (n >= cap)
        cap = std::max(2 * cap, n + 1);
  return cap;
}

// A product C (nout × nc(B)) from the row merge, in two passes: the entry count of
// every column first, so that the result arrays are allocated once with the length
// their appends would reach, then the entries. Rows ascend within every column.
template <class T>
void merged_product(std::string_view name, int nout, const sparse_matrix<T>& b, const int* xptr,
                    const int* xidx, const T* xval, bool block_appends, sparse_matrix<T>& c) {
  free(c);
  build1(name, c, nout, b.nc);
  c.nnz = 0;
  c.colptr(1) = 1;
  std::vector<int> counts(ext(b.nc));
  row_merge(nout, b, xptr, xidx, xval, [&](int j, std::span<const int> rows, std::span<const T>) {
    counts[ext(j - 1)] = static_cast<int>(rows.size());
  });
  const long long cap = block_appends ? block_append_capacity(counts) : single_append_capacity(counts);
  if (cap < 0) {  // nothing appended: the arrays stay absent, every column empty
    for (int j = 1; j <= b.nc; ++j) c.colptr(ext(j + 1)) = 1;
    return;
  }
  c.nzval.allocate(::vector::detail::checked_capacity<T>(cap));
  c.rowind.allocate(::vector::detail::checked_capacity<int>(cap));
  row_merge(nout, b, xptr, xidx, xval, [&](int j, std::span<const int> rows, std::span<const T> values) {
    for (std::size_t k = 0; k < rows.size(); ++k) {
      ++c.nnz;
      c.rowind(ext(c.nnz)) = rows[k];
      c.nzval(ext(c.nnz)) = values[k];
    }
    c.colptr(ext(j + 1)) = c.nnz + 1;
  });
}

// C = AᵀB: the rows of A merged into a dense accumulator per column of B. The arrays
// get the lengths of a column-by-column join.
template <class T>
void multiply_ct(std::string_view name, const sparse_matrix<T>& a, const sparse_matrix<T>& b,
                 sparse_matrix<T>& c) {
  if (a.nr != b.nr) sperror(std::string(name) + "_multiply_ct: sizes do not match");
  const auto ar = rows_of(a);
  merged_product(name, a.nc, b, ar.ptr.data(), ar.idx.data(), ar.val.data(), true, c);
}

// C = A·B as AᵀB of the transposition of A. The rows of that transposition are the
// columns of A, so it is not formed; its size line is printed as its construction does.
template <class T>
void multiply_c(std::string_view name, const sparse_matrix<T>& a, const sparse_matrix<T>& b,
                sparse_matrix<T>& c) {
  if (a.nc != b.nr) sperror(std::string(name) + "_multiply_c: sizes do not match");
  free_line(std::cout, std::string(name) + "_build rows", a.nc, "cols", a.nr, "nnz", a.nnz);
  merged_product(name, a.nr, b, a.colptr.data(), a.rowind.data(), a.nzval.data(), true, c);
}

// Column j of AᵀB by merging column j of B with every column of A.
template <class T>
sparse_column<T> multiply_col(int j, const sparse_matrix<T>& a, const sparse_matrix<T>& b) {
  sparse_column<T> col;
  const int bs = b.colptr(ext(j)), be = b.colptr(ext(j + 1));
  for (int i = 1; i <= a.nc; ++i) {
    T s{};
    int ka = a.colptr(ext(i)), kb = bs;
    const int ae = a.colptr(ext(i + 1));
    while (ka < ae && kb < be) {
      const int ra = a.rowind(ext(ka)), rb = b.rowind(ext(kb));
      if (ra < rb) {
        ++ka;
      } else if (rb < ra) {
        ++kb;
      } else {
        add_to(s, mul(a.nzval(ext(ka)), b.nzval(ext(kb))));
        ++ka;
        ++kb;
      }
    }
    if (keep_product(s)) {
      ::vector::vector_append(col.n, col.values, s);
      ::vector::vector_append(col.n, col.rows, i);
      ++col.n;
    }
  }
  return col;
}

// C = AᵀB with the arrays of an entry-by-entry fill.
template <class T>
void multiply_at(std::string_view name, std::string_view message, const sparse_matrix<T>& a,
                 const sparse_matrix<T>& b, sparse_matrix<T>& c) {
  if (a.nr != b.nr) sperror(message);
  const auto ar = rows_of(a);
  merged_product(name, a.nc, b, ar.ptr.data(), ar.idx.data(), ar.val.data(), false, c);
}

// C = A·B by the columns of A, with the arrays of an entry-by-entry fill.
template <class T>
void multiply_b(std::string_view name, std::string_view message, const sparse_matrix<T>& a,
                const sparse_matrix<T>& b, sparse_matrix<T>& c) {
  if (a.nc != b.nr) sperror(message);
  merged_product(name, a.nr, b, a.colptr.data(), a.rowind.data(), a.nzval.data(), false, c);
}

template <class T>
void sum(std::string_view name, const sparse_matrix<T>& a, const sparse_matrix<T>& b,
         sparse_matrix<T>& c) {
  if (a.nr != b.nr || a.nc != b.nc) sperror(std::string(name) + "_sum: sizes do not match");
  free(c);
  c.nr = a.nr;
  c.nc = a.nc;
  c.nnz = 0;
  c.nzval.allocate(ext(a.nnz + b.nnz));
  c.rowind.allocate(ext(a.nnz + b.nnz));
  c.colptr.allocate(ext(a.nc + 1));
  c.colptr(1) = 1;
  auto put = [&](int row, const T& v) {
    ++c.nnz;
    c.rowind(ext(c.nnz)) = row;
    c.nzval(ext(c.nnz)) = v;
  };
  for (int j = 1; j <= a.nc; ++j) {
    int ka = a.colptr(ext(j)), kb = b.colptr(ext(j));
    const int ae = a.colptr(ext(j + 1)), be = b.colptr(ext(j + 1));
    while (ka < ae || kb < be) {
      if (ka < ae && kb < be && a.rowind(ext(ka)) == b.rowind(ext(kb))) {
        T v = a.nzval(ext(ka));
        add_to(v, b.nzval(ext(kb)));
        put(a.rowind(ext(ka)), v);
        ++ka;
        ++kb;
      } else if (kb >= be || (ka < ae && a.rowind(ext(ka)) < b.rowind(ext(kb)))) {
        put(a.rowind(ext(ka)), a.nzval(ext(ka)));
        ++ka;
      } else {
        put(b.rowind(ext(kb)), b.nzval(ext(kb)));
        ++kb;
      }
    }
    c.colptr(ext(j + 1)) = c.nnz + 1;
  }
  free_line(std::cout, std::string(name) + "_sum:", a.nnz, "+", b.nnz, "->", c.nnz);
}

inline double scaled(double s, double v) { return s * v; }
inline std::complex<double> scaled(const std::complex<double>& s, const std::complex<double>& v) {
  return {s.real() * v.real() - s.imag() * v.imag(), s.imag() * v.real() + s.real() * v.imag()};
}

template <class T>
void scale(sparse_matrix<T>& a, const T& s) {
  for (std::size_t k = 1; k <= ext(a.nnz); ++k) a.nzval(k) = scaled(s, a.nzval(k));
}

template <class T>
void scale_row(sparse_matrix<T>& a, int i, const T& s) {
  for (std::size_t k = 1; k <= ext(a.nnz); ++k)
    if (a.rowind(k) == i) a.nzval(k) = scaled(s, a.nzval(k));
}

// ---------------------------------------------------------------------------------------
// Element access and column editing. Row and column numbers from the caller are checked
// against the matrix size: a number outside it stops the run with a message naming it.

inline void check_index(std::string_view name, std::string_view op, std::string_view what,
                        int value, int size) {
  if (value < 1 || value > size)
    sperror(std::string(name) + "_" + std::string(op) + ": " + std::string(what) + " " +
            str(value) + " outside 1.." + str(size));
}

// The lists of a single row or column: no more indices than room, one value each.
template <class T>
void check_lists(std::string_view name, std::string_view op, int room, std::span<const int> ids,
                 std::span<const T> values) {
  const auto prefix = [&] { return std::string(name) + "_" + std::string(op); };
  if (static_cast<long long>(room) < static_cast<long long>(ids.size()))
    sperror(prefix() + ": ids array too big");
  if (ids.size() != values.size()) sperror(prefix() + ": sizes do not match");
}

template <class T>
void col(std::string_view name, sparse_matrix<T>& a, int nr, int nc, int j,
         std::span<const int> ids, std::span<const T> values) {
  check_lists(name, "col", nr, ids, values);
  check_index(name, "col", "column", j, nc);
  for (const int r : ids) check_index(name, "col", "row", r, nr);
  const int n = static_cast<int>(ids.size());
  build(name, a, nr, nc, n);
  a.colptr(1) = 1;
  for (int k = 1; k <= nc; ++k) {
    if (k == j) {
      for (int p = 1; p <= n; ++p) {
        a.rowind(ext(p)) = ids[ext(p - 1)];
        a.nzval(ext(p)) = values[ext(p - 1)];
      }
      a.colptr(ext(k + 1)) = a.colptr(ext(k)) + n;
    } else {
      a.colptr(ext(k + 1)) = a.colptr(ext(k));
    }
  }
}

template <class T>
void row(std::string_view name, sparse_matrix<T>& a, int nr, int nc, int i,
         std::span<const int> ids, std::span<const T> values) {
  check_lists(name, "row", nc, ids, values);
  check_index(name, "row", "row", i, nr);
  for (const int c : ids) check_index(name, "row", "column", c, nc);
  const int n = static_cast<int>(ids.size());
  build(name, a, nr, nc, n);
  a.colptr(1) = 1;
  int k = 1;
  for (int c = 1; c <= nc; ++c) {
    if (k <= n && ids[ext(k - 1)] == c) {
      a.nzval(ext(k)) = values[ext(k - 1)];
      ++k;
    }
    a.colptr(ext(c + 1)) = k;
  }
  for (std::size_t p = 1; p <= ext(n); ++p) a.rowind(p) = i;
}

// Reuses `values` when it has the wanted length, else (re)allocates it.
template <class T>
void dense_target(fem::array1<T>& values, int n) {
  if (values.allocated() && values.size() != ext(n)) values.deallocate();
  if (!values.allocated()) values.allocate(ext(n));
  std::fill(values.begin(), values.end(), T{});
}

template <class T>
void get_col(std::string_view name, const sparse_matrix<T>& a, int j, fem::array1<T>& values) {
  check_index(name, "get_col", "column", j, a.nc);
  dense_target(values, a.nr);
  for (int k = a.colptr(ext(j)); k < a.colptr(ext(j + 1)); ++k)
    values(ext(a.rowind(ext(k)))) = a.nzval(ext(k));
}

template <class T>
void get_col_sparse(std::string_view name, const sparse_matrix<T>& a, int j,
                    fem::array1<int>& rows, fem::array1<T>& values) {
  check_index(name, "get_col_sparse", "column", j, a.nc);
  const int s = a.colptr(ext(j)), n = a.colptr(ext(j + 1)) - s;
  rows.allocate(ext(n));
  values.allocate(ext(n));
  for (int p = 0; p < n; ++p) {
    rows(ext(p + 1)) = a.rowind(ext(s + p));
    values(ext(p + 1)) = a.nzval(ext(s + p));
  }
}

template <class T>
void get_row(std::string_view name, const sparse_matrix<T>& a, int i, fem::array1<T>& values) {
  check_index(name, "get_row", "row", i, a.nr);
  dense_target(values, a.nc);
  for (int c = 1; c <= a.nc; ++c) values(ext(c)) = lookup(a, i, c);
}

template <class T>
void get_row_sparse(std::string_view name, const sparse_matrix<T>& a, int i,
                    fem::array1<int>& cols, fem::array1<T>& values) {
  check_index(name, "get_row_sparse", "row", i, a.nr);
  if (cols.allocated()) cols.deallocate();
  if (values.allocated()) values.deallocate();
  int n = 0;
  for (int c = 1; c <= a.nc; ++c) {
    const int k = sparse_aux::binarysearch(a.rowind, i, a.colptr(ext(c)), a.colptr(ext(c + 1)) - 1);
    if (k < 0) continue;
    ::vector::vector_append(n, cols, c);
    ::vector::vector_append(n, values, a.nzval(ext(k)));
    ++n;
  }
  ::vector::vector_adjust(n, cols);
  ::vector::vector_adjust(n, values);
}

template <class T>
T get_element(std::string_view name, const sparse_matrix<T>& a, int i, int j) {
  check_index(name, "get_element", "row", i, a.nr);
  check_index(name, "get_element", "column", j, a.nc);
  return lookup(a, i, j);
}

template <class T>
void get(std::string_view name, fem::array2<T>& r, const sparse_matrix<T>& a,
         std::span<const int> rows, std::span<const int> cols) {
  for (const int i : rows) check_index(name, "get", "row", i, a.nr);
  for (const int j : cols) check_index(name, "get", "column", j, a.nc);
  if (!r.allocated() || r.extent1() != rows.size() || r.extent2() != cols.size())
    r.allocate(rows.size(), cols.size());
  for (std::size_t q = 1; q <= cols.size(); ++q)
    for (std::size_t p = 1; p <= rows.size(); ++p) r(p, q) = lookup(a, rows[p - 1], cols[q - 1]);
}

// Adds (or with `set`, writes) block(p, q) into the stored entry (rows(p), cols(q)).
template <class T>
void add_block(std::string_view name, std::string_view op, sparse_matrix<T>& a,
               const fem::array2<T>& block, std::span<const int> rows, std::span<const int> cols,
               bool set) {
  // Called once per element block: the message texts are formed only on a failure.
  const auto prefix = [&] { return std::string(name) + "_" + std::string(op); };
  if (block.extent1() != rows.size() || block.extent2() != cols.size())
    sperror(prefix() + ": sizes do not match");
  for (const int i : rows) check_index(name, op, "row", i, a.nr);
  for (const int j : cols) check_index(name, op, "column", j, a.nc);
  for (std::size_t q = 1; q <= cols.size(); ++q) {
    const int c = cols[q - 1];
    const int lo = a.colptr(ext(c)), hi = a.colptr(ext(c + 1)) - 1;
    for (std::size_t p = 1; p <= rows.size(); ++p) {
      const int r = rows[p - 1];
      const int t = sparse_aux::binarysearch(a.rowind, r, lo, hi);
      if (t < 0) {
        std::cout.flush();
        free_line(std::cerr, "element:", p, ",", q, "of", rows.size(), ",", cols.size(), "->", r,
                  ",", c);
        sperror(prefix() + ": element not found");
      }
      if (set)
        a.nzval(ext(t)) = block(p, q);
      else
        add_to(a.nzval(ext(t)), block(p, q));
    }
  }
}

template <class T>
void remove_col(std::string_view name, sparse_matrix<T>& a, int j) {
  check_index(name, "remove_col", "column", j, a.nc);
  const int s = a.colptr(ext(j)), e = a.colptr(ext(j + 1)), d = e - s;
  for (int i = j; i <= a.nc; ++i) a.colptr(ext(i)) = a.colptr(ext(i + 1)) - d;
  if (d > 0)
    for (int k = e; k <= a.nnz; ++k) {
      a.rowind(ext(k - d)) = a.rowind(ext(k));
      a.nzval(ext(k - d)) = a.nzval(ext(k));
    }
  a.nnz -= d;
  a.nc -= 1;
}

// Removes the listed columns (numbers before the call, any order) in one pass; the
// arrays keep their allocated lengths. A column listed twice stops the run.
template <class T>
void remove_cols(std::string_view name, sparse_matrix<T>& a, std::span<const int> cols,
                 bool nnz_line) {
  const std::string op = std::string(name) + "_remove_cols";
  const int k = static_cast<int>(cols.size());
  free_line(std::cout, op, k, "of", a.nc);
  for (const int c : cols) check_index(name, "remove_cols", "column", c, a.nc);
  std::vector<char> gone(ext(a.nc) + 1, 0);
  for (const int c : cols) {
    if (gone[ext(c)]) sperror(op + ": duplicated column");
    gone[ext(c)] = 1;
  }
  int nc = 0, nnz = 0;
  for (int j = 1; j <= a.nc; ++j) {
    const int s = a.colptr(ext(j)), e = a.colptr(ext(j + 1));
    if (gone[ext(j)]) continue;
    for (int p = s; p < e; ++p) {
      ++nnz;
      a.rowind(ext(nnz)) = a.rowind(ext(p));
      a.nzval(ext(nnz)) = a.nzval(ext(p));
    }
    ++nc;
    a.colptr(ext(nc + 1)) = nnz + 1;
  }
  a.nc = nc;
  a.nnz = nnz;
  free_line(std::cout, op, " now", a.nc);
  if (nnz_line) free_line(std::cout, op, " nnz now", a.nnz);
}

}  // namespace sparse_ops
