// Binary search in the first n elements of an ascending integer array, telling
// where an absent value goes so that the list stays ascending when it is inserted.
#pragma once

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <ranges>
#include <span>

namespace module_bsearch {

// Index (1-based) of x among v(1..n), or -p when x is absent, p being the position
// at which inserting x (moving v(p..n) up one place) keeps v(1..n+1) ascending:
// -1 before the first element, -(n+1) after the last. With repeated values the
// index returned is the one the bisection reaches.
template <std::ranges::random_access_range R>
  requires std::ranges::sized_range<R>
int bsearch(int n, const R& v, int x) {
  // n above the number of elements would read past the array: search what is there.
  n = static_cast<int>(std::min<std::ptrdiff_t>(n, std::ranges::ssize(v)));
  const auto at = [&v](int i) -> int { return std::ranges::begin(v)[i - 1]; };
  if (n <= 0 || x < at(1)) return -1;
  int lo = 1, hi = n;
  do {
    const int mid = (lo + hi) / 2;
    if (x < at(mid))
      hi = mid;
    else
      lo = mid;
  } while (lo + 1 < hi);
  if (x == at(lo)) return lo;
  if (lo + 1 > n) return -(lo + 1);
  if (x == at(lo + 1)) return lo + 1;
  return x < at(lo + 1) ? -(lo + 1) : -(lo + 2);
}

inline int bsearch(int n, std::span<const int> v, int x) { return bsearch<std::span<const int>>(n, v, x); }

}  // namespace module_bsearch
