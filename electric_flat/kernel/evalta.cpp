/*
 * Interpolates piecewise-linear tables: evalta chooses a segment and passes its end points to
 * punto1, and check_increasing rejects tables whose temperatures do not rise strictly, where that
 * choice would be ambiguous.
 */
#include "evalta.hpp"

#include <cmath>

#include "module_convers.hpp"
#include "module_report.hpp"

namespace kernel2d {

double evalta(std::span<const double> x, std::span<const double> y, double t, std::string_view invalid) {
  const std::size_t n = x.size();
  if (n <= 1 || y.size() < n) module_report::stop(invalid);
  // 0-based: segment i joins points i-1 and i.
  std::size_t i = 1;
  // A t at or below x[0] keeps segment 1 and extrapolates from the first two points. For x = {0,
  // 10, 20} and t = 15, j = 2 is the first with t <= x[j], giving segment 10–20.
  if (x[0] < t) {
    i = n - 1;  // beyond the last point: the last segment
    for (std::size_t j = 1; j < n; ++j)
      if (t <= x[j]) {
        i = j;
        break;
      }
  }
  return punto1(x[i - 1], y[i - 1], x[i], y[i], t);
}

void check_increasing(std::span<const double> x, std::string_view what) {
  for (std::size_t k = 1; k < x.size(); ++k)
    if (!(x[k] > x[k - 1]))
      module_report::fail(std::string(what) + " does not increase strictly: point " +
                          module_convers::string_int(static_cast<long long>(k + 1)) + " has temperature " +
                          module_convers::string_dbl(x[k]) + " after " + module_convers::string_dbl(x[k - 1]));
}

double punto1(double x1, double y1, double x2, double y2, double x) {
  // Nearly equal abscissas give the mean rather than a division by almost zero.
  if (std::abs(x2 - x1) <= 1e-7) return (y1 + y2) / 2;
  return (y2 - y1) * (x - x1) / (x2 - x1) + y1;
}

}  // namespace kernel2d
