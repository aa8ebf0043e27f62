// Complex compressed-column matrices (sparse_aux.hpp describes the storage) and their
// operations, each named sparse_complex_<operation>: the twins of sparse_real.hpp, with
// the same algorithms on complex values, minus the two column-appending operations.
// Complex products keep a value when its real or its imaginary part exceeds 1e-14 in
// magnitude; from_dense keeps every entry with a part that is not exactly 0.
//
// An operation that produces a matrix releases its target first; the target must be
// another object than the operands. The sizing operations (build, build1, build2)
// print one line each, so a run shows one line for every matrix it sizes. Only the
// products drop entries (a value whose magnitude is not above 1e-14); transposition,
// sums, scaling and the element operations store every value they produce.
#pragma once

#include <complex>
#include <span>
#include <string_view>

#include "fem_array.hpp"
#include "sparse_aux.hpp"

namespace sparse_complex_class {

using sparse_complex = sparse_aux::sparse_matrix<std::complex<double>>;
using complex = std::complex<double>;

// One column of a product: values, their ascending rows and their count.
using sparse_column = sparse_aux::sparse_column<std::complex<double>>;

// Sizing, release, construction, conversion, printing.
void sparse_complex_build(sparse_complex& a, int nr, int nc, int nnz);
void sparse_complex_build1(sparse_complex& a, int nr, int nc);
void sparse_complex_build2(sparse_complex& a, int nnz);
void sparse_complex_free(sparse_complex& a);
// The entries of d (first index = row) with a part that is not exactly 0.
void sparse_complex_from_dense(sparse_complex& a, const fem::array2<complex>& d);
void sparse_complex_to_dense(const sparse_complex& a, fem::array2<complex>& d);
void sparse_complex_copy(const sparse_complex& a, sparse_complex& b);
void sparse_complex_collapse(sparse_complex& a);
bool sparse_complex_equal(const sparse_complex& a, const sparse_complex& b);
bool sparse_complex_test(const sparse_complex& a);
void sparse_complex_print(const sparse_complex& a);
// Two lines: the counts, then whether each array is present and its allocated length.
void sparse_complex_print_s(const sparse_complex& a);
// One line "row column real imaginary" per entry, column by column, into a new file.
void sparse_complex_print_to_file(const sparse_complex& a, std::string_view file, bool nonzero_only);
double sparse_complex_symmetric_error(const sparse_complex& a);
void sparse_complex_lower_triangular(const sparse_complex& a, sparse_complex& b);
void sparse_complex_upper_triangular_diagonal(const sparse_complex& a, sparse_complex& b);
void sparse_complex_one(sparse_complex& a, int nr, int nc, int i, int j, const complex& v);
void sparse_complex_identity(sparse_complex& a, int nr, int nc, const complex& v);
void sparse_complex_0_to_1(sparse_complex& a);
void sparse_complex_1_to_0(sparse_complex& a);

// Transposition, products, sums, scaling.
void sparse_complex_transpose(const sparse_complex& a, sparse_complex& at);
// C = AᵀB, C = A·B (no conjugation anywhere).
void sparse_complex_multiply_ct(const sparse_complex& a, const sparse_complex& b, sparse_complex& c);
sparse_column sparse_complex_multiply_col(int j, const sparse_complex& a, const sparse_complex& b);
void sparse_complex_multiply_c(const sparse_complex& a, const sparse_complex& b, sparse_complex& c);
void sparse_complex_multiply_at(const sparse_complex& a, const sparse_complex& b, sparse_complex& c);
void sparse_complex_multiply_a(const sparse_complex& a, const sparse_complex& b, sparse_complex& c);
void sparse_complex_multiply_b(const sparse_complex& a, const sparse_complex& b, sparse_complex& c);
void sparse_complex_multiply_bt(const sparse_complex& a, const sparse_complex& b, sparse_complex& c);
void sparse_complex_sum(const sparse_complex& a, const sparse_complex& b, sparse_complex& c);
void sparse_complex_scale(sparse_complex& a, const complex& s);
void sparse_complex_scale_row(sparse_complex& a, int i, const complex& s);

// Element access and column editing.
void sparse_complex_col(sparse_complex& a, int nr, int nc, int j, std::span<const int> ids,
                     std::span<const complex> values);
void sparse_complex_row(sparse_complex& a, int nr, int nc, int i, std::span<const int> ids,
                     std::span<const complex> values);
void sparse_complex_get_col(const sparse_complex& a, int j, fem::array1<complex>& values);
void sparse_complex_get_col_sparse(const sparse_complex& a, int j, fem::array1<int>& rows,
                                fem::array1<complex>& values);
void sparse_complex_get_row(const sparse_complex& a, int i, fem::array1<complex>& values);
void sparse_complex_get_row_sparse(const sparse_complex& a, int i, fem::array1<int>& cols,
                                fem::array1<complex>& values);
complex sparse_complex_get_element(const sparse_complex& a, int i, int j);
void sparse_complex_get(fem::array2<complex>& r, const sparse_complex& a, std::span<const int> rows,
                     std::span<const int> cols);
// Adds block(p, q) to the stored entry (rows(p), cols(q)); the pattern never changes.
void sparse_complex_add(sparse_complex& a, const fem::array2<complex>& block, std::span<const int> rows,
                     std::span<const int> cols);
void sparse_complex_set(sparse_complex& a, const fem::array2<complex>& block, std::span<const int> rows,
                     std::span<const int> cols);
void sparse_complex_remove_cols(sparse_complex& a, std::span<const int> cols);
void sparse_complex_remove_col(sparse_complex& a, int j);
void sparse_complex_remove(const sparse_complex& a, std::span<const int> rows, std::span<const int> cols);
void sparse_complex_remove_rows(const sparse_complex& a, std::span<const int> rows);

}  // namespace sparse_complex_class
