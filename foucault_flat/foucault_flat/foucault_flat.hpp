// The run of foucault_flat, phase by phase: read the data, read the mesh, build the
// tables and the profile, solve, write the results.
#pragma once

#include <span>
#include <string>

namespace foucault_flat {

// The whole run; `args` are the command-line arguments after the program name. "-xml"
// reads "local.dat.xml"; another first argument names a question/answer data file;
// without arguments no data are read (and the blank mesh name stops the run).
void run(std::span<const std::string> args);
void run(int argc, char** argv);

}  // namespace foucault_flat
