// Piecewise-linear table interpolation, shared by the 2D and 3D programs.
#pragma once

#include <span>
#include <string_view>

namespace kernel2d {

// Value at t of the table (x ascending, n = x.size() = y.size() points), interpolated
// on the segment that ends at the first x(i) >= t and extrapolated from the first or
// last segment outside the table. Fewer than two points stop the run with `invalid`
// ("The array is not valid"; one 3D program has its own text).
double evalta(std::span<const double> x, std::span<const double> y, double t,
              std::string_view invalid = "The array is not valid");

// A table is interpolated on the segment that holds t only when its temperatures
// increase strictly: equal or decreasing ones would pick one of several values without
// a word. Otherwise the run ends with `what` (the reader and the material) followed by
// " does not increase strictly: point k has temperature T after U".
void check_increasing(std::span<const double> x, std::string_view what);

// Value at x of the straight line through (x1, y1) and (x2, y2); the mean of y1 and y2
// when |x2 - x1| <= 1e-7.
double punto1(double x1, double y1, double x2, double y2, double x);

}  // namespace kernel2d
