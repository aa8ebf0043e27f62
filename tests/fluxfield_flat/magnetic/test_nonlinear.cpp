// The fixed-point iteration of H-B materials: a straight curve reproduces the linear
// run at the first iteration; a saturating curve converges with every iron triangle's
// (B, H) on the curve.
#include <gtest/gtest.h>

#include <cmath>

#include "../magnetic_cases.hpp"
#include "evalta.hpp"

namespace {

using magnetic2d::mu0;
using magnetic_test::grid;
using magnetic_test::mesh_of;

// The slab of the linear tests ([0, 0.1] between A = 0 walls, J = 1e6) in one material.
magnetic2d::input_data slab_data(const derivados::permeability_table& materials, double e = 1e-8, int niter = 200) {
  // One builder serves both runs of a test, so they differ only in the materials, the tolerance
  // and the iteration cap.
  magnetic2d::input_data d;
  d.opt = {3, 1, 0};
  // A = 0 on line references 4 and 2, the two walls of the slab; the volume source of 1e6 is on
  // subdomain 1.
  d.dirichlet_bc.append(std::vector<int>{4, 2}, 2, 0.0, "", "Dirichlet", "test");
  d.sourcevol.append(1, std::vector<int>{1}, 2, 1e6, "", "source", "test");
  d.permagrel = materials;
  // Every entry with islinear 0 puts its subdomain reference on the nonlinear list; inside the
  // loop e names the entry, and after it e is again the tolerance parameter.
  for (const auto& e : materials.entries)
    if (e.islinear == 0) d.nl.idnolin.push_back(e.refs);
  // The nonlinear set-up runs only with iopdli 1 (see solve_case), so a table of linear entries
  // alone leaves it 0.
  d.nl.iopdli = d.nl.idnolin.empty() ? 0 : 1;
  d.nl.e = e;
  d.nl.niter = niter;
  return d;
}

grid slab_grid() {
  grid g;
  g.nx = 8;
  g.ny = 2;
  g.lx = 0.1;
  g.ly = 0.02;
  return g;
}

TEST(Nonlinear, SegmentsExtendTheEndSegments) {
  const std::vector<double> h{0, 100, 300}, b{0, 1, 1.5};
  std::vector<double> t(4), q(4);
  // Three points give two segments and four slots, slot 1 repeating segment 1 and slot 4 segment
  // 2; segment 1 has t = 1/100 = 0.01 and q = 0, segment 2 has t = 0.5/200 = 0.0025 and q = 1 -
  // 0.0025·100 = 0.75, so B = t H + q on each.
  magnetic2d::rectas(b, h, t, q, 3);
  EXPECT_EQ(t, (std::vector<double>{0.01, 0.01, 0.0025, 0.0025}));
  EXPECT_EQ(q, (std::vector<double>{0.0, 0.0, 0.75, 0.75}));
}

TEST(Nonlinear, StraightCurveConvergesAtOnceToTheLinearRun) {
  const double mur = 500.0;
  derivados::permeability_table lin;
  lin.entries = {magnetic_test::linear(1, mur, mur)};
  magnetic_test::solved linear_run;
  linear_run.mesh = mesh_of(slab_grid());
  magnetic_test::solve_case(slab_data(lin), linear_run);

  derivados::permeability_table hb;
  hb.entries = {{1, 0, 0, 0.0, 0.0}};
  // Every point lies on B = mu0·mur·H, so each segment has the linear material's slope and the
  // first iterate already matches the linear solution.
  hb.hb = {{{0, 1000, 2000, 4000}, {0, mu0 * mur * 1000, mu0 * mur * 2000, mu0 * mur * 4000}}};
  magnetic_test::solved r;
  r.mesh = mesh_of(slab_grid());
  const auto out = test_support::run_inline([&] { magnetic_test::solve_case(slab_data(hb, 1e-3), r); });
  ASSERT_EQ(out.status, 0) << out.err;
  EXPECT_NE(out.out.find("starting iterations\n----"), std::string::npos);
  EXPECT_NE(out.out.find("\nconvergence at iteration: 1\n"), std::string::npos) << out.out;
  for (int v = 1; v <= r.mesh.nver; ++v) {
    const auto vu = static_cast<std::size_t>(v);
    // Scaled by the linear potential at vertex 5 for every vertex, walls included.
    EXPECT_NEAR(r.s.sol(vu), linear_run.s.sol(vu), 1e-12 * std::abs(linear_run.s.sol(5)));
  }
  EXPECT_NEAR(r.s.rotuh(2, 1), linear_run.s.rotuh(2, 1), 1e-9 * std::abs(linear_run.s.rotuh(2, 1)));
}

TEST(Nonlinear, SaturatingCurveConvergesOnTheCurve) {
  derivados::permeability_table hb;
  hb.entries = {{1, 0, 0, 0.0, 0.0}};
  const std::vector<double> h{0, 100, 200, 1000, 10000, 100000}, b{0, 1.0, 1.4, 1.7, 1.9, 2.0};
  hb.hb = {{h, b}};
  magnetic_test::solved r;
  r.mesh = mesh_of(slab_grid());
  const auto out = test_support::run_inline([&] { magnetic_test::solve_case(slab_data(hb, 1e-4, 2000), r); });
  ASSERT_EQ(out.status, 0) << out.err;
  ASSERT_NE(out.out.find("convergence at iteration: "), std::string::npos) << out.out.substr(out.out.size() - 400);
  for (int k = 1; k <= r.mesh.nel; ++k) {
    const auto ku = static_cast<std::size_t>(k);
    // rotu holds B and rotuh holds H per triangle, component first; only their magnitudes are
    // compared.
    const double bm = std::hypot(r.s.rotu(1, ku), r.s.rotu(2, ku));
    const double hm = std::hypot(r.s.rotuh(1, ku), r.s.rotuh(2, ku));
    // evalta reads B off the curve at |H|, so each triangle's converged pair must sit on the curve
    // within 1e-4 relative.
    EXPECT_NEAR(bm, kernel2d::evalta(h, b, hm), 1e-4 * bm) << "triangle " << k << " H " << hm;
    EXPECT_GT(hm, 0.0);
  }
  // Saturated at the walls: |H| of the order of J w / 2 = 50000 A/m.
  EXPECT_GT(std::abs(r.s.rotuh(2, 1)), 30000.0);
}

TEST(Nonlinear, BadCurvesNameTheMaterial) {
  struct bad {
    derivados::hb_curve c;
    std::string message;
  };
  // Each curve ends the run with status 1 and an error naming the material passed in; the second
  // curve repeats H = 100 at points 2 and 3.
  for (const auto& [c, message] : std::vector<bad>{
           {{{0}, {0}}, "the H-B curve of iron has 1 points; at least two are needed"},
           {{{0, 100, 100}, {0, 1, 2}}, "the H-B curve of iron: H must increase from point to point, and point 3"},
           {{{0, 100}, {0, -1}}, "the H-B curve of iron: the sum of its H values"}}) {
    const auto out = test_support::run_inline([&] { magnetic2d::check_hb_curve(c, "iron"); });
    EXPECT_EQ(out.status, 1);
    EXPECT_NE(out.err.find(message), std::string::npos) << out.err;
  }
}

}  // namespace
