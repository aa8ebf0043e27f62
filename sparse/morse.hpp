// Sparsity-pattern builders: the complete compressed-column pattern of a real matrix,
// every value 0, laid down from the mesh connectivity before any element block is
// added (sparse_real_add never changes a pattern). Each builder releases its target and
// sizes it with sparse_real_build1 and, once the entry count is known,
// sparse_real_build2, which print their size lines.
//
// morse_id_rows builds, with values, an identity in which some rows are replaced by
// given sparse rows: the substitution matrix of the imposed currents.
#pragma once

#include <span>
#include <vector>

#include "fem_array.hpp"
#include "sparse_real.hpp"

namespace morse_nn_mod {
// n × n: column i holds every unknown that shares an element with unknown i (i
// included), rows ascending. dof(1..6, k) are the unknowns of element k, k = 1..nel.
// An unknown may have any number of neighbours (no fixed table).
void morse_nn(sparse_real_class::sparse_real& a, int n, int nel, const fem::array2<int>& dof);
}  // namespace morse_nn_mod

namespace morse_nd_mod {
// nrows × 3·ngroups: columns 3(k-1)+1..3 each hold the six unknowns of element
// elems(k) (dof(1..6, elems(k))), ascending.
void morse_nd(sparse_real_class::sparse_real& a, const fem::array2<int>& dof, int nrows,
              int ngroups, std::span<const int> elems);
}  // namespace morse_nd_mod

namespace morse_crd_mod {
// 3·nel × ncols: column f holds the rows 3(k-1)+1..3 of every position k (ascending)
// whose element elems(k) has f among its faces(1..4, elems(k)). A face belongs to one
// or two positions; a third stops the run with a message naming the face.
void morse_crd(sparse_real_class::sparse_real& a, int ncols, int nel, const fem::array2<int>& faces,
               std::span<const int> elems);
}  // namespace morse_crd_mod

namespace morse_id_row_mod {

// One rewritten row of an identity: it replaces row `row` by the n values at the
// ascending columns `indexes`.
struct id_row {
  int used = 0;                 // flag for whoever puts a list of rows in order
  int row = 0;                  // the row that it replaces
  int n = 0;                    // entry count
  fem::array1<int> indexes;     // n ascending column numbers
  fem::array1<double> values;   // n values
};

// The nrows × ncols identity with the listed rows replaced (records in ascending row
// order). A column receives one record value at most: a further record with an entry
// in the same column is dropped with a warning line.
void morse_id_rows(sparse_real_class::sparse_real& a, int nrows, int ncols,
                   std::span<const id_row> rowlist);
// The same for one row r (two passes: count, then fill).
void morse_id_row(sparse_real_class::sparse_real& a, int nrows, int ncols, int r,
                  std::span<const int> idx, std::span<const double> val);
// The identity plus the one-row matrix of row r: its diagonal becomes 1 plus its value.
void morse_id_row_b(sparse_real_class::sparse_real& a, int nrows, int ncols, int r,
                    std::span<const int> idx, std::span<const double> val);

}  // namespace morse_id_row_mod
