// Reverse Cuthill-McKee numbering of the vertex graph of a triangle mesh, which keeps
// the skyline profile narrow whatever order the mesh generator gave the vertices.
#pragma once

#include <span>
#include <vector>

#include "fem_array.hpp"

namespace kernel2d {

// The vertex graph in compressed rows (0-based): the neighbours of vertex v (1-based v)
// are adjacency[start[v-1] .. start[v]), ascending, without v itself.
struct vertex_graph {
  std::vector<std::size_t> start;
  std::vector<int> adjacency;
};
vertex_graph build_vertex_graph(const fem::array2<int>& mm, int nel, int nver);

// The graph of a symmetric matrix of order n given by one triangle of its pattern:
// entry p joins rows[p] and columns[p] (1-based); diagonal entries join nothing.
vertex_graph symmetric_graph(int n, std::span<const int> rows, std::span<const int> columns);

// The graph with one extra node per group (numbered nver+1, nver+2, ...) joined to every
// vertex of its group: a breadth-first numbering then takes each group in one piece.
vertex_graph with_hubs(const vertex_graph& graph, const std::vector<std::vector<int>>& groups);

// The order with the vertices of each group (groups that share a vertex count as one)
// brought together where the one of rank `at` (0 the first, 0.5 the middle one) stands;
// everything else keeps its place.
std::vector<int> gathered(const std::vector<int>& order, const std::vector<std::vector<int>>& groups, double at);

// order[i] (0-based) is the vertex (1-based) given row i+1: reverse Cuthill-McKee from
// a pseudo-peripheral vertex of each connected component, components in the order of
// their least vertex; vertices without neighbours are components of their own.
std::vector<int> reverse_cuthill_mckee(const vertex_graph& graph);

}  // namespace kernel2d
