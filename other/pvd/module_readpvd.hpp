// Reads a PVD collection back: the time step and the file of every DataSet line.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "fem_array.hpp"

namespace module_readpvd {

// times(i) and files(i) for every DataSet line in file order; both arrays are
// allocated here and belong to the caller. File names longer than `name_length`
// are cut to it. A DataSet line must hold its timestep and file attributes.
void readpvd(std::string_view filename, fem::array1<double>& times,
             fem::array1<std::string>& files, std::size_t name_length = std::string::npos);

}  // namespace module_readpvd
