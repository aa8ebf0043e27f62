// A disc triangulated in concentric rings for the round-conductor cases: a centre
// vertex and rings of 6, 12, 18, ... vertices, so that the triangles stay close to
// equilateral when the rings are evenly spaced and each ring is a true polygon.
#pragma once

#include <array>
#include <cmath>
#include <cstddef>
#include <span>
#include <vector>

namespace test_support {

struct ring_disc {
  std::vector<std::array<double, 2>> p;  // the centre, then ring by ring outwards, each from angle 0
  struct tri {
    std::array<int, 3> v;  // counter-clockwise, numbers into p from 0
    int ring;              // the outer ring of the band that holds it (1, 2, ...)
    bool outer_side;       // its side v[1]–v[2] lies on that ring
  };
  std::vector<tri> t;
};

// Ring i at radius radii[i − 1], its vertex 0 at angle 0.
inline ring_disc rings_of(std::span<const double> radii) {
  constexpr double pi = 3.141592653589793;
  ring_disc d;
  d.p.push_back({0.0, 0.0});
  std::vector<std::vector<int>> ring(radii.size() + 1);
  ring[0] = {0};
  for (std::size_t i = 1; i <= radii.size(); ++i)
    for (std::size_t j = 0; j < 6 * i; ++j) {
      const double a = 2 * pi * static_cast<double>(j) / static_cast<double>(6 * i);
      ring[i].push_back(static_cast<int>(d.p.size()));
      d.p.push_back({radii[i - 1] * std::cos(a), radii[i - 1] * std::sin(a)});
    }
  // Between two rings: advance on whichever ring's next vertex comes first in angle.
  for (std::size_t i = 1; i <= radii.size(); ++i) {
    const auto& in = ring[i - 1];
    const auto& out = ring[i];
    const std::size_t ni = in.size(), no = out.size();
    const int r = static_cast<int>(i);
    if (ni == 1) {
      for (std::size_t j = 0; j < no; ++j) d.t.push_back({{in[0], out[j], out[(j + 1) % no]}, r, true});
      continue;
    }
    std::size_t a = 0, b = 0;
    while (a < ni || b < no) {
      const double ta = 2 * pi * static_cast<double>(a + 1) / static_cast<double>(ni);
      const double tb = 2 * pi * static_cast<double>(b + 1) / static_cast<double>(no);
      if (b < no && (a >= ni || tb <= ta)) {
        d.t.push_back({{in[a % ni], out[b], out[(b + 1) % no]}, r, true});
        ++b;
      } else {
        d.t.push_back({{in[a % ni], out[b % no], in[(a + 1) % ni]}, r, false});
        ++a;
      }
    }
  }
  return d;
}

}  // namespace test_support
