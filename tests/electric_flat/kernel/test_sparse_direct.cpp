// The two paths of the system (skyline and sparse LDLᵀ) on the same systems: the same
// solutions to rounding, many right-hand sides on one factorisation, and the same stops
// on a singular or non-finite matrix.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <functional>
#include <regex>
#include <string>

#include "elements_2d.hpp"
#include "kernel_fixtures.hpp"
#include "skyline.hpp"
#include "test_support.hpp"

namespace {

using kernel2d::ordering;
using kernel2d::skyline_system;

// Two materials of very different conductivity, fixed values on the bottom and top.
void assemble(skyline_system& s, const kernel2d::malla_2dp1& m, ordering order, bool fixed = true) {
  kernel2d::build_profile(s, m, order);
  kernel2d::alloc_matrix(s);
  const kernel2d::material_function material = [](double, double, int ref, int) { return ref == 1 ? 1.0 : 1e4; };
  kernel2d::matriz(m, 3, s, [&](int iop, const kernel2d::triangle& t, int ref, const fem::array2<double>& z,
                                kernel2d::element_matrix& ae) { kernel2d::matel(iop, t, ref, z, material, ae); });
  if (fixed)
    for (const int ref : {1, 3}) kernel2d::blomat(s, m, ref);
}

fem::array1<double> load(const kernel2d::malla_2dp1& m, int k) {
  fem::array1<double> b(static_cast<std::size_t>(m.nver));
  for (int v = 1; v <= m.nver; ++v) b(static_cast<std::size_t>(v)) = 0.01 * std::cos(k * v);
  kernel2d::blosegc(b, m, 1, 2.0 * k);
  kernel2d::bloseg(b, m, 3, [k](double x, double, int) { return x * x - k; });
  return b;
}

TEST(SparseDirect, GivesTheSkylineSolutionsForManyRightHandSides) {
  const int nx = 40, ny = 25;
  const auto m = kernel_fixtures::rectangle(nx, ny, 4, 2.5, kernel_fixtures::shuffled((nx + 1) * (ny + 1)));
  skyline_system sky, sparse;
  assemble(sky, m, ordering::profile);
  assemble(sparse, m, ordering::nested_dissection);
  ASSERT_FALSE(sky.sparse());
  ASSERT_TRUE(sparse.sparse());
  for (int v = 1; v <= m.nver; ++v) EXPECT_EQ(sky.diagonal(v), sparse.diagonal(v));
  // The graph's entries only: far fewer than the profile's.
  EXPECT_LT(sparse.profile_size() * 4, sky.profile_size());
  const auto r = test_support::run_inline([&] {
    kernel2d::factorize(sky);
    kernel2d::factorize(sparse);
  });
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(std::regex_search(r.out, std::regex("LDLt factor: [0-9]+ entries \\(skyline\\)\n"))) << r.out;
  EXPECT_TRUE(std::regex_search(r.out, std::regex("LDLt factor: [0-9]+ entries \\(sparse, nested dissection\\)\n")))
      << r.out;
  for (int k = 1; k <= 3; ++k) {
    auto b1 = load(m, k), b2 = b1;
    kernel2d::solve(sky, b1);
    kernel2d::solve(sparse, b2);
    for (std::size_t v = 1; v <= static_cast<std::size_t>(m.nver); ++v)
      ASSERT_NEAR(b2(v), b1(v), 1e-12 * (1 + std::abs(b1(v)))) << "load " << k << " vertex " << v;
  }
}

TEST(SparseDirect, TheRuleSendsLargeSystemsToIt) {
  EXPECT_FALSE(kernel2d::sparse_pays(kernel2d::sparse_from - 1));
  EXPECT_TRUE(kernel2d::sparse_pays(kernel2d::sparse_from));
  const int side = static_cast<int>(std::sqrt(kernel2d::sparse_from));
  for (const int nx : {side - 2, side + 2}) {
    const auto m = kernel_fixtures::rectangle(nx, nx, 1, 1);
    skyline_system s;
    kernel2d::build_profile(s, m);
    EXPECT_EQ(s.sparse(), kernel2d::sparse_pays(m.nver)) << m.nver;
  }
}

TEST(SparseDirect, StopsLikeTheSkylineOnASingularOrNonFiniteMatrix) {
  const int nx = 12, ny = 9;
  const auto m = kernel_fixtures::rectangle(nx, ny, 1.2, 0.9, kernel_fixtures::shuffled((nx + 1) * (ny + 1)));
  const std::string tail = "\\): the system matrix is singular or not finite there; is the potential fixed on every "
                           "part of the domain\\?\n";
  struct singular_case {
    const char* what;
    std::function<void(skyline_system&)> spoil;
    std::string message;
  };
  const singular_case cases[] = {
      // Nothing fixed: the round-off leaves the last pivot a little off zero.
      {"floating", [](skyline_system&) {}, "ERROR: sparse LDLt, a null pivot at vertex [0-9]+ \\(its diagonal [-0-9.E+]+" + tail},
      {"zero", [](skyline_system& s) { std::fill(s.c.begin(), s.c.end(), 0.0); },
       "ERROR: sparse LDLt, a null pivot at vertex [0-9]+ \\(its diagonal 0.0000000000000000" + tail},
      // An entry left of the diagonal, in the first row that has one.
      {"not finite",
       [](skyline_system& s) {
         int v = 1;
         while (s.mua(static_cast<std::size_t>(v) + 1) - s.mua(static_cast<std::size_t>(v)) < 2) ++v;
         s.c(static_cast<std::size_t>(s.mua(static_cast<std::size_t>(v) + 1)) - 1) = std::nan("");
       },
       "ERROR: sparse LDLt, an entry not finite at vertex [0-9]+ \\(its diagonal [-0-9.E+]+" + tail},
  };
  for (const auto& c : cases) {
    skyline_system s;
    assemble(s, m, ordering::nested_dissection, false);
    c.spoil(s);
    const auto r = test_support::run_inline([&] { kernel2d::factorize(s); });
    EXPECT_EQ(r.status, 1) << c.what;
    EXPECT_TRUE(std::regex_match(r.err, std::regex(c.message))) << c.what << ": " << r.err;
  }
}

}  // namespace

namespace {

// A complex symmetric matrix (a stiffness plus i times a mass on the diagonal, the form of
// the time-harmonic programs): its solution satisfies A x = b with products that never
// conjugate.
TEST(SparseDirect, SolvesAComplexSymmetricSystemWithoutConjugating) {
  using complex = std::complex<double>;
  const int n = 30;
  // A path: row r couples r-1 and r; the lower triangle by rows, the diagonal last.
  std::vector<std::int64_t> start{0};
  std::vector<int> columns;
  std::vector<complex> values;
  for (int r = 1; r <= n; ++r) {
    if (r > 1) columns.push_back(r - 1), values.emplace_back(-1.0, 0.3);
    columns.push_back(r), values.emplace_back(2.5, 0.1 * r);
    start.push_back(static_cast<std::int64_t>(columns.size()));
  }
  kernel2d::sparse_ldlt<complex> ldlt;
  const auto outcome = ldlt.factorize(n, start, columns, values, kernel2d::singular_pivot_ratio(n));
  ASSERT_EQ(outcome.null_row, 0);
  EXPECT_GE(outcome.factor_entries, static_cast<std::int64_t>(columns.size()));
  std::vector<complex> b(static_cast<std::size_t>(n));
  for (int r = 0; r < n; ++r) b[static_cast<std::size_t>(r)] = complex(std::sin(r), std::cos(r));
  auto x = b;
  ldlt.solve(x);
  for (int r = 1; r <= n; ++r) {
    // Row r of A: its stored lower entries, then the mirrors of the entries below it.
    complex ax = 0;
    for (auto p = start[static_cast<std::size_t>(r) - 1]; p < start[static_cast<std::size_t>(r)]; ++p) {
      const int c = columns[static_cast<std::size_t>(p)];
      ax += values[static_cast<std::size_t>(p)] * x[static_cast<std::size_t>(c) - 1];
    }
    for (int q = r + 1; q <= n; ++q)
      for (auto p = start[static_cast<std::size_t>(q) - 1]; p < start[static_cast<std::size_t>(q)]; ++p)
        if (columns[static_cast<std::size_t>(p)] == r) ax += values[static_cast<std::size_t>(p)] * x[static_cast<std::size_t>(q) - 1];
    EXPECT_LT(std::abs(ax - b[static_cast<std::size_t>(r) - 1]), 1e-12) << "row " << r;
  }
}

}  // namespace

namespace {

// The complex system of the time-harmonic programs (stiffness + i·ω·σ·mass, fixed on two
// sides) by both paths.
TEST(SparseDirect, GivesTheSkylineSolutionOfAComplexSystem) {
  using complex = std::complex<double>;
  const int nx = 20, ny = 15;
  const auto m = kernel_fixtures::rectangle(nx, ny, 2, 1.5, kernel_fixtures::shuffled((nx + 1) * (ny + 1)));
  std::vector<fem::array1<complex>> solutions;
  for (const auto order : {ordering::profile, ordering::nested_dissection}) {
    kernel2d::complex_skyline_system s;
    kernel2d::build_profile(s, m, order);
    kernel2d::alloc_matrix(s);
    for (int k = 1; k <= m.nel; ++k) {
      const auto t = kernel2d::geometry(m, k);
      kernel2d::element_matrix stiffness;
      kernel2d::matel(3, t, 1, m.z, [](double, double, int, int) { return 1.0; }, stiffness);
      kernel2d::complex_element_matrix ae;
      for (int i = 1; i <= 3; ++i)
        for (int j = 1; j <= 3; ++j) ae(i, j) = complex(stiffness(i, j), t.det * (i == j ? 2.0 : 1.0) / 24);
      s.add(ae, t.v);
    }
    fem::array1<complex> b(static_cast<std::size_t>(m.nver), complex(0.01, -0.02));
    for (int k = 1; k <= m.nel; ++k)
      for (int j = 1; j <= 3; ++j)
        if (m.nra(static_cast<std::size_t>(j), static_cast<std::size_t>(k)) == 4)
          for (const int v : {m.mm(static_cast<std::size_t>(j), static_cast<std::size_t>(k)), m.mm(static_cast<std::size_t>(j % 3 + 1), static_cast<std::size_t>(k))}) {
            s.diagonal(v) = kernel2d::penalty;
            b(static_cast<std::size_t>(v)) = complex(1.0, 0.5) * kernel2d::penalty;
          }
    const auto r = test_support::run_inline([&] {
      kernel2d::factorize(s);
      kernel2d::solve(s, b);
    });
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(s.sparse(), order == ordering::nested_dissection);
    solutions.push_back(b);
  }
  for (std::size_t v = 1; v <= static_cast<std::size_t>(m.nver); ++v)
    ASSERT_LT(std::abs(solutions[1](v) - solutions[0](v)), 1e-12 * (1 + std::abs(solutions[0](v)))) << "vertex " << v;
}

}  // namespace
