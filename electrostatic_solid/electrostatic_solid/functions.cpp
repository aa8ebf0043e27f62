/*
 * Evaluates the solver's point data by switching on the function number stored for an entry.
 * Function 1 gives zero, the built-in examples give their own values, and any number without a
 * case goes to module_report::stop. The charge, Neumann and Dirichlet evaluators share one
 * signature (input data, point, reference and entry index), though each uses only some of these.
 * fexac picks an exact potential from the common function numbers instead. permir and permi read
 * the permittivity table by 1-based material number.
 */
#include "functions.hpp"

#include <cmath>
#include <initializer_list>

#include "module_report.hpp"

namespace {

using namespace electrostatic_solid::examples;

// Linear scan: true when ref equals any listed value, false for an empty list.
bool among(int ref, std::initializer_list<int> refs) {
  for (const int r : refs)
    if (r == ref) return true;
  return false;
}

// Distance from the origin, used by the 1/r potentials below.
double radius(double x, double y, double z) { return std::sqrt(x * x + y * y + z * z); }

// The segment of Example 4: distances to its ends (0, 0, 1) and (0, 0, -1).
double r1_of(double x, double y, double z) { return std::sqrt(x * x + y * y + (1 - z) * (1 - z)); }
double r2_of(double x, double y, double z) { return std::sqrt(x * x + y * y + (-1 - z) * (-1 - z)); }

}  // namespace

namespace cargavol {
double f(const electrostatic_solid::input_data& data, double, double, double, int, int entry) {
  switch (data.rec.vol.at(entry)) {
    case 1: return 0.0;
    case 2: return rho1;
    default: module_report::stop("Volumic source: Function f: Function descriptor not found");
  }
}
}  // namespace cargavol

namespace cargasup {
double gcs(const electrostatic_solid::input_data& data, double, double, double, int ref, int entry) {
  switch (data.rec.sup.at(entry)) {
    case 1: return 0.0;
    // Function 3 puts q0 on the eight listed surface references and no charge on any other.
    case 3: return among(ref, {5, 6, 7, 8, 11, 12, 14, 15}) ? q0 : 0.0;
    case 4:
      // Function 4 carries q0 on the first set of references and -2.5e-11 on the second; the two
      // sets share no reference, and every other reference carries no charge.
      if (among(ref, {9, 10, 11, 12, 17, 18, 21, 22})) return q0;
      if (among(ref, {5, 6, 7, 8, 15, 16, 20, 23})) return -2.5e-11;
      return 0.0;
    default: module_report::stop("Surface source: Function gcs: Function descriptor not found");
  }
}
}  // namespace cargasup

namespace cargacur {
double gcc(const electrostatic_solid::input_data& data, double, double, double, int ref, int entry) {
  switch (data.rec.cur.at(entry)) {
    case 1: return 0.0;
    // Function 5 is a line charge q0 on edge reference 9 alone.
    case 5: return ref == 9 ? q0 : 0.0;
    default: module_report::stop("Line source: Function gcc: Function descriptor not found");
  }
}
}  // namespace cargacur

namespace neumann {
double g(const electrostatic_solid::input_data& data, double x, double y, double z, int, int entry) {
  switch (data.rec.neu.at(entry)) {
    case 1: return 0.0;
    case 3: {
      const double r = radius(x, y, z);
      // Since charge is q0*4*pi, this reduces to -q0/r^2: at r = 2 it gives -2.5e-11.
      return -(charge / (pi * 4)) * (1 / (r * r));
    }
    default: module_report::stop("Neumann B.C.: Function g: Function descriptor not found");
  }
}
}  // namespace neumann

namespace bloqueo {
double h(const electrostatic_solid::input_data& data, double x, double y, double z, int, int entry) {
  switch (data.rec.dir.at(entry)) {
    case 1: return 0.0;
    case 2:
    // Functions 2 and 3 share charge/(4*pi*eps0*r), which is q0/(eps0*r); at r = 0 the division
    // gives an infinite value.
    case 3: return (1 / radius(x, y, z)) * charge / (pi * 4 * eps0);
    // The constant equals the line above evaluated at r = 2, that is q0/(2*eps0).
    case 4: return charge / (2 * pi * 4 * eps0);
    case 5:
      // Potential of the line density q0 along the segment whose end distances come from r1_of and
      // r2_of: the log of the ratio of the two distance sums.
      return (q0 / (pi * 4 * eps0)) * std::log((r1_of(x, y, z) + (1 - z)) / (r2_of(x, y, z) + (-1 - z)));
    case 6: return (1 / radius(x, y, z)) * q0 / (pi * 4 * eps0);
    case 7: {
      const double ra = std::sqrt((2 - x) * (2 - x) + y * y + z * z);
      const double rb = std::sqrt((x + 2) * (x + 2) + y * y + z * z);
      // A charge q0 at (2, 0, 0), measured by ra, and -q0 at (-2, 0, 0), measured by rb.
      return (1 / ra - 1 / rb) * q0 / (pi * 4 * eps0);
    }
    default: module_report::stop("Dirichlet B.C.: Function h: Function descriptor not found");
  }
}
}  // namespace bloqueo

namespace permitividad {
double permir(const derivados3d::property_table3d& permirel, int ndom, int component) {
  // ndom must lie in 1..entries.size(); material 1 is entries[0].
  const auto& e = permirel.entries[static_cast<std::size_t>(ndom - 1)];
  switch (component) {
    case 1: return e.valx;
    case 2: return e.valy;
    case 3: return e.valz;
    default: return 1.0;
  }
}
double permi(const derivados3d::property_table3d& permirel, int ndom, int component) {
  // Relative value scaled to absolute permittivity: a relative value of 2 gives 1.7708e-11 F/m.
  return permir(permirel, ndom, component) * eps0;
}
}  // namespace permitividad

namespace electrostatic_solid {

double fexac(const derivados3d::records& rec, double x, double y, double z) {
  // Each example is recognised from whichever record names it; the tests run in order, so when
  // records name two examples the earlier test wins.
  const int d = rec.dir.common_fun, v = rec.vol.common_fun, s = rec.sup.common_fun, c = rec.cur.common_fun;
  const double r = radius(x, y, z);
  // For r <= 1 the potential is quadratic in r; outside it falls as 1/r.
  if (d == 2 || v == 2) return r > 1 ? 11.294330246216402 / r : 16.9414953693246 - r * r * 3e-10 / 5.3123999999999995e-11;
  if (d == 3 || s == 3) return r > 1 ? 11.294330246216402 / r : 11.294330246216402;
  if (d == 4 || s == 4) {
    if (r <= 1) return 11.294330246216402;
    if (r <= 2) return 11.294330246216402 / r;
    return 5.647165123108201;
  }
  if (d == 5 || c == 5) {
    const double n = r1_of(x, y, z) + (1 - z), dd = r2_of(x, y, z) + (-1 - z);
    // When either sum is practically zero the log would be undefined, so a fixed value is returned
    // instead.
    if (std::abs(n) <= 2.220446049250313e-16 || std::abs(dd) <= 2.220446049250313e-16) return 4.0;
    return 0.8987742437988218 * std::log(n / dd);
  }
  // At the origin, where 1/r has no value, 0.0 is returned; the same holds below at either charge
  // of example 7.
  if (d == 6) return r > 0 ? 0.8987742437988218 / r : 0.0;
  if (d == 7) {
    const double ra = std::sqrt((2 - x) * (2 - x) + y * y + z * z);
    const double rb = std::sqrt((x + 2) * (x + 2) + y * y + z * z);
    return ra > 0 && rb > 0 ? 0.8987742437988218 * (1 / ra - 1 / rb) : 0.0;
  }
  return 0.0;
}

}  // namespace electrostatic_solid
