/*
 * Supplies the physical data that assembly asks for by name: subdomain permittivity,
 * function-defined Dirichlet and Neumann values, charge densities and exact potentials of the
 * analytic examples. Names from the data go through `name_of` before comparison, so " Example_1 "
 * matches "Example_1". Constant densities come from `const_block` entries, where a later entry for
 * a reference overrides an earlier one.
 */
#include "functions.hpp"

#include <cmath>
#include <iostream>
#include <string>

#include "module_convers.hpp"
#include "module_report.hpp"

namespace {

// Left-adjusted, without trailing blanks: how the names are compared.
std::string_view name_of(std::string_view text) {
  const auto first = text.find_first_not_of(' ');
  // An empty or all-blank name gives an empty view, which matches none of the built-in names.
  if (first == std::string_view::npos) return {};
  return module_convers::trim(text.substr(first));
}

}  // namespace

namespace permitividad {

double permir(const derivados::property_table& table, double, double, int reference,
              int component) {
  const auto* e = table.find(reference);
  if (e == nullptr || e->iopermir == derivados::property_table::none)
    module_report::stop("Dominio sin asignar permitividad");
  // Constant materials give their per-direction value. A function material gives 1.0 only for
  // "Material name", and any other name halts the run. All other kinds, temperature tables
  // included, give 1.0.
  switch (e->iopermir) {
    case derivados::property_table::function: {
      const auto name = name_of(e->fun);
      if (name == "Material name") return 1.0;
      std::cout << "ERROR: Relative permittivity: " << name << ", Function descriptor not found"
                << std::endl;
      module_report::halt();
    }
    case derivados::property_table::constant:
      return derivados::constant_value(*e, component, "relative permittivity");
    default:
      return 1.0;
  }
}

double permi(const derivados::property_table& table, double x, double y, int reference,
             int component) {
  return permir(table, x, y, reference, component) * electrostatic_flat::eps0;
}

}  // namespace permitividad

namespace bloqueo {

double h(std::string_view dirbc_func, double x, double y, int) {
  using namespace electrostatic_flat;
  const auto name = name_of(dirbc_func);
  const double rho = std::sqrt(x * x + y * y);
  if (name == "Example_1") return (example_q / (2.0 * pi * eps0)) * std::log(1.0 / rho);
  if (name == "Example_2") {
    const double k = example_q * example_r / eps0;
    // Inside radius `example_r` the value is held at its value on that circle, so it is continuous
    // at rho = `example_r`.
    return rho < example_r ? k * std::log(1.0 / example_r) : k * std::log(1.0 / rho);
  }
  return 0.0;
}

}  // namespace bloqueo

namespace neumann {

double g(std::string_view neubc_func, double x, double y, int) {
  using namespace electrostatic_flat;
  const auto name = name_of(neubc_func);
  if (name == "Example_1") return static_cast<double>(-7.957747e-12f);
  if (name == "Example_2") return -(example_q * example_r) / std::sqrt(x * x + y * y);
  return 0.0;
}

}  // namespace neumann

namespace electrostatic_flat {

double f(const electros_2d::flags& opt, double, double, int reference) {
  const auto d = name_of(opt.dirbc_func);
  const auto n = name_of(opt.neubc_func);
  const auto known = [](std::string_view s) {
    return s == "User_Defined" || s == "Example_1" || s == "Example_2";
  };
  // "Example_3" gives a charge only in subdomain 2, and only when neither condition name is
  // another built-in name.
  if (!known(d) && !known(n) && (d == "Example_3" || n == "Example_3") && reference == 2)
    return example_q;
  return 0.0;
}

double fexac(const electros_2d::flags& opt, double x, double y) {
  const auto d = name_of(opt.dirbc_func);
  const auto n = name_of(opt.neubc_func);
  const auto either = [&](std::string_view s) {
    // Unlike the exact comparisons above, `fexac` matches these names as substrings.
    return d.find(s) != std::string_view::npos || n.find(s) != std::string_view::npos;
  };
  const double r2 = x * x + y * y;
  const double rho = std::sqrt(r2);
  if (either("Ejemplo_1")) return rho == 0.0 ? 10.14679 : 1.7975485119125236 * std::log(1.0 / rho);
  // `std::max` holds rho at 0.5 or more, so the potential is constant inside that radius.
  if (either("Ejemplo_2")) return (0.5 * example_q / eps0) * std::log(1.0 / std::max(rho, 0.5));
  if (either("Ejemplo_3")) {
    const double b = 0.25 * example_q / (2.0 * eps0);
    if (rho <= 0.5) return (std::log(4.0) + 0.5) * b - r2 * 2.8235825997478243;
    return b * std::log(2.0 / rho);
  }
  return 0.0;
}

}  // namespace electrostatic_flat

namespace cargavol {

double fc(const derivados::const_block& carvol, int reference) {
  double value = 0.0;
  // The loop does not stop at a match, so the last entry wins: references 3, 3 with values 1, 2
  // give 2.
  for (int i = 0; i < carvol.numero(); ++i)
    if (carvol.referencia[static_cast<std::size_t>(i)] == reference)
      value = carvol.valor[static_cast<std::size_t>(i)];
  return value;
}

}  // namespace cargavol

namespace cargacur {

double gcc() { return 0.0; }

double gcct(const derivados::const_block& carcur, int reference) {
  // Line densities use the same lookup as area densities.
  return cargavol::fc(carcur, reference);
}

}  // namespace cargacur
