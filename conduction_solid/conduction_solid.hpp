// The run of conduction_solid, phase by phase: read the data, check them, read the mesh
// with its preprocessing, check the data against the mesh, assemble and solve, derive
// the electric field and the current density, write the results.
#pragma once

#include <istream>
#include <span>
#include <string>

#include "dc3d.hpp"
#include "malla_3dp1.hpp"
#include "records.hpp"

namespace conduction_solid {

void read_data(std::span<const std::string> args, std::istream& dialogue, input_data& data);
// Every value of the data must be a finite number (the message names the table, the
// entry and its reference).
void check_data(const input_data& data);

// The mesh of an mfm file with its preprocessing, which the first run with the file
// computes and, at its normal end (kernel3d::store_preprocessing), stores in it; what
// follows the subdomain references and is not a stored preprocessing ends the run with
// a message naming the file.
void leema3d(std::string_view fichma, kernel3d::malla_3dp1& mesh);
// The mesh by the extension of its name: "mfm" through leema3d, "unv" through the
// universal-file reader (preprocessing computed at every run); no "." stops with "Mesh
// file has not extension: unable to identify mesh format", any other extension ("mum"
// included) with kernel2d::unrecognized_mesh_extension for .mfm or .unv (status 1).
void read_mesh(std::string_view fichma, kernel3d::malla_3dp1& mesh);

// Potentials at vertices must name vertices of the mesh; data naming references the
// mesh lacks get a warning line.
void check_against_mesh(const input_data& data, const kernel3d::malla_3dp1& mesh);
void solve(const input_data& data, const kernel3d::malla_3dp1& mesh, state& st);
// jc = sigma e per element, sigma at the barycentre (or the mean temperature).
void cd(const input_data& data, const kernel3d::malla_3dp1& mesh, state& st);
void write_results(const input_data& data, const kernel3d::malla_3dp1& mesh, const state& st);

// One binary record: nver, then the nodal values in single precision.
void wrtcmp(const fem::array1<double>& v, int nver, std::string_view file);
// One binary record: nel, then the three components of each element in single precision.
void wrtcmpv(const fem::array2<double>& v, int nel, std::string_view file);

// The whole run; without arguments the data come from the dialogue on `dialogue`.
void run(std::span<const std::string> args, std::istream& dialogue);
void run(int argc, char** argv);

}  // namespace conduction_solid
