/*
 * These helpers turn the planar eddy-current routines into axisymmetric ones when
 * data.opt.axisymmetric is set. The unknown is then r·A_θ, so the solution is divided by r
 * afterwards, element terms take the weight 1/r at the barycentre, and conductor voltages are
 * divided by 2π. check_axisymmetric_mesh ends the run on a vertex at negative radius and on a
 * current-driven conductor touching the axis. It only warns about axis vertices left without a
 * Dirichlet condition.
 */
#include <algorithm>
#include <cmath>
#include <iostream>

#include "eddy.hpp"
#include "module_convers.hpp"
#include "module_report.hpp"

namespace eddy {

// A radius within axis_tolerance of 0 gives 0 rather than a division by zero, matching r·A_θ = 0
// on the axis.
std::complex<double> radial(std::complex<double> value, double r) {
  return std::abs(r) > axis_tolerance ? value / r : complex{};
}

// Vertices are numbered from 1, and coordinate 1 of a vertex is its radius; a planar run leaves f
// untouched.
void to_potential(const kernel2d::malla_2dp1& mesh, const input_data& data, fem::array1<complex>& f) {
  if (!data.opt.axisymmetric) return;
  for (std::size_t v = 1; v <= f.size(); ++v) f(v) = radial(f(v), mesh.z(1, v));
}

// The mean of the three vertex radii; for example, radii 1, 2 and 4 give 7/3.
double barycentre_radius(const kernel2d::malla_2dp1& mesh, const kernel2d::triangle& t) {
  double r = 0;
  for (const int v : t.v) r += mesh.z(1, static_cast<std::size_t>(v));
  return r / 3;
}

double weight(const kernel2d::malla_2dp1& mesh, const input_data& data, const kernel2d::triangle& t) {
  return data.opt.axisymmetric ? 1 / barycentre_radius(mesh, t) : 1.0;
}

// The peak phasor of the RMS value and phase; an axisymmetric run divides the turn voltage by 2π.
std::complex<double> conductor_voltage(const input_data& data, const derivados::conductor_input& c) {
  const complex v = peak_phasor(c.rms, c.phase);
  return data.opt.axisymmetric ? v / (2 * pi) : v;
}

void check_axisymmetric_mesh(const kernel2d::malla_2dp1& mesh, const input_data& data, const tables& tb) {
  using module_convers::string_dbl;
  using module_convers::string_int;
  for (int v = 1; v <= mesh.nver; ++v) {
    const double r = mesh.z(1, static_cast<std::size_t>(v));
    if (r < -axis_tolerance)
      module_report::fail("the vertex " + string_int(v) + " of the mesh " + data.files.fichma + " has the radius " +
                          string_dbl(r) + " m: an axisymmetric mesh lies in r >= 0");
  }
  // u = r·A_θ is 0 on the axis; left free there it would take a wrong natural condition.
  int free_on_axis = 0;
  for (int v = 1; v <= mesh.nver; ++v)
    if (std::abs(mesh.z(1, static_cast<std::size_t>(v))) <= axis_tolerance &&
        std::find(tb.dirichlet.nvd.begin(), tb.dirichlet.nvd.end(), v) == tb.dirichlet.nvd.end())
      ++free_on_axis;
  if (free_on_axis > 0)
    std::cout << " Warning: " << free_on_axis
              << " vertices on the axis carry no Dirichlet condition (r*A_theta is 0 there: give the axis the value 0)"
              << std::endl;
  // Every vertex of every element of each current-driven conductor is tested, and the first one
  // found on the axis ends the run.
  for (std::size_t m = 0; m < tb.current.size(); ++m)
    for (const int k : tb.current[m].elements)
      for (int l = 1; l <= 3; ++l) {
        const int v = mesh.mm(static_cast<std::size_t>(l), static_cast<std::size_t>(k));
        if (std::abs(mesh.z(1, static_cast<std::size_t>(v))) <= axis_tolerance)
          module_report::fail("the current-driven conductor " + std::string(module_convers::trim(data.rec.inputsi[m].name)) +
                              " reaches the axis at the vertex " + string_int(v) +
                              ": its voltage term V/r is singular there (keep a solid conductor off the axis)");
      }
}

}  // namespace eddy
