// The run of conduction_flat, phase by phase: read the data, read the mesh and the
// temperature, assemble and solve, derive the field and the current density, write the
// results.
#pragma once

#include <istream>
#include <span>
#include <string>

namespace conduction_flat {

// The whole run; `args` are the command-line arguments after the program name. Any
// argument selects the data file "local.dat.xml"; without arguments the data come
// from the dialogue on `dialogue`.
void run(std::span<const std::string> args, std::istream& dialogue);
void run(int argc, char** argv);

}  // namespace conduction_flat
