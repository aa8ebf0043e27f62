// foucault_axi end to end: the program run on small meridian meshes in a scratch folder,
// its result files read back (VTU through VTK, reports as text) and compared with exact
// solutions: a solid ring driven by the voltage of one turn, and a long solenoid.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <functional>
#include <string>
#include <vector>

#include "../../foucault_flat/eddy_cases.hpp"
#include "test_support.hpp"

namespace {

using eddy_test::case_file;
using eddy_test::complex;
using eddy_test::copper;
using eddy_test::mu0;
using eddy_test::pi;

const std::string program = FOUCAULT_AXI_PROGRAM;

// The rectangle [r0, r1] x [0, h] of the meridian half-plane in nr x nz cells; lines 1
// bottom, 2 outer (r = r1), 3 top, 4 inner (r = r0, the axis when r0 = 0); the domain of
// each triangle by the radius of its cell's middle.
eddy_test::mesh_text meridian(int nr, int nz, double r0, double r1, double h,
                              const std::function<int(double)>& domain = [](double) { return 1; }) {
  eddy_test::mesh_text m;
  for (int j = 0; j <= nz; ++j)
    for (int i = 0; i <= nr; ++i) m.p.push_back({r0 + (r1 - r0) * i / nr, h * j / nz});
  const auto id = [&](int i, int j) { return j * (nr + 1) + i + 1; };
  for (int j = 0; j < nz; ++j)
    for (int i = 0; i < nr; ++i) {
      const int a = id(i, j), b = id(i + 1, j), c = id(i + 1, j + 1), d = id(i, j + 1);
      const int dom = domain(r0 + (r1 - r0) * (i + 0.5) / nr);
      m.t.push_back({{a, b, c}, {j == 0 ? 1 : 0, i == nr - 1 ? 2 : 0, 0}, dom});
      m.t.push_back({{a, c, d}, {0, j == nz - 1 ? 3 : 0, i == 0 ? 4 : 0}, dom});
    }
  return m;
}

struct run_case {
  test_support::scratch_dir dir{"axi-run"};
  test_support::run_result result;

  run_case(const case_file& c, const eddy_test::mesh_text& mesh, const std::map<std::string, std::array<double, 2>>& mats,
           const std::string& answers = {}) {
    test_support::write_file(dir / "mesh.mfm", mesh.mfm());
    test_support::write_file(dir / "local.dat.xml", c.text());
    test_support::write_file(dir / "materials.dat.xml", eddy_test::materials_text(mats));
    if (!answers.empty()) test_support::write_file(dir / "answers.dat", answers);
    result = test_support::run(program + (answers.empty() ? " -xml" : " answers.dat"), dir.path());
  }
  std::string file(const std::string& name) const { return test_support::read_file(dir / name); }
  test_support::vtk_grid vtk(const std::string& name) const { return test_support::read_vtk(dir / name); }
  // The value of a report line: the text after the 28-character label (a line of 13
  // characters is a value alone).
  double report(const std::string& name, int line) const {
    std::istringstream in(file(name));
    std::string l;
    for (int i = 0; i < line; ++i) std::getline(in, l);
    return std::stod(l.size() == 13 ? l : l.substr(28));
  }
};

// A copper ring a <= r <= b of height h, the voltage V (RMS) around one turn, at so low
// a frequency that the induced field hardly counts: J = σ·V/(2π·r).
constexpr double a = 0.1, b = 0.2, height = 0.02, volts = 0.01, low = 1e-4;
const std::map<std::string, std::array<double, 2>> ring_materials = {{"copper", {1.0, copper}}};

case_file ring_case() {
  case_file c;
  c.dirichlet = {{"outer", {2}, 0.0}};
  c.materials = {{"1", "copper"}};
  c.voltage_drops = {{"ring", {1}, volts, 0.0}};
  c.frequency = low;
  return c;
}

TEST(VoltageDrivenRing, CarriesTheLogarithmicCurrentAndDissipatesVTimesI) {
  run_case r(ring_case(), meridian(40, 2, a, b, height), ring_materials);
  ASSERT_EQ(r.result.status, 0) << r.result.out << r.result.err;
  const double current = copper * volts * height * std::log(b / a) / (2 * pi);
  EXPECT_NEAR(r.report("intensity_current1", 1), current, 5e-3 * current);
  EXPECT_NEAR(r.report("intensity_current1", 2), 0.0, 0.1);
  EXPECT_NEAR(r.report("power_active1", 1), volts * current, 5e-3 * volts * current) << "the ring's power (W)";
  // The summary repeats the voltage of one turn and gives the same current.
  EXPECT_NE(r.file("ring").find("RMS voltage drop (V): "), std::string::npos);
  EXPECT_NEAR(r.report("ring", 4), volts, 1e-12);
  EXPECT_NEAR(r.report("ring", 8), r.report("intensity_current1", 1), 1e-6 * current);
  // The density falls as 1/r: σ·V/(2π·r) RMS at every vertex.
  const auto g = r.vtk("out_density_m1.vtu");
  const auto& j = g.point_data.at("RMS Current density").values;
  for (std::size_t p = 0; p < g.points.size(); ++p)
    EXPECT_NEAR(j[p], copper * volts / (2 * pi * g.points[p][0]), 1e-3 * copper * volts / (2 * pi * a));
}

TEST(VoltageDrivenRing, ImposingItsCurrentGivesBackTheVoltageOfOneTurn) {
  const double current = copper * volts * height * std::log(b / a) / (2 * pi);
  case_file c = ring_case();
  c.voltage_drops.clear();
  c.solid_currents = {{"ring", {1}, current, 0.0}};
  run_case r(c, meridian(40, 2, a, b, height), ring_materials);
  ASSERT_EQ(r.result.status, 0) << r.result.out << r.result.err;
  EXPECT_NE(r.file("ring").find("RMS voltage grop (V): "), std::string::npos);
  EXPECT_NEAR(r.report("ring", 8), volts, 5e-3 * volts);
  EXPECT_NEAR(r.report("intensity_current1", 1), current, 1e-6 * current);
}

// The ring of ring_case as a question/answer data file, with the area rule `iop`.
std::string ring_answers(int iop) {
  std::string answers;
  for (const auto* base : {"mesh.mfm", "out_solution_r", "out_solution_i", "out_solution_m", "out_density_r",
                           "out_density_i", "out_density_m", "out_magfield_r", "out_magfield_i", "out_magfield_m",
                           "out_induc_r", "out_induc_i", "out_induc_m", "out_joule"})
    answers += std::string(base) + "\n";
  return answers + "1\n2 2\n(0.0,0.0)\n0\n0.0001\n0\n1\n1\n1\n0.01\n0\n0\n1\n1\n2\n1.0\n1\n1\n2\n5.8e7\n" +
         std::to_string(iop) + "\n1\n";
}

// The same ring from the question/answer data file: the same reports, byte for byte.
TEST(VoltageDrivenRing, TheQuestionAnswerTwinWritesTheSameReports) {
  const std::string answers = ring_answers(1);
  run_case xml(ring_case(), meridian(10, 2, a, b, height), ring_materials);
  run_case twin(ring_case(), meridian(10, 2, a, b, height), ring_materials, answers);
  ASSERT_EQ(xml.result.status, 0) << xml.result.err;
  ASSERT_EQ(twin.result.status, 0) << twin.result.out << twin.result.err;
  EXPECT_NE(twin.result.out.find("i,sigma           1"), std::string::npos);
  EXPECT_EQ(twin.file("intensity_current1"), xml.file("intensity_current1"));
  EXPECT_EQ(twin.file("power_active1"), xml.file("power_active1"));
  EXPECT_EQ(twin.file("solid_conductor           1"), xml.file("ring"));
}

// An infinitely long solenoid as one slice of height h: the winding r1 <= r <= r2 carries
// the ampere-turns N·I (RMS) over h, the core and the outside are air; A = 0 on the axis,
// the slice's faces and the outer boundary keep their natural conditions (B_r = 0,
// B_z = 0). In the core B_z = μ0·N·I/h; on the winding the radial force, integrated
// across it, is the magnetic pressure B²/(2μ0) (time-averaged, B RMS).
TEST(LongSolenoid, UniformCoreFieldAndTheMagneticPressureOnTheWinding) {
  constexpr double r1 = 0.05, r2 = 0.06, rout = 0.1, h = 0.01, turns_current = 1000.0;
  case_file c;
  c.dirichlet = {{"axis", {4}, 0.0}};
  c.materials = {{"1", "air"}, {"2", "coil"}};
  c.stranded_currents = {{"winding", {2}, turns_current, 0.0}};
  run_case r(c, meridian(50, 2, 0.0, rout, h, [&](double rc) { return rc > r1 && rc < r2 ? 2 : 1; }),
             {{"air", {1.0, 0.0}}, {"coil", {1.0, 0.0}}});
  ASSERT_EQ(r.result.status, 0) << r.result.out << r.result.err;
  const double b_peak = mu0 * std::sqrt(2.0) * turns_current / h;
  const auto core = r.vtk("out_induc_r1.vtu");
  const auto& bc = core.point_data.at("Magnetic induction (real part)").values;
  // The weights 1/r taken at the barycentres cost accuracy in the first cells next to the
  // axis (the same share at any mesh size); beyond them the field is uniform.
  const double dr = rout / 50;
  for (std::size_t p = 0; p < core.points.size(); ++p) {
    if (core.points[p][0] >= r1 - 1e-9 || core.points[p][0] < 3 * dr - 1e-9) continue;  // the air outside is domain 1 too
    EXPECT_NEAR(bc[3 * p + 1], b_peak, 0.01 * b_peak) << "B_z at r = " << core.points[p][0];
    EXPECT_NEAR(bc[3 * p], 0.0, 0.02 * b_peak) << "B_r at r = " << core.points[p][0];
  }
  // ∫ f_r dr dz over the winding's section, per unit height: B²/(2μ0) with B RMS.
  const auto force = r.vtk("out_lorentz2.vtu");
  const auto& f = force.point_data.at("Lorentz force").values;
  double fr = 0, fz = 0;
  for (const auto& cell : force.cells) {
    const auto& p0 = force.points[static_cast<std::size_t>(cell[0])];
    const auto& p1 = force.points[static_cast<std::size_t>(cell[1])];
    const auto& p2 = force.points[static_cast<std::size_t>(cell[2])];
    const double area = std::abs((p1[0] - p0[0]) * (p2[1] - p0[1]) - (p1[1] - p0[1]) * (p2[0] - p0[0])) / 2;
    for (const int v : cell) {
      fr += area / 3 * f[3 * static_cast<std::size_t>(v)];
      fz += area / 3 * f[3 * static_cast<std::size_t>(v) + 1];
    }
  }
  const double pressure = (b_peak * b_peak / 2) / (2 * mu0);
  EXPECT_NEAR(fr / h, pressure, 0.01 * pressure) << "outward pressure (N/m²)";
  EXPECT_NEAR(fz / h, 0.0, 0.01 * pressure);
}

TEST(AxisymmetricInput, ConductorsOnTheAxisAndOtherRulesAreRefused) {
  // A current-driven solid conductor that reaches the axis: its term V/r is singular.
  case_file c;
  c.dirichlet = {{"outer", {2}, 0.0}};
  c.materials = {{"1", "copper"}};
  c.solid_currents = {{"rod", {1}, 1.0, 0.0}};
  run_case rod(c, meridian(4, 1, 0.0, 0.01, 0.01), ring_materials);
  EXPECT_EQ(rod.result.status, 1);
  EXPECT_NE(rod.result.err.find("the current-driven conductor rod reaches the axis"), std::string::npos)
      << rod.result.err;
  EXPECT_FALSE(std::filesystem::exists(rod.dir / "rod"));
  // Area rules other than the barycentre's: no loads, no stiffness in this model.
  for (const int iop : {2, 3}) {
    run_case other(ring_case(), meridian(4, 1, a, b, height), ring_materials, ring_answers(iop));
    EXPECT_EQ(other.result.status, 1);
    EXPECT_NE(other.result.err.find("the axisymmetric program has the barycentre rule (1) only"), std::string::npos)
        << other.result.err;
  }
  // A mesh across the axis.
  run_case across(ring_case(), meridian(4, 1, -0.01, 0.01, 0.01), ring_materials);
  EXPECT_EQ(across.result.status, 1);
  EXPECT_NE(across.result.err.find("an axisymmetric mesh lies in r >= 0"), std::string::npos) << across.result.err;
}

// A conductivity so large that the power overflows: the run stops naming the field
// instead of writing "Infinity" and ending well; no power report is left.
TEST(AxisymmetricInput, ResultsThatAreNotFiniteStopTheRun) {
  run_case r(ring_case(), meridian(4, 1, a, b, height), {{"copper", {1.0, 1e300}}});
  EXPECT_EQ(r.result.status, 1) << r.result.out;
  EXPECT_NE(r.result.err.find("not a finite number"), std::string::npos) << r.result.err;
  EXPECT_FALSE(std::filesystem::exists(r.dir / "power_active1"));
  EXPECT_FALSE(std::filesystem::exists(r.dir / "out_joule1.vtu"));
}

}  // namespace
