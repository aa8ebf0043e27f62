// Input checks of electrostatic_solid, made after the data are read and before the
// mesh is: conflicting or duplicated references and unknown function numbers, the
// common function number of each function record, and the blocking vertex of a
// problem without Dirichlet conditions.
#pragma once

#include <functional>

#include "records.hpp"

namespace comprobaciones {

// True when every check passes; false after writing the first failure (its message
// and, where it has one, the offending value) on standard output.
bool comprueba(const electrostatic_solid::input_data& data);

// common_fun of dir, neu, vol, sup, cur: 0 no function entry, the number when all
// function entries share it, -1 when they differ.
void calculate_funs(electrostatic_solid::input_data& data);

// How the blocking vertex learns the mesh's vertex count: 0 and the count, or a mesh
// status code (mesh::mesh_error_string) on failure.
using vertex_count_source = std::function<int(int& nver)>;

// Without Dirichlet surfaces (by function or constant), fixes the last vertex of the
// mesh to 0.0 as a blocking point, unless blocking points are already given. 0 nothing
// to do; 1 vertex added; -1 failure (no vertex count, or not positive).
int blocking_node(electrostatic_solid::input_data& data, const vertex_count_source& vertex_count);
// The same for a problem whose Dirichlet surfaces are all missing from the mesh: the
// last vertex, unless blocking points are given, whatever Dirichlet data there are.
int assign_blocking_node(electrostatic_solid::input_data& data, const vertex_count_source& vertex_count);

}  // namespace comprobaciones
