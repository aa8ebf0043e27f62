// The right-hand side of conduction_flat: volume source, normal current densities by
// either line rule, and total currents spread over the length of their lines.
#include <gtest/gtest.h>

#include <numeric>

#include "dc_cases.hpp"
#include "functions.hpp"
#include "malla_2dp1.hpp"
#include "solver.hpp"
#include "test_support.hpp"

namespace {

using conduction_flat::input_data;

// The mesh of a grid, read back through the mesh reader.
kernel2d::malla_2dp1 mesh_of(const dc_test::grid& g) {
  test_support::scratch_dir dir("dc-rhs");
  test_support::write_file(dir / "mesh.mfm", g.mfm());
  kernel2d::malla_2dp1 mesh;
  testing::internal::CaptureStdout();
  kernel2d::leema(mesh, (dir / "mesh.mfm").string(), 1, kernel2d::mesh_header::nel_nver);
  testing::internal::GetCapturedStdout();
  return mesh;
}

input_data options(int iop = 3, int iopf = 1) {
  input_data d;
  d.opt.iop = iop;
  d.opt.iopf = iopf;
  return d;
}

void total_current(input_data& d, int ref, double current, double thickness) {
  d.opt.iopint = d.opt.iopint2 = 1;
  d.rec.inten.append({ref}, current, thickness, "total currents", "test");
}

struct rhs {
  fem::array1<double> b;
  std::vector<double> areafi;
  test_support::run_result run;
};
rhs semi(const kernel2d::malla_2dp1& mesh, const input_data& d) {
  rhs r;
  r.b.allocate(static_cast<std::size_t>(mesh.nver), -1.0);
  r.run = test_support::run_inline([&] { conduction_flat::semi(mesh, d, r.b, r.areafi); });
  return r;
}

double sum(const fem::array1<double>& b) { return std::accumulate(b.begin(), b.end(), 0.0); }

// Grid 4 x 2 over [0, 2] x [0, 0.5]: the right line (reference 2) has vertices 5, 10, 15
// and edges of length 0.25.
const dc_test::grid bar;

TEST(ConductionSemi, WithoutSourcesOrLineDataTheRightHandSideIsZero) {
  const auto mesh = mesh_of(bar);
  const auto r = semi(mesh, options());
  ASSERT_EQ(r.run.status, 0);
  for (const double v : r.b) EXPECT_EQ(v, 0.0);
  EXPECT_TRUE(r.areafi.empty());
}

TEST(ConductionSemi, TotalCurrentIsAUniformDensityOverTheLengthOfItsLine) {
  const auto mesh = mesh_of(bar);
  auto d = options();
  total_current(d, 2, 2.0, 0.01);
  const auto r = semi(mesh, d);
  ASSERT_EQ(r.run.status, 0) << r.run.err;
  ASSERT_EQ(r.areafi.size(), 1u);
  EXPECT_DOUBLE_EQ(r.areafi[0], 0.5);
  // 2 A / (0.01 m x 0.5 m) = 400 A/m^2; each edge of 0.25 m puts 50 on each end.
  for (std::size_t v = 1; v <= 15; ++v) {
    const double want = v == 5 || v == 15 ? 50.0 : v == 10 ? 100.0 : 0.0;
    EXPECT_NEAR(r.b(v), want, 1e-12) << "vertex " << v;
  }
  EXPECT_NEAR(sum(r.b), 200.0, 1e-12);  // the current per metre of depth
}

TEST(ConductionSemi, EveryMatchingEntryAddsItsLengthButTheFirstGivesTheValue) {
  const auto mesh = mesh_of(bar);
  auto d = options();
  total_current(d, 2, 2.0, 0.01);
  total_current(d, 2, 7.0, 0.01);
  const auto r = semi(mesh, d);
  ASSERT_EQ(r.run.status, 0);
  EXPECT_EQ(r.areafi, (std::vector<double>{0.5, 0.5}));
  EXPECT_NEAR(sum(r.b), 200.0, 1e-12);
}

TEST(ConductionSemi, ANormalCurrentDensityAndATotalCurrentOnOneLineBothEnter) {
  const auto mesh = mesh_of(bar);
  auto d = options();
  total_current(d, 2, 2.0, 0.01);
  d.opt.iopneu = d.opt.iopinneu2 = 1;
  d.rec.neuman.append({2}, 3.0, 0.0, "normal current density", "test");
  const auto r = semi(mesh, d);
  ASSERT_EQ(r.run.status, 0);
  EXPECT_NEAR(sum(r.b), 200.0 + 3.0 * 0.5, 1e-12);
  EXPECT_NEAR(r.b(10), 100.0 + 3.0 * 0.25, 1e-12);
}

// The top line (reference 3) under the function "Example_1", +12x there, integrated by
// the two-point Gauss rule (exact here) or by the end points.
TEST(ConductionSemi, NormalCurrentDensityByFunctionUnderBothLineRules) {
  const auto mesh = mesh_of(bar);
  const double L = 0.5;  // edge length along x
  for (const int iopf : {1, 2}) {
    auto d = options(3, iopf);
    d.opt.iopneu = d.opt.iopinneu1 = 1;
    d.opt.irefn = {3};
    d.opt.neubc_func = "  Example_1";
    const auto r = semi(mesh, d);
    ASSERT_EQ(r.run.status, 0) << r.run.err;
    for (std::size_t v = 11; v <= 15; ++v) {
      const double x = bar.x(static_cast<int>(v));
      double want = 0.0;
      if (iopf == 2)
        want = (v == 11 || v == 15 ? 0.5 : 1.0) * L * 12 * x;
      else if (v == 11)
        want = 12 * L * L / 6;  // the integral of 12x(1 - x/L) over [0, L]
      else if (v == 15)
        want = 12 * (x * L / 2 - L * L / 6);
      else
        want = 12 * x * L;
      EXPECT_NEAR(r.b(v), want, 1e-6) << "iopf " << iopf << ", vertex " << v;
    }
    for (std::size_t v = 1; v <= 10; ++v) EXPECT_EQ(r.b(v), 0.0);
  }
}

TEST(ConductionSemi, TheSourceOfTheThirdExampleUnderEveryAreaRule) {
  const auto mesh = mesh_of(bar);
  for (const int iop : {1, 2, 3}) {
    auto d = options(iop);
    d.opt.dirbc_func = "Example_3";
    const auto r = semi(mesh, d);
    ASSERT_EQ(r.run.status, 0);
    EXPECT_NEAR(sum(r.b), -12.0 * 2.0 * 0.5, 1e-12) << "iop " << iop;
    // Vertex 1 belongs to two triangles of area 1/16.
    EXPECT_NEAR(r.b(1), -12.0 * 2 * (1.0 / 16) / 3, 1e-12) << "iop " << iop;
  }
}

// The line terms of a triangle go in kind by kind: the normal current densities by
// function on its three edges, then those by constants, then the total currents. One
// triangle (0,0) (1,0) (0,1) with "Example_2" (+4 on line 1, -4 on line 2) at the end
// points and a tiny constant density on line 1: at vertex 1 the +2 and -2 of the
// function cancel before the constant 5e-18 is added, so it survives.
TEST(ConductionSemi, LineTermsAreAddedKindByKind) {
  test_support::scratch_dir dir("dc-rhs");
  test_support::write_file(dir / "one.mfm", "1 3\n1 2 3\n1 0 2\n0 0 0\n0 0 1 0 0 1\n1\n");
  kernel2d::malla_2dp1 mesh;
  testing::internal::CaptureStdout();
  kernel2d::leema(mesh, (dir / "one.mfm").string(), 1, kernel2d::mesh_header::nel_nver);
  testing::internal::GetCapturedStdout();
  auto d = options(3, 2);
  d.opt.iopneu = d.opt.iopinneu1 = d.opt.iopinneu2 = 1;
  d.opt.irefn = {1, 2};
  d.opt.neubc_func = "Example_2";
  const double tiny = 1e-17;
  d.rec.neuman.append({1}, tiny, 0.0, "normal current density", "test");
  const auto r = semi(mesh, d);
  ASSERT_EQ(r.run.status, 0) << r.run.err;
  EXPECT_EQ(r.b(1), 0.5 * 1.0 * (tiny * 1.0 + tiny * 0.0));
  EXPECT_EQ(r.b(2), 0.0 + 0.5 * 1.0 * (4.0 * 0.0 + 4.0 * 1.0) + 0.5 * 1.0 * (tiny * 0.0 + tiny * 1.0));
  EXPECT_EQ(r.b(3), 0.5 * 1.0 * (-4.0 * 1.0 + -4.0 * 0.0));
}

TEST(ConductionSemi, FaultsEndTheRunWithStatusOne) {
  const auto mesh = mesh_of(bar);
  auto no_line = options();
  total_current(no_line, 7, 1.0, 0.01);
  auto unknown = options();
  unknown.opt.iopneu = unknown.opt.iopinneu1 = 1;
  unknown.opt.irefn = {2};
  unknown.opt.neubc_func = "Foo";
  const auto a = semi(mesh, no_line);
  EXPECT_EQ(a.run.status, 1);
  EXPECT_NE(a.run.err.find("ERROR: semi: the total current on line reference 7 has no edge in the mesh"),
            std::string::npos)
      << a.run.err;
  const auto b = semi(mesh, unknown);
  EXPECT_EQ(b.run.status, 1);
  EXPECT_EQ(b.run.out, "Neumann BC as a function not recognized:Foo\n");
}

// The conductivity named by a function: "Material name" with trailing blanks is known,
// with a leading blank it is not (and the message keeps the blank).
TEST(ConductionCondfun, OnlyTrailingBlanksOfTheFunctionNameAreIgnored) {
  struct row {
    const char* fun;
    int status;
    const char* out;
  };
  const std::vector<row> rows = {
      {"Material name", 0, ""},
      {"Material name   ", 0, ""},
      {" Material name", 1, "ERROR: Electric conductivity:  Material name, Function descriptor not found\n"},
      {"Copper  ", 1, "ERROR: Electric conductivity: Copper, Function descriptor not found\n"},
  };
  for (const auto& r : rows) {
    derivados::property_table conduc;
    conduc.entries.push_back({});
    conduc.entries[0].referencia = 1;
    conduc.entries[0].iopermir = derivados::property_table::function;
    conduc.entries[0].fun = r.fun;
    double sigma = 0.0;
    const auto run = test_support::run_inline([&] { sigma = conductividad::condfun(conduc, 0.0, 0.0, 1, 2); });
    EXPECT_EQ(run.status, r.status) << '"' << r.fun << '"';
    EXPECT_EQ(run.out, r.out) << '"' << r.fun << '"';
    if (r.status == 0) {
      EXPECT_EQ(sigma, 1.0) << '"' << r.fun << '"';
    }
  }
}

}  // namespace
