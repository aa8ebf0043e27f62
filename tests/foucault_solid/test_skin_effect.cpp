// A round copper wire at frequencies whose skin depth is near its radius, checked
// against the exact solution of the infinite wire on two meshes, to show the error
// falling at the rate of the elements.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <complex>
#include <map>
#include <vector>

#include "bessel.hpp"
#include "solid_cases.hpp"
#include "test_support.hpp"
#include "wire_mesh.hpp"

namespace {

using complex = std::complex<double>;
using test_support::bessel_j;
constexpr double pi = 3.141592653589793;
constexpr double mu0 = 1.2566367786348565e-6;  // the program's μ0
constexpr double copper = 5.8e7;               // S/m
constexpr double a = 0.01;                     // the wire's radius (m)
constexpr double rms = 10.0;                   // A

// The infinite wire at skin depth δ carrying the amplitude √2·I:
// J(r) = √2·I·k·J0(kr) / (2πa·J1(ka)) along the wire, k² = −iωμσ = −2i/δ² (the
// program's phasors turn as e^(iωt)), and the resistance per metre
// R = Re[ka·J0(ka) / (2·J1(ka))] / (σπa²). Both are even in k, so either root serves.
struct bessel_wire {
  complex k;
  explicit bessel_wire(double delta) : k(std::sqrt(complex(0, -2 / (delta * delta)))) {}
  complex current_density(double r) const {
    return std::sqrt(2.0) * rms * k * bessel_j(0, k * r) / (2 * pi * a * bessel_j(1, k * a));
  }
  double resistance() const {
    return (k * a * bessel_j(0, k * a) / (2.0 * bessel_j(1, k * a))).real() / (copper * pi * a * a);
  }
};

double volume(const test_support::vtk_grid& g, const std::vector<int>& c) {
  std::array<std::array<double, 3>, 3> d{};
  for (std::size_t q = 0; q < 3; ++q)
    for (std::size_t m = 0; m < 3; ++m)
      d[q][m] = g.points[static_cast<std::size_t>(c[q + 1])][m] - g.points[static_cast<std::size_t>(c[0])][m];
  return std::abs(d[0][0] * (d[1][1] * d[2][2] - d[1][2] * d[2][1]) - d[0][1] * (d[1][0] * d[2][2] - d[1][2] * d[2][0]) +
                  d[0][2] * (d[1][0] * d[2][1] - d[1][1] * d[2][0])) /
         6;
}

// The resistance per metre of a wire of length `length` (Ω/m): the Joule power of its
// result file over I², the power density being linear between the vertices that carry it.
double resistance(const test_support::vtk_grid& re, double length) {
  const auto& p = re.point_data.at("Active power density (W/m^3)").values;
  double r = 0;
  for (const auto& c : re.cells) {
    double mean = 0;
    for (const int v : c) mean += p[3 * static_cast<std::size_t>(v)] / 4;
    r += volume(re, c) * mean / length / (rms * rms);
  }
  return r;
}

// Errors of J relative to |J(a)|, and the resistance.
struct wire_result {
  double ring_error = 0;    // the largest error of the mean of J over the vertices of a ring
  double vertex_error = 0;  // the largest error at a vertex (all three components)
  double resistance = 0;    // Ω/m, the Joule power over I²
};

// A run on the wire meshed with `rings` rings at skin depth δ, the current imposed on
// its end z = 0, read back from the result files of the wire (reference 2).
wire_result run_wire(int rings, double delta) {
  test_support::scratch_dir dir{"fs-skin"};
  test_support::working_dir here{dir.path()};
  const fs_test::wire_spec s{a, a * (1.0 + 2.0 / rings), rings, 2, 2};
  fs_test::write_wire(s, "total.mfm", "diel.mfm");
  const auto r = fs_test::run_one_input(11, rms, copper, 1.0 / (pi * mu0 * copper * delta * delta));
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  const auto re = test_support::read_vtk("out_real_2.vtu");
  const auto im = test_support::read_vtk("out_imag_2.vtu");
  const auto& jr = re.point_data.at("Current density (A/m^2), real part").values;
  const auto& ji = im.point_data.at("Current density (A/m^2), imaginary part").values;
  const bessel_wire exact(delta);
  const double scale = std::abs(exact.current_density(a));

  // J is constant per element and each vertex gets the mean of its elements; the exact
  // J is taken through the same mean of its values at the elements' centroids, so that
  // only the error of the solution remains. The current leaves the wire through its
  // input face z = 0: it flows towards −z.
  const std::size_t nv = re.points.size();
  std::vector<complex> jz(nv);
  std::vector<int> count(nv);
  wire_result w;
  for (const auto& c : re.cells) {
    double x = 0, y = 0;
    for (const int v : c) x += re.points[static_cast<std::size_t>(v)][0] / 4, y += re.points[static_cast<std::size_t>(v)][1] / 4;
    for (const int v : c) {
      jz[static_cast<std::size_t>(v)] -= exact.current_density(std::hypot(x, y));
      ++count[static_cast<std::size_t>(v)];
    }
  }
  w.resistance = resistance(re, s.length());
  const auto j = [&](std::size_t v, std::size_t c) { return complex(jr[3 * v + c], ji[3 * v + c]); };
  std::map<long, std::pair<complex, int>> ring;  // per ring: the sum of the errors of J_z, the vertices
  for (std::size_t v = 0; v < nv; ++v) {
    jz[v] /= count[v];
    const double error = std::sqrt(std::norm(j(v, 0)) + std::norm(j(v, 1)) + std::norm(j(v, 2) - jz[v]));
    w.vertex_error = std::max(w.vertex_error, error / scale);
    auto& [sum, n] = ring[std::lround(std::hypot(re.points[v][0], re.points[v][1]) / a * rings)];
    sum += j(v, 2) - jz[v];
    ++n;
  }
  for (const auto& [i, e] : ring) w.ring_error = std::max(w.ring_error, std::abs(e.first) / e.second / scale);
  return w;
}

// At δ = a the current on the axis is 0.94 of the surface's in modulus and lags it by
// 28°, R = 1.020·Rdc; at δ = a/2, 0.56 and 89°, R = 1.265·Rdc. Halving the mesh size
// divides the errors of the ring means and of R by about four (3.5 to 4.1; the polygon
// of the wire's surface, 1.1 % and 0.3 % short of the disc's area, accounts for most of
// it) and the largest error at a vertex by about two.
TEST(SkinEffect, RoundWireFollowsTheBesselProfileAndResistance) {
  for (const double delta : {a, a / 2}) {
    const double exact = bessel_wire(delta).resistance();
    const auto coarse = run_wire(4, delta), fine = run_wire(8, delta);
    const double coarse_r = std::abs(coarse.resistance / exact - 1), fine_r = std::abs(fine.resistance / exact - 1);
    EXPECT_LT(fine.ring_error, 0.01) << "δ = " << delta;
    EXPECT_LT(fine.ring_error, coarse.ring_error / 3) << "δ = " << delta;
    EXPECT_LT(fine.vertex_error, 0.03) << "δ = " << delta;
    EXPECT_LT(fine.vertex_error, coarse.vertex_error / 1.5) << "δ = " << delta;
    EXPECT_LT(fine_r, 0.005) << "δ = " << delta << ", R = " << fine.resistance << " Ω/m, exact " << exact;
    EXPECT_LT(fine_r, coarse_r / 3) << "δ = " << delta;
  }
}

}  // namespace

namespace {

// The same wire as a user meshes it: data/round_wire.geo through the mesh generator
// (data/round_wire.msh, a slice 2a/3 long, about a/3 between nodes, the wire's surface
// a polygon of 20 sides), then scripts/mesh-foucault-solid with copper (volume 2) as
// the conductor. At δ = a/2 the resistance is within 0.6 % of the Bessel value.
TEST(SkinEffect, RoundWireFromTheMeshGeneratorHasTheBesselResistance) {
  test_support::scratch_dir dir{"fs-msh"};
  test_support::working_dir here{dir.path()};
  const auto script = std::string(FEM_SCRIPTS_DIR) + "/mesh-foucault-solid";
  const auto msh = std::string(FEM_TEST_DATA) + "/round_wire.msh";
  const auto m = test_support::run(script + " '" + msh + "' total.mfm diel.mfm 2", dir.path());
  ASSERT_EQ(m.status, 0) << m.err;
  const double delta = a / 2, length = 2 * a / 3;
  const auto r = fs_test::run_one_input(11, rms, copper, 1.0 / (pi * mu0 * copper * delta * delta));
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  const double exact = bessel_wire(delta).resistance();
  const double found = resistance(test_support::read_vtk("out_real_2.vtu"), length);
  EXPECT_NEAR(found / exact, 1.0, 0.02) << "R = " << found << " Ω/m, exact " << exact;
}

}  // namespace
