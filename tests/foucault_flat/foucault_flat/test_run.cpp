// foucault_flat end to end: the program run on small cases in a scratch folder, its
// result files read back (VTU through VTK, reports as text) and compared with exact
// solutions: the skin effect in a slab and in a round wire.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <fstream>
#include <string>
#include <vector>

#include "../eddy_cases.hpp"
#include "test_support.hpp"

namespace {

using eddy_test::case_file;
using eddy_test::complex;
using eddy_test::copper;
using eddy_test::mu0;
using eddy_test::pi;

const std::string program = FOUCAULT_FLAT_PROGRAM;

struct run_case {
  test_support::scratch_dir dir{"eddy-run"};
  test_support::run_result result;

  run_case(const case_file& c, const eddy_test::mesh_text& mesh,
           const std::map<std::string, std::array<double, 2>>& mats = {{"copper", {1.0, copper}}, {"air", {1.0, 0.0}}},
           const std::string& args = "-xml") {
    test_support::write_file(dir / "mesh.mfm", mesh.mfm());
    test_support::write_file(dir / "local.dat.xml", c.text());
    test_support::write_file(dir / "materials.dat.xml", eddy_test::materials_text(mats));
    result = test_support::run(program + (args.empty() ? "" : " " + args), dir.path());
  }
  bool exists(const std::string& name) const { return std::filesystem::exists(dir / name); }
  test_support::vtk_grid vtk(const std::string& name) const { return test_support::read_vtk(dir / name); }
  // The value of a report line: the text after the 28-character label (a line of 13
  // characters is a value alone).
  double report(const std::string& name, int line) const {
    std::istringstream in(test_support::read_file(dir / name));
    std::string l;
    for (int i = 0; i < line; ++i) std::getline(in, l);
    return std::stod(l.size() == 13 ? l : l.substr(28));
  }
};

// The slab 0 <= x <= 2b (one cell high), A = 0 on both faces, copper at 50 Hz.
constexpr double half = 0.01, height = 0.001, frequency = 50.0;
const double omega = 2 * pi * frequency;
const complex k = std::sqrt(complex(0, omega * mu0 * copper));  // (1 + i)/δ

// The exact peak J / (σ·√2·V_rms) at x.
complex slab_shape(double x) { return std::cosh(k * (x - half)) / std::cosh(k * half); }

case_file slab_case(bool current_driven, double rms, double phase, double boundary = 0.0) {
  case_file c;
  c.dirichlet = {{"faces", {2, 4}, boundary}};
  c.materials = {{"1", "copper"}};
  c.frequency = frequency;
  (current_driven ? c.solid_currents : c.voltage_drops) = {{"slab", {1}, rms, phase}};
  return c;
}

// Largest |J_rms - exact| over the vertices, relative to the largest exact value.
double slab_density_error(const run_case& r, double v_rms) {
  const auto g = r.vtk("out_density_m1.vtu");
  const auto& a = g.point_data.at("RMS Current density");
  double worst = 0, top = 0;
  for (std::size_t p = 0; p < g.points.size(); ++p) {
    const double exact = copper * v_rms * std::abs(slab_shape(g.points[p][0]));
    worst = std::max(worst, std::abs(a.values[p] - exact));
    top = std::max(top, exact);
  }
  return worst / top;
}

TEST(SkinEffectSlab, VoltageDrivenDensityFollowsTheCoshProfileAndConverges) {
  const double v = 0.01;  // V/m RMS
  std::vector<double> errors;
  for (const int nx : {10, 20, 40}) {
    run_case r(slab_case(false, v, 0.0), eddy_test::strip(nx, 1, 2 * half, height));
    ASSERT_EQ(r.result.status, 0) << r.result.out << r.result.err;
    errors.push_back(slab_density_error(r, v));
  }
  EXPECT_LT(errors[2], 2e-3);
  // Linear elements: the nodal error falls as h².
  EXPECT_LT(errors[1], errors[0] / 3);
  EXPECT_LT(errors[2], errors[1] / 3);
}

TEST(SkinEffectSlab, VoltageDrivenCurrentPhaseAndPowerMatchTheExactIntegrals) {
  const double v = 0.01;
  run_case r(slab_case(false, v, 30.0), eddy_test::strip(80, 1, 2 * half, height));
  ASSERT_EQ(r.result.status, 0) << r.result.err;
  // I = σ·V·h·2·tanh(kb)/k (RMS phasor, phase 30° added).
  const complex current = copper * v * height * 2.0 * std::tanh(k * half) / k * std::polar(1.0, 30 * pi / 180);
  double shape2 = 0;  // ∫ |J/(σV)|² dx by Simpson's rule
  const int n = 4000;
  for (int i = 0; i <= n; ++i) {
    const double w = i == 0 || i == n ? 1 : (i % 2 ? 4 : 2);
    shape2 += w * std::norm(slab_shape(2 * half * i / n));
  }
  shape2 *= 2 * half / n / 3;
  const double power = copper * v * v * height * shape2;  // W/m
  EXPECT_NEAR(r.report("intensity_current1", 1), std::abs(current), 5e-3 * std::abs(current));
  EXPECT_NEAR(r.report("intensity_current1", 2), std::arg(current) * 180 / pi, 0.1);
  EXPECT_NEAR(r.report("intensity_current1", 3), std::sqrt(2.0) * current.real(), 5e-3 * std::abs(current) * 1.5);
  EXPECT_NEAR(r.report("intensity_current1", 4), std::sqrt(2.0) * current.imag(), 5e-3 * std::abs(current) * 1.5);
  EXPECT_NEAR(r.report("power_active1", 1), power, 5e-3 * power);
  // Lorentz force density ½·Re(J·conj(∂A/∂x)), J = σ·√2V·c(x), ∂A/∂x = −(√2V/iω)·k·sinh(k(x − b))/cosh(kb):
  // pushes the current towards the middle, zero there.
  const auto lorentz = r.vtk("out_lorentz1.vtu");
  const auto& force = lorentz.point_data.at("Lorentz force");
  const auto& points = lorentz.points;
  const complex vp = std::sqrt(2.0) * v * std::polar(1.0, 30 * pi / 180);
  double top = 0;
  std::vector<double> exact(points.size());
  for (std::size_t p = 0; p < points.size(); ++p) {
    const double x = points[p][0];
    const complex j = copper * vp * slab_shape(x);
    const complex dadx = -(vp / complex(0, omega)) * k * std::sinh(k * (x - half)) / std::cosh(k * half);
    exact[p] = 0.5 * (j * std::conj(dadx)).real();
    top = std::max(top, std::abs(exact[p]));
  }
  for (std::size_t p = 0; p < points.size(); ++p) {
    if (points[p][0] < 1e-9 || points[p][0] > 2 * half - 1e-9) continue;  // a face vertex averages one side only
    EXPECT_NEAR(force.values[3 * p], exact[p], 0.01 * top) << "x = " << points[p][0];
    EXPECT_NEAR(force.values[3 * p + 1], 0.0, 0.01 * top);
  }
  EXPECT_GT(force.values[3 * 1], 0.0);  // x = 0.25 mm: +x, towards the middle
  // The conductor summary repeats the input and gives the same current.
  EXPECT_NEAR(r.report("slab", 4), v, 1e-12);
  EXPECT_NEAR(r.report("slab", 5), 30.0, 1e-9);
  EXPECT_NEAR(r.report("slab", 8), r.report("intensity_current1", 1), 1e-6 * std::abs(current));
  EXPECT_NEAR(r.report("slab", 9), r.report("intensity_current1", 2), 1e-5);
}

TEST(SkinEffectSlab, ImposingTheCurrentGivesBackTheVoltageDrop) {
  const double v = 0.01;
  const complex current = copper * v * height * 2.0 * std::tanh(k * half) / k;  // RMS phasor
  run_case r(slab_case(true, std::abs(current), std::arg(current) * 180 / pi), eddy_test::strip(80, 1, 2 * half, height));
  ASSERT_EQ(r.result.status, 0) << r.result.err;
  EXPECT_NE(r.result.out.find("Calling impedance"), std::string::npos);
  EXPECT_NEAR(r.report("slab", 8), v, 5e-3 * v);
  EXPECT_NEAR(r.report("slab", 9), 0.0, 0.1);
  EXPECT_NEAR(r.report("intensity_current1", 1), std::abs(current), 1e-6 * std::abs(current));
}

TEST(SkinEffectSlab, BoundaryValuesAreCountedOnceWhenTheCurrentIsImposed) {
  // A = c on both faces shifts A by c and the voltage drop by i·ω·c; J and the current
  // stay those of c = 0.
  const double c = 1e-6;  // Wb/m
  const complex current(2.0, 0.0);
  run_case zero(slab_case(true, 2.0, 0.0), eddy_test::strip(40, 1, 2 * half, height));
  run_case shifted(slab_case(true, 2.0, 0.0, c), eddy_test::strip(40, 1, 2 * half, height));
  ASSERT_EQ(zero.result.status, 0);
  ASSERT_EQ(shifted.result.status, 0) << shifted.result.err;
  EXPECT_NEAR(shifted.report("intensity_current1", 1), 2.0, 1e-6);
  const auto a = zero.vtk("out_density_m1.vtu").point_data.at("RMS Current density").values;
  const auto b = shifted.vtk("out_density_m1.vtu").point_data.at("RMS Current density").values;
  ASSERT_EQ(a.size(), b.size());
  for (std::size_t i = 0; i < a.size(); ++i) EXPECT_NEAR(b[i], a[i], 1e-6 * a[i]);
  const complex v0 = std::polar(zero.report("slab", 8), zero.report("slab", 9) * pi / 180);
  const complex v1 = std::polar(shifted.report("slab", 8), shifted.report("slab", 9) * pi / 180);
  const complex expected = v0 + complex(0, omega * c) / std::sqrt(2.0);
  EXPECT_NEAR(std::abs(v1 - expected), 0.0, 1e-5 * std::abs(expected));
}

TEST(RoundWire, AcResistanceAndInternalInductanceMatchTheBesselSolution) {
  // A copper wire of radius a at 50 Hz with A = 0 on its surface, 1 A RMS imposed: the
  // voltage drop per metre is Z·I with Z = k·J0(ka)/(2π·a·σ·J1(ka)), k² = −iωμσ.
  const double a = 0.015;
  const complex kk = std::sqrt(complex(0, -omega * mu0 * copper));
  const complex z = kk * eddy_test::bessel_j(0, kk * a) / (2 * pi * a * copper * eddy_test::bessel_j(1, kk * a));
  std::vector<double> errors;
  for (const int rings : {8, 16}) {
    case_file c;
    c.dirichlet = {{"surface", {1}, 0.0}};
    c.materials = {{"1", "copper"}};
    c.solid_currents = {{"wire", {1}, 1.0, 0.0}};
    run_case r(c, eddy_test::disk(a, rings));
    ASSERT_EQ(r.result.status, 0) << r.result.err;
    const complex zh = std::polar(r.report("wire", 8), r.report("wire", 9) * pi / 180);
    errors.push_back(std::abs(zh - z) / std::abs(z));
    if (rings == 16) {
      EXPECT_NEAR(zh.real(), z.real(), 0.01 * z.real()) << "AC resistance (Ω/m)";
      EXPECT_NEAR(zh.imag() / omega, z.imag() / omega, 0.01 * z.imag() / omega) << "internal inductance (H/m)";
      // Above its DC resistance, below the low-frequency inductance μ/8π.
      EXPECT_GT(zh.real(), 1 / (copper * pi * a * a));
      EXPECT_LT(zh.imag() / omega, mu0 / (8 * pi));
    }
  }
  EXPECT_LT(errors[1], errors[0] / 2.5);
}

}  // namespace
