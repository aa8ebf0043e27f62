#include "sparse_system.hpp"

#include <algorithm>
#include <iostream>
#include <string>

#include "renumbering.hpp"

namespace kernel2d {

using index = std::int64_t;

void build_sparse_rows(skyline_system& system, const malla_2dp1& mesh) {
  const int n = mesh.nver;
  const vertex_graph graph = build_vertex_graph(mesh.mm, mesh.nel, n);
  system.mua.deallocate();
  system.mua.allocate(static_cast<std::size_t>(n) + 1);
  system.columns.clear();
  system.columns.reserve(graph.adjacency.size() / 2 + static_cast<std::size_t>(n));
  system.mua(1) = 0;
  for (int v = 1; v <= n; ++v) {
    const auto first = graph.adjacency.begin() + static_cast<std::ptrdiff_t>(graph.start[static_cast<std::size_t>(v) - 1]);
    const auto last = graph.adjacency.begin() + static_cast<std::ptrdiff_t>(graph.start[static_cast<std::size_t>(v)]);
    // The neighbours are ascending: those below v, then v itself.
    system.columns.insert(system.columns.end(), first, std::lower_bound(first, last, v));
    system.columns.push_back(v);
    system.mua(static_cast<std::size_t>(v) + 1) = static_cast<index>(system.columns.size());
  }
  system.direct = std::make_shared<sparse_ldlt<double>>();
}

void add_sparse(skyline_system& system, const element_matrix& ae, const std::array<int, 3>& vertices) {
  for (int i = 1; i <= 3; ++i)
    for (int j = 1; j <= 3; ++j) {
      const int vi = vertices[static_cast<std::size_t>(i) - 1], vj = vertices[static_cast<std::size_t>(j) - 1];
      if (vi < vj) continue;
      // Rows are short (the neighbours of one vertex): a scan finds the column.
      auto p = static_cast<std::size_t>(system.mua(static_cast<std::size_t>(vi)));
      while (system.columns[p] != vj) ++p;
      system.c(p + 1) += ae(i, j);
    }
}

void factorize_sparse(skyline_system& system) {
  const int n = system.n;
  // The assembled diagonal, for the message should a pivot fail.
  std::vector<double> diagonal(static_cast<std::size_t>(n) + 1);
  for (int v = 1; v <= n; ++v) diagonal[static_cast<std::size_t>(v)] = system.diagonal(v);
  const direct_outcome outcome =
      system.direct->factorize(n, system.mua.span(), system.columns, system.c.span(), singular_pivot_ratio(n));
  const int vertex = outcome.non_finite_row != 0 ? outcome.non_finite_row : outcome.null_row;
  if (vertex != 0)
    singular_at(std::string("sparse LDLt, ") + (outcome.non_finite_row != 0 ? "an entry not finite" : "a null pivot"), vertex,
                diagonal[static_cast<std::size_t>(vertex)]);
  std::cout << "LDLt factor: " << outcome.factor_entries << " entries (sparse, nested dissection)" << std::endl;
}

void solve_sparse(const skyline_system& system, fem::array1<double>& b) {
  system.direct->solve(std::span<double>(b.data(), static_cast<std::size_t>(system.n)));
}

}  // namespace kernel2d
