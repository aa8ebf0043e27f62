// The two data readers of the planar eddy-current program: the XML data file
// "local.dat.xml" with its materials database, and the question/answer data file.
// Each fills an input_data whole.
#pragma once

#include <istream>
#include <string_view>

#include "records.hpp"

namespace eddy {

inline constexpr std::string_view data_file_name = "local.dat.xml";

// Sets the base names that both readers fix ("intensity_current", "power_active",
// "solid_conductor", "out_lorentz") and, with `all`, the thirteen field bases of the
// XML mode ("out_solution_r" ... "out_joule").
void set_fixed_names(fich_electros::harmonic_file_names& files, bool all);

// Reads "local.dat.xml" of the working folder (the command line is not looked at) and
// the materials database it names. Errors end the run through module_report (status 1).
void readxml(input_data& data);

// Reads the question/answer data file `in` (named `name`): each question is printed on
// standard output, its answer read in free format. An answer missing or of the wrong
// form, a mode the program cannot evaluate, or a count beyond a record's capacity ends
// the run with a message (status 1).
void endat(std::istream& in, std::string_view name, input_data& data);

}  // namespace eddy
