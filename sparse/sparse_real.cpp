/*
 * Implements the real operations almost entirely by forwarding to the sparse_ops templates with
 * the fixed name sparse_real. A few are composed here. multiply_a and multiply_bt check sizes,
 * transpose a into a local matrix and pass it to multiply_at or multiply_b. multiply_b prints a
 * "C" line and the shape summary of its result after every product, so multiply_bt prints too.
 * add_last_column builds a widened copy and moves it into a, and add_column sums the stored values
 * of leading columns.
 */
#include "sparse_real.hpp"

#include <iostream>

#include "sparse_ops.hpp"

namespace sparse_real_class {
namespace {
// The one name handed to every sparse_ops call below that takes a name.
constexpr std::string_view name = "sparse_real";
}

void sparse_real_build(sparse_real& a, int nr, int nc, int nnz) { sparse_ops::build(name, a, nr, nc, nnz); }
void sparse_real_build1(sparse_real& a, int nr, int nc) { sparse_ops::build1(name, a, nr, nc); }
void sparse_real_build2(sparse_real& a, int nnz) { sparse_ops::build2(name, a, nnz); }
void sparse_real_free(sparse_real& a) { sparse_ops::free(a); }
void sparse_real_from_dense(sparse_real& a, const fem::array2<double>& d) { sparse_ops::from_dense(name, a, d); }
void sparse_real_to_dense(const sparse_real& a, fem::array2<double>& d) { sparse_ops::to_dense(name, a, d); }
void sparse_real_copy(const sparse_real& a, sparse_real& b) { sparse_ops::copy(a, b); }
void sparse_real_collapse(sparse_real& a) { sparse_ops::collapse(a); }
bool sparse_real_equal(const sparse_real& a, const sparse_real& b) { return sparse_ops::equal(a, b); }
bool sparse_real_test(const sparse_real& a) { return sparse_ops::test(a); }
void sparse_real_print(const sparse_real& a) { sparse_ops::print(a); }
void sparse_real_print_s(const sparse_real& a) { sparse_ops::print_s(a); }
void sparse_real_print_to_file(const sparse_real& a, std::string_view file, bool nonzero_only) {
  sparse_ops::print_to_file(name, a, file, nonzero_only);
}
double sparse_real_symmetric_error(const sparse_real& a) { return sparse_ops::symmetric_error(a); }
void sparse_real_lower_triangular(const sparse_real& a, sparse_real& b) {
  sparse_ops::lower_triangular(name, a, b);
}
void sparse_real_upper_triangular_diagonal(const sparse_real& a, sparse_real& b) {
  sparse_ops::upper_triangular_diagonal(name, a, b);
}
void sparse_real_one(sparse_real& a, int nr, int nc, int i, int j, double v) {
  sparse_ops::one(name, a, nr, nc, i, j, v);
}
void sparse_real_identity(sparse_real& a, int nr, int nc, double v) {
  sparse_ops::identity(name, a, nr, nc, v);
}
// Both base conversions call shift_base and differ only in the sign of the offset: +1 here, -1
// below.
void sparse_real_0_to_1(sparse_real& a) { sparse_ops::shift_base(a, 1); }
void sparse_real_1_to_0(sparse_real& a) { sparse_ops::shift_base(a, -1); }

void sparse_real_transpose(const sparse_real& a, sparse_real& at) { sparse_ops::transpose(name, a, at); }
void sparse_real_multiply_ct(const sparse_real& a, const sparse_real& b, sparse_real& c) {
  sparse_ops::multiply_ct(name, a, b, c);
}
sparse_column sparse_real_multiply_col(int j, const sparse_real& a, const sparse_real& b) {
  return sparse_ops::multiply_col(j, a, b);
}
void sparse_real_multiply_c(const sparse_real& a, const sparse_real& b, sparse_real& c) {
  sparse_ops::multiply_c(name, a, b, c);
}
void sparse_real_multiply_at(const sparse_real& a, const sparse_real& b, sparse_real& c) {
  sparse_ops::multiply_at(name, "sparse_real_multiply_at: sizes do not match", a, b, c);
}
void sparse_real_multiply_a(const sparse_real& a, const sparse_real& b, sparse_real& c) {
  // Sizes are checked before the transpose, so a mismatch is reported under this function's name;
  // t is local and is destroyed on return.
  if (a.nc != b.nr) sparse_aux::sperror("sparse_real_multiply_a: sizes do not match");
  sparse_real t;
  sparse_ops::transpose(name, a, t);
  sparse_real_multiply_at(t, b, c);
}
void sparse_real_multiply_b(const sparse_real& a, const sparse_real& b, sparse_real& c) {
  sparse_ops::multiply_b(name, "sparse_real_multiply_b: sizes do not match", a, b, c);
  // Every product ends with a "C" line and the two-line shape summary of c on standard output,
  // including products reached through multiply_bt.
  sparse_aux::free_line(std::cout, "C");
  sparse_ops::print_s(c);
}
void sparse_real_multiply_bt(const sparse_real& a, const sparse_real& b, sparse_real& c) {
  // As in multiply_a, the check comes before the transpose. The product then goes through
  // multiply_b, so this call also prints c's summary.
  if (a.nr != b.nr) sparse_aux::sperror("sparse_real_multiply_bt: sizes do not match");
  sparse_real t;
  sparse_ops::transpose(name, a, t);
  sparse_real_multiply_b(t, b, c);
}
void sparse_real_sum(const sparse_real& a, const sparse_real& b, sparse_real& c) {
  sparse_ops::sum(name, a, b, c);
}
void sparse_real_scale(sparse_real& a, double s) { sparse_ops::scale(a, s); }
void sparse_real_scale_row(sparse_real& a, int i, double s) { sparse_ops::scale_row(a, i, s); }

void sparse_real_col(sparse_real& a, int nr, int nc, int j, std::span<const int> ids,
                     std::span<const double> values) {
  sparse_ops::col(name, a, nr, nc, j, ids, values);
}
void sparse_real_row(sparse_real& a, int nr, int nc, int i, std::span<const int> ids,
                     std::span<const double> values) {
  sparse_ops::row(name, a, nr, nc, i, ids, values);
}
void sparse_real_get_col(const sparse_real& a, int j, fem::array1<double>& values) {
  sparse_ops::get_col(name, a, j, values);
}
void sparse_real_get_col_sparse(const sparse_real& a, int j, fem::array1<int>& rows,
                                fem::array1<double>& values) {
  sparse_ops::get_col_sparse(name, a, j, rows, values);
}
void sparse_real_get_row(const sparse_real& a, int i, fem::array1<double>& values) {
  sparse_ops::get_row(name, a, i, values);
}
void sparse_real_get_row_sparse(const sparse_real& a, int i, fem::array1<int>& cols,
                                fem::array1<double>& values) {
  sparse_ops::get_row_sparse(name, a, i, cols, values);
}
double sparse_real_get_element(const sparse_real& a, int i, int j) {
  return sparse_ops::get_element(name, a, i, j);
}
void sparse_real_get(fem::array2<double>& r, const sparse_real& a, std::span<const int> rows,
                     std::span<const int> cols) {
  sparse_ops::get(name, r, a, rows, cols);
}
void sparse_real_add(sparse_real& a, const fem::array2<double>& block, std::span<const int> rows,
                     std::span<const int> cols) {
  // add and set share add_block and differ only in the word passed and the final flag, which is
  // false here and true in set.
  sparse_ops::add_block(name, "add", a, block, rows, cols, false);
}
void sparse_real_set(sparse_real& a, const fem::array2<double>& block, std::span<const int> rows,
                     std::span<const int> cols) {
  sparse_ops::add_block(name, "set", a, block, rows, cols, true);
}

void sparse_real_add_last_column(sparse_real& a, const sparse_real& b) {
  // Requires b to be a single column with a's row count; the message names add_column.
  if (a.nr != b.nr || b.nc != 1) sparse_aux::sperror("sparse_real_add_column: different row sizes");
  sparse_real s;
  // s has one more column and room for every stored entry of both matrices: a's entries keep slots
  // 1..a.nnz and b's follow them.
  sparse_real_build(s, a.nr, a.nc + 1, a.nnz + b.nnz);
  for (int k = 1; k <= a.nnz; ++k) {
    s.nzval(sparse_ops::ext(k)) = a.nzval(sparse_ops::ext(k));
    s.rowind(sparse_ops::ext(k)) = a.rowind(sparse_ops::ext(k));
  }
  for (int k = 1; k <= b.nnz; ++k) {
    s.nzval(sparse_ops::ext(a.nnz + k)) = b.nzval(sparse_ops::ext(k));
    s.rowind(sparse_ops::ext(a.nnz + k)) = b.rowind(sparse_ops::ext(k));
  }
  // a's entries stay where they were, so its nc+1 column pointers carry over unchanged; the last
  // of them is also the start of the new column.
  for (int j = 1; j <= a.nc + 1; ++j) s.colptr(sparse_ops::ext(j)) = a.colptr(sparse_ops::ext(j));
  // The new last pointer, slot nc+2, offsets b.colptr(2) by a's end pointer minus one: with a
  // ending at 6 and b.colptr(2) = 3 it is 8.
  s.colptr(sparse_ops::ext(a.nc + 2)) = b.colptr(2) + a.colptr(sparse_ops::ext(a.nc + 1)) - 1;
  // a is replaced only once s is complete, because the copying above reads a throughout.
  a = std::move(s);
}

double sparse_real_add_column(const sparse_real& a, std::span<const int> list) {
  // Only the size of list is read, capped at a.nc: a list of 3 entries with a.nc = 2 gives k = 2.
  const int k = std::min(static_cast<int>(list.size()), a.nc);
  double s = 0.0;
  // Sums every stored value from slot 1 up to, but not including, column k+1's start pointer. When
  // pointers begin at 1 these are the values of the first k columns, and k = 0 sums nothing.
  for (int p = 1; p < a.colptr(sparse_ops::ext(k + 1)); ++p) s += a.nzval(sparse_ops::ext(p));
  return s;
}

void sparse_real_remove_cols(sparse_real& a, std::span<const int> cols) {
  sparse_ops::remove_cols(name, a, cols, true);
}
void sparse_real_remove_col(sparse_real& a, int j) { sparse_ops::remove_col(name, a, j); }
void sparse_real_remove(const sparse_real& a, std::span<const int> rows, std::span<const int> cols) {
  sparse_aux::free_line(std::cout, "sparse_real_remove: no code !", a.nnz, rows.size(), cols.size());
}
void sparse_real_remove_rows(const sparse_real& a, std::span<const int> rows) {
  sparse_aux::free_line(std::cout, "sparse_real_remove_rows: no code !", a.nnz, rows.size());
}

}  // namespace sparse_real_class
