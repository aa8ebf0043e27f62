// Times the sparse products on edge matrices of a tetrahedral mesh of the unit cube
// (n^3 cubes of six tetrahedra, one unknown per edge), as the eddy-current program
// forms its blocks: the edge pattern AA (morse_nn), a substitution matrix D (the
// identity with one row rewritten), then Dᵀ·AA and (Dᵀ·AA)·D in complex values, and
// AAᵀ·AA in real values. For small meshes it also times the product that merges every
// column pair, checks that both give the same entries, in the same order, with the same
// array lengths, and prints the ratio.
// Usage: bench_sparse_product [largest cube count per side, default 52 (about 10^6 edges)]
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <map>
#include <sstream>
#include <unordered_map>

#include "../stopwatch.hpp"
#include "morse.hpp"
#include "sparse_class.hpp"
#include "sparse_complex.hpp"
#include "sparse_real.hpp"
#include "vector.hpp"

using bench::stopwatch;

namespace {

using sparse_complex_class::sparse_complex;
using sparse_real_class::sparse_real;

struct edge_mesh {
  int nel = 0, nedges = 0;
  fem::array2<int> nn;  // 6 edges per tetrahedron
};

edge_mesh cube(int n) {
  const auto vid = [n](int i, int j, int k) { return 1 + i + (n + 1) * (j + (n + 1) * k); };
  static const int perms[6][3] = {{0, 1, 2}, {0, 2, 1}, {1, 0, 2}, {1, 2, 0}, {2, 0, 1}, {2, 1, 0}};
  static const int local[6][2] = {{0, 1}, {1, 2}, {2, 0}, {0, 3}, {1, 3}, {2, 3}};
  edge_mesh m;
  m.nel = 6 * n * n * n;
  m.nn.allocate(6, static_cast<std::size_t>(m.nel));
  std::unordered_map<long long, int> edges;
  edges.reserve(static_cast<std::size_t>(8 * n * n * n));
  std::size_t e = 0;
  for (int k = 0; k < n; ++k)
    for (int j = 0; j < n; ++j)
      for (int i = 0; i < n; ++i)
        for (const auto& p : perms) {
          int v[4], c[3] = {i, j, k};
          v[0] = vid(c[0], c[1], c[2]);
          for (int s = 0; s < 3; ++s) {
            ++c[p[s]];
            v[s + 1] = vid(c[0], c[1], c[2]);
          }
          ++e;
          for (int l = 0; l < 6; ++l) {
            const long long a = std::min(v[local[l][0]], v[local[l][1]]);
            const long long b = std::max(v[local[l][0]], v[local[l][1]]);
            const auto [it, fresh] = edges.try_emplace(a * 100000000LL + b, m.nedges + 1);
            if (fresh) ++m.nedges;
            m.nn(static_cast<std::size_t>(l + 1), e) = it->second;
          }
        }
  return m;
}

// Values that keep the products away from the drop threshold but not all equal.
void fill(sparse_real& a) {
  for (std::size_t k = 1; k <= static_cast<std::size_t>(a.nnz); ++k)
    a.nzval(k) = 1.0 + static_cast<double>((k * 7919) % 13) / 8.0;
}

// Column-pair merge joined column by column, as a reference.
void merge_product(const sparse_real& a, const sparse_real& b, sparse_real& c) {
  c = sparse_real{};
  c.nr = a.nc;
  c.nc = b.nc;
  c.colptr.allocate(static_cast<std::size_t>(b.nc) + 1);
  c.colptr(1) = 1;
  for (int j = 1; j <= b.nc; ++j) {
    const auto col = sparse_real_class::sparse_real_multiply_col(j, a, b);
    ::vector::vector_append_vector(c.nnz, c.nzval, col.n, std::span<const double>(col.values.data(), col.n));
    ::vector::vector_append_vector(c.nnz, c.rowind, col.n, std::span<const int>(col.rows.data(), col.n));
    c.nnz += col.n;
    c.colptr(static_cast<std::size_t>(j) + 1) = c.nnz + 1;
  }
}

void run(int n) {
  stopwatch clock;
  const auto mesh = cube(n);
  const double t_mesh = clock.lap();
  std::ostringstream quiet;
  auto* screen = std::cout.rdbuf(quiet.rdbuf());  // the toolkit's size lines
  sparse_real aa, d, prod;
  morse_nn_mod::morse_nn(aa, mesh.nedges, mesh.nel, mesh.nn);
  fill(aa);
  const double t_pattern = clock.lap();
  morse_id_row_mod::id_row row;
  row.row = 1;
  row.n = 3;
  row.indexes.allocate(3);
  row.values.allocate(3);
  row.indexes.vec() = {1, 2, 3};
  row.values.vec() = {-1.0, -1.0, 1.0};
  morse_id_row_mod::morse_id_rows(d, mesh.nedges, mesh.nedges, std::span(&row, 1));
  sparse_complex aac, dc, temp3, m11;
  sparse_class::sparse_real_to_complex(aa, aac);
  sparse_class::sparse_real_to_complex(d, dc);
  clock.lap();
  sparse_complex_class::sparse_complex_multiply_ct(dc, aac, temp3);
  const double t_dt_aa = clock.lap();
  sparse_complex_class::sparse_complex_multiply_c(temp3, dc, m11);
  const double t_m11 = clock.lap();
  sparse_real_class::sparse_real_multiply_ct(aa, aa, prod);
  const double t_aa_aa = clock.lap();
  std::cout.rdbuf(screen);
  std::printf("%4d %9d %9d %10d %10d %11d %7.2f %7.2f %8.2f %8.2f %8.2f", n, mesh.nel, mesh.nedges, aa.nnz,
              m11.nnz, prod.nnz, t_mesh, t_pattern, t_dt_aa, t_m11, t_aa_aa);
  if (mesh.nedges <= 20000) {
    sparse_real ref;
    clock.lap();
    merge_product(aa, aa, ref);
    const double t_merge = clock.lap();
    const bool same = ref.nnz == prod.nnz && ref.nzval.vec() == prod.nzval.vec() &&
                      ref.rowind.vec() == prod.rowind.vec() && ref.colptr.vec() == prod.colptr.vec();
    std::printf(" %9.2f %6.0fx %s", t_merge, t_merge / t_aa_aa, same ? "same" : "DIFFERENT");
  }
  std::printf("\n");
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
  const int largest = argc > 1 ? std::atoi(argv[1]) : 52;
  std::printf("%4s %9s %9s %10s %10s %11s %7s %7s %8s %8s %8s %9s\n", "n", "elements", "edges", "nnz(AA)",
              "nnz(m11)", "nnz(AAtAA)", "mesh s", "patt s", "DtAA s", "m11 s", "AAtAA s", "merge s");
  for (int n = 4; n <= largest; n = n < 16 ? 2 * n : n + 12) run(std::min(n, largest));
  return 0;
}
