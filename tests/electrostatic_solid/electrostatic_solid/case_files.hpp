// Data files and materials databases for the tests of electrostatic_solid, written as
// text so that each test shows its whole case.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "../../electric_flat/flat_cases.hpp"

namespace solid_test {

using flat_test::ints;
using flat_test::leaf;
using flat_test::node;
using flat_test::reals;

// One boundary condition: its constant part and/or its function part.
struct condition {
  std::string name;
  std::vector<int> constant_refs;
  double value = 0.0;
  std::vector<int> function_refs;
  std::string function_name;
  // The two flags choose which parts text() writes, constant part first; both may be set, and with
  // neither the condition is written as an empty struct under its name. The defaults give a
  // constant-only condition, which by_constant relies on by leaving them alone.
  bool constant = true, function = false;
};
// One charge entry: a constant or a function (by name).
struct source {
  // The refs are written under the key that text() passes for the list holding this source, so one
  // type serves domain, surface and line references.
  std::string name;
  std::vector<int> refs;
  double value = 0.0;
  std::string function_name;  // empty: a constant
};
// Parallel lists: entry i of x, y, z and q describes one point charge. text() writes each list as
// it stands, so their lengths are not checked against each other here.
struct point_source {
  std::string name;
  std::vector<double> x, y, z, q;
};

// A condition by constant alone, and one by function alone.
inline condition by_constant(const std::string& name, const std::vector<int>& refs, double value) {
  condition c;
  c.name = name;
  c.constant_refs = refs;
  c.value = value;
  return c;
}
// Both flags are flipped so that only the function part is written; value is left at 0 and never
// written.
inline condition by_function(const std::string& name, const std::vector<int>& refs, const std::string& function) {
  condition c;
  c.name = name;
  c.function_refs = refs;
  c.function_name = function;
  c.constant = false;
  c.function = true;
  return c;
}

// One whole case as data, written out by text(). The defaults name the mesh file mesh.mfm and the
// database materials.dat.xml, and map domain 1 to Vacuum, so a test only sets what its case
// changes.
struct case_file {
  std::string mesh = "mesh.mfm";
  std::vector<condition> dirichlet, neumann;
  std::vector<source> volume, surface, line;
  std::vector<point_source> points;
  std::string materials_file = "materials.dat.xml";
  std::vector<std::pair<std::string, std::string>> materials = {{"1", "Vacuum"}};  // domain, material
  std::string temperature;  // written when not empty

  // Builds the data file as menus in a fixed order: mesh, boundary conditions (Neumann before
  // Dirichlet), sources (volumetric, surface, line, point), materials file, properties, then the
  // optional temperature data. Empty lists still write their submenus with empty structs.
  std::string text() const {
    std::string t = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    t += node("menu", "Mesh", node("submenu", "Open", leaf("Mesh file", mesh)));
    const auto conditions = [](const std::vector<condition>& list) {
      std::string c;
      for (const auto& k : list) {
        std::string body;
        if (k.constant)
          body += node("struct", "A constant",
                       ints("Surface references", k.constant_refs) + reals("Constant value", {k.value}));
        if (k.function)
          body += node("struct", "A function",
                       ints("Surface references", k.function_refs) + leaf("Function name", k.function_name));
        c += node("struct", k.name, body);
      }
      return c;
    };
    t += node("menu", "Boundary conditions",
              node("submenu", "Neumann", node("struct", "Conditions", conditions(neumann))) +
                  node("submenu", "Dirichlet", node("struct", "Conditions", conditions(dirichlet))));
    // key names the reference list, so this one lambda serves the volume, surface and line lists;
    // an empty function name selects the constant form, otherwise the value field is not written.
    const auto sources = [](const std::vector<source>& list, const std::string& key) {
      std::string c;
      for (const auto& s : list)
        c += node("struct", s.name,
                  s.function_name.empty()
                      ? node("struct", "A constant", ints(key, s.refs) + reals("Constant value", {s.value}))
                      : node("struct", "A function", ints(key, s.refs) + leaf("Function name", s.function_name)));
      return c;
    };
    std::string pts;
    for (const auto& p : points)
      pts += node("struct", p.name,
                  reals("X coordinates", p.x) + reals("Y coordinates", p.y) + reals("Z coordinates", p.z) +
                      reals("Values", p.q));
    t += node("menu", "Sources",
              node("submenu", "Volumetric",
                   node("struct", "Volumetric sources", sources(volume, "Domain references"))) +
                  node("submenu", "Surface", node("struct", "Surface sources", sources(surface, "Surface references"))) +
                  node("submenu", "Line", node("struct", "Line sources", sources(line, "Line references"))) +
                  node("submenu", "Point", node("struct", "Point sources", pts)));
    t += node("menu", "Materials file", node("submenu", "Open", leaf("materialsDB", materials_file)));
    std::string mats;
    // Each pair becomes a leaf named by the domain reference whose value is the material name, in
    // list order.
    for (const auto& [ref, name] : materials) mats += leaf(ref, name);
    t += node("menu", "Properties", node("submenu", "Materials", node("struct", "Materials", mats)));
    if (!temperature.empty())
      t += node("menu", "Data",
                node("submenu", "Temperature field for materials", leaf("Field", temperature)));
    return t;
  }
};

// A material of the database: `kind` "A constant", "A function" or "A temperature
// dependant table"; `form` "Isotropic" or "Orthotropic"; values x (y, z) and the table
// temperatures t.
struct material {
  std::string name;
  std::string kind = "A constant";
  std::string form = "Isotropic";
  // For a table, t holds the temperatures and x (y, z) the values at them; materials_text writes
  // both lists without checking that their lengths agree.
  std::vector<double> x, y, z, t;
};

// An isotropic constant material.
inline material isotropic(const std::string& name, double value) {
  // kind and form keep their defaults, so this is a constant isotropic material whose single value
  // goes in x.
  material m;
  m.name = name;
  m.x = {value};
  return m;
}

// Writes each material as a struct holding its relative permittivity in the layout its kind and
// form select. Any form other than "Isotropic" takes the X/Y/Z path, and any kind other than the
// constant and the table, such as "A function", writes an empty struct of that kind's name.
inline std::string materials_text(const std::vector<material>& list) {
  std::string mats;
  for (const auto& m : list) {
    std::string body;
    if (m.kind == "A constant") {
      body = m.form == "Isotropic" ? reals("Isotropic", m.x)
                                   : node("struct", m.form,
                                          reals("X Value", m.x) + reals("Y Value", m.y) + reals("Z Value", m.z));
      body = node("struct", m.kind, body);
    } else if (m.kind == "A temperature dependant table") {
      body = m.form == "Isotropic" ? reals("Temperatures", m.t) + reals("Values", m.x)
                                   : reals("Temperatures", m.t) + reals("X values", m.x) + reals("Y values", m.y) +
                                         reals("Z values", m.z);
      // Unlike the constant kind, the table's lists sit inside one more struct named by the form.
      body = node("struct", m.kind, node("struct", m.form, body));
    } else {
      body = node("struct", m.kind, "");
    }
    mats += node("struct", m.name, node("struct", "Relative permittivity", body));
  }
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" +
         node("menu", "Materials database", node("submenu", "Open", node("struct", "Materials", mats)));
}

}  // namespace solid_test
