// The physics of conduction_flat that the shared 2D kernel and the right-hand side call
// back: the conductivity, the Dirichlet and Neumann values of the function-defined
// conditions, the volume source, and the exact solutions of the built-in examples.
#pragma once

#include <string_view>

#include "records.hpp"

namespace conductividad {

// Conductivity component `comp` (1 x, 2 y) in S/m of the material of subdomain `ref`
// at (x, y): the constants of a kind-2 entry; 1.0 for the function "Material name"
// (trailing blanks ignored, leading ones not). A
// subdomain without material stops with "dominio sin asignar conductividad"; any other
// function name writes "ERROR: Electric conductivity: <name>, Function descriptor not
// found" on standard output and ends the run (status 1). Other kinds give 1.0 (their
// callers read temperature tables themselves).
double condfun(const derivados::property_table& conduc, double x, double y, int ref, int comp);

}  // namespace conductividad

namespace bloqueo {

// Dirichlet value at (x, y) on a line of reference `ref` of the function `dirbc_func`
// ("Function defined by user", "Example_1", "Example_2", "Example_3"; 0 where the
// function says nothing for that reference). Any other name writes "Dirichlet BC as a
// function not recognized:<name>" on standard output and ends the run (status 1).
double h(std::string_view dirbc_func, double x, double y, int ref);

}  // namespace bloqueo

namespace neumann {

// Normal current density at (x, y) on a line of reference `ref` of the function
// `neubc_func` ("User_Defined", "Example_1", "Example_2"). Any other name writes
// "Neumann BC as a function not recognized:<name>" on standard output and ends the run
// (status 1).
double g(std::string_view neubc_func, double x, double y, int ref);

}  // namespace neumann

namespace conduction_flat {

// Volume source at (x, y) of subdomain `ref`: -12 in subdomain 1 of the example
// "Example_3" (selected by the Dirichlet function name), 0 otherwise.
double f(std::string_view dirbc_func, double x, double y, int ref);

// Exact potential of the built-in examples named by `dirbc_func`, for comparisons:
// "Example_3" 3x^2 + 10, "Example_1" 3x^2 - y^2 + 10, "Example_2" log(6x + 4y + 2);
// 0 for any other name.
double fexac(std::string_view dirbc_func, double x, double y);

// A function name as it is compared: left-adjusted, trailing blanks dropped.
std::string_view function_name(std::string_view name);

}  // namespace conduction_flat
