// The input checks of fluxfield_flat: condition, source and material references.
#pragma once

#include "magnetic_records.hpp"

namespace comprobaciones {

// 1 when the data pass, 0 at the first failing check, whose message (one line on
// standard output) names the reference. Duplicated material references are reported
// and do not fail.
int comprueba(const magnetic2d::input_data& data);

}  // namespace comprobaciones
