// The two data readers of electrostatic_solid: the XML data file with its materials
// database, and the dialogue on standard input. Each fills an input_data whole.
#pragma once

#include <istream>
#include <span>
#include <string>

#include "input3d.hpp"
#include "records.hpp"

namespace electrostatic_solid {

// Reads the data file chosen by the command-line arguments (without the program name:
// "-xml" alone gives "local.dat.xml", "-xml" and a path that path) and the materials
// database named in it. Errors end the run through module_report (status 1).
void readxml(std::span<const std::string> args, input_data& data);

// Reads the answers of the dialogue, writing its prompts and echoes on standard output.
void endat3d(std::istream& in, input_data& data);

// The material property of this program, as the database and the messages name it.
inline constexpr kernel3d::property_names permittivity{"Relative permittivity", "relative permittivity"};

}  // namespace electrostatic_solid
