/*
 * Marks progress in whole seconds of the steady clock: times_start sets both marks, and each
 * times_next prints the seconds since the start and since the last mark, then moves the last mark.
 */
#include "times.hpp"

#include <chrono>
#include <iostream>

#include "sparse_aux.hpp"

namespace times_mod {
namespace {
std::int64_t now() {
  return std::chrono::duration_cast<std::chrono::seconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}
}  // namespace

void times_start(timer& t) {
  t[0] = t[1] = now();
  sparse_aux::free_line(std::cout, "time: start");
}

void times_next(timer& t) {
  const std::int64_t s = now();
  sparse_aux::free_line(std::cout, "time: total:", s - t[0], "parcial:", s - t[1]);
  t[1] = s;
}

}  // namespace times_mod
