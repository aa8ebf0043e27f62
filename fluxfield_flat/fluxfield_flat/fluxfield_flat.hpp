// The run of fluxfield_flat, phase by phase: read the data, check them, read the mesh,
// set up the arrays, the H-B curves and the tables, assemble and solve (by the fixed-
// point iteration when a material has an H-B curve), write the results.
#pragma once

#include <span>
#include <string>

#include "magnetic_records.hpp"
#include "magnetostatics.hpp"
#include "malla_2dp1.hpp"

namespace fluxfield_flat {

// "-xml" reads "local.dat.xml"; another first argument is the path of a question-answer
// data file; no argument reads nothing (and the checks fail).
void read_data(std::span<const std::string> args, magnetic2d::input_data& data);
// The reference checks, then what the solution needs of the nonlinear data.
void check_data(const magnetic2d::input_data& data);
// The mesh by its file extension (mfm, mum, unv).
void read_mesh(const magnetic2d::input_data& data, kernel2d::malla_2dp1& mesh);
// A warning line for each condition, source or material entry whose reference the mesh
// lacks; the run goes on (Dirichlet data on no edge at all stop it in solve).
void check_references(const magnetic2d::input_data& data, const kernel2d::malla_2dp1& mesh);
// Arrays, H-B set-up, tables, profile and matrix, then the solution and the fields.
void solve(const kernel2d::malla_2dp1& mesh, const magnetic2d::input_data& data, electros_2d::magnetic_state& s,
           nolineal::state& nl);
// A (.vtu, .mff), B and H per material on its submesh (.vtu, collected in .pvd) and over
// the whole mesh (.mff).
void write_results(const kernel2d::malla_2dp1& mesh, const magnetic2d::input_data& data,
                   const electros_2d::magnetic_state& s);

void run(std::span<const std::string> args);
void run(int argc, char** argv);

}  // namespace fluxfield_flat
