// Data files and materials databases for the tests of conduction_solid, written as text
// so that each test shows its whole case.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "electric_flat/flat_cases.hpp"

namespace conduction_test {

using flat_test::ints;
using flat_test::leaf;
using flat_test::node;
using flat_test::reals;

// One condition part: constant references and value, or function references.
struct part {
  // Surface references the part covers, written as one integer list whichever kind the part is.
  std::vector<int> refs;
  // Written only for a constant part.
  double value = 0.0;
  // True writes the part as "A function" with the fixed name "Function defined by user".
  bool function = false;
};

// Defaults give mesh bar.mfm and domain 1 of Copper; all three condition lists start empty.
struct case_file {
  std::string mesh = "bar.mfm";
  std::vector<part> potential, density, current;
  std::vector<std::pair<std::string, std::string>> materials = {{"1", "Copper"}};  // domain, material

  std::string text() const {
    const auto conditions = [](const std::string& list, const std::vector<part>& parts) {
      std::string c;
      // Conditions are numbered from 1 in list order.
      int i = 0;
      for (const auto& p : parts)
        c += node("struct", "Condition " + std::to_string(++i),
                  p.function ? node("struct", "A function",
                                    ints("Surface references", p.refs) +
                                        leaf("Function name", "Function defined by user"))
                             : node("struct", "A constant",
                                    ints("Surface references", p.refs) + reals("Constant value", {p.value})));
      // An empty list still yields its named struct, with nothing inside.
      return node("struct", list, c);
    };
    std::string mats;
    // Each pair becomes one leaf, with the domain reference as label and the material name as
    // value.
    for (const auto& [ref, name] : materials) mats += leaf(ref, name);
    // The materials database is always named materials.dat.xml, so a test must write that file
    // beside the data. The boundary submenus come in the order density, potential, intensity.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" +
           node("menu", "Mesh", node("submenu", "Open", leaf("Mesh file", mesh))) +
           node("menu", "Boundary conditions",
                node("submenu", "Normal current density B.C.", conditions("Normal current density", density)) +
                    node("submenu", "Potential B.C.", conditions("Electric scalar potential", potential)) +
                    node("submenu", "Intensity B.C.", conditions("Current intensity", current))) +
           node("menu", "Materials file", node("submenu", "Open", leaf("materialsDB", "materials.dat.xml"))) +
           node("menu", "Properties", node("submenu", "Materials", node("struct", "Materials", mats)));
  }
};

// Isotropic constant conductivities (S/m) by material name.
inline std::string materials_text(const std::vector<std::pair<std::string, double>>& list) {
  std::string mats;
  for (const auto& [name, sigma] : list)
    mats += node("struct", name,
                 node("struct", "Electrical conductivity", node("struct", "A constant", reals("Isotropic", {sigma}))));
  // Each material nests its conductivity under Electrical conductivity, then A constant, then
  // Isotropic.
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" +
         node("menu", "Materials database", node("submenu", "Open", node("struct", "Materials", mats)));
}

}  // namespace conduction_test
