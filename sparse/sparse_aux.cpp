/*
 * Implements the toolkit's error stop and the binary search of a row within an ascending range.
 */
#include "sparse_aux.hpp"

#include <iostream>

#include "module_report.hpp"

namespace sparse_aux {

void sperror(std::string_view msg) {
  const auto end = msg.find_last_not_of(' ');
  const std::string text(end == std::string_view::npos ? std::string_view{} : msg.substr(0, end + 1));
  // Flushing first keeps earlier output ahead of the error line.
  std::cout.flush();
  std::cerr << "ERROR: " << text << std::endl;
  throw module_report::run_stopped(1, text);
}

int binarysearch(const fem::array1<int>& v, int x, int lo, int hi) {
  // left and right are exclusive bounds; adjacent bounds end the search. Example: lo = 1, hi = 4
  // starts at mid 2.
  int left = lo - 1, right = hi + 1;
  for (;;) {
    const int half = (right - left) / 2;
    if (half <= 0) return -1;
    const int mid = left + half;
    const int value = v(static_cast<std::size_t>(mid));
    if (value < x)
      left = mid;
    else if (value > x)
      right = mid;
    else
      return mid;
  }
}

}  // namespace sparse_aux
