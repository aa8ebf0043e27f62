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

// A rectangle [0, lx] x [0, ly] cut into nx x ny cells of two counter-clockwise
// triangles each. Line references: 1 bottom, 2 right, 3 top, 4 left. The subdomain of
// a triangle is subdomain(x, y) at its centroid (1 everywhere by default).
struct grid {
  int nx = 4, ny = 2;
  double lx = 2.0, ly = 0.5;
  std::function<int(double, double)> subdomain = [](double, double) { return 1; };

  int nver() const { return (nx + 1) * (ny + 1); }
  int nel() const { return 2 * nx * ny; }
  double x(int v) const { return ((v - 1) % (nx + 1)) * lx / nx; }
  double y(int v) const { return ((v - 1) / (nx + 1)) * ly / ny; }

  std::string mfm() const {
    const auto id = [&](int i, int j) { return j * (nx + 1) + i + 1; };
    std::vector<std::array<int, 3>> tri, ref;
    std::vector<int> sd;
    for (int j = 0; j < ny; ++j)
      for (int i = 0; i < nx; ++i) {
        const int a = id(i, j), b = id(i + 1, j), c = id(i + 1, j + 1), d = id(i, j + 1);
        tri.push_back({a, b, c});
        ref.push_back({j == 0 ? 1 : 0, i == nx - 1 ? 2 : 0, 0});
        tri.push_back({a, c, d});
        ref.push_back({0, j == ny - 1 ? 3 : 0, i == 0 ? 4 : 0});
        const double cx1 = (x(a) + x(b) + x(c)) / 3, cy1 = (y(a) + y(b) + y(c)) / 3;
        const double cx2 = (x(a) + x(c) + x(d)) / 3, cy2 = (y(a) + y(c) + y(d)) / 3;
        sd.push_back(subdomain(cx1, cy1));
        sd.push_back(subdomain(cx2, cy2));
      }
    std::ostringstream s;
    s << nel() << ' ' << nver() << ' ' << nver() << " 2 3 3 3 0\n";
    for (const auto& t : tri) s << t[0] << ' ' << t[1] << ' ' << t[2] << '\n';
    for (const auto& r : ref) s << r[0] << ' ' << r[1] << ' ' << r[2] << '\n';
    for (std::size_t k = 0; k < tri.size(); ++k) s << "0 0 0\n";
    for (int v = 1; v <= nver(); ++v) s << real(x(v)) << ' ' << real(y(v)) << '\n';
    for (const int r : sd) s << r << ' ';
    s << '\n';
    return s.str();
  }

  // The same mesh as a universal file (fixed-width fields: integers of 10 characters,
  // reals of 25): the left and right lines as rods in the groups 4 and 2, the
  // triangles as plane linear triangles in group 1 (every subdomain 1).
  std::string unv() const {
    const auto id = [&](int i, int j) { return j * (nx + 1) + i + 1; };
    std::string s;
    char buf[128];
    const auto ints = [&](std::initializer_list<long> values) {
      for (const long v : values) {
        std::snprintf(buf, sizeof buf, "%10ld", v);
        s += buf;
      }
      s += '\n';
    };
    const auto reals = [&](double a, double b) {
      std::snprintf(buf, sizeof buf, "%25.16E%25.16E%25.16E\n", a, b, 0.0);
      s += buf;
    };
    s += "    -1\n  2411\n";
    for (int v = 1; v <= nver(); ++v) {
      ints({v, 1, 1, 11});
      reals(x(v), y(v));
    }
    s += "    -1\n    -1\n  2412\n";
    long label = 0;
    std::vector<long> left, right, area;
    for (int j = 0; j < ny; ++j) {
      ints({++label, 11, 1, 0, 7, 2});
      ints({0, 0, 0});
      ints({id(0, j + 1), id(0, j)});
      left.push_back(label);
      ints({++label, 11, 1, 0, 7, 2});
      ints({0, 0, 0});
      ints({id(nx, j), id(nx, j + 1)});
      right.push_back(label);
    }
    for (int j = 0; j < ny; ++j)
      for (int i = 0; i < nx; ++i) {
        const int a = id(i, j), b = id(i + 1, j), c = id(i + 1, j + 1), d = id(i, j + 1);
        ints({++label, 41, 1, 0, 7, 3});
        ints({a, b, c});
        area.push_back(label);
        ints({++label, 41, 1, 0, 7, 3});
        ints({a, c, d});
        area.push_back(label);
      }
    s += "    -1\n    -1\n  2467\n";
    const auto group = [&](long number, const std::string& name, const std::vector<long>& elements) {
      ints({number, 0, 0, 0, 0, 0, 0, static_cast<long>(elements.size())});
      s += name + '\n';
      for (std::size_t e = 0; e < elements.size(); e += 2) {
        if (e + 1 < elements.size())
          ints({8, elements[e], 0, 0, 8, elements[e + 1], 0, 0});
        else
          ints({8, elements[e], 0, 0});
      }
    };
    group(4, "left", left);
    group(2, "right", right);
    group(1, "bar", area);
    s += "    -1\n";
    return s;
  }
};


// One part of a Dirichlet or normal-current-density condition.
struct part {
  bool function = false;
  std::vector<int> refs;
  double value = 0.0;            // constant part
  std::string function_name;     // function part
};
inline part constant(std::vector<int> refs, double value) {
  part p;
  p.refs = std::move(refs);
  p.value = value;
  return p;
}
inline part function(std::vector<int> refs, std::string name) {
  part p;
  p.function = true;
  p.refs = std::move(refs);
  p.function_name = std::move(name);
  return p;
}
struct condition {
  std::string name;
  std::vector<part> parts;  // the children, in file order
};
struct total_current {
  std::string name;
  std::vector<int> refs;
  double current = 0.0, thickness = 0.0;
};

struct case_file {
  std::string mesh = "mesh.mfm";
  std::vector<condition> dirichlet, neumann;
  std::vector<total_current> currents;
  std::vector<std::pair<std::string, std::string>> materials;  // subdomain, material
  std::string temperature;                                     // written when not empty

  std::string text() const {
    std::string t = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    t += node("menu", "Mesh", node("submenu", "Open", leaf("Mesh file", {mesh})));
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
  std::vector<double> x, y, t;
};

inline material isotropic(std::string name, double value) {
  material m;
  m.name = std::move(name);
  m.x = {value};
  return m;
}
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
    if (m.kind == "A constant") {
      body = m.form == "Isotropic" ? reals("Isotropic", m.x)
                                   : node("struct", m.form, reals("X value", m.x) + reals("Y value", m.y));
    } else if (m.kind == "A temperature dependant table") {
      body = m.form == "Isotropic"
                 ? node("struct", m.form, reals("Temperatures", m.t) + reals("Values", m.x))
                 : node("struct", m.form, reals("Temperatures", m.t) + reals("X values", m.x) + reals("Y values", m.y));
    }
    mats += node("struct", m.name, node("struct", "Electrical conductivity", node("struct", m.kind, body)));
  }
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" +
         node("menu", "Materials database", node("submenu", "Open", node("struct", "Materials", mats)));
}

}  // namespace dc_test
