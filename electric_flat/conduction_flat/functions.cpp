/*
 * Evaluates the conduction_flat physics by name. Function names are normalised by function_name
 * and compared with fixed names, which select the built-in examples' Dirichlet, Neumann, source
 * and exact values. condfun looks up a subdomain's conductivity entry. An unrecognised Dirichlet,
 * Neumann or conductivity name writes a message and ends the run.
 */
#include "functions.hpp"

#include <cmath>
#include <iostream>
#include <string>

#include "module_convers.hpp"
#include "module_report.hpp"

namespace conduction_flat {

std::string_view function_name(std::string_view name) {
  // For example, "  Example_1  " becomes "Example_1"; an all-blank name gives an empty view, which
  // matches no known name.
  const auto first = name.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return module_convers::trim(name.substr(first));
}

double f(std::string_view dirbc_func, double /*x*/, double /*y*/, int ref) {
  // The source is chosen by the Dirichlet function name; only Example_3 in subdomain 1 is nonzero.
  return function_name(dirbc_func) == "Example_3" && ref == 1 ? -12.0 : 0.0;
}

double fexac(std::string_view dirbc_func, double x, double y) {
  const auto name = function_name(dirbc_func);
  if (name == "Example_3") return 3 * x * x + 10;
  if (name == "Example_1") return 3 * x * x - y * y + 10;
  if (name == "Example_2") return std::log(6 * x + 4 * y + 2);
  return 0.0;
}

}  // namespace conduction_flat

namespace conductividad {

double condfun(const derivados::property_table& conduc, double /*x*/, double /*y*/, int ref, int comp) {
  using table = derivados::property_table;
  const table::entry* e = conduc.find(ref);
  // Both a missing entry and an entry of kind none stop here, before the switch.
  if (e == nullptr || e->iopermir == table::none) module_report::stop("dominio sin asignar conductividad");
  switch (e->iopermir) {
    case table::function: {
      // Only trailing blanks are dropped here: a name with leading blanks is not known.
      const auto name = module_convers::trim(e->fun);
      if (name == "Material name") return 1.0;
      std::cout << "ERROR: Electric conductivity: " << name << ", Function descriptor not found" << std::endl;
      module_report::halt("Electric conductivity: function descriptor not found");
    }
    case table::constant:
      // Kind-2 entries give their stored component for comp.
      return derivados::constant_value(*e, comp, "conductivity");
    default:
      return 1.0;
  }
}

}  // namespace conductividad

namespace bloqueo {

double h(std::string_view dirbc_func, double x, double y, int ref) {
  const auto name = conduction_flat::function_name(dirbc_func);
  // The user's Dirichlet function is the constant 10 on every reference.
  if (name == "Function defined by user") return 10.0;
  // Each example fixes the potential only on its own references; for example, Example_3 at ref 4
  // and x = 1 gives 13, while other refs give 0.
  if (name == "Example_3") return ref == 4 ? 3 * x * x + 10 : 0.0;
  if (name == "Example_1") return ref == 1 || ref == 2 ? 3 * x * x - y * y + 10 : 0.0;
  if (name == "Example_2") return ref == 3 || ref == 4 ? std::log(6 * x + 4 * y + 2) : 0.0;
  std::cout << "Dirichlet BC as a function not recognized:" << name << std::endl;
  module_report::halt("Dirichlet BC as a function not recognized");
}

}  // namespace bloqueo

namespace neumann {

double g(std::string_view neubc_func, double x, double /*y*/, int ref) {
  const auto name = conduction_flat::function_name(neubc_func);
  // The user choice is named "User_Defined" here, not "Function defined by user" as for the
  // Dirichlet function.
  if (name == "User_Defined") return 0.0;
  // On ref 3 at x = 0.5 this gives 6; on ref 4 at the same x it gives −6.
  if (name == "Example_1") return ref == 4 ? -12 * x : ref == 3 ? 12 * x : 0.0;
  if (name == "Example_2") return ref == 1 ? 4.0 : ref == 2 ? -4.0 : 0.0;
  std::cout << "Neumann BC as a function not recognized:" << name << std::endl;
  module_report::halt("Neumann BC as a function not recognized");
}

}  // namespace neumann
