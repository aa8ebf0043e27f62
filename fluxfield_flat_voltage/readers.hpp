// The two data readers of fluxfield_flat_voltage and the checks of what they read.
#pragma once

#include <istream>

#include "records.hpp"

namespace fluxfield_flat_voltage {

// Reads "local.dat.xml" and the materials database it names: conditions, current
// sources, conductors driven by a potential drop (single or coupled, on subdomains or on
// lines), the time interval and the materials. Every error ends the run (status 1).
void readxml(input_data& data);

// Reads the question-answer data file `in`, writing each question to standard output
// before its answer.
void endat(std::istream& in, input_data& data);

// The materials of the data file `unit` with the database `udb`, first to last; the
// tolerance of the H-B iteration under `tolerance_key`.
void read_materials(int unit, int udb, input_data& data);

// Checks what the run cannot work with, before the mesh is read: non-finite values,
// unknown modes and function names, negative conductivities, line conductors without a
// positive thickness, couple members that are not conductors of their table, the room of
// the wave and switching tables, an interval with tf <= ti or fewer than one step. A
// failure ends the run with an ERROR line naming the entry (status 1).
void check_data(const input_data& data);

}  // namespace fluxfield_flat_voltage
