// Data files, materials databases and meshes for the tests of electrostatic_flat,
// written as text so that each test shows its whole case.
#pragma once

#include <array>
#include <cmath>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "../flat_cases.hpp"

namespace es_test {

using flat_test::ints;
using flat_test::leaf;
using flat_test::node;
using flat_test::real;
using flat_test::reals;

// One boundary condition: its constant part and/or its function part.
struct condition {
  std::string name;
  bool constant = false;
  std::vector<int> constant_refs;
  double value = 0.0;
  bool function = false;
  std::vector<int> function_refs;
  std::string function_name;
};
struct charge_group {
  std::string name;
  std::vector<int> refs;
  double value = 0.0;
};
struct point_group {
  std::string name;
  std::vector<double> x, y, q;
};

struct case_file {
  std::string mesh = "mesh.mfm";
  std::vector<condition> dirichlet, neumann;
  std::vector<charge_group> area, line;
  std::vector<point_group> points;
  std::string materials_file = "materials.dat.xml";
  std::vector<std::pair<std::string, std::string>> materials;  // subdomain, material
  std::string temperature;                                     // written when not empty

  std::string text() const {
    std::string t = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    t += node("menu", "Mesh", node("submenu", "Open", leaf("Mesh file", mesh)));
    auto conditions = [](const std::vector<condition>& list, const std::string& refs_key) {
      std::string c;
      for (const auto& k : list) {
        std::string body;
        if (k.constant)
          body += node("struct", "A constant",
                       ints(refs_key, k.constant_refs) + reals("Constant value", {k.value}));
        if (k.function)
          body += node("struct", "A function",
                       ints(refs_key, k.function_refs) + leaf("Function name", k.function_name));
        c += node("struct", k.name, body);
      }
      return c;
    };
    t += node("menu", "Boundary conditions",
              node("submenu", "Neumann",
                   node("struct", "Conditions", conditions(neumann, "Line references"))) +
                  node("submenu", "Dirichlet",
                       node("struct", "Conditions", conditions(dirichlet, "Line references"))));
    auto groups = [](const std::vector<charge_group>& list, const std::string& refs_key) {
      std::string c;
      for (const auto& g : list)
        c += node("struct", g.name, ints(refs_key, g.refs) + reals("Constant value", {g.value}));
      return c;
    };
    std::string pts;
    for (const auto& p : points)
      pts += node("struct", p.name,
                  reals("X coordinates", p.x) + reals("Y coordinates", p.y) + reals("Values", p.q));
    t += node("menu", "Sources",
              node("submenu", "Volumetric",
                   node("struct", "Volumetric sources", groups(area, "Volumetric references"))) +
                  node("submenu", "Surface",
                       node("struct", "Surface sources", groups(line, "Surface references"))) +
                  node("submenu", "Line", node("struct", "Line sources", pts)));
    t += node("menu", "Materials file", node("submenu", "Open", leaf("materialsDB", materials_file)));
    std::string mats;
    for (const auto& [ref, name] : materials) mats += leaf(ref, name);
    t += node("menu", "Properties", node("submenu", "Materials", node("struct", "Materials", mats)));
    if (!temperature.empty())
      t += node("menu", "Data", node("submenu", "Temperature", leaf("Field", temperature)));
    return t;
  }
};

// A material of the database: `kind` "A constant", "A function" or "A temperature
// dependant table"; `form` "Isotropic" or "Orthotropic".
struct material {
  std::string name;
  std::string kind = "A constant";
  std::string form = "Isotropic";
  std::vector<double> x, y, t;  // constant values, or table values and temperatures
};

inline std::string materials_text(const std::vector<material>& list) {
  std::string mats;
  for (const auto& m : list) {
    std::string body;
    if (m.kind == "A constant") {
      body = m.form == "Isotropic"
                 ? reals("Isotropic", m.x)
                 : node("struct", m.form, reals("X Value", m.x) + reals("Y Value", m.y));
      body = node("struct", m.kind, body);
    } else if (m.kind == "A temperature dependant table") {
      body = m.form == "Isotropic" ? reals("Temperatures", m.t) + reals("Values", m.x)
                                   : reals("Temperatures", m.t) + reals("X values", m.x) +
                                         reals("Y values", m.y);
      body = node("struct", m.kind, node("struct", m.form, body));
    } else {
      body = node("struct", m.kind, "");
    }
    mats += node("struct", m.name, node("struct", "Relative permittivity", body));
  }
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" +
         node("menu", "Materials database",
              node("submenu", "Open", node("struct", "Materials", mats)));
}

// A structured triangle mesh of a rectangle as mfm text: nx by ny cells, each cut into
// two counter-clockwise triangles. Vertex (i, j) is number 1 + i + j (nx + 1); x and y
// come from the given maps of the unit square. Edge references: 1 bottom (y = 0),
// 2 right, 3 top, 4 left; `edge_ref` may add references of inner edges (0 = none).
// Subdomain references come from `subdomain` at the cell's centre.
struct grid {
  int nx = 1, ny = 1;
  std::function<double(double, double)> x = [](double u, double) { return u; };
  std::function<double(double, double)> y = [](double, double v) { return v; };
  std::function<int(double, double)> subdomain = [](double, double) { return 1; };
  // Reference of the edge between two vertices given by their (u, v); 0 none.
  std::function<int(double, double, double, double)> edge_ref =
      [](double u1, double v1, double u2, double v2) {
        if (v1 == 0 && v2 == 0) return 1;
        if (u1 == 1 && u2 == 1) return 2;
        if (v1 == 1 && v2 == 1) return 3;
        if (u1 == 0 && u2 == 0) return 4;
        return 0;
      };

  int nver() const { return (nx + 1) * (ny + 1); }
  int nel() const { return 2 * nx * ny; }

  // The mesh arrays, flat and 1-based in meaning: mm, nra, nrv by triangle (3 each), z by
  // vertex (2 each), nsd by triangle.
  struct arrays {
    std::vector<int> mm, nra, nrv, nsd;
    std::vector<double> z;
  };
  arrays build() const {
    const auto id = [&](int i, int j) { return 1 + i + j * (nx + 1); };
    const auto u = [&](int i) { return static_cast<double>(i) / nx; };
    const auto v = [&](int j) { return static_cast<double>(j) / ny; };
    std::vector<std::array<std::pair<int, int>, 3>> ij;
    for (int j = 0; j < ny; ++j)
      for (int i = 0; i < nx; ++i) {
        ij.push_back({{{i, j}, {i + 1, j}, {i + 1, j + 1}}});
        ij.push_back({{{i, j}, {i + 1, j + 1}, {i, j + 1}}});
      }
    arrays a;
    for (const auto& t : ij) {
      double cu = 0, cv = 0;
      for (int e = 0; e < 3; ++e) {
        const auto p = t[static_cast<std::size_t>(e)], q = t[static_cast<std::size_t>((e + 1) % 3)];
        a.mm.push_back(id(p.first, p.second));
        a.nra.push_back(edge_ref(u(p.first), v(p.second), u(q.first), v(q.second)));
        a.nrv.push_back(0);
        cu += u(p.first) / 3;
        cv += v(p.second) / 3;
      }
      a.nsd.push_back(subdomain(cu, cv));
    }
    for (int j = 0; j <= ny; ++j)
      for (int i = 0; i <= nx; ++i) {
        a.z.push_back(x(u(i), v(j)));
        a.z.push_back(y(u(i), v(j)));
      }
    return a;
  }

  std::string mfm() const {
    const auto a = build();
    std::ostringstream s;
    s.precision(17);
    s << nel() << ' ' << nver() << ' ' << nver() << " 2 3 3 3 0\n";
    for (const auto* list : {&a.mm, &a.nra, &a.nrv})
      for (std::size_t k = 0; k < list->size(); k += 3)
        s << (*list)[k] << ' ' << (*list)[k + 1] << ' ' << (*list)[k + 2] << '\n';
    for (std::size_t k = 0; k < a.z.size(); k += 2) s << a.z[k] << ' ' << a.z[k + 1] << '\n';
    for (const int r : a.nsd) s << r << '\n';
    return s.str();
  }
};

}  // namespace es_test
