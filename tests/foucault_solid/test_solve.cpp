// Whole runs of foucault_solid on boxes of air with conductors through them, checked
// against what the physics gives exactly.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "box_mesh.hpp"
#include "foucault_solid.hpp"
#include "solid_cases.hpp"
#include "test_support.hpp"

namespace {

class Solve : public testing::Test {
 protected:
  test_support::scratch_dir dir{"fs-solve"};
  test_support::working_dir here{dir.path()};

  // A run on the box s with one current input (RMS 10 A) on face reference `input`, the
  // air's boundary (references 7 and 8) as one component, a conductor of σ = sigma.
  test_support::run_result run(const fs_test::box_spec& s, int input, double sigma, double frequency = 50.0) {
    fs_test::write_box(s, "total.mfm", "diel.mfm");
    return fs_test::run_one_input(input, 10.0, sigma, frequency);
  }
};

// Component c of point p of a vector field.
double at(const test_support::vtk_array& a, std::size_t p, std::size_t c) { return a.values[3 * p + c]; }

// A bar of 0.5 m × 0.5 m along x through a 1 m box of air, at a frequency whose skin
// depth (71 m) dwarfs it: the current density is uniform, √2·I/A in amplitude, and the
// power density is ρ·(I/A)².
TEST_F(Solve, BarCarriesUniformCurrent) {
  const auto r = run({1, 1, 1, 4, 4, 4, {{0, 1, 0.25, 0.75, 0.25, 0.75}}}, 11, 1.0);
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  const auto re = test_support::read_vtk("out_real_2.vtu");
  const auto im = test_support::read_vtk("out_imag_2.vtu");
  const double j = std::sqrt(2.0) * 10.0 / 0.25;
  const auto& jr = re.point_data.at("Current density (A/m^2), real part");
  const auto& ji = im.point_data.at("Current density (A/m^2), imaginary part");
  const auto& p = re.point_data.at("Active power density (W/m^3)");
  for (std::size_t v = 0; v < re.points.size(); ++v) {
    EXPECT_NEAR(std::abs(at(jr, v, 0)), j, 1e-6 * j) << v;
    EXPECT_NEAR(at(jr, v, 1), 0.0, 1e-6 * j);
    EXPECT_NEAR(at(jr, v, 2), 0.0, 1e-6 * j);
    EXPECT_NEAR(at(ji, v, 0), 0.0, 1e-4 * j);
    EXPECT_NEAR(at(p, v, 0), 1.0 * (10.0 / 0.25) * (10.0 / 0.25), 1e-5 * j * j) << v;
  }
  // Every material gets its pair of files with the same fields, zeros where nothing conducts.
  EXPECT_EQ(re.point_data.size(), 4u);
  EXPECT_EQ(im.point_data.size(), 3u);
  const auto air_re = test_support::read_vtk("out_real_1.vtu");
  const auto air_im = test_support::read_vtk("out_imag_1.vtu");
  for (const char* name : {"Magnetic field (A/m), real part", "Magnetic flux density (T), real part",
                           "Current density (A/m^2), real part", "Active power density (W/m^3)"})
    EXPECT_EQ(air_re.point_data.count(name), 1u) << name;
  for (const char* name : {"Magnetic field (A/m), imaginary part", "Magnetic flux density (T), imaginary part",
                           "Current density (A/m^2), imaginary part"})
    EXPECT_EQ(air_im.point_data.count(name), 1u) << name;
  for (const double v : air_re.point_data.at("Current density (A/m^2), real part").values) EXPECT_EQ(v, 0.0);
}

// A U of two bars joined by a bridge, both ends on the wall x = 0, current imposed on
// one end only: the other bar carries the same current back.
TEST_F(Solve, GoAndReturnCarryOppositeCurrents) {
  const double a = 1.0 / 6, b = 0.25;
  const auto r = run(
      {1, 1, 1, 4, 6, 4, {{0, 0.75, a, 2 * a, b, 3 * b}, {0, 0.75, 4 * a, 5 * a, b, 3 * b}, {0.5, 0.75, a, 5 * a, b, 3 * b}}},
      11, 1.0);
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  const auto re = test_support::read_vtk("out_real_2.vtu");
  const auto& jr = re.point_data.at("Current density (A/m^2), real part");
  double go = 0, back = 0;
  int ngo = 0, nback = 0;
  for (std::size_t v = 0; v < re.points.size(); ++v) {
    const auto& x = re.points[v];
    if (x[0] > 1e-9) continue;
    if (x[1] < 0.5) go += at(jr, v, 0), ++ngo;
    else back += at(jr, v, 0), ++nback;
  }
  go /= ngo, back /= nback;
  const double j = std::sqrt(2.0) * 10.0 / (a * 2 * b);
  EXPECT_NEAR(std::abs(go), j, 1e-3 * j);
  EXPECT_NEAR(back, -go, 1e-3 * j);
}

}  // namespace

namespace {

// The meshes of examples/bar_in_air are the generator's: a brass bar of 50 mm × 50 mm
// along x through a 100 mm box of air, 4 × 4 × 4 cells.
TEST(Example, BarInAirMeshesComeFromTheGenerator) {
  test_support::scratch_dir dir{"fs-example"};
  const fs_test::box_spec s{0.1, 0.1, 0.1, 4, 4, 4, {{0, 0.1, 0.025, 0.075, 0.025, 0.075}}};
  fs_test::write_box(s, (dir / "total.mfm").string(), (dir / "diel.mfm").string());
  const std::filesystem::path example = FEM_EXAMPLES_DIR "/bar_in_air";
  for (const char* name : {"total.mfm", "diel.mfm"})
    EXPECT_EQ(test_support::read_file(dir / name), test_support::read_file(example / name)) << name;
}

}  // namespace

namespace {

// A square bar 2/3 m wide at a skin depth of a quarter of its width (σ = 1e6 S/m,
// 9.12 Hz): the current crowds to the surface, so the amplitude of J at the bar's axis
// falls below its value at the middle of a side, which falls below the corner's, and
// the power density exceeds the uniform ρ·(I/A)² on the surface and falls below it on
// the axis.
TEST_F(Solve, CurrentCrowdsToTheSurfaceOfAThickBar) {
  const double a = 1.0 / 6;
  const double delta = a;  // a quarter of the width 4a
  const auto r = run({1, 1, 1, 2, 6, 6, {{0, 1, a, 5 * a, a, 5 * a}}}, 11, 1e6,
                     1.0 / (3.141592653589793 * 1.2566368e-6 * 1e6 * delta * delta));
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  const auto re = test_support::read_vtk("out_real_2.vtu");
  const auto im = test_support::read_vtk("out_imag_2.vtu");
  const auto& jr = re.point_data.at("Current density (A/m^2), real part");
  const auto& ji = im.point_data.at("Current density (A/m^2), imaginary part");
  const auto& p = re.point_data.at("Active power density (W/m^3)");
  const double uniform = (10.0 / (16 * a * a)) * (10.0 / (16 * a * a)) / 1e6;
  const auto find = [&](double y, double z) {
    for (std::size_t v = 0; v < re.points.size(); ++v)
      if (std::abs(re.points[v][0] - 0.5) < 1e-9 && std::abs(re.points[v][1] - y) < 1e-9 &&
          std::abs(re.points[v][2] - z) < 1e-9)
        return v;
    ADD_FAILURE() << "no vertex at " << y << ", " << z;
    return std::size_t{0};
  };
  const auto modulus = [&](std::size_t v) { return std::hypot(at(jr, v, 0), at(ji, v, 0)); };
  const auto axis = find(0.5, 0.5), side = find(a, 0.5), corner = find(a, a);
  EXPECT_LT(modulus(axis), modulus(side));
  EXPECT_LT(modulus(side), modulus(corner));
  EXPECT_LT(at(p, axis, 0), uniform);
  EXPECT_GT(at(p, side, 0), uniform);
}

}  // namespace
