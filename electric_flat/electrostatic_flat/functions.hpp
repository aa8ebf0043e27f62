// The physics of electrostatic_flat that the shared 2D kernel calls back: permittivity,
// Dirichlet and Neumann values of the function-defined conditions, and the charges.
// The named functions ("User_Defined", "Example_1" ... ) are the program's built-in
// cases; any other name gives 0.
#pragma once

#include <string_view>
#include <vector>

#include "records.hpp"

namespace electrostatic_flat {

// The electric constant, as the single-precision value of 8.854e-12.
inline constexpr double eps0 = static_cast<double>(8.854e-12f);
inline constexpr double pi = 3.141592653589793;
// Charge and radius of the built-in examples.
inline constexpr double example_q = static_cast<double>(1e-10f);
inline constexpr double example_r = 0.5;

}  // namespace electrostatic_flat

namespace permitividad {

// Relative permittivity of the subdomain's material in direction `component` (1 x,
// 2 y). A subdomain without material ends the run with "Dominio sin asignar
// permitividad"; an unknown function name with its ERROR line (status 1). Temperature
// tables give 1.0: the assembly interpolates them itself.
double permir(const derivados::property_table& table, double x, double y, int reference,
              int component);
// Absolute permittivity: permir times the electric constant.
double permi(const derivados::property_table& table, double x, double y, int reference,
             int component);

}  // namespace permitividad

namespace bloqueo {
// Dirichlet value of the function-defined references (the reference is not used).
double h(std::string_view dirbc_func, double x, double y, int reference);
}  // namespace bloqueo

namespace neumann {
// Neumann value of the function-defined references (the reference is not used).
double g(std::string_view neubc_func, double x, double y, int reference);
}  // namespace neumann

namespace electrostatic_flat {
// Area charge density given by function: q in subdomain 2 of "Example_3", else 0.
double f(const electros_2d::flags& opt, double x, double y, int reference);
// Exact potential of the analytic cases "Ejemplo_1" to "Ejemplo_3" (for comparisons).
double fexac(const electros_2d::flags& opt, double x, double y);
}  // namespace electrostatic_flat

namespace cargavol {
// Constant area charge density of a subdomain: the last matching entry, else 0.
double fc(const derivados::const_block& carvol, int reference);
}  // namespace cargavol

namespace cargacur {
// Line charge given by function: always 0.
double gcc();
// Line charge density of a line reference (last matching entry, else 0). An edge
// inside the line is met from both of its triangles: the right-hand side halves it.
double gcct(const derivados::const_block& carcur, int reference);
}  // namespace cargacur
