/*
 * Lays down compressed-column sparsity patterns with every value 0 from element connectivity, and
 * the identity with replaced rows. The pattern builders release and size their target with
 * sparse_real_free and sparse_real_build1 and check each index read from connectivity with
 * check_entry. They then gather the rows of each column into a local store and hand a per-column
 * callable to fill_pattern, which writes colptr, sizes the entry arrays with sparse_real_build2
 * and copies the rows. morse_id_rows and morse_id_row write entries one at a time through
 * build_rows instead.
 */
#include "morse.hpp"

#include <cstddef>
#include <algorithm>
#include <iostream>
#include <string>

#include "module_convers.hpp"
#include "sparse_aux.hpp"

namespace {

using sparse_real_class::sparse_real;

std::string str(long long v) { return module_convers::string_int(v); }
// Turns a count or index into a size_t, mapping zero and negative values to 0, so a negative count
// gives empty vectors rather than a huge size.
std::size_t ext(long long n) { return n > 0 ? static_cast<std::size_t>(n) : 0; }

// An index read from connectivity must address the table it is used in.
void check_entry(const char* routine, const char* what, int value, int k, int size) {
  // sperror does not return, so code after a check only runs for 1 ≤ value ≤ size.
  if (value < 1 || value > size)
    sparse_aux::sperror(std::string(routine) + ": " + what + " " + str(value) + " of element " +
                        str(k) + " outside 1.." + str(size));
}

// colptr from the column counts, then the entries of every column in order.
template <class Rows>
void fill_pattern(sparse_real& a, int nc, Rows&& rows_of_column) {
  a.colptr(1) = 1;
  // rows_of_column is called here for the count and again below for the rows, so it must return
  // the same rows both times; each span is used before the next call, which lets morse_crd reuse
  // one buffer.
  for (int j = 1; j <= nc; ++j)
    a.colptr(ext(j + 1)) = a.colptr(ext(j)) + static_cast<int>(rows_of_column(j).size());
  // colptr(nc+1) - 1 is the total entry count, e.g. column counts 2 and 3 give colptr 1, 3, 6 and
  // 5 entries; colptr is written before this call, into the array from sparse_real_build1.
  sparse_real_class::sparse_real_build2(a, a.colptr(ext(nc + 1)) - 1);
  std::size_t k = 1;
  for (int j = 1; j <= nc; ++j)
    for (const int r : rows_of_column(j)) {
      a.rowind(k) = r;
      a.nzval(k) = 0.0;
      ++k;
    }
}

}  // namespace

namespace morse_nn_mod {

void morse_nn(sparse_real& a, int n, int nel, const fem::array2<int>& dof) {
  sparse_real_class::sparse_real_free(a);
  sparse_real_class::sparse_real_build1(a, n, n);
  // Every unknown is validated before any is used as an index into first, elements or mark below.
  for (int k = 1; k <= nel; ++k)
    for (std::size_t v = 1; v <= 6; ++v) check_entry("morse_nn", "unknown", dof(v, ext(k)), k, n);

  // The elements of each unknown (counting sort), then per unknown the distinct
  // unknowns of those elements: no fixed number of neighbours, memory in proportion
  // to the pattern.
  std::vector<int> first(ext(n) + 1, 0), elements(6 * ext(nel));
  // first[u] counts the occurrences of unknown u over all elements; first[0] stays 0.
  for (int k = 1; k <= nel; ++k)
    for (std::size_t v = 1; v <= 6; ++v) ++first[ext(dof(v, ext(k)))];
  // After the prefix sum the elements of unknown i sit at elements[first[i-1] .. first[i]-1].
  // Example: counts 2, 0, 3 for unknowns 1..3 give first = 0, 2, 2, 5.
  for (std::size_t i = 1; i <= ext(n); ++i) first[i] += first[i - 1];
  // next[u-1] is the next free slot of unknown u; elements are visited in ascending k, so each
  // list ascends.
  std::vector<int> next(first.begin(), first.end() - 1);
  for (int k = 1; k <= nel; ++k)
    for (std::size_t v = 1; v <= 6; ++v) elements[ext(next[ext(dof(v, ext(k)) - 1)]++)] = k;
  // mark[c] == i records that row c is already in column i; i starts at 1, so the initial zeros
  // never match. The local colptr[i] is the end of column i in rows, with colptr[0] = 0.
  std::vector<int> mark(ext(n) + 1, 0), colptr(ext(n) + 1, 0), rows;
  // Only a capacity hint; push_back grows rows beyond it.
  rows.reserve(16 * ext(n));
  for (int i = 1; i <= n; ++i) {
    const auto begin = rows.size();
    // Column i gets every unknown of every element containing i, i included. Example: unknown 3 in
    // elements 2 and 5 that share only unknown 3 gets 11 rows.
    for (int p = first[ext(i - 1)]; p < first[ext(i)]; ++p)
      for (std::size_t w = 1; w <= 6; ++w) {
        const int c = dof(w, ext(elements[ext(p)]));
        if (mark[ext(c)] == i) continue;
        mark[ext(c)] = i;
        rows.push_back(c);
      }
    // Sorting only the block just appended gives each column ascending rows.
    std::sort(rows.begin() + static_cast<std::ptrdiff_t>(begin), rows.end());
    colptr[ext(i)] = static_cast<int>(rows.size());
  }
  fill_pattern(a, n, [&](int j) {
    // colptr[0] is 0, so column 1 starts at the front of rows.
    const auto begin = j == 1 ? 0 : ext(colptr[ext(j - 1)]);
    return std::span<const int>(rows.data() + begin, ext(colptr[ext(j)]) - begin);
  });
}

}  // namespace morse_nn_mod

namespace morse_nd_mod {

void morse_nd(sparse_real& a, const fem::array2<int>& dof, int nrows, int ngroups,
              std::span<const int> elems) {
  sparse_real_class::sparse_real_free(a);
  sparse_real_class::sparse_real_build1(a, nrows, 3 * ngroups);
  std::vector<int> sorted(6 * ext(ngroups));
  for (int k = 1; k <= ngroups; ++k) {
    const int e = elems[ext(k - 1)];
    // elems(k) is checked against the column count of dof before it is used as an element number.
    check_entry("morse_nd", "element", e, k, static_cast<int>(dof.extent2()));
    for (std::size_t v = 1; v <= 6; ++v) {
      const int u = dof(v, ext(e));
      check_entry("morse_nd", "unknown", u, e, nrows);
      sorted[6 * ext(k - 1) + v - 1] = u;
    }
    // Each block of six is sorted on its own, giving ascending rows for the three columns of that
    // group.
    std::sort(sorted.begin() + 6 * (k - 1), sorted.begin() + 6 * k);
  }
  fill_pattern(a, 3 * ngroups, [&](int j) {
    // (j-1)/3 maps a column to its group: j = 5 gives 1, the block sorted[6..11] of group 2.
    return std::span<const int>(&sorted[6 * ext((j - 1) / 3)], 6);
  });
}

}  // namespace morse_nd_mod

namespace morse_crd_mod {

void morse_crd(sparse_real& a, int ncols, int nel, const fem::array2<int>& faces,
               std::span<const int> elems) {
  sparse_real_class::sparse_real_free(a);
  sparse_real_class::sparse_real_build1(a, 3 * nel, ncols);
  // nvecino[f-1] counts the positions holding face f (0, 1 or 2); vecino[2(f-1)] and
  // vecino[2(f-1)+1] store those positions k, not element numbers.
  std::vector<int> nvecino(ext(ncols), 0), vecino(2 * ext(ncols));
  for (int k = 1; k <= nel; ++k) {
    const int e = elems[ext(k - 1)];
    check_entry("morse_crd", "element", e, k, static_cast<int>(faces.extent2()));
    for (std::size_t l = 1; l <= 4; ++l) {
      const int f = faces(l, ext(e));
      check_entry("morse_crd", "face", f, e, ncols);
      auto& m = nvecino[ext(f - 1)];
      // A third occurrence stops the run before the write below could pass the two slots of the
      // face; the message maps stored positions back to element numbers through elems.
      if (m == 2)
        sparse_aux::sperror("morse_crd: face " + str(f) + " belongs to more than two elements (" +
                            str(elems[ext(vecino[2 * ext(f - 1)] - 1)]) + ", " +
                            str(elems[ext(vecino[2 * ext(f - 1) + 1] - 1)]) + " and " + str(e) +
                            ")");
      vecino[2 * ext(f - 1) + ext(m)] = k;
      ++m;
    }
  }
  std::vector<int> rows;
  // Example: face 7 held by positions 2 and 5 gives rows 4, 5, 6, 13, 14, 15.
  fill_pattern(a, ncols, [&](int f) {
    rows.clear();
    for (int m = 0; m < nvecino[ext(f - 1)]; ++m) {
      const int k = vecino[2 * ext(f - 1) + ext(m)];
      for (int c = 1; c <= 3; ++c) rows.push_back(3 * (k - 1) + c);
    }
    // Positions arrive in ascending order, so the rows of a column ascend.
    return std::span<const int>(rows);
  });
}

}  // namespace morse_crd_mod

namespace morse_id_row_mod {

namespace {

// The identity with rows replaced; the records are read through accessors so that
// one row given as two arrays goes the same way. Returns the entry count.
int build_rows(sparse_real& a, int nrows, int ncols, std::span<const id_row> rowlist) {
  // All record rows are checked before a is written.
  for (const auto& rec : rowlist)
    if (rec.row < 1 || rec.row > nrows)
      sparse_aux::sperror("morse_id_rows: replaced row " + str(rec.row) + " outside 1.." +
                          str(nrows));
  // An upper bound on entries: each column writes at most one 1 (only when j ≤ nrows) and at most
  // one record value.
  long long total = std::min(nrows, ncols);
  for (const auto& rec : rowlist) total += rec.n;
  // nzval and rowind are allocated here directly rather than through sparse_real_build2; colptr
  // comes from sparse_real_build1.
  a.nzval.allocate(ext(total));
  a.rowind.allocate(ext(total));
  a.nnz = 0;
  // nextindexes[i] is a 1-based cursor into record i's indexes; with indexes and j both ascending,
  // a record matches column j only when its cursor points at j.
  std::vector<int> nextindexes(rowlist.size(), 1);
  auto write = [&](int r, double v) {
    ++a.nnz;
    a.rowind(ext(a.nnz)) = r;
    a.nzval(ext(a.nnz)) = v;
  };
  a.colptr(1) = 1;
  for (int j = 1; j <= ncols; ++j) {
    bool settled = false, taken = false;
    for (std::size_t i = 0; i < rowlist.size(); ++i) {
      const auto& rec = rowlist[i];
      const int p = nextindexes[i];
      if (p > rec.n || rec.indexes(ext(p)) != j) continue;
      // Keeps rows ascending: when j < rec.row the 1 goes before the record value; when j ==
      // rec.row the record value replaces it; when j > rec.row the 1 is left for after the loop,
      // behind row rec.row.
      if (!settled) {
        if (j < rec.row) {
          write(j, 1.0);
          settled = true;
        } else if (j == rec.row) {
          settled = true;
        }
      }
      if (!taken) {
        // Only the first matching record writes into column j; a dropped record's cursor still
        // advances.
        write(rec.row, rec.values(ext(p)));
        taken = true;
      } else {
        sparse_aux::free_line(std::cout, "morse_id_row: warning: multiple rows with the same row value");
      }
      ++nextindexes[i];
    }
    // Columns beyond nrows get no 1. Example: 3 × 3, one record row 2, indexes 1, 3, values a, b:
    // column 1 gets (1, a), column 2 gets 1 at row 2, column 3 gets (b, 1); 5 entries, and row 2
    // keeps its diagonal 1.
    if (!settled && j <= nrows) write(j, 1.0);
    a.colptr(ext(j + 1)) = a.nnz + 1;
  }
  return a.nnz;
}

id_row one_row(int r, std::span<const int> idx, std::span<const double> val) {
  // The used field of the record is left 0.
  if (idx.size() != val.size()) sparse_aux::sperror("morse_id_row: sizes do not match");
  id_row rec;
  rec.row = r;
  rec.n = static_cast<int>(idx.size());
  rec.indexes.allocate(idx.size());
  rec.values.allocate(val.size());
  std::copy(idx.begin(), idx.end(), rec.indexes.begin());
  std::copy(val.begin(), val.end(), rec.values.begin());
  return rec;
}

}  // namespace

void morse_id_rows(sparse_real& a, int nrows, int ncols, std::span<const id_row> rowlist) {
  sparse_real_class::sparse_real_free(a);
  sparse_real_class::sparse_real_build1(a, nrows, ncols);
  build_rows(a, nrows, ncols, rowlist);
}

void morse_id_row(sparse_real& a, int nrows, int ncols, int r, std::span<const int> idx,
                  std::span<const double> val) {
  // The record is built before a is released, so a size mismatch leaves a untouched.
  const id_row rec = one_row(r, idx, val);
  sparse_real_class::sparse_real_free(a);
  sparse_real_class::sparse_real_build1(a, nrows, ncols);
  const int nnz = build_rows(a, nrows, ncols, std::span<const id_row>(&rec, 1));
  // Reports the allocated capacity beside the entries actually written.
  sparse_aux::free_line(std::cout, "morse_id_row: allocated", std::min(nrows, ncols) + rec.n,
                        "nnz", nnz, "of row", rec.n);
}

void morse_id_row_b(sparse_real& a, int nrows, int ncols, int r, std::span<const int> idx,
                    std::span<const double> val) {
  sparse_real id, row;
  // The identity and the one-row matrix are built apart and added by sparse_real_sum.
  sparse_real_class::sparse_real_identity(id, nrows, ncols, 1.0);
  sparse_real_class::sparse_real_row(row, nrows, ncols, r, idx, val);
  sparse_real_class::sparse_real_sum(id, row, a);
}

}  // namespace morse_id_row_mod
