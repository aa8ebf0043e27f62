// Small inverses and determinants, searches and integer sets, the timer.
#include <gtest/gtest.h>

#include <cmath>
#include <regex>

#include "inversa.hpp"
#include "module_math.hpp"
#include "test_support.hpp"
#include "times.hpp"

namespace {

// Packs the given points into a 3×4 matrix, point v in column v and its coordinates in rows 1 to
// 3, all indices 1-based; fewer than four points leave the later columns as default-constructed.
small_dense::mat34 vertices(std::initializer_list<std::array<double, 3>> points) {
  small_dense::mat34 x;
  int v = 1;
  for (const auto& p : points) {
    for (int c = 1; c <= 3; ++c) x(c, v) = p[static_cast<std::size_t>(c - 1)];
    ++v;
  }
  return x;
}

TEST(Inverse, BarycentricGradientsOfTheUnitTetrahedron) {
  const auto x = vertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}});
  small_dense::mat44 a;
  // Row i of the result holds the barycentric coordinate of vertex i as a(i,1) + a(i,2)x + a(i,3)y
  // + a(i,4)z. For the unit tetrahedron row 1 is 1 − x − y − z, so vertex 2 at (1,0,0) gives 0
  // there and 1 in row 2; the entries are small integers, so exact equality is expected.
  ASSERT_EQ(inversa_mod::inv3x4_1(x, a), 1);
  const double expected[4][4] = {{1, -1, -1, -1}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
  for (int i = 1; i <= 4; ++i)
    for (int j = 1; j <= 4; ++j) EXPECT_EQ(a(i, j), expected[i - 1][j - 1]) << i << "," << j;

  // A general tetrahedron: the inverse times the matrix is the identity.
  const auto y = vertices({{0.1, 0.2, -0.3}, {1.5, 0.1, 0.2}, {0.3, 2.0, 0.1}, {0.2, 0.4, 1.7}});
  ASSERT_EQ(inversa_mod::inv3x4_1(y, a), 1);
  for (int i = 1; i <= 4; ++i)
    for (int v = 1; v <= 4; ++v) {
      // Evaluates coordinate i at vertex v, which must be 1 at its own vertex and 0 at the other
      // three.
      const double s = a(i, 1) + a(i, 2) * y(1, v) + a(i, 3) * y(2, v) + a(i, 4) * y(3, v);
      EXPECT_NEAR(s, i == v ? 1.0 : 0.0, 1e-14);
    }
  small_dense::mat44 b, c;
  small_dense::mat44 m;
  // Row 1 of ones over the coordinates makes m the matrix whose inverse is a, since the loop above
  // showed a·m is the identity; both 4×4 routines must then agree with inv3x4_1 on all 16 stored
  // entries.
  for (int v = 1; v <= 4; ++v) {
    m(1, v) = 1;
    for (int k = 1; k <= 3; ++k) m(k + 1, v) = y(k, v);
  }
  ASSERT_EQ(inversa_mod::inv4x4a(m, b), 1);
  ASSERT_EQ(inversa_mod::inv4x4b(m, c), 1);
  for (std::size_t k = 0; k < 16; ++k) {
    EXPECT_NEAR(b.v[k], a.v[k], 1e-12);
    EXPECT_NEAR(c.v[k], a.v[k], 1e-12);
  }
}

TEST(Inverse, DegenerateTetrahedraAreReported) {
  const small_dense::mat34 cases[] = {
      vertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}}),  // coplanar
      vertices({{0, 0, 0}, {1, 2, 3}, {1, 2, 3}, {0, 0, 1}}),  // two equal vertices
  };
  for (const auto& x : cases) {
    small_dense::mat44 a;
    // The sentinel 7 shows whether a failing inversion wrote anything to the output.
    a.v.fill(7.0);
    int ok = 1;
    const auto r = test_support::run_inline([&] { ok = module_math::inverse3x4_1(x, a); });
    EXPECT_EQ(ok, 0);
    EXPECT_EQ(a.v[0], 7.0);  // untouched
    // The message prints the offending 4×4 matrix row by row, starting with the row of ones.
    EXPECT_TRUE(r.out.starts_with(" Inverse: Offending matrix:\n 1 1 1 1\n")) << r.out;
  }
  const auto r = test_support::run_inline([&] {
    small_dense::mat44 a;
    module_math::inverse3x4_1(cases[0], a);
  });
  // In the coplanar case every vertex has z = 0, so the last printed row is all zeros.
  EXPECT_TRUE(r.out.ends_with(" 0 0 0 0\n")) << r.out;
}

TEST(Determinant, FullPivotingByLargestValue) {
  struct det_case {
    std::vector<double> a;  // by columns
    double det;
  } cases[] = {
      {{1, 0, 0, 0, 1, 0, 0, 0, 1}, 1.0},
      {{0, 1, 0, 1, 0, 0, 0, 0, 1}, -1.0},
      {{-2, 0, 0, -3}, 6.0},
      {{1e-17, 1e-17, -1e-17, 1e-17}, 0.0},
      {{1e-20}, 1e-20},
      {{2, 1, 1, 3, 2, 1, 2, 1, 3}, 2.0},
  };
  for (const auto& c : cases) {
    // Recovers the order from the entry count: 9 gives 3, 4 gives 2, 1 gives 1.
    const int n = static_cast<int>(std::lround(std::sqrt(c.a.size())));
    fem::array2<double> a(static_cast<std::size_t>(n), static_cast<std::size_t>(n));
    a.vec() = c.a;
    // The 2×2 case with entries of 1e-17 must come out exactly 0 although its exact determinant is
    // 2e-34, while the 1×1 case returns its entry 1e-20 unchanged. The last case is the matrix
    // with rows (2 3 2), (1 2 1), (1 1 3), whose determinant is 2(6−1) − 3(3−1) + 2(1−2) = 2.
    EXPECT_DOUBLE_EQ(module_math::det(a), c.det) << n;
  }
  EXPECT_EQ(module_math::cross3({1, 0, 0}, {0, 1, 0}), (small_dense::vec3{0, 0, 1}));
}

TEST(Searches, Table) {
  using module_math::find_1i1;
  // Returns the 1-based position of the first match, so 2, not 3.
  EXPECT_EQ(find_1i1(std::vector<int>{4, 7, 7}, 7), 2);
  const auto r = test_support::run_inline([] { EXPECT_EQ(find_1i1(std::vector<int>{4, 7}, 5), 0); });
  EXPECT_EQ(r.out, " ERROR: module_MATH: find_1i1: no valid value found. Returning 0\n");

  fem::array1<int> res, rr, rc, u, pos;
  module_math::find_1v(std::vector<int>{5, 3, 5, 9}, std::vector<int>{5, 9}, res);
  EXPECT_EQ(res.vec(), (std::vector<int>{1, 3, 4}));
  module_math::find_1v(std::vector<int>{5, 3}, std::vector<int>{}, res);
  // An empty set still leaves an allocated result of size 0.
  EXPECT_TRUE(res.allocated());
  EXPECT_EQ(res.size(), 0u);
  module_math::find_1s(std::vector<int>{2, 1, 2}, 2, res);
  EXPECT_EQ(res.vec(), (std::vector<int>{1, 3}));

  fem::array2<int> a(2, 3);
  // Filled by columns: column 1 is (1,2), column 2 is (3,1), column 3 is (1,5). The 1s lie at
  // (1,1), (2,2) and (1,3), listed in column-major order.
  a.vec() = {1, 2, 3, 1, 1, 5};
  module_math::find_2v(a, std::vector<int>{1}, rr, rc);
  EXPECT_EQ(rr.vec(), (std::vector<int>{1, 2, 1}));
  EXPECT_EQ(rc.vec(), (std::vector<int>{1, 2, 3}));
  module_math::find_2s(a, 5, rr, rc);
  EXPECT_EQ(rr.vec(), (std::vector<int>{2}));
  EXPECT_EQ(rc.vec(), (std::vector<int>{3}));

  module_math::unique2(std::vector<int>{3, 1, 2, 1}, u, pos);
  EXPECT_EQ(u.vec(), (std::vector<int>{1, 2, 3}));
  // Values come back sorted, and pos keeps the last occurrence: value 1 sits at positions 2 and 4,
  // and pos records 4.
  EXPECT_EQ(pos.vec(), (std::vector<int>{4, 3, 1}));

  fem::array1<bool> l(3);
  l(3) = true;
  EXPECT_EQ(module_math::find_1l1(l), 3);
}

TEST(Sets, FirstOccurrenceOrder) {
  fem::array1<int> res;
  module_set::unique(std::vector<int>{4, 2, 4, 7}, res);
  // Unlike unique2, this keeps values in the order of their first occurrence and does not sort
  // them.
  EXPECT_EQ(res.vec(), (std::vector<int>{4, 2, 7}));
  fem::array1<int> diff;
  const auto r = test_support::run_inline([&] {
    module_set::setdiff(std::vector<int>{4, 2, 4, 7}, std::vector<int>{7}, diff);
  });
  EXPECT_EQ(diff.vec(), (std::vector<int>{4, 2}));
  const std::string hashes(53, '#');
  EXPECT_EQ(r.out, " " + hashes + "\n Setdiff\n V: size-> 4\n W: size-> 1\n res: size-> 2\n " + hashes + "\n");
  const auto again = test_support::run_inline([&] { module_set::unique(std::vector<int>{1}, res); });
  // res still holds the earlier result, so unique reports that it cannot allocate and the run ends
  // with status 1.
  EXPECT_EQ(again.status, 1);
  EXPECT_EQ(again.out, " unique, unable to allocate output variable.\n");
}

TEST(Timer, MarksNeverRunBackwards) {
  times_mod::timer t{};
  const auto r = test_support::run_inline([&] {
    times_mod::times_start(t);
    times_mod::times_next(t);
  });
  std::smatch m;
  ASSERT_TRUE(std::regex_match(r.out, m, std::regex(" time: start\n time: total: ([0-9]+) parcial: ([0-9]+)\n")))
      << r.out;
  EXPECT_LE(std::stoi(m[1]), 1);
  // After a single mark the total and the partial span the same interval, so both printed numbers
  // are equal.
  EXPECT_EQ(m[1], m[2]);
}

}  // namespace
