// A progress timer with one-second resolution. It reads a monotonic clock, so the
// seconds it reports never run backwards (across midnight or a clock change).
#pragma once

#include <array>
#include <cstdint>

namespace times_mod {

// The start mark and the last mark, in whole seconds of the monotonic clock.
using timer = std::array<std::int64_t, 2>;

// Sets both marks and prints "time: start".
void times_start(timer& t);
// Prints "time: total:" with the seconds since the start and "parcial:" with the
// seconds since the last mark, then moves the last mark.
void times_next(timer& t);

}  // namespace times_mod
