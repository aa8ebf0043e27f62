// The run of electrostatic_flat, phase by phase: read the data, check them, read the
// mesh, read the temperature, assemble and solve, derive the field, write the results.
#pragma once

#include <istream>
#include <span>
#include <string>

#include "electrostatica.hpp"
#include "malla_2dp1.hpp"
#include "records.hpp"

namespace electrostatic_flat {

// Phases of the run, in their order.
void read_data(std::span<const std::string> args, std::istream& dialogue, input_data& data);
// The input checks and the blocking vertex. A universal-file mesh is loaded here when
// the blocking vertex needs its vertex count (mesh_loaded is then true).
void check_data(input_data& data, kernel2d::malla_2dp1& mesh, bool& mesh_loaded);
// The mesh by its file extension (kernel2d::read_mesh, "nel nnod nver" header).
void read_mesh(const input_data& data, kernel2d::malla_2dp1& mesh);
// Blocking points name vertices: each must lie in 1..nver (ends the run otherwise).
void check_blocking_points(const input_data& data, const kernel2d::malla_2dp1& mesh);
// One warning line for each condition, source and material entry whose reference is on
// no edge or triangle of the mesh. Dirichlet data none of which is on the mesh make the
// problem a pure Neumann one, with the last vertex fixed at 0.0 as for data without them.
void check_references(input_data& data, const kernel2d::malla_2dp1& mesh);
// The nodal temperature (kernel2d::read_temperature).
void read_temperature(const input_data& data, const kernel2d::malla_2dp1& mesh,
                      fem::array1<double>& teta);
void solve(const input_data& data, const kernel2d::malla_2dp1& mesh, electros_2d::solver& state);
void write_results(const input_data& data, const kernel2d::malla_2dp1& mesh,
                   const electros_2d::solver& state);

// The whole run; `args` are the command-line arguments after the program name.
// Without arguments the data come from the dialogue on `dialogue`.
void run(std::span<const std::string> args, std::istream& dialogue);
void run(int argc, char** argv);

}  // namespace electrostatic_flat
