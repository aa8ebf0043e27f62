// Meshes, data files, materials databases and dialogues for the tests of
// conduction_flat, written as text so that each test shows its whole case.
#pragma once

#include <array>
#include <cstdio>
#include <functional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "../flat_cases.hpp"

namespace dc_test {

using flat_test::ints;
using flat_test::leaf;
using flat_test::node;
using flat_test::real;
using flat_test::reals;

using flat_test::grid;

// One part of a Dirichlet or normal-current-density condition.
struct part {
  // Selects which of value and function_name text() writes; the other is ignored.
  bool function = false;
  std::vector<int> refs;
  double value = 0.0;            // constant part
  std::string function_name;     // function part
};
// A constant part over refs; function_name stays empty.
inline part constant(std::vector<int> refs, double value) {
  part p;
  p.refs = std::move(refs);
  p.value = value;
  return p;
}
// A function part; the name is written as given, such as "Example_1" or "Function defined by
// user".
inline part function(std::vector<int> refs, std::string name) {
  part p;
  p.function = true;
  p.refs = std::move(refs);
  p.function_name = std::move(name);
  return p;
}
// A named condition; text() writes it as a struct holding one child struct per part.
struct condition {
  std::string name;
  std::vector<part> parts;  // the children, in file order
};
// One total-current condition: its references, the current and a thickness, written as three
// children of a struct named name.
struct total_current {
  std::string name;
  std::vector<int> refs;
  double current = 0.0, thickness = 0.0;
};

struct case_file {
  std::string mesh = "mesh.mfm";
  std::vector<condition> dirichlet, neumann;
  std::vector<total_current> currents;
  // Each pair becomes a leaf named by the subdomain whose value is the material name, to be found
  // in the materials database.
  std::vector<std::pair<std::string, std::string>> materials;  // subdomain, material
  std::string temperature;                                     // written when not empty

  // Builds the whole data file: Mesh, then Boundary conditions with its three submenus written
  // even when their lists are empty, then Properties/Materials, and Data/Temperature only when
  // temperature is set.
  std::string text() const {
    std::string t = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    t += node("menu", "Mesh", node("submenu", "Open", leaf("Mesh file", {mesh})));
    // Writes each condition of a list as a struct of "A function" or "A constant" children, both
    // carrying their line references.
    const auto conditions = [](const std::vector<condition>& list) {
      std::string c;
      for (const auto& k : list) {
        std::string body;
        for (const auto& p : k.parts)
          body += p.function ? node("struct", "A function",
                                    ints("Line references", p.refs) + leaf("Function name", {p.function_name}))
                             : node("struct", "A constant",
                                    ints("Line references", p.refs) + reals("Constant value", {p.value}));
        c += node("struct", k.name, body);
      }
      return c;
    };
    std::string cur;
    // Each total current writes its current and thickness as single reals.
    for (const auto& c : currents)
      cur += node("struct", c.name,
                  ints("Line references", c.refs) + reals("Constant value", {c.current}) +
                      reals("Thickness", {c.thickness}));
    t += node("menu", "Boundary conditions",
              node("submenu", "Dirichlet: electric scalar potential, V (V)",
                   node("struct", "Electric scalar potential", conditions(dirichlet))) +
                  node("submenu", "Neumann", node("struct", "Normal current density", conditions(neumann))) +
                  node("submenu", "Neumann: current intensity, I (A)", node("struct", "Current intensity", cur)));
    std::string mats;
    for (const auto& [ref, name] : materials) mats += leaf(ref, {name});
    t += node("menu", "Properties", node("submenu", "Materials", node("struct", "Materials", mats)));
    // An empty temperature leaves the Data menu out entirely.
    if (!temperature.empty()) t += node("menu", "Data", node("submenu", "Temperature", leaf("Field", {temperature})));
    return t;
  }
};

// A material of the database: kind "A constant" (form "Isotropic" with x, or
// "Orthotropic" with x and y), "A function", or "A temperature dependant table" (t with
// x, and y when orthotropic).
struct material {
  std::string name;
  std::string kind = "A constant";
  std::string form = "Isotropic";
  // x holds the values of an isotropic constant or table and the x values otherwise, y the second
  // direction, t the table temperatures.
  std::vector<double> x, y, t;
};

inline material isotropic(std::string name, double value) {
  material m;
  m.name = std::move(name);
  m.x = {value};
  return m;
}
// Starts from isotropic, so x holds one value, then switches the form and adds y.
inline material orthotropic(std::string name, double x, double y) {
  material m = isotropic(std::move(name), x);
  m.form = "Orthotropic";
  m.y = {y};
  return m;
}
inline material by_function(std::string name) {
  material m;
  m.name = std::move(name);
  m.kind = "A function";
  return m;
}
// Only x gets the values, so the table is isotropic; t and the values may differ in length, as in
// the test that gives two temperatures and four values.
inline material table(std::string name, std::vector<double> t, std::vector<double> values) {
  material m;
  m.name = std::move(name);
  m.kind = "A temperature dependant table";
  m.t = std::move(t);
  m.x = std::move(values);
  return m;
}

inline std::string materials_text(const std::vector<material>& list) {
  std::string mats;
  for (const auto& m : list) {
    std::string body;
    // An isotropic constant writes x directly; any other form, including an unknown one such as
    // "Anisotropic", becomes a struct named by the form with X and Y values.
    if (m.kind == "A constant") {
      body = m.form == "Isotropic" ? reals("Isotropic", m.x)
                                   : node("struct", m.form, reals("X value", m.x) + reals("Y value", m.y));
    } else if (m.kind == "A temperature dependant table") {
      // An isotropic table writes Temperatures and Values; any other form writes X values and Y
      // values beside the temperatures.
      body = m.form == "Isotropic"
                 ? node("struct", m.form, reals("Temperatures", m.t) + reals("Values", m.x))
                 : node("struct", m.form, reals("Temperatures", m.t) + reals("X values", m.x) + reals("Y values", m.y));
    }
    // Kinds other than the two above, such as "A function" or a made-up kind, get an empty body;
    // each material nests Electrical conductivity, then a struct named by its kind, then the body.
    mats += node("struct", m.name, node("struct", "Electrical conductivity", node("struct", m.kind, body)));
  }
  // The database has the same XML header as the data file, with the materials under Materials
  // database/Open.
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" +
         node("menu", "Materials database", node("submenu", "Open", node("struct", "Materials", mats)));
}

}  // namespace dc_test
