// The physics of electrostatic_solid at points of the mesh: charge densities, the
// Neumann datum, the Dirichlet potential, the permittivity of a material, and the
// built-in examples with their exact potentials. An entry either carries a constant
// or names a function by number (derivados3d::functions); number 1 is the user's
// function (0 everywhere), 2 to 7 the built-in examples.
#pragma once

#include "records.hpp"

namespace electrostatic_solid::examples {

inline constexpr double q0 = 1e-10;         // charge scale: C, C/m, C/m^2
inline constexpr double eps0 = 8.854e-12;   // electric constant, F/m
inline constexpr double pi = 3.141592653589793;
inline constexpr double charge = q0 * 4 * pi;  // of a unit sphere with density q0
inline constexpr double rho1 = 3e-10;       // volume density of Example 1, C/m^3

}  // namespace electrostatic_solid::examples

namespace cargavol {
// Volume charge density of function vol.fun(entry), C/m^3.
double f(const electrostatic_solid::input_data& data, double x, double y, double z, int ref, int entry);
}  // namespace cargavol

namespace cargasup {
// Surface charge density of function sup.fun(entry), C/m^2.
double gcs(const electrostatic_solid::input_data& data, double x, double y, double z, int ref, int entry);
}  // namespace cargasup

namespace cargacur {
// Line charge density of function cur.fun(entry), C/m.
double gcc(const electrostatic_solid::input_data& data, double x, double y, double z, int ref, int entry);
}  // namespace cargacur

namespace neumann {
// Neumann datum eps dV/dn of function neu.fun(entry), C/m^2.
double g(const electrostatic_solid::input_data& data, double x, double y, double z, int ref, int entry);
}  // namespace neumann

namespace bloqueo {
// Dirichlet potential of function dir.fun(entry), V.
double h(const electrostatic_solid::input_data& data, double x, double y, double z, int ref, int entry);
}  // namespace bloqueo

namespace permitividad {
// Component (1, 2, 3) of the relative permittivity of material entry ndom (1-based);
// 1.0 for another component. permi: times the electric constant, in F/m.
double permir(const derivados3d::property_table3d& permirel, int ndom, int component);
double permi(const derivados3d::property_table3d& permirel, int ndom, int component);
}  // namespace permitividad

namespace electrostatic_solid {
// The exact potential of the built-in example named by the common function numbers;
// 0.0 when none is.
double fexac(const derivados3d::records& rec, double x, double y, double z);
}  // namespace electrostatic_solid
