/*
 * Gives the complex matrix type its named routines, nearly all thin forwarders to the generic
 * sparse_ops templates. Most of them pass name, the type's label, as the first argument of the
 * sparse_ops call, together with a routine-specific message or flag where the template takes one.
 * sparse_complex_multiply_a and sparse_complex_multiply_bt check sizes themselves, transpose a
 * into a local temporary and then call another product routine of this file.
 */
#include "sparse_complex.hpp"

#include <iostream>

#include "sparse_ops.hpp"

namespace sparse_complex_class {
namespace {
// The label handed to sparse_ops; the unnamed namespace keeps it local to this file.
constexpr std::string_view name = "sparse_complex";
}

void sparse_complex_build(sparse_complex& a, int nr, int nc, int nnz) { sparse_ops::build(name, a, nr, nc, nnz); }
void sparse_complex_build1(sparse_complex& a, int nr, int nc) { sparse_ops::build1(name, a, nr, nc); }
// build1 and build2 split the sizing in two, so a builder can fill colptr before it knows nnz, as
// fill_pattern does for real matrices.
void sparse_complex_build2(sparse_complex& a, int nnz) { sparse_ops::build2(name, a, nnz); }
void sparse_complex_free(sparse_complex& a) { sparse_ops::free(a); }
void sparse_complex_from_dense(sparse_complex& a, const fem::array2<complex>& d) { sparse_ops::from_dense(name, a, d); }
void sparse_complex_to_dense(const sparse_complex& a, fem::array2<complex>& d) { sparse_ops::to_dense(name, a, d); }
void sparse_complex_copy(const sparse_complex& a, sparse_complex& b) { sparse_ops::copy(a, b); }
void sparse_complex_collapse(sparse_complex& a) { sparse_ops::collapse(a); }
bool sparse_complex_equal(const sparse_complex& a, const sparse_complex& b) { return sparse_ops::equal(a, b); }
bool sparse_complex_test(const sparse_complex& a) { return sparse_ops::test(a); }
void sparse_complex_print(const sparse_complex& a) { sparse_ops::print(a); }
void sparse_complex_print_s(const sparse_complex& a) { sparse_ops::print_s(a); }
void sparse_complex_print_to_file(const sparse_complex& a, std::string_view file, bool nonzero_only) {
  sparse_ops::print_to_file(name, a, file, nonzero_only);
}
double sparse_complex_symmetric_error(const sparse_complex& a) { return sparse_ops::symmetric_error(a); }
void sparse_complex_lower_triangular(const sparse_complex& a, sparse_complex& b) {
  sparse_ops::lower_triangular(name, a, b);
}
void sparse_complex_upper_triangular_diagonal(const sparse_complex& a, sparse_complex& b) {
  sparse_ops::upper_triangular_diagonal(name, a, b);
}
void sparse_complex_one(sparse_complex& a, int nr, int nc, int i, int j, const complex& v) {
  sparse_ops::one(name, a, nr, nc, i, j, v);
}
void sparse_complex_identity(sparse_complex& a, int nr, int nc, const complex& v) {
  sparse_ops::identity(name, a, nr, nc, v);
}
// The two directions differ only in the sign of the step passed to sparse_ops::shift_base.
void sparse_complex_0_to_1(sparse_complex& a) { sparse_ops::shift_base(a, 1); }
void sparse_complex_1_to_0(sparse_complex& a) { sparse_ops::shift_base(a, -1); }

void sparse_complex_transpose(const sparse_complex& a, sparse_complex& at) { sparse_ops::transpose(name, a, at); }
void sparse_complex_multiply_ct(const sparse_complex& a, const sparse_complex& b, sparse_complex& c) {
  sparse_ops::multiply_ct(name, a, b, c);
}
// Returns column j of the product as a sparse_column, values with their ascending rows.
sparse_column sparse_complex_multiply_col(int j, const sparse_complex& a, const sparse_complex& b) {
  return sparse_ops::multiply_col(j, a, b);
}
void sparse_complex_multiply_c(const sparse_complex& a, const sparse_complex& b, sparse_complex& c) {
  sparse_ops::multiply_c(name, a, b, c);
}
void sparse_complex_multiply_at(const sparse_complex& a, const sparse_complex& b, sparse_complex& c) {
  // A size mismatch found here is reported under the name sparse_complex_multiply_t.
  sparse_ops::multiply_at(name, "sparse_complex_multiply_t: sizes do not match", a, b, c);
}
void sparse_complex_multiply_a(const sparse_complex& a, const sparse_complex& b, sparse_complex& c) {
  // Sizes are checked on a before the transpose, so a mismatch stops the run before the copy is
  // made; the transposed t then goes to sparse_complex_multiply_at, whose own check sees t.
  if (a.nc != b.nr) sparse_aux::sperror("sparse_complex_multiply_a: sizes do not match");
  sparse_complex t;
  sparse_ops::transpose(name, a, t);
  sparse_complex_multiply_at(t, b, c);
}
void sparse_complex_multiply_b(const sparse_complex& a, const sparse_complex& b, sparse_complex& c) {
  // A size mismatch is reported under the name sparse_complex_multiply.
  sparse_ops::multiply_b(name, "sparse_complex_multiply: sizes do not match", a, b, c);
}
void sparse_complex_multiply_bt(const sparse_complex& a, const sparse_complex& b, sparse_complex& c) {
  // Same order as sparse_complex_multiply_a: check a.nr against b.nr, transpose a into t, then
  // sparse_complex_multiply_b on t and b.
  if (a.nr != b.nr) sparse_aux::sperror("sparse_complex_multiply_bt: sizes do not match");
  sparse_complex t;
  sparse_ops::transpose(name, a, t);
  sparse_complex_multiply_b(t, b, c);
}
void sparse_complex_sum(const sparse_complex& a, const sparse_complex& b, sparse_complex& c) {
  sparse_ops::sum(name, a, b, c);
}
// Both scale routines change a in place.
void sparse_complex_scale(sparse_complex& a, const complex& s) { sparse_ops::scale(a, s); }
void sparse_complex_scale_row(sparse_complex& a, int i, const complex& s) { sparse_ops::scale_row(a, i, s); }

void sparse_complex_col(sparse_complex& a, int nr, int nc, int j, std::span<const int> ids,
                     std::span<const complex> values) {
  sparse_ops::col(name, a, nr, nc, j, ids, values);
}
void sparse_complex_row(sparse_complex& a, int nr, int nc, int i, std::span<const int> ids,
                     std::span<const complex> values) {
  sparse_ops::row(name, a, nr, nc, i, ids, values);
}
void sparse_complex_get_col(const sparse_complex& a, int j, fem::array1<complex>& values) {
  sparse_ops::get_col(name, a, j, values);
}
void sparse_complex_get_col_sparse(const sparse_complex& a, int j, fem::array1<int>& rows,
                                fem::array1<complex>& values) {
  sparse_ops::get_col_sparse(name, a, j, rows, values);
}
void sparse_complex_get_row(const sparse_complex& a, int i, fem::array1<complex>& values) {
  sparse_ops::get_row(name, a, i, values);
}
void sparse_complex_get_row_sparse(const sparse_complex& a, int i, fem::array1<int>& cols,
                                fem::array1<complex>& values) {
  sparse_ops::get_row_sparse(name, a, i, cols, values);
}
complex sparse_complex_get_element(const sparse_complex& a, int i, int j) {
  return sparse_ops::get_element(name, a, i, j);
}
void sparse_complex_get(fem::array2<complex>& r, const sparse_complex& a, std::span<const int> rows,
                     std::span<const int> cols) {
  sparse_ops::get(name, r, a, rows, cols);
}
void sparse_complex_add(sparse_complex& a, const fem::array2<complex>& block, std::span<const int> rows,
                     std::span<const int> cols) {
  // add and set share sparse_ops::add_block, differing only in the label used in its messages and
  // the final flag, false for add and true for set.
  sparse_ops::add_block(name, "add", a, block, rows, cols, false);
}
void sparse_complex_set(sparse_complex& a, const fem::array2<complex>& block, std::span<const int> rows,
                     std::span<const int> cols) {
  sparse_ops::add_block(name, "set", a, block, rows, cols, true);
}

void sparse_complex_remove_cols(sparse_complex& a, std::span<const int> cols) {
  sparse_ops::remove_cols(name, a, cols, false);
}
void sparse_complex_remove_col(sparse_complex& a, int j) { sparse_ops::remove_col(name, a, j); }
void sparse_complex_remove(const sparse_complex& a, std::span<const int> rows, std::span<const int> cols) {
  sparse_aux::free_line(std::cout, "sparse_complex_remove: no code !", a.nnz, rows.size(), cols.size());
}
void sparse_complex_remove_rows(const sparse_complex& a, std::span<const int> rows) {
  sparse_aux::free_line(std::cout, "sparse_complex_remove_rows: no code !", a.nnz, rows.size());
}

}  // namespace sparse_complex_class
