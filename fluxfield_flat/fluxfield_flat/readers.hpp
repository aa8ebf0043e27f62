// The two data readers of fluxfield_flat: the XML data file "local.dat.xml" with its
// materials database, and the question-answer data file. Each fills an input_data whole.
#pragma once

#include <istream>

#include "magnetic_records.hpp"

namespace fluxfield_flat {

// Reads "local.dat.xml" of the working folder and the materials database named in it;
// materials are taken last to first. Errors end the run (status 1).
void readxml(magnetic2d::input_data& data);

// Reads the question-answer data file, writing each question before its answer. An
// answer missing or of the wrong form, a count beyond a record's 100 entries, or a
// material that is not physical ends the run with a message (status 1).
void endat(std::istream& in, magnetic2d::input_data& data);

}  // namespace fluxfield_flat
