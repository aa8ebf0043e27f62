#include "sparse_system.hpp"

#include <algorithm>
#include <iostream>
#include <limits>
#include <string>

#include "module_convers.hpp"
#include "module_report.hpp"
#include "renumbering.hpp"

namespace kernel2d {

using index = std::int64_t;

namespace {
// A pivot no larger than this times its row's diagonal is null, as in chol.
double null_pivot_ratio(int n) { return 16.0 * n * std::numeric_limits<double>::epsilon(); }
}  // namespace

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
      system.direct->factorize(n, system.mua.span(), system.columns, system.c.span(), null_pivot_ratio(n));
  const int vertex = outcome.non_finite_row != 0 ? outcome.non_finite_row : outcome.null_row;
  if (vertex != 0)
    module_report::fail("sparse LDLt, " + std::string(outcome.non_finite_row != 0 ? "an entry not finite" : "a null pivot") +
                        " at vertex " + module_convers::string_int(vertex) + " (its diagonal " +
                        module_convers::string_dbl(diagonal[static_cast<std::size_t>(vertex)]) +
                        "): the system matrix is singular or not finite there; is the potential fixed on every part of the domain?");
  std::cout << "LDLt factor: " << outcome.factor_entries << " entries (sparse, nested dissection)" << std::endl;
}

void solve_sparse(const skyline_system& system, fem::array1<double>& b) {
  system.direct->solve(std::span<double>(b.data(), static_cast<std::size_t>(system.n)));
}

}  // namespace kernel2d
