#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "kernel_fixtures.hpp"
#include "skyline.hpp"
#include "test_support.hpp"

namespace {

using kernel2d::skyline_system;
using index = std::int64_t;

fem::array2<int> triangles(std::initializer_list<std::array<int, 3>> list) {
  fem::array2<int> mm(3, list.size());
  std::size_t k = 0;
  for (const auto& t : list) {
    ++k;
    for (std::size_t j = 0; j < 3; ++j) mm(j + 1, k) = t[j];
  }
  return mm;
}

std::vector<index> values(const fem::array1<index>& a) { return a.vec(); }

TEST(Cmua, OneTriangleGivesRowsOfOneTwoAndThreeEntries) {
  fem::array1<index> mua;
  kernel2d::cmua(mua, triangles({{1, 2, 3}}), 1, 3);
  EXPECT_EQ(values(mua), (std::vector<index>{0, 1, 3, 6}));
}

TEST(Cmua, RowsStartAtTheLeastNeighbour) {
  // Vertex 5 shares a triangle with 2; vertex 4 with 3; vertex 6 is used by no triangle.
  fem::array1<index> mua;
  kernel2d::cmua(mua, triangles({{1, 2, 3}, {2, 5, 3}, {3, 5, 4}}), 3, 6);
  // m = 1, 1, 1, 3, 2, 6: lengths 1, 2, 3, 2, 4, 1.
  EXPECT_EQ(values(mua), (std::vector<index>{0, 1, 3, 6, 8, 12, 13}));
}

// A symmetric, diagonally dominant matrix on the profile given by the first columns m.
struct profile_case {
  std::vector<int> first;  // m(r), r = 1..n
  fem::array1<index> mua;
  std::vector<std::vector<double>> dense;
  fem::array1<double> c;
};

profile_case make_case(std::vector<int> first, unsigned seed) {
  profile_case pc;
  const int n = static_cast<int>(first.size());
  pc.first = first;
  pc.mua.allocate(static_cast<std::size_t>(n) + 1);
  for (int r = 1; r <= n; ++r) pc.mua(static_cast<std::size_t>(r) + 1) = pc.mua(static_cast<std::size_t>(r)) + r - first[static_cast<std::size_t>(r) - 1] + 1;
  pc.dense.assign(static_cast<std::size_t>(n), std::vector<double>(static_cast<std::size_t>(n), 0.0));
  std::mt19937 gen(seed);
  std::uniform_real_distribution<double> u(-1.0, 1.0);
  for (int r = 1; r <= n; ++r)
    for (int s = first[static_cast<std::size_t>(r) - 1]; s < r; ++s)
      pc.dense[r - 1][s - 1] = pc.dense[s - 1][r - 1] = u(gen);
  for (int r = 0; r < n; ++r) {
    double sum = 0;
    for (int s = 0; s < n; ++s) sum += std::abs(pc.dense[r][s]);
    pc.dense[r][r] = sum + 0.5 + std::abs(u(gen));
  }
  pc.c.allocate(static_cast<std::size_t>(pc.mua(static_cast<std::size_t>(n) + 1)));
  for (int r = 1; r <= n; ++r)
    for (int s = first[static_cast<std::size_t>(r) - 1]; s <= r; ++s)
      pc.c(static_cast<std::size_t>(pc.mua(static_cast<std::size_t>(r) + 1) - r + s)) = pc.dense[r - 1][s - 1];
  return pc;
}

using kernel_fixtures::dense_solve;

// The factorisation written as the formulas read, pivots taken from c itself.
void reference_chol(int n, const fem::array1<index>& mua, fem::array1<double>& c) {
  const auto M = [&](index i) { return mua(static_cast<std::size_t>(i)); };
  const auto C = [&](index p) -> double& { return c(static_cast<std::size_t>(p)); };
  for (index i = 2; i <= n; ++i)
    for (index p = M(i) + 1; p <= M(i + 1); ++p) {
      const index s = i - (M(i + 1) - p);
      const index k = std::min(M(s + 1) - M(s) - 1, p - M(i) - 1);
      for (index q = 1; q <= k; ++q) C(p) = C(p) - C(p - q) * C(M(s + 1) - q) * C(M(s - q + 1));
      if (s < i) C(p) = C(p) / C(M(s + 1));
    }
}

const std::vector<std::vector<int>> profiles = {
    {1},                              // one unknown: c(1) is the pivot
    {1, 1, 1},                        // full 3 x 3
    {1, 1, 2, 1, 4, 3, 6, 2, 9, 9},   // rows of different lengths
    {1, 2, 3, 4, 5},                  // diagonal
    {1, 1, 1, 2, 3, 3, 5, 5, 5, 6, 8, 11, 12, 12, 13, 15, 16, 16, 17, 19},
};

TEST(CholSols, AgreeWithADenseSolve) {
  unsigned seed = 1;
  for (const auto& first : profiles) {
    auto pc = make_case(first, seed++);
    const int n = static_cast<int>(first.size());
    std::vector<double> rhs(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) rhs[static_cast<std::size_t>(i)] = std::sin(1.0 + i);
    const auto expected = dense_solve(pc.dense, rhs);
    ASSERT_EQ(kernel2d::chol(n, pc.mua, pc.c), 0);
    fem::array1<double> b(static_cast<std::size_t>(n));
    for (int i = 1; i <= n; ++i) b(static_cast<std::size_t>(i)) = rhs[static_cast<std::size_t>(i) - 1];
    kernel2d::sols(pc.c, b, n, pc.mua);
    for (int i = 1; i <= n; ++i)
      EXPECT_NEAR(b(static_cast<std::size_t>(i)), expected[static_cast<std::size_t>(i) - 1], 1e-12) << "profile " << seed - 1 << " row " << i;
  }
}

TEST(CholSols, FactorsFollowTheFixedUpdateOrderBitForBit) {
  // The listed profiles, and long ones of odd and even order whose neighbouring rows
  // start left and right of each other (the factorisation works on rows in pairs).
  auto cases = profiles;
  std::mt19937 gen(5);
  for (const int n : {101, 64}) {
    std::vector<int> first(static_cast<std::size_t>(n));
    for (int r = 1; r <= n; ++r)
      first[static_cast<std::size_t>(r) - 1] = std::uniform_int_distribution<int>(std::max(1, r - 30), r)(gen);
    cases.push_back(first);
  }
  unsigned seed = 11;
  for (const auto& first : cases) {
    auto pc = make_case(first, seed++);
    auto reference = pc.c;
    reference_chol(static_cast<int>(first.size()), pc.mua, reference);
    ASSERT_EQ(kernel2d::chol(static_cast<int>(first.size()), pc.mua, pc.c), 0);
    EXPECT_EQ(pc.c.vec(), reference.vec()) << "profile of order " << first.size();
  }
}

TEST(CholSols, OneUnknownDividesByThePivot) {
  fem::array1<index> mua(2);
  mua(2) = 1;
  fem::array1<double> c(1, 4.0), b(1, 10.0);
  EXPECT_EQ(kernel2d::chol(1, mua, c), 0);
  kernel2d::sols(c, b, 1, mua);
  EXPECT_DOUBLE_EQ(b(1), 2.5);
}

TEST(CholSols, ZeroOrNonFinitePivotIsReportedByRow) {
  // Rows 1 and 2 of (1 2; 2 4) are dependent: D(2) = 4 - 2 * 2 * 1 = 0 exactly.
  auto pc = make_case({1, 1, 2}, 3);
  pc.c(1) = 1, pc.c(2) = 2, pc.c(3) = 4;
  EXPECT_EQ(kernel2d::chol(3, pc.mua, pc.c), 2);
  auto nan_case = make_case({1, 1, 2}, 3);
  nan_case.c(1) = std::nan("");
  EXPECT_EQ(kernel2d::chol(3, nan_case.mua, nan_case.c), 1);
}

TEST(CholSols, APivotTinyAgainstItsDiagonalIsRefusedAtAnyScale) {
  // (1 1; 1 1 + delta) times a scale: the second pivot is delta times the scale, its
  // diagonal about the scale. The limit for two rows is 32 eps = 7.1e-15.
  struct pivot_case {
    double delta;
    std::int64_t bad_row;
  };
  const pivot_case cases[] = {{0.0, 2}, {1e-15, 2}, {-1e-15, 2}, {1e-13, 0}, {-1e-13, 0}};
  for (const double scale : {1.0, 1e-11, 1e50})
    for (const auto& [delta, bad_row] : cases) {
      fem::array1<index> mua(3);
      mua(2) = 1, mua(3) = 3;
      fem::array1<double> c(3);
      c(1) = scale, c(2) = scale, c(3) = (1 + delta) * scale;
      EXPECT_EQ(kernel2d::chol(2, mua, c), bad_row) << "scale " << scale << ", delta " << delta;
    }
}

// ---- the system of a mesh: renumbering, penalties, isolated vertices -------------------

double stiffness_diagonal_sum(const skyline_system& s) {
  double sum = 0;
  for (int v = 1; v <= s.n; ++v) sum += const_cast<skyline_system&>(s).diagonal(v);
  return sum;
}

// Assembles the Laplacian (unit conductivity) of the mesh.
void laplacian(skyline_system& s, const kernel2d::malla_2dp1& m) {
  kernel2d::alloc_matrix(s);
  for (int k = 1; k <= m.nel; ++k) {
    std::array<int, 3> v{m.mm(1, k), m.mm(2, k), m.mm(3, k)};
    const auto X = [&](int i) { return m.z(1, static_cast<std::size_t>(v[static_cast<std::size_t>(i)])); };
    const auto Y = [&](int i) { return m.z(2, static_cast<std::size_t>(v[static_cast<std::size_t>(i)])); };
    const double area2 = (X(1) - X(0)) * (Y(2) - Y(0)) - (Y(1) - Y(0)) * (X(2) - X(0));
    kernel2d::element_matrix ae;
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j) {
        const int i1 = (i + 1) % 3, i2 = (i + 2) % 3, j1 = (j + 1) % 3, j2 = (j + 2) % 3;
        const double gi[2] = {Y(i1) - Y(i2), X(i2) - X(i1)}, gj[2] = {Y(j1) - Y(j2), X(j2) - X(j1)};
        ae(i + 1, j + 1) = (gi[0] * gj[0] + gi[1] * gj[1]) / (2 * area2);
      }
    s.add(ae, v);
  }
}

TEST(SkylineSystem, KeepsTheMeshOrderWhenItIsNotWorse) {
  // One triangle and a vertex of its own: no order does better than the mesh's.
  kernel2d::malla_2dp1 m;
  m.nel = 1, m.nver = 4;
  m.mm = triangles({{1, 2, 3}});
  skyline_system s;
  kernel2d::build_profile(s, m);
  fem::array1<index> plain;
  kernel2d::cmua(plain, m.mm, m.nel, m.nver);
  EXPECT_FALSE(s.renumbered());
  EXPECT_EQ(s.mua.vec(), plain.vec());
  EXPECT_EQ(plain.vec(), (std::vector<index>{0, 1, 3, 6, 7}));
}

TEST(SkylineSystem, RenumbersABadOrderAndGivesTheSameSolution) {
  const int nx = 30, ny = 20;
  const auto number = kernel_fixtures::shuffled((nx + 1) * (ny + 1));
  const auto m = kernel_fixtures::rectangle(nx, ny, 3, 2, number);
  skyline_system rcm, plain;
  kernel2d::build_profile(rcm, m);
  kernel2d::build_profile(plain, m, kernel2d::ordering::mesh);
  ASSERT_TRUE(rcm.renumbered());
  EXPECT_LT(rcm.profile_size() * 5, plain.profile_size());
  // The permutation is a bijection.
  for (int v = 1; v <= m.nver; ++v) EXPECT_EQ(rcm.perm(static_cast<std::size_t>(rcm.iperm(static_cast<std::size_t>(v)))), v);

  fem::array1<double> b1(static_cast<std::size_t>(m.nver)), b2;
  for (auto* s : {&rcm, &plain}) {
    laplacian(*s, m);
    for (int ref : {1, 3}) kernel2d::blomat(*s, m, ref);
  }
  EXPECT_DOUBLE_EQ(stiffness_diagonal_sum(rcm), stiffness_diagonal_sum(plain));
  for (int v = 1; v <= m.nver; ++v) b1(static_cast<std::size_t>(v)) = 0.01 * std::cos(v);
  kernel2d::blosegc(b1, m, 1, 2.0);
  kernel2d::bloseg(b1, m, 3, [](double x, double, int) { return x * x; });
  b2 = b1;
  kernel2d::factorize(rcm);
  kernel2d::factorize(plain);
  kernel2d::solve(rcm, b1);
  kernel2d::solve(plain, b2);
  for (int v = 1; v <= m.nver; ++v) EXPECT_NEAR(b1(static_cast<std::size_t>(v)), b2(static_cast<std::size_t>(v)), 1e-11);
}

TEST(SkylineSystem, PenaltiesReplaceTheDiagonalAndTheLastValueStands) {
  const auto m = kernel_fixtures::rectangle(2, 2, 1, 1);  // the bottom (1) and right (2) share vertex 3
  skyline_system s;
  kernel2d::build_profile(s, m);
  laplacian(s, m);
  kernel2d::blomat(s, m, 1);
  EXPECT_EQ(s.diagonal(1), 1e50);
  EXPECT_EQ(s.diagonal(3), 1e50);
  EXPECT_EQ(s.diagonal(4), 2.0);  // untouched: assembled diagonal of an inner left vertex
  fem::array1<double> b(static_cast<std::size_t>(m.nver));
  kernel2d::blosegc(b, m, 1, 5.0);
  kernel2d::bloseg(b, m, 2, [](double x, double y, int ref) { return x + 10 * y + 100 * ref; });
  EXPECT_EQ(b(1), 5e50);
  EXPECT_EQ(b(2), 5e50);
  EXPECT_EQ(b(3), (1.0 + 0.0 + 200.0) * 1e50);  // the right side came last
  EXPECT_EQ(b(6), (1.0 + 5.0 + 200.0) * 1e50);
}

TEST(SkylineSystem, AVertexThatNoTriangleUsesGetsZeroAndLeavesTheRestAlone) {
  // The rectangle's vertices keep their numbers; vertex 10 exists but is in no triangle
  // (a gap in the node labels of a universal file gives this).
  auto m = kernel_fixtures::rectangle(2, 2, 1, 1);
  auto gap = m;
  gap.nver = 10;
  gap.z.resize(2, 10);
  std::vector<fem::array1<double>> results;
  for (const auto* mesh : {&m, &gap}) {
    skyline_system s;
    kernel2d::build_profile(s, *mesh);
    laplacian(s, *mesh);
    kernel2d::blomat(s, *mesh, 4);
    fem::array1<double> b(static_cast<std::size_t>(mesh->nver), 1.0);
    kernel2d::blosegc(b, *mesh, 4, 3.0);
    kernel2d::factorize(s);
    kernel2d::solve(s, b);
    results.push_back(b);
  }
  EXPECT_EQ(results[1](10), 0.0);
  for (std::size_t v = 1; v <= 9; ++v) EXPECT_DOUBLE_EQ(results[1](v), results[0](v));
}

TEST(SkylineSystem, ASingularSystemEndsTheRunNamingTheVertex) {
  const auto m = kernel_fixtures::rectangle(2, 2, 1, 1);
  skyline_system s;
  kernel2d::build_profile(s, m, kernel2d::ordering::mesh);
  kernel2d::alloc_matrix(s);  // a material of zero value: every row of the used vertices is empty
  const auto r = test_support::run_inline([&] { kernel2d::factorize(s); });
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "ERROR: chol, pivot 0.0000000000000000 at vertex 1 (its diagonal 0.0000000000000000): the system "
                   "matrix is singular or not finite there; is the potential fixed on every part of the domain?\n");
}

TEST(SkylineSystem, ALaplacianWithNothingFixedStopsAtItsLastPivot) {
  // The round-off leaves the last pivot of this singular matrix a little off zero; the
  // run still stops there, at the vertex the solver takes last, and not before.
  const int nx = 12, ny = 9;
  const auto m = kernel_fixtures::rectangle(nx, ny, 1.2, 0.9, kernel_fixtures::shuffled((nx + 1) * (ny + 1)));
  skyline_system s;
  kernel2d::build_profile(s, m);
  ASSERT_TRUE(s.renumbered());
  laplacian(s, m);
  auto factors = s.c;
  ASSERT_EQ(kernel2d::chol(s.n, s.mua, factors), s.n);
  EXPECT_NE(factors(static_cast<std::size_t>(s.profile_size())), 0.0);
  const int last = s.perm(static_cast<std::size_t>(s.n));
  const auto r = test_support::run_inline([&] { kernel2d::factorize(s); });
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find(" at vertex " + std::to_string(last) + " (its diagonal "), std::string::npos) << r.err;
}

TEST(SkylineSystem, AllocationFailuresNameTheArrayAndEndWithStatusOne) {
  skyline_system s;
  s.n = 1;
  s.mua.allocate(2);
  s.mua(2) = std::int64_t{1} << 42;
  const auto r = test_support::run_inline([&] { kernel2d::alloc_matrix(s); });
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "Error while allocating array c 4398046511104\n");
}

}  // namespace
