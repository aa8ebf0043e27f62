// The phases of an eddy-current run that the planar and the axisymmetric programs share.
#pragma once

#include <span>
#include <string>

#include "records.hpp"

namespace eddy {

// The data: "-xml" reads "local.dat.xml", another first argument names a question/answer
// data file, none reads nothing (and the blank mesh name stops the run later). The data
// read are checked. The axisymmetric program then writes "the data has been read".
input_data read_data(std::span<const std::string> args, bool axisymmetric);

// The rest of a run: the mesh by the extension of its name, the tables of the sources,
// conductors and boundaries, the profile of the system, the solution with B and H, and
// the result files.
void solve_and_write(const input_data& data);

}  // namespace eddy
