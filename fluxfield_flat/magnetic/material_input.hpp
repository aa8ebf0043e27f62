// The material block of the magnetic programs' question-answer data files.
#pragma once

#include <string_view>

#include "free_format.hpp"
#include "magnetic_records.hpp"

namespace magnetic2d {

// "Number of domains?", the nonlinear question with its tolerance and iteration limit,
// then per domain its reference and either its linear permeability (checked) or its H-B
// curve (checked), the point count asked with `points_question`. `ask` writes each
// question before its read, `quiet` reads without one.
void read_qa_materials(free_format::answers& ask, free_format::answers& quiet,
                       derivados::permeability_table& permagrel, nolineal::inputs& nl,
                       std::string_view points_question);

}  // namespace magnetic2d
