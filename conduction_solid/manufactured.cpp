/*
 * Evaluates the manufactured potential cos(2πx)cos(2πy)cos(2πz) and the source and face
 * derivatives that follow from it by hand differentiation, plus a zero exact potential.
 */
#include "manufactured.hpp"

#include <cmath>
#include <numbers>

#include "module_report.hpp"

namespace conduction_solid {
namespace {
constexpr double two_pi = 2.0 * std::numbers::pi;
}  // namespace

double fpre(const kernel3d::point& x) {
  return std::cos(two_pi * x[0]) * std::cos(two_pi * x[1]) * std::cos(two_pi * x[2]);
}

double fsmt(const kernel3d::point& x, double a, double c) {
  // Each second partial of fpre is −(2π)² fpre, so −a times the Laplacian is 3(2π)² a fpre; adding
  // c fpre gives this factor.
  return (3.0 * two_pi * two_pi * a + c) * fpre(x);
}

double fdir(const kernel3d::point& x) { return fpre(x); }

double fg(int i, const kernel3d::point& x) {
  const double cx = std::cos(two_pi * x[0]), cy = std::cos(two_pi * x[1]), cz = std::cos(two_pi * x[2]);
  const double dx = -two_pi * std::sin(two_pi * x[0]) * cy * cz;
  const double dz = -two_pi * cx * cy * std::sin(two_pi * x[2]);
  // Faces 1 and 3 have outward normals −z and −x, so they take the negated partials, and faces 2
  // and 4 take them as they are.
  switch (i) {
    case 1: return -dz;
    case 2: return dz;
    case 3: return -dx;
    case 4: return dx;
    default: module_report::stop("error en la condicion de contorno Neumann");
  }
}

double fexac(double, double, double) { return 0.0; }

}  // namespace conduction_solid
