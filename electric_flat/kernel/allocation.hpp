// Allocation that reports failure instead of throwing, so each caller writes its own
// message for the array that could not be had.
#pragma once

#include <new>
#include <stdexcept>

namespace kernel2d {

// Runs the allocation `f`; false when the memory could not be had.
template <class F>
[[nodiscard]] bool try_allocate(F&& f) {
  try {
    f();
    return true;
  } catch (const std::bad_alloc&) {
  } catch (const std::length_error&) {
  }
  return false;
}

}  // namespace kernel2d
