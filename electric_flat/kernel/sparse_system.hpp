// The sparse path of skyline_system: the rows of the vertex graph, assembly into them,
// and the sparse LDLᵀ. skyline.cpp sends a system here when its ordering says so.
#pragma once

#include <array>
#include <string>

#include "fem_array.hpp"
#include "malla_2dp1.hpp"
#include "skyline.hpp"

namespace kernel2d {

// mua and columns of the lower triangle of the vertex graph by rows, in the mesh's
// numbering, each row's columns ascending with the diagonal last; a new factor holder.
template <class T>
void build_sparse_rows(basic_skyline_system<T>& system, const malla_2dp1& mesh);

// Adds the symmetric element matrix of the triangle with the given vertices; or w to the
// entry of vertices u and v (a pair the graph lacks is the caller's fault and ends the run).
template <class T>
void add_sparse(basic_skyline_system<T>& system, const basic_element_matrix<T>& ae, const std::array<int, 3>& vertices);
template <class T>
void add_sparse(basic_skyline_system<T>& system, int u, int v, T w);

// Factorises c; a null pivot or a non-finite entry ends the run naming the vertex.
template <class T>
void factorize_sparse(basic_skyline_system<T>& system);

// Ends the run on a singular matrix: `what` (routine and pivot), the vertex, its
// assembled diagonal, and what to check.
template <class T>
[[noreturn]] void singular_at(const std::string& what, int vertex, T diagonal);

// Solves in place with the factors.
template <class T>
void solve_sparse(const basic_skyline_system<T>& system, fem::array1<T>& b);

}  // namespace kernel2d
