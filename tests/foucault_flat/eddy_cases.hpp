// Meshes, data files, materials databases and exact solutions for the tests of the
// planar eddy-current library and program, written as text so each test shows its case.
#pragma once

#include <array>
#include <cmath>
#include <complex>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "../electric_flat/flat_cases.hpp"
#include "bessel.hpp"
#include "ring_disc.hpp"

namespace eddy_test {

using complex = std::complex<double>;
using flat_test::ints;
using flat_test::leaf;
using flat_test::node;
using flat_test::real;
using flat_test::reals;
using test_support::bessel_j;

inline constexpr double pi = 3.141592653589793;
inline constexpr double mu0 = static_cast<double>(1.256637e-6f);
inline constexpr double copper = 5.8e7;  // S/m

// A triangle mesh written as an mfm file: vertices, counter-clockwise triangles with
// their edge references (edge j joins vertices j and j+1) and domain references.
struct mesh_text {
  std::vector<std::array<double, 2>> p;
  struct tri {
    std::array<int, 3> v;
    std::array<int, 3> edge{};
    int domain = 1;
  };
  std::vector<tri> t;

  std::string mfm() const {
    std::ostringstream s;
    s << t.size() << ' ' << p.size() << ' ' << p.size() << " 2 3 3 3 0\n";
    for (const auto& e : t) s << e.v[0] << ' ' << e.v[1] << ' ' << e.v[2] << '\n';
    for (const auto& e : t) s << e.edge[0] << ' ' << e.edge[1] << ' ' << e.edge[2] << '\n';
    for (std::size_t k = 0; k < t.size(); ++k) s << "0 0 0\n";
    for (const auto& q : p) s << real(q[0]) << ' ' << real(q[1]) << '\n';
    for (const auto& e : t) s << e.domain << ' ';
    return s.str() + "\n";
  }
};

// The strip [0, lx] x [0, ly] in nx x ny cells; lines 1 bottom, 2 right, 3 top, 4 left;
// domain(x) of each triangle's centroid.
inline mesh_text strip(int nx, int ny, double lx, double ly, int (*domain)(double) = nullptr) {
  mesh_text m;
  for (int j = 0; j <= ny; ++j)
    for (int i = 0; i <= nx; ++i) m.p.push_back({lx * i / nx, ly * j / ny});
  const auto id = [&](int i, int j) { return j * (nx + 1) + i + 1; };
  for (int j = 0; j < ny; ++j)
    for (int i = 0; i < nx; ++i) {
      const int a = id(i, j), b = id(i + 1, j), c = id(i + 1, j + 1), d = id(i, j + 1);
      const double cx = lx * (i + 0.5) / nx;
      const int dom = domain ? domain(cx) : 1;
      m.t.push_back({{a, b, c}, {j == 0 ? 1 : 0, i == nx - 1 ? 2 : 0, 0}, dom});
      m.t.push_back({{a, c, d}, {0, j == ny - 1 ? 3 : 0, i == 0 ? 4 : 0}, dom});
    }
  return m;
}

// A disk of radius r in `rings` rings of 6, 12, ... vertices around the centre; its
// boundary edges have line reference 1, its triangles domain 1.
inline mesh_text disk(double r, int rings) {
  std::vector<double> radii;
  for (int i = 1; i <= rings; ++i) radii.push_back(r * i / rings);
  const auto d = test_support::rings_of(radii);
  mesh_text m;
  m.p = d.p;
  for (const auto& t : d.t)
    m.t.push_back({{t.v[0] + 1, t.v[1] + 1, t.v[2] + 1}, {0, t.outer_side && t.ring == rings ? 1 : 0, 0}, 1});
  return m;
}

// One solid conductor or stranded source of the data file.
struct source {
  std::string name;
  std::vector<int> refs;
  double rms = 0, phase = 0;
};
// One constant boundary condition.
struct condition {
  std::string name;
  std::vector<int> refs;
  double value = 0;
};

// The XML data file of a run.
struct case_file {
  std::string mesh = "mesh.mfm";
  std::vector<condition> dirichlet, neumann;
  std::vector<source> densities, stranded_currents, voltage_drops, solid_currents;
  std::vector<std::pair<std::string, std::string>> materials;  // domain reference, material name
  std::string database = "materials.dat.xml";
  double frequency = 50;

  std::string text() const {
    std::string t = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    t += node("menu", "Mesh", node("submenu", "Open", leaf("Mesh file", {mesh})));
    const auto conditions = [](const std::vector<condition>& list) {
      std::string c;
      for (const auto& k : list)
        c += node("struct", k.name,
                  node("struct", "A constant", ints("Line references", k.refs) + reals("Constant value", {k.value})));
      return node("struct", "Condition", c);
    };
    t += node("menu", "Boundary conditions",
              node("submenu", "Dirichlet", conditions(dirichlet)) + node("submenu", "Neumann", conditions(neumann)));
    const auto plain = [](const std::vector<source>& list) {
      std::string c;
      for (const auto& s : list)
        c += node("struct", s.name,
                  ints("Domain references", s.refs) + reals("RMS value", {s.rms}) + reals("Phase angle", {s.phase}));
      return node("struct", "Sources", c);
    };
    std::string dens;
    for (const auto& s : densities)
      dens += node("struct", s.name,
                   node("struct", "A constant",
                        ints("Domain references", s.refs) + reals("RMS value", {s.rms}) + reals("Phase angle", {s.phase})));
    t += node("menu", "Volumetric sources",
              node("submenu", "Stranded",
                   node("struct", "Current density", node("struct", "Sources", dens)) +
                       node("struct", "Current intensity", plain(stranded_currents))) +
                  node("submenu", "Solid",
                       node("struct", "Potential drop", plain(voltage_drops)) +
                           node("struct", "Current intensity", plain(solid_currents))));
    std::string mats;
    for (const auto& [ref, name] : materials) mats += leaf(ref, {name});
    t += node("menu", "Properties", node("submenu", "Materials", node("struct", "Materials", mats)));
    t += node("menu", "Materials file", node("submenu", "Open", leaf("materialsDB", {database})));
    t += node("menu", "Data", node("submenu", "Frequency", reals("Value", {frequency})));
    return t;
  }
};

// A materials database: name → (relative permeability, conductivity).
inline std::string materials_text(const std::map<std::string, std::array<double, 2>>& list) {
  std::string mats;
  for (const auto& [name, v] : list)
    mats += node("struct", name,
                 node("struct", "Magnetic properties",
                      node("struct", "Relative magnetic permeability",
                           node("struct", "A constant", reals("Isotropic", {v[0]})))) +
                     node("struct", "Electrical conductivity", node("struct", "A constant", reals("Isotropic", {v[1]}))));
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" +
         node("menu", "Materials database", node("submenu", "Open", node("struct", "Materials", mats)));
}

}  // namespace eddy_test
