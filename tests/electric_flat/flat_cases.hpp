// Pieces of the XML data files and materials databases that the tests of the 2D
// programs write as text: numbers with all their digits, leaves and nodes; and a
// rectangular triangle mesh as an mfm or universal file.
#pragma once

#include <array>
#include <cstdio>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace flat_test {

inline std::string real(double v) {
  std::ostringstream s;
  s.precision(17);
  s << v;
  return s.str();
}

inline std::string leaf(const std::string& name, const std::vector<std::string>& values, bool is_float = false) {
  std::string t = "<leaf name=\"" + name + "\"" + (is_float ? " type=\"float\"" : "") + " totalnum=\"" +
                  std::to_string(values.size()) + "\">\n<element>\n";
  for (const auto& v : values) t += v + "\n";
  return t + "</element>\n</leaf>\n";
}
inline std::string leaf(const std::string& name, const std::string& value) {
  return leaf(name, std::vector<std::string>{value});
}
inline std::string reals(const std::string& name, const std::vector<double>& values) {
  std::vector<std::string> texts;
  for (const double v : values) texts.push_back(real(v));
  return leaf(name, texts, true);
}
inline std::string ints(const std::string& name, const std::vector<int>& values) {
  std::vector<std::string> texts;
  for (const int v : values) texts.push_back(std::to_string(v));
  return leaf(name, texts);
}
inline std::string node(const std::string& kind, const std::string& name, const std::string& content) {
  return "<" + kind + " name=\"" + name + "\">\n" + content + "</" + kind + ">\n";
}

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

}  // namespace flat_test
