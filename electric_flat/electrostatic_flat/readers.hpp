// The two data readers of electrostatic_flat: the XML data file with its materials
// database, and the dialogue on standard input. Each fills an input_data whole.
#pragma once

#include <istream>
#include <span>
#include <string>

#include "records.hpp"

namespace electrostatic_flat {

// Reads the data file chosen by the command-line arguments (without the program name:
// "-xml" alone gives "local.dat.xml", "-xml" and a path that path) and the materials
// database named in it. Errors end the run through module_report (status 1).
void readxml(std::span<const std::string> args, input_data& data);

// Reads the dialogue: a fixed sequence of free-format answers, one read per line.
// Writes only the opening line "Reading data...". An answer missing or of the wrong
// form, or a count beyond a record's capacity, ends the run with a message (status 1).
void endat(std::istream& in, input_data& data);

}  // namespace electrostatic_flat
