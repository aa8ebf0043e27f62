// The two data readers of conduction_flat: the XML data file "local.dat.xml" with the
// materials database "materials.dat.xml" (both in the working folder), and the dialogue
// on standard input. Each fills an input_data whole.
#pragma once

#include <istream>
#include <string_view>

#include "records.hpp"

namespace conduction_flat {

// The fixed names of the three condition blocks of the data file. The skip messages
// use them whole, so the Neumann one carries its 48 blanks; paths drop the blanks.
inline constexpr std::string_view dirichlet_block = "Dirichlet: electric scalar potential, V (V)";
inline constexpr std::string_view neumann_block = "Neumann                                                ";
inline constexpr std::string_view current_block = "Neumann: current intensity, I (A)";
static_assert(dirichlet_block.size() == 43 && neumann_block.size() == 55 && current_block.size() == 33);

// Reads "local.dat.xml" and "materials.dat.xml" (the command line is not looked at).
// Errors end the run through module_report (status 1).
void readxml(input_data& data);

// Reads the dialogue: a fixed sequence of free-format answers, each read starting on a
// new line. Writes only the opening line "Reading data". An answer missing or of the
// wrong form, or a count beyond a table's capacity, ends the run with a message
// (status 1).
void endat(std::istream& in, input_data& data);

}  // namespace conduction_flat
