// Real compressed-column matrices (sparse_aux.hpp describes the storage) and their
// operations, each named sparse_real_<operation>; sparse_complex.hpp holds the twins.
//
// An operation that produces a matrix releases its target first; the target must be
// another object than the operands. The sizing operations (build, build1, build2)
// print one line each, so a run shows one line for every matrix it sizes. Only the
// products drop entries (a value whose magnitude is not above 1e-14); transposition,
// sums, scaling and the element operations store every value they produce.
#pragma once

#include <span>
#include <string_view>

#include "fem_array.hpp"
#include "sparse_aux.hpp"

namespace sparse_real_class {

using sparse_real = sparse_aux::sparse_matrix<double>;

// One column of a product: values, their ascending rows and their count.
using sparse_column = sparse_aux::sparse_column<double>;

// Sizing, release, construction, conversion, printing.
void sparse_real_build(sparse_real& a, int nr, int nc, int nnz);
void sparse_real_build1(sparse_real& a, int nr, int nc);
void sparse_real_build2(sparse_real& a, int nnz);
void sparse_real_free(sparse_real& a);
// The entries of d (first index = row) whose magnitude exceeds 2^-52.
void sparse_real_from_dense(sparse_real& a, const fem::array2<double>& d);
void sparse_real_to_dense(const sparse_real& a, fem::array2<double>& d);
void sparse_real_copy(const sparse_real& a, sparse_real& b);
void sparse_real_collapse(sparse_real& a);
bool sparse_real_equal(const sparse_real& a, const sparse_real& b);
bool sparse_real_test(const sparse_real& a);
void sparse_real_print(const sparse_real& a);
// Two lines: the counts, then whether each array is present and its allocated length.
void sparse_real_print_s(const sparse_real& a);
// One line "row column value" per entry, column by column, into a new file.
void sparse_real_print_to_file(const sparse_real& a, std::string_view file, bool nonzero_only);
double sparse_real_symmetric_error(const sparse_real& a);
void sparse_real_lower_triangular(const sparse_real& a, sparse_real& b);
void sparse_real_upper_triangular_diagonal(const sparse_real& a, sparse_real& b);
void sparse_real_one(sparse_real& a, int nr, int nc, int i, int j, double v);
void sparse_real_identity(sparse_real& a, int nr, int nc, double v);
void sparse_real_0_to_1(sparse_real& a);
void sparse_real_1_to_0(sparse_real& a);

// Transposition, products, sums, scaling.
void sparse_real_transpose(const sparse_real& a, sparse_real& at);
// C = AᵀB, C = A·B (no conjugation anywhere).
void sparse_real_multiply_ct(const sparse_real& a, const sparse_real& b, sparse_real& c);
sparse_column sparse_real_multiply_col(int j, const sparse_real& a, const sparse_real& b);
void sparse_real_multiply_c(const sparse_real& a, const sparse_real& b, sparse_real& c);
void sparse_real_multiply_at(const sparse_real& a, const sparse_real& b, sparse_real& c);
void sparse_real_multiply_a(const sparse_real& a, const sparse_real& b, sparse_real& c);
void sparse_real_multiply_b(const sparse_real& a, const sparse_real& b, sparse_real& c);
void sparse_real_multiply_bt(const sparse_real& a, const sparse_real& b, sparse_real& c);
void sparse_real_sum(const sparse_real& a, const sparse_real& b, sparse_real& c);
void sparse_real_scale(sparse_real& a, double s);
void sparse_real_scale_row(sparse_real& a, int i, double s);

// Element access and column editing.
void sparse_real_col(sparse_real& a, int nr, int nc, int j, std::span<const int> ids,
                     std::span<const double> values);
void sparse_real_row(sparse_real& a, int nr, int nc, int i, std::span<const int> ids,
                     std::span<const double> values);
void sparse_real_get_col(const sparse_real& a, int j, fem::array1<double>& values);
void sparse_real_get_col_sparse(const sparse_real& a, int j, fem::array1<int>& rows,
                                fem::array1<double>& values);
void sparse_real_get_row(const sparse_real& a, int i, fem::array1<double>& values);
void sparse_real_get_row_sparse(const sparse_real& a, int i, fem::array1<int>& cols,
                                fem::array1<double>& values);
double sparse_real_get_element(const sparse_real& a, int i, int j);
void sparse_real_get(fem::array2<double>& r, const sparse_real& a, std::span<const int> rows,
                     std::span<const int> cols);
// Adds block(p, q) to the stored entry (rows(p), cols(q)); the pattern never changes.
void sparse_real_add(sparse_real& a, const fem::array2<double>& block, std::span<const int> rows,
                     std::span<const int> cols);
void sparse_real_set(sparse_real& a, const fem::array2<double>& block, std::span<const int> rows,
                     std::span<const int> cols);
// Appends the single column of b as the new last column of a.
void sparse_real_add_last_column(sparse_real& a, const sparse_real& b);
double sparse_real_add_column(const sparse_real& a, std::span<const int> list);
void sparse_real_remove_cols(sparse_real& a, std::span<const int> cols);
void sparse_real_remove_col(sparse_real& a, int j);
void sparse_real_remove(const sparse_real& a, std::span<const int> rows, std::span<const int> cols);
void sparse_real_remove_rows(const sparse_real& a, std::span<const int> rows);

}  // namespace sparse_real_class
