// The command line of the 2D programs that read their data file under a fixed name
// (conduction_flat, fluxfield_flat, fluxfield_flat_voltage, foucault_flat,
// foucault_axi): an argument they pass over is said so, since a path given there would
// otherwise leave another case's local.dat.xml to run in silence.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace kernel2d {

// The data file those programs read in their XML mode.
inline constexpr std::string_view fixed_data_file = "local.dat.xml";

// Writes "WARNING: the argument "<a>" is not used: this program reads its data from
// <reads>" for each argument of `unused` (through module_report::warning, at the XML
// mode's report level 1); the run goes on.
void warn_unused_arguments(std::span<const std::string> unused, std::string_view reads = fixed_data_file);

}  // namespace kernel2d
