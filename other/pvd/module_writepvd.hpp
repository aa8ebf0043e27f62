// PVD collection files: a small XML file listing a series of VTU files, each with its
// time step, so that a viewer opens the whole series at once.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace module_writepvd {

// One entry per number: file base name + number + ".vtu", all at time step 0.0 (the
// per-material files of one field).
void writepvd_static(std::string_view filename, std::string_view basename,
                     std::span<const std::int32_t> numbers);

// One entry per time: entry i names base name + "_" + i + ".vtu" (the files of the
// time steps).
void writepvd(std::string_view filename, std::string_view basename, std::span<const float> times);

}  // namespace module_writepvd
