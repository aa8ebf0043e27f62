// The program's routines that a run does not reach: the manufactured potential and its
// data, the vertex gradient, the diagonal preconditioner, the source hooks and the
// input checks.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <string>

#include "comprobaciones.hpp"
#include "dc3d.hpp"
#include "functions.hpp"
#include "gradient.hpp"
#include "kernel/kernel_fixtures.hpp"
#include "manufactured.hpp"

namespace {

namespace cs = conduction_solid;
using kernel3d::point;

// Checks the manufactured potential against itself: fpre is 1 at the origin and vanishes at (0.5,
// 0, 0.25), fdir returns exactly fpre, and fexac gives 0 for the arguments shown; the source and
// the face derivatives are then compared with finite differences of fpre at the interior point x.
TEST(Manufactured, SourceAndFaceDerivativesAreThoseOfThePotential) {
  const point x{0.13, 0.71, 0.42};
  EXPECT_DOUBLE_EQ(cs::fpre({0.0, 0.0, 0.0}), 1.0);
  EXPECT_NEAR(cs::fpre({0.5, 0.0, 0.25}), 0.0, 1e-15);
  EXPECT_EQ(cs::fdir(x), cs::fpre(x));
  EXPECT_EQ(cs::fexac(0.3, -2.0, 7.0), 0.0);

  // -a div grad u + c u by second differences.
  const double h = 1e-4;
  // Sums the central second difference (u(x+h e_k) − 2u(x) + u(x−h e_k)) / h² over the three axes;
  // its truncation error shrinks like h² and its rounding error grows like machine epsilon over
  // h², both small beside the 1e-5 tolerance at h = 1e-4.
  double laplacian = 0.0;
  for (std::size_t k = 0; k < 3; ++k) {
    point p = x, m = x;
    p[k] += h;
    m[k] -= h;
    laplacian += (cs::fpre(p) - 2 * cs::fpre(x) + cs::fpre(m)) / (h * h);
  }
  // The three (a, c) pairs are diffusion alone, both terms together, and zero diffusion with a
  // negative reaction coefficient, so fsmt must be linear in a and c; the tolerance grows with |a
  // · laplacian| because a scales the finite-difference error.
  for (const auto& [a, c] : {std::pair{1.0, 0.0}, std::pair{2.5, 3.0}, std::pair{0.0, -4.0}})
    EXPECT_NEAR(cs::fsmt(x, a, c), -a * laplacian + c * cs::fpre(x), 1e-5 * (1 + std::abs(a * laplacian)))
        << a << ' ' << c;

  // The outward derivative of each face, anywhere; on its own face it is 0.
  struct face {
    // Face number passed to fg.
    int i;
    // Outward unit normal of that face.
    point n;
    // A point lying on the face; by these points and normals, faces 1 to 4 are z = 0, z = 1, x = 0
    // and x = 1 of the unit cube.
    point on;
  };
  for (const auto& f : {face{1, {0, 0, -1}, {0.3, 0.6, 0.0}}, face{2, {0, 0, 1}, {0.3, 0.6, 1.0}},
                        face{3, {-1, 0, 0}, {0.0, 0.2, 0.7}}, face{4, {1, 0, 0}, {1.0, 0.2, 0.7}}}) {
    // Steps h along the normal both ways, so (u(x+hn) − u(x−hn)) / 2h approximates the outward
    // derivative n · grad u at x, which fg must return at any point, not just on its face.
    point p = x, m = x;
    for (std::size_t k = 0; k < 3; ++k) {
      p[k] += h * f.n[k];
      m[k] -= h * f.n[k];
    }
    EXPECT_NEAR(cs::fg(f.i, x), (cs::fpre(p) - cs::fpre(m)) / (2 * h), 1e-6) << f.i;
    // At a point of its own face, the outward derivative must vanish to 1e-14.
    EXPECT_NEAR(cs::fg(f.i, f.on), 0.0, 1e-14) << f.i;
  }
  // Face 5 is not handled: fg stops the run, and run_inline reports status 1 with the Spanish
  // message on the error stream instead of ending the test.
  const auto r = test_support::run_inline([&] { cs::fg(5, x); });
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("error en la condicion de contorno Neumann"), std::string::npos) << r.err;
}

// A field linear in the coordinates, v = 1 + 2x − 3y + 0.5z, has the gradient (2, −3, 0.5)
// everywhere, so calu must give it to rounding at every vertex of a 2×2×2 box stretched to lx = 2
// and lz = 0.5.
TEST(Calu, LinearFieldGivesItsGradientAtEveryVertex) {
  solid_test::box b;
  b.nx = b.ny = b.nz = 2;
  b.lx = 2.0;
  b.lz = 0.5;
  const auto mesh = solid_test::prepared(b.build());
  fem::array1<double> v(static_cast<std::size_t>(mesh.nver));
  // Vertex arrays are 1-based: p runs from 1 to nver, and z(1, p), z(2, p) and z(3, p) are the x,
  // y and z coordinates of vertex p.
  for (std::size_t p = 1; p <= v.size(); ++p) v(p) = 1.0 + 2.0 * mesh.z(1, p) - 3.0 * mesh.z(2, p) + 0.5 * mesh.z(3, p);
  // Passed empty; calu fills it, since g(k, p) is read for every vertex afterwards.
  fem::array2<double> g;
  cs::calu(mesh, v, g);
  for (std::size_t p = 1; p <= v.size(); ++p) {
    EXPECT_NEAR(g(1, p), 2.0, 1e-12) << p;
    EXPECT_NEAR(g(2, p), -3.0, 1e-12) << p;
    EXPECT_NEAR(g(3, p), 0.5, 1e-12) << p;
  }
}

// facdiag must return one value per stored matrix entry: 1 / camor[k] on each diagonal entry and 0
// on each off-diagonal one.
TEST(Facdiag, InverseDiagonalOnThePatternZeroElsewhere) {
  const auto mesh = solid_test::prepared(solid_test::box{}.build());
  std::vector<double> camor(static_cast<std::size_t>(mesh.nemm));
  // Values 0.5, 1.5, 2.5, … are distinct and never 0, so each reciprocal is defined and a diagonal
  // taken from the wrong slot shows up.
  for (std::size_t k = 0; k < camor.size(); ++k) camor[k] = 0.5 + static_cast<double>(k);
  const auto d = cs::facdiag(mesh, camor);
  ASSERT_EQ(d.size(), camor.size());
  std::size_t diagonals = 0;
  // Row i owns the stored entries at 0-based positions ib(i) to ib(i+1) − 1.
  for (int i = 1; i <= mesh.nver; ++i)
    for (int k = mesh.ib(static_cast<std::size_t>(i)); k < mesh.ib(static_cast<std::size_t>(i) + 1); ++k) {
      const auto ku = static_cast<std::size_t>(k);
      // jb is 1-based, so the column of 0-based position k is jb(k + 1).
      if (mesh.jb(ku + 1) == i) {
        EXPECT_EQ(d[ku], 1.0 / camor[ku]) << i;
        ++diagonals;
      } else {
        EXPECT_EQ(d[ku], 0.0) << i;
      }
    }
  // Each of the nver rows must hold exactly one diagonal entry in the pattern.
  EXPECT_EQ(diagonals, static_cast<std::size_t>(mesh.nver));
}

// The function hooks: 0 for the user's function, a stop naming the hook otherwise.
TEST(Hooks, UserFunctionGivesZeroAnotherStops) {
  // One hook: funs selects the function block the hook reads from the data, call invokes the hook
  // with fixed arguments, and message is the stop text expected.
  struct hook {
    std::function<derivados3d::function_block&(cs::input_data&)> funs;
    std::function<double(const cs::input_data&)> call;
    std::string message;
  };
  const std::vector<hook> hooks = {
      {[](cs::input_data& d) -> auto& { return d.rec.dir; },
       [](const cs::input_data& d) { return bloqueo::h(d, 0.1, 0.2, 0.3, 4, 2); },
       "Dirichlet B.C.: Function h: Function descriptor not found"},
      {[](cs::input_data& d) -> auto& { return d.rec.neu; },
       [](const cs::input_data& d) { return neumann::g(d, 0.1, 0.2, 0.3, 4, 2); },
       "Neumann B.C.: Function g: Function descriptor not found"},
      {[](cs::input_data& d) -> auto& { return d.rec.intf; },
       [](const cs::input_data& d) { return intensidades::gint(d, 0.1, 0.2, 0.3, 4, 2); },
       "Neumann B.C. intensity: Function gint: Function descriptor not found"},
      {[](cs::input_data& d) -> auto& { return d.rec.sup; },
       [](const cs::input_data& d) { return cargasup::gcs(d, 0.1, 0.2, 0.3, 4, 2); },
       "Surface source: Function gcs: Function descriptor not found"},
      {[](cs::input_data& d) -> auto& { return d.rec.cur; },
       [](const cs::input_data& d) { return cargacur::gcc(d, 0.1, 0.2, 0.3, 4, 2); },
       "Line source: Function gcc: Function descriptor not found"},
  };
  // On a default input_data each hook returns 0; once entry 1 of its function block is set to 2,
  // the same call stops with status 1 and a message naming the hook and its condition or source.
  for (const auto& k : hooks) {
    cs::input_data data;
    EXPECT_EQ(k.call(data), 0.0) << k.message;
    k.funs(data).fun[1] = 2;
    const auto r = test_support::run_inline([&] { k.call(data); });
    EXPECT_EQ(r.status, 1) << k.message;
    EXPECT_NE(r.err.find(k.message), std::string::npos) << r.err;
  }
}

// A sound data set: potentials on 1 (function) and 2 (constant), a current density on
// 3, a total current on 4 (function) and 5 (constant), a constant volume source, a
// constant and a function material.
cs::input_data sound() {
  // Every condition gets a reference of its own; comprueba accepts this set as is, and each bad
  // case below changes it in one place.
  cs::input_data d;
  d.opt.irefd = {1};
  d.rec.blofron.append(std::vector<int>{2}, 1.0, "potential", "test");
  d.rec.neuman.append(std::vector<int>{3}, 1.0, "density", "test");
  d.cur.irefi = {4};
  d.rec.inten.append(std::vector<int>{5}, 1.0, "current", "test");
  d.rec.carvol.append(std::vector<int>{1}, 1.0, 1, "source", "test");
  // Material 1 is constant; material 2 is given by function number 2.
  derivados3d::property_table3d::entry copper, cell;
  copper.referencia = 1;
  copper.iopermir = derivados3d::property_table3d::constant;
  cell.referencia = 2;
  cell.iopermir = derivados3d::property_table3d::function;
  cell.fun = 2;
  d.rec.conduc.entries = {copper, cell};
  return d;
}

// The sound set passes silently; each bad case then makes one change, and comprueba must return
// false and print exactly one ERROR line, ending with the offending reference or number where
// there is one.
TEST(Comprueba, FirstFailureIsWrittenWithItsValue) {
  {
    const auto d = sound();
    testing::internal::CaptureStdout();
    EXPECT_TRUE(comprobaciones::comprueba(d));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  }
  struct bad {
    std::function<void(cs::input_data&)> change;
    std::string line;
  };
  const std::vector<bad> cases = {
      {[](cs::input_data& d) { d.rec.dir.fun[0] = 2; }, "ERROR: unknown function in Dirichlet B.C.\n"},
      {[](cs::input_data& d) { d.opt.irefd = {1, 1}; }, "ERROR: duplicated reference in Dirichlet B.C. by function 1\n"},
      {[](cs::input_data& d) { d.opt.irefd = {2}; },
       "ERROR: duplicated reference in Dirichlet B.C. (constant/function) 2\n"},
      {[](cs::input_data& d) { d.rec.neuman.append(std::vector<int>{3}, 0.0, "density", "test"); },
       "ERROR: duplicated reference in Neumann B.C. by constant 3\n"},
      {[](cs::input_data& d) { d.rec.intf.fun[0] = 3; }, "ERROR: unknown function in Neumann B.C. intensity\n"},
      {[](cs::input_data& d) { d.opt.irefn = {2}; },
       "ERROR: the same reference is used in Neumann B.C. and Dirichlet B.C. 2\n"},
      {[](cs::input_data& d) { d.cur.irefi = {1}; },
       "ERROR: the same reference is used in Neumann B.C. intensity and Dirichlet B.C. 1\n"},
      {[](cs::input_data& d) { d.rec.inten.append(std::vector<int>{3}, 0.0, "current", "test"); },
       "ERROR: the same reference is used in Neumann B.C. intensity and Neumann B.C. 3\n"},
      {[](cs::input_data& d) {
         // A second volume-source entry on reference 2, with 0 where the sound entry has 1.
         d.rec.carvol.append(std::vector<int>{2}, 0.0, 0, "source", "test");
         // Function slot 1 of the volume record is set to 2, which comprueba reports as unknown.
         d.rec.vol.fun[1] = 2;
       },
       "ERROR: unknown function in volume source\n"},
      {[](cs::input_data& d) { d.rec.carvol.append(std::vector<int>{1}, 0.0, 1, "source", "test"); },
       "ERROR: duplicated reference in volume source 1\n"},
      {[](cs::input_data& d) { d.rec.conduc.entries[1].fun = 3; },
       "ERROR: electrical conductivity function number out of range: 3\n"},
  };
  for (const auto& c : cases) {
    // A fresh copy for each case, so no earlier change carries into a later case.
    auto d = sound();
    c.change(d);
    testing::internal::CaptureStdout();
    EXPECT_FALSE(comprobaciones::comprueba(d)) << c.line;
    EXPECT_EQ(testing::internal::GetCapturedStdout(), c.line);
  }
}

// calculate_funs sets common_fun on each record: one shared function number where all function
// references agree (1 for the defaults here), −1 for the Neumann record once its second reference
// is given function 2, and 0 where there are no function references, as for the surface and line
// sources.
TEST(CalculateFuns, CommonFunctionOfEachRecord) {
  auto d = sound();
  d.opt.irefn = {6, 7};
  d.rec.neu.fun[1] = 2;
  d.rec.carvol.append(std::vector<int>{8}, 0.0, 0, "source", "test");
  d.rec.vol.fun[0] = 5;  // a constant entry: skipped
  comprobaciones::calculate_funs(d);
  EXPECT_EQ(d.rec.dir.common_fun, 1);
  EXPECT_EQ(d.rec.neu.common_fun, -1);
  EXPECT_EQ(d.rec.intf.common_fun, 1);
  EXPECT_EQ(d.rec.vol.common_fun, 1);
  EXPECT_EQ(d.rec.sup.common_fun, 0);
  EXPECT_EQ(d.rec.cur.common_fun, 0);
  // With no Dirichlet function references left, the record gets 0, so calculate_funs recomputes
  // the value rather than keeping the earlier one.
  d.opt.irefd.clear();
  comprobaciones::calculate_funs(d);
  EXPECT_EQ(d.rec.dir.common_fun, 0);
}

}  // namespace
