// Input checks of the conduction data and the common function number of each function
// record. The run does not call them: check_data refuses what would stop it.
#pragma once

#include "records.hpp"

namespace comprobaciones {

// True when every check passes: every condition and source function is the user's
// (number 1), no reference repeats within or between the function and constant lists of
// a condition, no reference serves two kinds of condition, and every conductivity
// function number is one of functions_cond. Otherwise false after writing the first
// failure (its message and, where it has one, the offending value) on standard output.
bool comprueba(const conduction_solid::input_data& data);

// common_fun of dir, neu, intf, vol, sup and cur: 0 no function entry, the number when
// all function entries share it, -1 when they differ (constant sources are skipped).
void calculate_funs(conduction_solid::input_data& data);

}  // namespace comprobaciones
