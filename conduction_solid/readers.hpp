// The two data readers of conduction_solid: the XML data file with its materials
// database, and the dialogue on standard input. Each fills an input_data whole.
#pragma once

#include <istream>
#include <span>
#include <string>

#include "records.hpp"

namespace conduction_solid {

// Reads the data file chosen by the command-line arguments (without the program name:
// "-xml" alone gives "local.dat.xml", "-xml" and a path that path) and the materials
// database named in it. Errors end the run through module_report (status 1).
void readxml(std::span<const std::string> args, input_data& data);

// Reads the answers of the dialogue, writing its prompts and echoes on standard output.
void endat3d(std::istream& in, input_data& data);

}  // namespace conduction_solid
