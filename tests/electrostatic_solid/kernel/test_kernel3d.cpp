// The 3D library: element matrices, charge lists, Dirichlet elimination, the
// ILU(0)-preconditioned conjugate gradient and the field.
#include <gtest/gtest.h>

#include <cmath>
#include <numeric>

#include "bloqueo.hpp"
#include "elements3d.hpp"
#include "kernel_fixtures.hpp"
#include "morse_solver.hpp"

namespace {

using solid_test::prepared;

// The Laplacian stiffness of a mesh (eps = 1) in Morse storage.
std::vector<double> laplacian(const kernel3d::malla_3dp1& mesh) {
  std::vector<double> a(static_cast<std::size_t>(mesh.nemm), 0.0);
  for (int e = 1; e <= mesh.nel; ++e)
    kernel3d::ensacmor(kernel3d::matlap_orto(mesh, e, 0.0, {1, 1, 1}), mesh.ib, mesh.jb,
                       {mesh.mm(1, e), mesh.mm(2, e), mesh.mm(3, e), mesh.mm(4, e)}, a);
  return a;
}

solid_test::tet_mesh cube(int n) {
  solid_test::box b;
  b.nx = b.ny = b.nz = n;
  return b.build();
}

TEST(Kernel3d, StiffnessAnnihilatesConstantsAndScalesWithPermittivity) {
  const auto mesh = prepared(cube(2));
  const auto a = laplacian(mesh);
  const kernel3d::morse_pattern p{mesh.ib, mesh.jb};
  std::vector<double> ones(static_cast<std::size_t>(mesh.nver), 1.0), y(ones.size());
  kernel3d::matvec(1.0, ones, 0.0, y, a, p);
  for (const double v : y) EXPECT_NEAR(v, 0.0, 1e-14);
  // The unit tetrahedron: volume 1/6, gradients (-1,-1,-1), e1, e2, e3.
  const auto one = prepared({{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, {{1, 2, 3, 4}}, {}, {}, {1}});
  const auto ae = kernel3d::matlap_orto(one, 1, 0.0, {2, 3, 5});
  EXPECT_NEAR(ae[0][0], (2 + 3 + 5) / 6.0, 1e-15);
  EXPECT_NEAR(ae[1][1], 2 / 6.0, 1e-15);
  EXPECT_NEAR(ae[3][3], 5 / 6.0, 1e-15);  // local vertex 4 = (0,0,1): gradient e3
  EXPECT_NEAR(ae[0][3], -5 / 6.0, 1e-15);
  EXPECT_NEAR(ae[1][2], 0.0, 1e-15);
}

TEST(Kernel3d, SharedFacesAndEdgesOfAChargeAreListedOnce) {
  auto m = cube(2);
  m.tag([&](const std::array<int, 3>& f) {
         return std::all_of(f.begin(), f.end(), [&](int v) { return m.z[static_cast<std::size_t>(v - 1)][2] == 0.5; }) ? 7 : 0;
       },
       [&](int a, int b) {
         const auto& p = m.z[static_cast<std::size_t>(a - 1)];
         const auto& q = m.z[static_cast<std::size_t>(b - 1)];
         return p[0] == 0.5 && q[0] == 0.5 && p[1] == 0.5 && q[1] == 0.5 ? 9 : 0;  // the line x = y = 0.5
       });
  const auto mesh = prepared(m);
  derivados3d::charge_block vol, sup, cur;
  sup.append(std::vector<int>{7, 8}, 1.0, 1, "", "");
  cur.append(std::vector<int>{9}, 1.0, 1, "", "");
  testing::internal::CaptureStdout();
  const auto lists = kernel3d::arint3d(mesh, kernel3d::calindc(), vol, sup, cur);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "ATENTION: there is no face associated with the refence 8\n");
  // The plane z = 0.5 of a 2 x 2 grid: 8 triangles of total area 1; the line: 2 edges.
  ASSERT_EQ(lists.faces[0].size(), 8u);
  double area = 0.0;
  for (const auto& f : lists.faces[0]) {
    kernel3d::point n{};
    double norm = 0.0;
    kernel3d::calvnoru(kernel3d::coordinates(mesh, f[0]), kernel3d::coordinates(mesh, f[1]),
                       kernel3d::coordinates(mesh, f[2]), n, norm);
    area += norm / 2;
  }
  EXPECT_NEAR(area, 1.0, 1e-14);
  EXPECT_EQ(lists.edges[0].size(), 2u);
}

// Laplace in the unit cube with V = x on the faces x = 0 and x = 1 (by constant) and
// V = 2 + 3y - z at one vertex... solved for V = x.
TEST(Kernel3d, EliminationAndConjugateGradientReproduceALinearPotential) {
  auto m = cube(3);
  const auto mesh = prepared(m);
  auto a = laplacian(mesh);
  const kernel3d::morse_pattern p{mesh.ib, mesh.jb};
  const auto n = static_cast<std::size_t>(mesh.nver);
  fem::array1<int> nrvg(n, 0);
  const auto local = kernel3d::calindc();
  for (int e = 1; e <= mesh.nel; ++e)
    for (int j = 1; j <= 4; ++j) {
      const int r = mesh.nrc(j, e);
      if (r != 3 && r != 4) continue;
      for (const int l : local.indc[static_cast<std::size_t>(j - 1)]) nrvg(static_cast<std::size_t>(mesh.mm(l, e))) = r;
    }
  const std::vector<int> refs{3, 4};
  const std::vector<double> values{0.0, 1.0};
  const auto lists = bloqueo::calprebloqueo(mesh, nrvg, refs);
  EXPECT_EQ(lists[0].size(), 16u);
  std::vector<double> b(n, 0.0);
  bloqueo::blomamorc(a, mesh, nrvg, refs, values, lists, b);
  bloqueo::bloseg3dc(b, values, lists);
  // Symmetric after the elimination.
  for (std::size_t i = 1; i <= n; ++i)
    for (int q = mesh.ib(i); q < mesh.ib(i + 1); ++q) {
      const auto j = static_cast<std::size_t>(mesh.jb(static_cast<std::size_t>(q) + 1));
      const auto* row = mesh.jb.data() + mesh.ib(j);
      const auto k = std::find(row, mesh.jb.data() + mesh.ib(j + 1), static_cast<int>(i)) - mesh.jb.data();
      EXPECT_EQ(a[static_cast<std::size_t>(q)], a[static_cast<std::size_t>(k)]);
    }
  std::vector<double> af(a.size()), work(4 * n), x(n, 0.0);
  kernel3d::conlud(p, a, af);
  int iter = 200, info = -9;
  double resid = 1e-14;
  kernel3d::cg(b, x, work, static_cast<int>(n), iter, resid, info, a, af, p);
  EXPECT_EQ(info, 0);
  EXPECT_LE(resid, 1e-14);
  EXPECT_GT(iter, 0);
  for (std::size_t v = 1; v <= n; ++v) EXPECT_NEAR(x[v - 1], mesh.z(1, v), 1e-12);
  kernel3d::check_convergence(info, iter, resid, 1e-14, b, x, a, p);
  // With a tolerance never met (the data file's 1e-50) at an electrostatic scale, the
  // iteration stops at rounding, long before its limit, with the same potential.
  a = laplacian(mesh);
  for (auto& v : a) v *= 8.854e-12;
  std::fill(b.begin(), b.end(), 0.0);
  bloqueo::blomamorc(a, mesh, nrvg, refs, values, lists, b);
  bloqueo::bloseg3dc(b, values, lists);
  kernel3d::conlud(p, a, af);
  std::vector<double> y(n, 0.0);
  int limit = 1000, status = -9;
  double tolerance = 1e-50;
  kernel3d::cg(b, y, work, static_cast<int>(n), limit, tolerance, status, a, af, p);
  EXPECT_EQ(status, 0);
  EXPECT_LT(limit, 60);
  for (std::size_t v = 1; v <= n; ++v) EXPECT_NEAR(y[v - 1], mesh.z(1, v), 1e-13);
  fem::array1<double> sol(n);
  sol.vec() = x;
  fem::array2<double> e;
  kernel3d::ef(mesh, sol, e);
  for (std::size_t k = 1; k <= e.extent2(); ++k) {
    EXPECT_NEAR(e(1, k), -1.0, 1e-11);
    EXPECT_NEAR(e(2, k), 0.0, 1e-11);
    EXPECT_NEAR(e(3, k), 0.0, 1e-11);
  }
  // The L2 norm of 1 is the square root of the volume.
  const std::vector<double> ones(n, 1.0);
  EXPECT_NEAR(kernel3d::norl2_3d(mesh, ones), 1.0, 1e-14);
}

TEST(Kernel3d, ConjugateGradientEdgeCases) {
  const auto mesh = prepared(cube(1));
  auto a = laplacian(mesh);
  const kernel3d::morse_pattern p{mesh.ib, mesh.jb};
  const auto n = static_cast<std::size_t>(mesh.nver);
  std::vector<double> af(a.size()), work(4 * n), x(n, 0.0), b(n, 0.0);
  kernel3d::conlud(p, a, af);
  // b = 0 from x = 0: nothing to do.
  int iter = 10, info = -9;
  double resid = 1e-10;
  kernel3d::cg(b, x, work, static_cast<int>(n), iter, resid, info, a, af, p);
  EXPECT_EQ(info, 0);
  EXPECT_EQ(iter, 0);
  // No iteration allowed: x untouched.
  b[0] = 1.0;
  iter = 0;
  kernel3d::cg(b, x, work, static_cast<int>(n), iter, resid, info, a, af, p);
  EXPECT_EQ(info, -3);
  EXPECT_EQ(x, std::vector<double>(n, 0.0));
  // The Laplacian without Dirichlet data is singular: a load that does not balance
  // makes the iteration break down or fail to converge, never pass.
  iter = 50;
  const auto r = test_support::run_inline([&] {
    kernel3d::cg(b, x, work, static_cast<int>(n), iter, resid, info, a, af, p);
    kernel3d::check_convergence(info, iter, resid, 1e-10, b, x, a, p);
  });
  EXPECT_EQ(r.status, 1);
  EXPECT_TRUE(r.err.starts_with("ERROR: cg: ")) << r.err;
  // A bad substitution level.
  const auto bad = test_support::run_inline([&] { kernel3d::reslud(3, p, af, b, x); });
  EXPECT_EQ(bad.status, 1);
  EXPECT_EQ(bad.out, "Error in reslud: nivo= 3\n");
}

TEST(Kernel3d, IncompleteFactorAndIteratesDoNotDependOnTheMatrixScale) {
  // The same system at the scale of a conduction matrix and at that of an electrostatic
  // one (entries of order 1e-11), with one Dirichlet vertex: L is the same, U scales,
  // and the preconditioned iterates are the same.
  const auto mesh = prepared(cube(2));
  const auto n = static_cast<std::size_t>(mesh.nver);
  fem::array1<int> nrvg(n, 0);
  nrvg(1) = 1;
  const std::vector<int> refs{1};
  auto a = laplacian(mesh);
  std::vector<double> b(n, 0.0);
  b[n - 1] = 1.0;
  bloqueo::blomamorc(a, mesh, nrvg, refs, std::vector<double>{2.0}, bloqueo::calprebloqueo(mesh, nrvg, refs), b);
  const kernel3d::morse_pattern p{mesh.ib, mesh.jb};
  std::vector<double> af(a.size());
  kernel3d::conlud(p, a, af);
  for (const double scale : {8.854e-12, 1e-30, 1e6}) {
    std::vector<double> as(a), bs(b), afs(a.size());
    for (auto& v : as) v *= scale;
    for (auto& v : bs) v *= scale;
    kernel3d::conlud(p, as, afs);
    bool coupled = false;
    for (std::size_t i = 1; i <= n; ++i)
      for (int q = mesh.ib(i) + 1; q <= mesh.ib(i + 1); ++q) {
        const auto k = static_cast<std::size_t>(q - 1);
        if (mesh.jb(static_cast<std::size_t>(q)) < static_cast<int>(i)) {
          EXPECT_NEAR(afs[k], af[k], 1e-14 * std::abs(af[k])) << "L, row " << i;
          coupled = coupled || af[k] != 0.0;
        } else {
          EXPECT_NEAR(afs[k], scale * af[k], 1e-14 * scale * std::abs(af[k])) << "U, row " << i;
        }
      }
    EXPECT_TRUE(coupled);  // not the identity
    // Three iterations on each: the same iterates.
    std::vector<double> x(n, 0.0), xs(n, 0.0), work(4 * n);
    int iter = 3, info = 0;
    double resid = 1e-50;
    kernel3d::cg(b, x, work, static_cast<int>(n), iter, resid, info, a, af, p);
    int iters = 3;
    double resids = 1e-50;
    kernel3d::cg(bs, xs, work, static_cast<int>(n), iters, resids, info, as, afs, p);
    EXPECT_EQ(iters, iter);
    for (std::size_t v = 0; v < n; ++v) EXPECT_NEAR(xs[v], x[v], 1e-12) << "vertex " << v + 1;
  }
}

TEST(Kernel3d, CacheCheckNamesWhatIsWrong) {
  auto mesh = prepared(cube(1));
  EXPECT_EQ(kernel3d::check_cache(mesh), "");
  auto bad = mesh;
  bad.ib(1) = 1;
  EXPECT_EQ(kernel3d::check_cache(bad), "the first row pointer is not 0");
  bad = mesh;
  bad.jb(static_cast<std::size_t>(bad.ib(2))) = 3;
  EXPECT_EQ(kernel3d::check_cache(bad), "row 1 does not end with its own vertex");
  bad = mesh;
  bad.jb(1) = 99;
  EXPECT_EQ(kernel3d::check_cache(bad), "row 1 holds column 99");
  bad = mesh;
  bad.det(2) = -1.0;
  EXPECT_EQ(kernel3d::check_cache(bad), "the determinant of element 2 is not positive");
}

TEST(Kernel3d, AffineMapOfAnElementAndItsInverse) {
  solid_test::tet_mesh m;
  m.z = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  m.add({1, 2, 3, 4}, 1);
  auto mesh = prepared(m);
  auto a = mod_mcambio::afin(mesh, 1);
  const std::array<std::array<double, 3>, 3> bt{{{0, 1, 0}, {0, 0, 1}, {-1, -1, -1}}};
  EXPECT_EQ(a.bt, bt);
  EXPECT_EQ(a.shift, (kernel3d::point{0, 0, 1}));
  EXPECT_EQ(a.det, -1.0);
  EXPECT_EQ(a.det, -mesh.det(1));
  // On a box: det is minus the preprocessing's, binv the inverse of bt, and a vertex's
  // barycentric coordinates map back to it.
  mesh = prepared(cube(2));
  for (int k = 1; k <= mesh.nel; ++k) {
    a = mod_mcambio::afin(mesh, k);
    EXPECT_NEAR(a.det, -mesh.det(static_cast<std::size_t>(k)), 1e-15) << k;
    for (std::size_t r = 0; r < 3; ++r)
      for (std::size_t c = 0; c < 3; ++c) {
        double s = 0;
        for (std::size_t q = 0; q < 3; ++q) s += a.binv[r][q] * a.bt[q][c];
        EXPECT_NEAR(s, r == c ? 1.0 : 0.0, 1e-14) << k;
      }
    const auto p2 = kernel3d::coordinates(mesh, mesh.mm(2, static_cast<std::size_t>(k)));
    for (std::size_t r = 0; r < 3; ++r) EXPECT_NEAR(a.bt[r][1] + a.shift[r], p2[r], 1e-15) << k;
  }
  // A flat element is reported, and the map is still returned.
  for (std::size_t v = 1; v <= 4; ++v) mesh.z(3, static_cast<std::size_t>(mesh.mm(v, 1))) = 0.0;
  const auto r = test_support::run_inline([&] { a = mod_mcambio::afin(mesh, 1); });
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "Error: determinant of bt equal to zero 0.0000000000000000\n");
}

}  // namespace
