// The run of foucault_axi, phase by phase: read the data, read the mesh (the meridian
// half-plane: radius, axial coordinate), build the tables and the profile, solve for
// r·A_θ, write the results.
#pragma once

#include <span>
#include <string>

namespace foucault_axi {

// The whole run; `args` are the command-line arguments after the program name. "-xml"
// reads "local.dat.xml"; another first argument names a question/answer data file;
// without arguments no data are read (and the blank mesh name stops the run).
void run(std::span<const std::string> args);
void run(int argc, char** argv);

}  // namespace foucault_axi
