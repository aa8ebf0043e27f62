// The materials of the magnetic programs as their data readers take them: one material
// entry of the XML data file with its database entry (a linear permeability or an H-B
// curve, built or read from a GR2 file), and the material block of the question-answer
// data files. Each program calls them in its own order and with its own wording.
#pragma once

#include <cstddef>
#include <istream>
#include <string>
#include <string_view>

#include "free_format.hpp"
#include "magnetic_records.hpp"

namespace magnetic2d {

// Material entry i (1-based; permagrel.entries must hold it) named by the child `child` of
// "/Properties/Materials/Materials" of the data file `unit`, from the database `udb`. An
// H-B material is appended to the curves and to nl.idnolin, sets nl.iopdli and reads the
// tolerance from `tolerance_key` and the maximum number of iterations (truncated) from
// "/Data/Mathematical parameters/Parameters/Maximum number of iterations". Every failure
// ends the run (status 1) with a "readxml: ..." message.
void read_xml_material(int unit, int udb, const std::string& child, std::size_t i,
                       derivados::permeability_table& permagrel, nolineal::inputs& nl,
                       std::string_view tolerance_key);

// An H-B curve from a GR2 file of one signal: its H (abscissae) and B (ordinates).
derivados::hb_curve read_gr2_curve(const std::string& path);

// The material block of a question-answer data file: "Number of domains?", the nonlinear
// question with its tolerance and iteration limit, then per domain its reference and
// either its linear permeability or its H-B curve, the point count asked with
// `points_question`. `ask` writes each question before its read, `quiet` reads without one.
void read_qa_materials(free_format::answers& ask, free_format::answers& quiet,
                       derivados::permeability_table& permagrel, nolineal::inputs& nl,
                       std::string_view points_question);

// What else the question-answer files of both magnetic programs share: the five file
// names at their start ("File containing the mesh?", then the files for the solution, the
// current density, the magnetic field and the magnetic induction), and the area and line
// rules, each read after its two lines of explanation. With a volume source
// (`volume_source`) an area rule other than 1, 2 or 3 would drop the source from the
// load: it ends the run (status 1) naming the option and the value.
void read_qa_file_names(free_format::answers& ask, fich_electros::magnetic_files& files);
void read_qa_quadrature(free_format::answers& quiet, electros_2d::magnetic_options& opt, bool volume_source);

}  // namespace magnetic2d
