// Allocation that reports failure instead of throwing, so each caller writes its own
// message for the array that could not be had.
#pragma once

#include <iostream>
#include <new>
#include <stdexcept>
#include <string_view>

#include "module_report.hpp"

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

// Sizes a mesh or solver array afresh; a failure writes "Error while allocating array
// <name> <count>" on standard output and ends the run.
template <class Array, class... Extents>
void allocate_or_halt(Array& array, std::string_view name, long long count, Extents... extents) {
  array.deallocate();
  if (!try_allocate([&] { array.allocate(static_cast<std::size_t>(extents)...); })) {
    std::cout << "Error while allocating array " << name << ' ' << count << std::endl;
    module_report::halt();
  }
}

}  // namespace kernel2d
