// The linear magnetostatic solution against exact answers: a current-carrying slab
// between two A = 0 walls, and a flux path through air and iron in series.
#include <gtest/gtest.h>

#include <cmath>

#include "../magnetic_cases.hpp"
#include "fields.hpp"

namespace {

using magnetic2d::mu0;
using magnetic_test::grid;
using magnetic_test::mesh_of;

TEST(Magnetostatics, MagneticConstantIsTheSinglePrecisionValue) { EXPECT_EQ(mu0, 1.256637006008532e-6); }

// Slab [0, w] x [0, 0.02] carrying J along z between walls A = 0 (lines 4 and 2):
// A = mu0 muy J x (w - x) / 2, exact at the vertices; B_y = -dA/dx is exact at the
// middle of each triangle's x range. mux must not enter (it multiplies d/dy terms).
struct slab {
  double w = 0.1, J = 1e6, mux = 1000.0, muy = 2.0;
  magnetic_test::solved r;

  explicit slab(int iop = 3, int tipo = 1) {
    grid g;
    g.nx = 8;
    g.ny = 2;
    g.lx = w;
    g.ly = 0.02;
    r.mesh = mesh_of(g);
    magnetic2d::input_data d;
    d.opt = {iop, 1, 0};
    d.dirichlet_bc.append(std::vector<int>{4, 2}, 2, 0.0, "", "Dirichlet", "test");
    // A total current spread over the slab's area gives the same density.
    d.sourcevol.append(tipo, std::vector<int>{1}, 2, tipo == 1 ? J : J * w * 0.02, "", "source", "test");
    d.permagrel.entries = {magnetic_test::linear(1, mux, muy)};
    magnetic_test::solve_case(d, r);
  }
  double exact(double x) const { return mu0 * muy * J * x * (w - x) / 2; }
};

TEST(Magnetostatics, SlabPotentialAndFluxDensityAreExact) {
  for (const int iop : {1, 2, 3}) {
    const slab c(iop, iop == 3 ? 2 : 1);
    const auto& m = c.r.mesh;
    for (int v = 1; v <= m.nver; ++v) {
      const double x = m.z(1, static_cast<std::size_t>(v));
      EXPECT_NEAR(c.r.s.sol(static_cast<std::size_t>(v)), c.exact(x), 1e-12 * c.exact(c.w / 2)) << "iop " << iop;
    }
    // Half-way across: mu0 muy J w² / 8.
    EXPECT_NEAR(c.r.s.sol(5), mu0 * c.muy * c.J * c.w * c.w / 8, 1e-12);
    for (int k = 1; k <= m.nel; ++k) {
      const auto t = kernel2d::geometry(m, k);
      double xmin = 1e9, xmax = -1e9;
      for (const int v : t.v) {
        xmin = std::min(xmin, m.z(1, static_cast<std::size_t>(v)));
        xmax = std::max(xmax, m.z(1, static_cast<std::size_t>(v)));
      }
      const double by = mu0 * c.muy * c.J * ((xmin + xmax) / 2 - c.w / 2);
      const auto ku = static_cast<std::size_t>(k);
      EXPECT_NEAR(c.r.s.rotu(1, ku), 0.0, 1e-12);
      EXPECT_NEAR(c.r.s.rotu(2, ku), by, 1e-9 * std::abs(mu0 * c.muy * c.J * c.w));
      // H = B / (mu0 muy): Ampère's J (x - w/2), whatever the material.
      EXPECT_NEAR(c.r.s.rotuh(2, ku), c.J * ((xmin + xmax) / 2 - c.w / 2), 1e-6 * c.J * c.w);
    }
  }
  // The walls: B = -+ mu0 muy J w / 2 is the limit of the per-triangle values, reached
  // at the wall by the linear B of the exact solution.
  const slab c;
  const double h = c.w / 8;
  const double b_first = c.r.s.rotu(2, 1), b_second = c.r.s.rotu(2, 3);
  EXPECT_NEAR(b_first - (b_second - b_first) / 2, -mu0 * c.muy * c.J * c.w / 2, 1e-9);
  EXPECT_NEAR(h, 0.0125, 1e-15);
}

// Flux along y through an air gap (y < 0.25) and iron (mu_r = 1000) in series, the flux
// per metre of depth fixed by A = 0 on the left wall and A = -phi on the right wall of a
// channel of width 0.1: B_y = phi / 0.1 in both, H = B/mu0 in the gap and B/(mu0 mu_r) in
// the iron, and the magnetomotive force over the height is phi x the series reluctance.
TEST(Magnetostatics, SeriesFluxPathFollowsReluctances) {
  const double phi = 1e-3, width = 0.1, mur = 1000.0;
  grid g;
  g.nx = 4;
  g.ny = 4;
  g.lx = width;
  g.ly = 1.0;
  g.subdomain = [](double, double y) { return y < 0.25 ? 1 : 2; };
  magnetic_test::solved r;
  r.mesh = mesh_of(g);
  magnetic2d::input_data d;
  d.opt = {3, 1, 0};
  d.dirichlet_bc.append(std::vector<int>{4}, 2, 0.0, "", "Dirichlet", "test");
  d.dirichlet_bc.append(std::vector<int>{2}, 2, -phi, "", "Dirichlet", "test");
  d.permagrel.entries = {magnetic_test::linear(1, 1, 1), magnetic_test::linear(2, mur, mur)};
  magnetic_test::solve_case(d, r);
  const double b = phi / width;
  double mmf = 0.0;
  for (int k = 1; k <= r.mesh.nel; k += 2 * g.nx) {  // one triangle per row, up the left column
    const auto ku = static_cast<std::size_t>(k);
    EXPECT_NEAR(r.s.rotu(2, ku), b, 1e-12);
    mmf += r.s.rotuh(2, ku) * 0.25;
  }
  EXPECT_NEAR(mmf, phi / width * (0.25 / mu0 + 0.75 / (mu0 * mur)), 1e-9 * mmf);
}

TEST(Magnetostatics, DegenerateTriangleStopsWithItsLines) {
  grid g;
  g.nx = 1;
  g.ny = 1;
  magnetic_test::solved r;
  r.mesh = mesh_of(g);
  r.mesh.z(1, 2) = 0.0;  // vertex 2 onto vertex 1: triangle 1 has det 0
  magnetic2d::input_data d;
  d.opt = {3, 1, 0};
  d.dirichlet_bc.append(std::vector<int>{4}, 2, 0.0, "", "Dirichlet", "test");
  d.permagrel.entries = {magnetic_test::linear(1, 1, 1)};
  const auto res = test_support::run_inline([&] { magnetic_test::solve_case(d, r); });
  EXPECT_EQ(res.status, 1);
  EXPECT_NE(res.out.find("det= 0"), std::string::npos) << res.out;
  EXPECT_NE(res.out.find("k=1\nmm=1 2 4\nabcd="), std::string::npos) << res.out;
}

TEST(Magnetostatics, MissingOrFunctionMaterialStops) {
  grid g;
  g.nx = 1;
  g.ny = 1;
  struct bad {
    derivados::permeability_table::entry e;
    std::string message;
  };
  for (const auto& [e, message] : std::vector<bad>{{magnetic_test::linear(7, 1, 1), "dominio sin asignar permitividad"},
                                                    {{1, 1, 0, 1, 1}, "dominio sin asignar permitividad"},
                                                    {{1, 1, 1, 1, 1}, "option not programmed yet"}}) {
    magnetic_test::solved r;
    r.mesh = mesh_of(g);
    magnetic2d::input_data d;
    d.opt = {3, 1, 0};
    d.dirichlet_bc.append(std::vector<int>{4}, 2, 0.0, "", "Dirichlet", "test");
    d.permagrel.entries = {e};
    const auto res = test_support::run_inline([&] { magnetic_test::solve_case(d, r); });
    EXPECT_EQ(res.status, 1);
    EXPECT_NE((res.out + res.err).find(message), std::string::npos) << res.out << res.err;
  }
}

// Neumann value g = nu dA/dn on the right wall with A = 0 on the left: A = mu0 g x and
// H_y = -g everywhere; the end-point rule and Gauss both integrate it exactly.
TEST(Magnetostatics, NeumannLineGivesUniformField) {
  for (const int iopf : {1, 2}) {
    grid g;
    magnetic_test::solved r;
    r.mesh = mesh_of(g);
    magnetic2d::input_data d;
    d.opt = {3, iopf, 0};
    d.dirichlet_bc.append(std::vector<int>{4}, 2, 0.0, "", "Dirichlet", "test");
    d.neumann_bc.append(std::vector<int>{2}, 2, 500.0, "", "Neumann", "test");
    d.permagrel.entries = {magnetic_test::linear(1, 1, 1)};
    magnetic_test::solve_case(d, r);
    for (int v = 1; v <= r.mesh.nver; ++v)
      EXPECT_NEAR(r.s.sol(static_cast<std::size_t>(v)), mu0 * 500.0 * r.mesh.z(1, static_cast<std::size_t>(v)), 1e-15);
    EXPECT_NEAR(r.s.hv(2, 3), -500.0, 1e-9);
  }
}

}  // namespace

namespace {

// The corner vertex 1 lies on lines 4 and 1: it takes the value of the condition listed
// first, whichever line its edges are met on.
TEST(Magnetostatics, JunctionOfTwoDirichletLinesTakesTheFirstCondition) {
  for (const bool left_first : {true, false}) {
    grid g;
    g.nx = 1;
    g.ny = 1;
    magnetic_test::solved r;
    r.mesh = mesh_of(g);
    magnetic2d::input_data d;
    d.opt = {3, 1, 0};
    const auto left = [&] { d.dirichlet_bc.append(std::vector<int>{4}, 2, 1e-3, "", "Dirichlet", "test"); };
    const auto bottom = [&] { d.dirichlet_bc.append(std::vector<int>{1}, 2, 2e-3, "", "Dirichlet", "test"); };
    if (left_first) {
      left();
      bottom();
    } else {
      bottom();
      left();
    }
    d.permagrel.entries = {magnetic_test::linear(1, 1, 1)};
    magnetic_test::solve_case(d, r);
    EXPECT_DOUBLE_EQ(r.s.sol(1), left_first ? 1e-3 : 2e-3);
    EXPECT_DOUBLE_EQ(r.s.sol(3), 1e-3);  // on line 4 only
    EXPECT_DOUBLE_EQ(r.s.sol(2), 2e-3);  // on line 1 only
  }
}

}  // namespace
