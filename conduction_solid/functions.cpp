/*
 * Supplies the conductivity of each element and the user-function hooks that the assembly calls.
 * element_conductivity finds the material of an element's subdomain, stops when there is none or
 * it has no option, and builds the three components from a temperature table through evalta, from
 * condfun, or from the material's constants. The hooks h, g, gint, gcs and gcc look up the
 * function number recorded for their entry k: number 1 yields 0, and any other stops the run.
 * cargavol::f yields 0 for every point.
 */
#include "functions.hpp"

#include <cmath>
#include <iostream>
#include <string>

#include "evalta.hpp"
#include "module_convers.hpp"
#include "module_report.hpp"

namespace conductividad {

using derivados3d::property_table3d;
using module_convers::string_dbl;
using module_convers::string_int;

namespace {
const property_table3d::entry& entry_of(const property_table3d& conduc, int ndom) {
  // ndom is a 1-based position in the table.
  return conduc.entries[static_cast<std::size_t>(ndom - 1)];
}
}  // namespace

// The trimmed name must be one of the two listed names, which give 1 for every component; any
// other name is reported and halts the run.
double condfun(const property_table3d& conduc, int ndom) {
  const std::string name(module_convers::trim(entry_of(conduc, ndom).name));
  if (name == "Material name" || name == "Test Material 8") return 1.0;
  const std::string message = "Electric conductivity: " + name + ", Function descriptor not found";
  std::cout << "ERROR: " << message << std::endl;
  module_report::halt(message);
}

// Components 1 to 3 map to valx, valy and valz; any other component gives 1.
double cond(const property_table3d& conduc, int ndom, int component) {
  const auto& m = entry_of(conduc, ndom);
  switch (component) {
    case 1: return m.valx;
    case 2: return m.valy;
    case 3: return m.valz;
    default: return 1.0;
  }
}

kernel3d::point element_conductivity(const property_table3d& conduc, const kernel3d::malla_3dp1& mesh,
                                     const fem::array1<double>& teta, int e, evaluation where) {
  const int ref = mesh.nsd(static_cast<std::size_t>(e));
  const int ndom = conduc.find(ref);
  // A default entry is bound only so that m exists when ndom is 0; the branch below stops in that
  // case.
  const auto& m = ndom == 0 ? property_table3d::entry{} : entry_of(conduc, ndom);
  if (ndom == 0 || m.iopermir == property_table3d::none) {
    std::cout << "domain " << ref << " has not been assigned electrical conductivity" << std::endl;
    // The short-records note is printed only when no entry matches the reference.
    if (ndom == 0) kernel3d::note_short_records(mesh);
    module_report::stop("unassigned domain electrical conductivity");
  }
  const auto vertex = [&](int j) { return static_cast<std::size_t>(mesh.mm(j, e)); };
  const std::vector<double>* tables[3] = {&m.tabx, &m.taby, &m.tabz};
  // Component c at temperature t of a table material, which must be positive.
  const auto from_table = [&](int c, double t) {
    const double value = kernel2d::evalta(m.temp, *tables[c - 1], t, "La tabla no es valida");
    if (!std::isfinite(value) || value <= 0.0)
      module_report::fail("conductividad: the electrical conductivity of material " + m.name + " (domain " +
                          string_int(ref) + ") is " + string_dbl(value) + " at temperature " + string_dbl(t) +
                          ": it must be positive");
    return value;
  };
  kernel3d::point sigma{};
  for (int c = 1; c <= 3; ++c) {
    double s = 0.0;
    if (m.iopermir == property_table3d::temperature_table) {
      // Barycentre evaluates the table once at the mean temperature; otherwise the four vertex
      // values are averaged. With temperatures 300, 300, 300 and 340, the first reads the table at
      // 310, while the second averages three values at 300 and one at 340, and the two differ when
      // the table is not linear.
      if (where == evaluation::barycentre) {
        double t = 0.0;
        for (int j = 1; j <= 4; ++j) t += teta(vertex(j));
        s = from_table(c, t / 4);
      } else {
        for (int j = 1; j <= 4; ++j) s += from_table(c, teta(vertex(j)));
        s /= 4;
      }
    } else if (m.iopermir == property_table3d::function) {
      s = condfun(conduc, ndom);
    } else if (m.iopermir == property_table3d::constant) {
      // The value is the same at every point: the mean of four equal values is the value.
      s = cond(conduc, ndom, c);
    }
    sigma[static_cast<std::size_t>(c - 1)] = s;
  }
  return sigma;
}

}  // namespace conductividad

namespace {
// 0 for the user's function (number 1); another number stops with `message`.
double user_function(int number, std::string_view message) {
  // Only function number 1 is known: it gives 0.
  if (number != 1) module_report::stop(message);
  return 0.0;
}
}  // namespace

namespace bloqueo {
double h(const conduction_solid::input_data& data, double, double, double, int, int k) {
  // The function number recorded for entry k of the dir block selects the function.
  return user_function(data.rec.dir.at(k), "Dirichlet B.C.: Function h: Function descriptor not found");
}
}  // namespace bloqueo

namespace neumann {
double g(const conduction_solid::input_data& data, double, double, double, int, int k) {
  return user_function(data.rec.neu.at(k), "Neumann B.C.: Function g: Function descriptor not found");
}
}  // namespace neumann

namespace intensidades {
double gint(const conduction_solid::input_data& data, double, double, double, int, int k) {
  return user_function(data.rec.intf.at(k), "Neumann B.C. intensity: Function gint: Function descriptor not found");
}
}  // namespace intensidades

namespace cargavol {
// Volume sources given by function contribute 0 at every point.
double f(const conduction_solid::input_data&, double, double, double, int, int) { return 0.0; }
}  // namespace cargavol

namespace cargasup {
double gcs(const conduction_solid::input_data& data, double, double, double, int, int k) {
  return user_function(data.rec.sup.at(k), "Surface source: Function gcs: Function descriptor not found");
}
}  // namespace cargasup

namespace cargacur {
double gcc(const conduction_solid::input_data& data, double, double, double, int, int k) {
  return user_function(data.rec.cur.at(k), "Line source: Function gcc: Function descriptor not found");
}
}  // namespace cargacur
