// Data files, materials databases and question-answer files for the tests of
// fluxfield_flat, written as text so that each test shows its whole case.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "../magnetic_cases.hpp"

namespace flux_test {

using flat_test::ints;
using flat_test::leaf;
using flat_test::node;
using flat_test::real;
using flat_test::reals;

// One choice of a condition or current-density source: constant or named function.
struct part {
  // True writes the part as "A function" with its name; false writes it as "A constant" with its
  // value.
  bool function = false;
  std::vector<int> refs;
  double value = 0.0;
  std::string name = "User_Defined";
};
// The name is left empty because text() writes a name only for functions.
inline part constant(std::vector<int> refs, double value) { return {false, std::move(refs), value, {}}; }
// The function name is always "User_Defined".
inline part function(std::vector<int> refs) { return {true, std::move(refs), 0.0, "User_Defined"}; }
// One named condition or source; text() writes it as a struct named by name, with one child per
// part.
struct item {
  std::string name;
  std::vector<part> parts;  // the children, in file order
};
// A current (kind 2) source: references and the current in A.
struct current {
  std::string name;
  std::vector<int> refs;
  double value = 0.0;
};

// text() writes the whole local.dat.xml of a case from these fields; read_case writes the database
// next to it as materials.dat.xml, the name the "Materials file" menu gives.
struct case_file {
  std::string mesh = "mesh.mfm";
  std::vector<item> dirichlet, neumann, volume_density, surface_density;
  std::vector<current> volume_currents, surface_currents;
  std::vector<std::pair<std::string, std::string>> materials;  // subdomain, material
  // iterations is a double so that a test can write a non-integer count.
  double tolerance = 1e-4, iterations = 500;

  std::string text() const {
    // Each item becomes a struct named by the item, and each part becomes a struct holding its
    // references under refs_key.
    const auto choices = [](const std::vector<item>& list, const std::string& refs_key) {
      std::string c;
      for (const auto& k : list) {
        std::string body;
        for (const auto& p : k.parts)
          body += p.function ? node("struct", "A function", ints(refs_key, p.refs) + leaf("Function name", p.name))
                             : node("struct", "A constant", ints(refs_key, p.refs) + reals("Constant value", {p.value}));
        c += node("struct", k.name, body);
      }
      return c;
    };
    const auto currents = [](const std::vector<current>& list, const std::string& refs_key) {
      std::string c;
      for (const auto& k : list) c += node("struct", k.name, ints(refs_key, k.refs) + reals("Constant value", {k.value}));
      return c;
    };
    std::string t = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    t += node("menu", "Mesh", node("submenu", "Open", leaf("Mesh file", mesh)));
    // The database file name is fixed here and not a field.
    t += node("menu", "Materials file", node("submenu", "Open", leaf("materialsDB", "materials.dat.xml")));
    // Dirichlet and Neumann both list their references under "Line references".
    t += node("menu", "Boundary conditions",
              node("submenu", "Dirichlet", node("struct", "Condition", choices(dirichlet, "Line references"))) +
                  node("submenu", "Neumann", node("struct", "Condition", choices(neumann, "Line references"))));
    // Volumetric and Surface each hold a "Current density" block with constant or function choices
    // and a "Current intensity" block with constant currents.
    t += node(
        "menu", "Sources",
        node("submenu", "Volumetric",
             node("struct", "Current density", node("struct", "Sources", choices(volume_density, "Volumetric references"))) +
                 node("struct", "Current intensity",
                      node("struct", "Sources", currents(volume_currents, "Volumetric references")))) +
            node("submenu", "Surface",
                 node("struct", "Current density", node("struct", "Sources", choices(surface_density, "Surface references"))) +
                     node("struct", "Current intensity",
                          node("struct", "Sources", currents(surface_currents, "Surface references")))));
    std::string mats;
    // One leaf per pair, keyed by the subdomain reference as text, in vector order.
    for (const auto& [ref, name] : materials) mats += leaf(ref, name);
    t += node("menu", "Properties", node("submenu", "Materials", node("struct", "Materials", mats)));
    t += node("menu", "Data",
              node("submenu", "Mathematical parameters",
                   node("struct", "Parameters",
                        reals("Convergence tolerance", {tolerance}) + reals("Maximum number of iterations", {iterations}))));
    return t;
  }
};

// A material of the database: relative permeability (isotropic when y is empty) or an
// H-B curve (built in the database, or read from a GR2 file when gr2 is not empty).
struct material {
  std::string name;
  std::vector<double> mu;  // {mu} isotropic, {mux, muy} orthotropic
  std::vector<double> h, b;
  std::string gr2;
};

// Picks one form per material: a non-empty mu wins, then a non-empty gr2, and otherwise the built
// table from h and b. So h and b are ignored whenever mu or gr2 is set.
inline std::string materials_text(const std::vector<material>& list) {
  std::string mats;
  for (const auto& m : list) {
    std::string body;
    if (!m.mu.empty()) {
      // One value is isotropic. Any other non-empty size is orthotropic and reads mu[0] and mu[1],
      // so it needs at least two values.
      const std::string form = m.mu.size() == 1 ? reals("Isotropic", m.mu)
                                                : node("struct", "Orthotropic",
                                                       reals("X Value", {m.mu[0]}) + reals("Y Value", {m.mu[1]}));
      body = node("struct", "Relative magnetic permeability", node("struct", "A constant", form));
    } else if (!m.gr2.empty()) {
      body = node("struct", "H-B Table", node("struct", "From file", leaf("Gr2 file", m.gr2)));
    } else {
      body = node("struct", "H-B Table", node("struct", "Build table", reals("H values", m.h) + reals("B values", m.b)));
    }
    mats += node("struct", m.name, node("struct", "Magnetic properties", body));
  }
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" +
         node("menu", "Materials database", node("submenu", "Open", node("struct", "Materials", mats)));
}

// The GR2 text of one curve.
inline std::string gr2_text(const std::vector<double>& h, const std::vector<double>& b) {
  // Writes a signal count of 1, then the point count taken from h alone, one line of H values and
  // one of B values, each value followed by a blank, and then the labels. The size of b is not
  // checked against the count.
  std::string t = "1\n" + std::to_string(h.size()) + "\n";
  for (const double v : h) t += real(v) + " ";
  t += "\n";
  for (const double v : b) t += real(v) + " ";
  return t + "\nH-B\nH (A/m)\nB (T)\ncurve\n";
}

}  // namespace flux_test
