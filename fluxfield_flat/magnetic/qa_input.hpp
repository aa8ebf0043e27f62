// What the question-answer data files of the magnetic programs share: the five file
// names at the start, the material block and the two quadrature questions.
#pragma once

#include <string_view>

#include "free_format.hpp"
#include "magnetic_records.hpp"

namespace magnetic2d {

// "File containing the mesh?", then the files for the solution, the current density, the
// magnetic field and the magnetic induction.
void read_qa_file_names(free_format::answers& ask, fich_electros::magnetic_files& files);

// The area rule and the line rule, each after its two lines of explanation.
void read_qa_quadrature(free_format::answers& quiet, electros_2d::magnetic_options& opt);

// "Number of domains?", the nonlinear question with its tolerance and iteration limit,
// then per domain its reference and either its linear permeability (checked) or its H-B
// curve (checked), the point count asked with `points_question`. `ask` writes each
// question before its read, `quiet` reads without one.
void read_qa_materials(free_format::answers& ask, free_format::answers& quiet,
                       derivados::permeability_table& permagrel, nolineal::inputs& nl,
                       std::string_view points_question);

}  // namespace magnetic2d
