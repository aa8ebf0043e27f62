// Wall-clock laps for the benchmarks.
#pragma once

#include <chrono>

namespace bench {

class stopwatch {
 public:
  // Seconds since the previous lap (or the construction).
  double lap() {
    const auto now = std::chrono::steady_clock::now();
    const double s = std::chrono::duration<double>(now - last_).count();
    last_ = now;
    return s;
  }

 private:
  std::chrono::steady_clock::time_point last_ = std::chrono::steady_clock::now();
};

}  // namespace bench
