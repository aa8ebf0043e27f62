// Input checks of electrostatic_flat, made after the data are read and before the mesh
// is: conflicting or duplicated references, and the blocking vertex of a problem
// without Dirichlet conditions.
#pragma once

#include <functional>

#include "records.hpp"

namespace comprobaciones {

// 1 when the references are consistent; 0 after writing the first conflict (its
// message and the offending reference) on standard output.
int comprueba(const electrostatic_flat::input_data& data);

// How the blocking vertex learns the mesh's vertex count: 0 and the count, or a mesh
// status code (mesh::mesh_error_string) on failure.
using vertex_count_source = std::function<int(int& nver)>;

// Without Dirichlet conditions (by function or by constant), fixes the last vertex of
// the mesh to 0.0 as a blocking point. 0: nothing to do; 1: vertex added; -1: failure
// (the vertex count could not be found or is not positive).
int blocking_node(electrostatic_flat::input_data& data, const vertex_count_source& vertex_count);

// The same without looking at the conditions: for Dirichlet data that match no edge of
// the mesh. 1: vertex added; -1: failure.
int assign_blocking_node(electrostatic_flat::input_data& data, const vertex_count_source& vertex_count);

}  // namespace comprobaciones
