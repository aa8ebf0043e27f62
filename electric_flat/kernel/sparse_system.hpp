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
void build_sparse_rows(skyline_system& system, const malla_2dp1& mesh);

// Adds the symmetric element matrix of the triangle with the given vertices.
void add_sparse(skyline_system& system, const element_matrix& ae, const std::array<int, 3>& vertices);

// Factorises c; a null pivot or a non-finite entry ends the run naming the vertex.
void factorize_sparse(skyline_system& system);

// Ends the run on a singular matrix: `what` (routine and pivot), the vertex, its
// assembled diagonal, and what to check.
[[noreturn]] void singular_at(const std::string& what, int vertex, double diagonal);

// Solves in place with the factors.
void solve_sparse(const skyline_system& system, fem::array1<double>& b);

}  // namespace kernel2d
