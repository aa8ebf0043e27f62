// The two data readers of electrostatic_solid: the XML data file with its materials
// database, and the dialogue on standard input. Each fills an input_data whole.
#pragma once

#include <istream>
#include <span>
#include <string>

#include "records.hpp"

namespace electrostatic_solid {

// Reads the data file chosen by the command-line arguments (without the program name:
// "-xml" alone gives "local.dat.xml", "-xml" and a path that path) and the materials
// database named in it. Errors end the run through module_report (status 1).
void readxml(std::span<const std::string> args, input_data& data);

// Reads the answers of the dialogue, writing its prompts and echoes on standard output.
void endat3d(std::istream& in, input_data& data);

// Checks shared by both readers, where entries are appended: a Dirichlet surface
// reference must lie in 1..200; a relative permittivity (constant or table value) must
// be positive and finite (the message names the material).
void check_dirichlet_references(std::span<const int> refs, std::string_view what, std::string_view reader);
void check_permittivity(const derivados3d::property_table3d::entry& e, std::string_view reader);

}  // namespace electrostatic_solid
