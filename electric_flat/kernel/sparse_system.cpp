/*
 * Builds, fills, factorises and solves the sparse form of a skyline system. build_sparse_rows lays
 * out the lower triangle of the mesh's vertex graph row by row, as offsets in mua and column
 * numbers in columns, and gives the system a fresh sparse_ldlt. add_sparse adds element or pair
 * values into c at positions found by scanning one row, so the rows must be built before any
 * addition. factorize_sparse hands mua, columns and c to that holder, which keeps the factors that
 * solve_sparse later uses.
 */
#include "sparse_system.hpp"

#include <algorithm>
#include <iostream>
#include <string>

#include "module_convers.hpp"
#include "module_report.hpp"
#include "renumbering.hpp"

namespace kernel2d {

using index = std::int64_t;

template <class T>
void build_sparse_rows(basic_skyline_system<T>& system, const malla_2dp1& mesh) {
  const int n = mesh.nver;
  const vertex_graph graph = build_vertex_graph(mesh.mm, mesh.nel, n);
  system.mua.deallocate();
  system.mua.allocate(static_cast<std::size_t>(n) + 1);
  system.columns.clear();
  system.columns.reserve(graph.adjacency.size() / 2 + static_cast<std::size_t>(n));
  // Row v spans the 0-based positions mua(v) to mua(v+1)-1, so mua(n+1) ends as the entry count;
  // for example, a vertex 1 with no lower neighbour gives columns {1} and mua(2) = 1.
  system.mua(1) = 0;
  for (int v = 1; v <= n; ++v) {
    const auto first = graph.adjacency.begin() + static_cast<std::ptrdiff_t>(graph.start[static_cast<std::size_t>(v) - 1]);
    const auto last = graph.adjacency.begin() + static_cast<std::ptrdiff_t>(graph.start[static_cast<std::size_t>(v)]);
    // The neighbours are ascending: those below v, then v itself.
    system.columns.insert(system.columns.end(), first, std::lower_bound(first, last, v));
    system.columns.push_back(v);
    system.mua(static_cast<std::size_t>(v) + 1) = static_cast<index>(system.columns.size());
  }
  // A new holder replaces any earlier one, so factors of a previous layout are not kept.
  system.direct = std::make_shared<sparse_ldlt<T>>();
}

namespace {
// The position in c (1-based) of the entry of row r, column s <= r; 0 when the graph lacks it.
template <class T>
std::size_t position(const basic_skyline_system<T>& system, int r, int s) {
  // Rows are short (the neighbours of one vertex): a scan finds the column.
  for (auto p = static_cast<std::size_t>(system.mua(static_cast<std::size_t>(r)));
       p < static_cast<std::size_t>(system.mua(static_cast<std::size_t>(r) + 1)); ++p)
    if (system.columns[p] == s) return p + 1;
  // Positions in c are 1-based, so 0 is free to mean "not found".
  return 0;
}
}  // namespace

template <class T>
void add_sparse(basic_skyline_system<T>& system, const basic_element_matrix<T>& ae, const std::array<int, 3>& vertices) {
  for (int i = 1; i <= 3; ++i)
    for (int j = 1; j <= 3; ++j) {
      const int vi = vertices[static_cast<std::size_t>(i) - 1], vj = vertices[static_cast<std::size_t>(j) - 1];
      // Only pairs with vi >= vj are added, which keeps the lower triangle; each diagonal entry (i
      // equal to j) is added once.
      if (vi >= vj) system.c(position(system, vi, vj)) += ae(i, j);
    }
}

template <class T>
void add_sparse(basic_skyline_system<T>& system, int u, int v, T w) {
  // Ordering the pair as (larger, smaller) makes (u, v) and (v, u) reach the same lower entry.
  const std::size_t p = position(system, std::max(u, v), std::min(u, v));
  if (p == 0)
    module_report::fail("skyline_system::add, the pair of vertices " + module_convers::string_int(u) + " and " +
                        module_convers::string_int(v) + " is outside the profile");
  system.c(p) += w;
}

template <class T>
void factorize_sparse(basic_skyline_system<T>& system) {
  const int n = system.n;
  // The assembled diagonal, for the message should a pivot fail.
  std::vector<T> diagonal(static_cast<std::size_t>(n) + 1);
  for (int v = 1; v <= n; ++v) diagonal[static_cast<std::size_t>(v)] = system.diagonal(v);
  const direct_outcome outcome =
      system.direct->factorize(n, system.mua.span(), system.columns, system.c.span(), singular_pivot_ratio(n));
  // A non-finite entry is reported in preference to a null pivot, and 0 from both means the
  // factorisation succeeded.
  const int vertex = outcome.non_finite_row != 0 ? outcome.non_finite_row : outcome.null_row;
  if (vertex != 0)
    singular_at(std::string("sparse LDLt, ") + (outcome.non_finite_row != 0 ? "an entry not finite" : "a null pivot"), vertex,
                diagonal[static_cast<std::size_t>(vertex)]);
  std::cout << "LDLt factor: " << outcome.factor_entries << " entries (sparse, nested dissection)" << std::endl;
}

template <class T>
void solve_sparse(const basic_skyline_system<T>& system, fem::array1<T>& b) {
  // Only the first n entries of b are handed over and overwritten.
  system.direct->solve(std::span<T>(b.data(), static_cast<std::size_t>(system.n)));
}

// Explicit instantiations for the real and complex systems.
template void build_sparse_rows(skyline_system&, const malla_2dp1&);
template void build_sparse_rows(complex_skyline_system&, const malla_2dp1&);
template void add_sparse(skyline_system&, const element_matrix&, const std::array<int, 3>&);
template void add_sparse(complex_skyline_system&, const complex_element_matrix&, const std::array<int, 3>&);
template void add_sparse(skyline_system&, int, int, double);
template void add_sparse(complex_skyline_system&, int, int, std::complex<double>);
template void factorize_sparse(skyline_system&);
template void factorize_sparse(complex_skyline_system&);
template void solve_sparse(const skyline_system&, fem::array1<double>&);
template void solve_sparse(const complex_skyline_system&, fem::array1<std::complex<double>>&);

}  // namespace kernel2d
