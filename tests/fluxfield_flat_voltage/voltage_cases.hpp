// Data files, materials databases and question-answer files for the tests of
// fluxfield_flat_voltage, written as text so that each test shows its whole case.
#pragma once

#include <string>
#include <vector>

#include "../electric_flat/flat_cases.hpp"

namespace voltage_test {

using flat_test::grid;
using flat_test::ints;
using flat_test::leaf;
using flat_test::node;
using flat_test::real;
using flat_test::reals;

// A conductor group of a potential-drop list: "Single" (refs, material, current, drop)
// or "Coupled" (two members and one drop); `drop` is the XML of the drop's choice.
inline std::string constant_drop(double v) { return reals("A constant", {v}); }
// Builds a named struct holding one "Single" group: a conductor (its refs under refs_key, its
// material and the initial current as a one-element real list) followed by a "Potential drop"
// struct that wraps the caller's drop XML unchanged; another refs key can be passed in place of
// the domain one.
inline std::string single(const std::string& name, const std::vector<int>& refs, const std::string& material,
                          double current, const std::string& drop, const std::string& refs_key = "Domain references") {
  return node("struct", name,
              node("struct", "Single",
                   node("struct", "Conductor",
                        ints(refs_key, refs) + leaf("Material", material) + reals("Initial intensity", {current})) +
                       node("struct", "Potential drop", drop)));
}
inline std::string member(const std::string& which, int ref, const std::string& material, double current,
                          double thickness, const std::string& refs_key) {
  // Each member carries exactly one reference, so a couple of two regions always has two members.
  std::string body = ints(refs_key, {ref}) + leaf("Material", material) + reals("Initial intensity", {current});
  // Thickness is written only when positive, so the default of 0 leaves the field out of the XML
  // altogether.
  if (thickness > 0) body += reals("Thickness", {thickness});
  return node("struct", which, body);
}
// Only the first member gets the initial current; the second is always written with 0.0, and both
// share one material, thickness and refs key.
inline std::string coupled(const std::string& name, int ref1, int ref2, const std::string& material, double current,
                           const std::string& drop, double thickness = 0.0,
                           const std::string& refs_key = "Domain references") {
  return node("struct", name,
              node("struct", "Coupled",
                   member("First conductor", ref1, material, current, thickness, refs_key) +
                       member("Second conductor", ref2, material, 0.0, thickness, refs_key) +
                       node("struct", "Potential drop", drop)));
}

// The defaults describe a complete case, so a test only overrides what it checks; text() turns the
// fields into the data file's XML.
struct case_file {
  std::string mesh = "mesh.mfm";
  std::vector<int> dirichlet = {1, 2, 3, 4};  // A = 0 on these lines
  std::string domain_drops, line_drops;       // the children of the two "Sources" lists
  std::string volume_densities;               // children of the volumetric current densities
  // Five values, so a case that keeps the default interval runs with these times.
  std::vector<double> interval = {0.0, 0.1, 0.2, 0.3, 0.4};
  std::vector<std::pair<int, std::string>> materials = {{1, "air"}, {2, "copper"}};
  // Goes into the XML as "Maximum number of iterations"; a test sets 1 to force a non-converged
  // B-H iteration.
  int iterations = 50;  // of the H-B iteration

  std::string text() const {
    std::string t = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    t += node("menu", "Mesh", node("submenu", "Open", leaf("Mesh file", mesh)));
    t += node("menu", "Materials file", node("submenu", "Open", leaf("materialsDB", "materials.dat.xml")));
    // With no Dirichlet lines the Condition struct is still written, only empty.
    std::string dir = dirichlet.empty()
                          ? std::string()
                          : node("struct", "A", node("struct", "A constant", ints("Line references", dirichlet) +
                                                                                 reals("Constant value", {0.0})));
    t += node("menu", "Boundary conditions",
              node("submenu", "Dirichlet", node("struct", "Condition", dir)) +
                  node("submenu", "Neumann", node("struct", "Condition", "")));
    // Each source list is a named struct around a "Sources" struct; the volumetric intensity and
    // both surface density and intensity lists are always written empty.
    const auto list = [](const std::string& name, const std::string& children) {
      return node("struct", name, node("struct", "Sources", children));
    };
    t += node("menu", "Sources",
              node("submenu", "Volumetric",
                   list("Current density", volume_densities) + list("Current intensity", "") +
                       list("Potential drop", domain_drops)) +
                  node("submenu", "Surface",
                       list("Current density", "") + list("Current intensity", "") + list("Potential drop", line_drops)));
    // The tolerance is fixed at 1e-6, and the iteration count is written as a double because reals
    // takes only doubles.
    t += node("menu", "Data",
              node("submenu", "Time", reals("Interval", interval)) +
                  node("submenu", "Mathematical parameters",
                       node("struct", "Parameters",
                            reals("Convergence of tolerance", {1e-6}) + reals("Maximum number of iterations", {static_cast<double>(iterations)}))));
    std::string m;
    // Each material becomes a leaf named by its reference as text, e.g. {2, "copper"} gives a leaf
    // "2" whose value is copper.
    for (const auto& [ref, name] : materials) m += leaf(std::to_string(ref), name);
    t += node("menu", "Properties", node("submenu", "Materials", node("struct", "Materials", m)));
    return t;
  }
};

// A material with a relative permeability and, when sigma >= 0, a constant conductivity.
inline std::string material(const std::string& name, double mur, double sigma) {
  std::string body = node("struct", "Magnetic properties",
                          node("struct", "Relative magnetic permeability",
                               node("struct", "A constant", reals("Isotropic", {mur}))));
  // A negative sigma leaves out the conductivity, as the air of default_database with -1.
  if (sigma >= 0)
    body += node("struct", "Electrical conductivity", node("struct", "A constant", reals("Isotropic", {sigma})));
  return node("struct", name, body);
}
// The material structs are concatenated by the caller and wrapped under one "Materials" struct.
inline std::string database(const std::string& materials) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" +
         node("menu", "Materials database", node("submenu", "Open", node("struct", "Materials", materials)));
}
// Air without conductivity and copper at 5.8e7, for cases that pass no database.
inline std::string default_database() { return database(material("air", 1.0, -1) + material("copper", 1.0, 5.8e7)); }

}  // namespace voltage_test

namespace voltage_test {

// A material with an H-B curve (A/m, T) and a constant conductivity.
inline std::string hb_material(const std::string& name, const std::vector<double>& h, const std::vector<double>& b,
                               double sigma) {
  // H and B go in as two separate lists paired by position, so h and b must have the same length;
  // the conductivity is always written.
  return node("struct", name,
              node("struct", "Magnetic properties",
                   node("struct", "H-B Table", node("struct", "Build table", reals("H values", h) + reals("B values", b)))) +
                  node("struct", "Electrical conductivity", node("struct", "A constant", reals("Isotropic", {sigma}))));
}

}  // namespace voltage_test
