// The run of electrostatic_solid, phase by phase: read the data, check them, read the
// mesh with its preprocessing, read the temperature, assemble and solve, measure the
// error of a built-in example, derive the field, write the results.
#pragma once

#include <istream>
#include <span>
#include <string>

#include "electrostatica3d.hpp"
#include "malla_3dp1.hpp"
#include "records.hpp"

namespace electrostatic_solid {

void read_data(std::span<const std::string> args, std::istream& dialogue, input_data& data);
// The input checks, the common function numbers and the blocking vertex (its vertex
// count from the head of an mfm or mum file, or from the universal file, which is then
// loaded here: mesh_loaded).
void check_data(input_data& data, kernel3d::malla_3dp1& mesh, bool& mesh_loaded);
// Blocking points must name vertices of the mesh; data naming references the mesh
// lacks get a warning line. Dirichlet data none of which is on a face of the mesh leave
// a pure Neumann problem: its last vertex becomes the blocking vertex, as without
// Dirichlet data.
void check_against_mesh(input_data& data, const kernel3d::malla_3dp1& mesh);
void solve(const input_data& data, const kernel3d::malla_3dp1& mesh, electros3d::state& st);
// For a built-in example: "Relative error (%)" against its exact potential.
void exact_error(const input_data& data, const kernel3d::malla_3dp1& mesh, const electros3d::state& st);
void write_results(const input_data& data, const kernel3d::malla_3dp1& mesh, const electros3d::state& st);

// The whole run; without arguments the data come from the dialogue on `dialogue`.
void run(std::span<const std::string> args, std::istream& dialogue);
void run(int argc, char** argv);

}  // namespace electrostatic_solid
