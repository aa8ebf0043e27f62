#include <gtest/gtest.h>
#include <limits>
#include <functional>

#include <cmath>
#include <cstring>
#include <filesystem>

#include "elements_2d.hpp"
#include "evalta.hpp"
#include "free_format.hpp"
#include "kernel_fixtures.hpp"
#include "mesh_input.hpp"
#include "module_convers.hpp"
#include "plain_files.hpp"
#include "test_support.hpp"

namespace {

using kernel2d::malla_2dp1;

TEST(Constants, AreTheSinglePrecisionValuesWidened) {
  EXPECT_EQ(kernel2d::epsilon0, 8.85399999844827e-12);
  EXPECT_EQ(kernel2d::gauss_abscissa, 0.5773502588272095);
  EXPECT_EQ(kernel2d::penalty, 1e50);
}

TEST(ElementStiffness, RowsSumToZeroAndAClockwiseTriangleFlipsTheSign) {
  malla_2dp1 m = kernel_fixtures::rectangle(1, 1, 2.0, 1.0);
  kernel2d::triangle t{{1, 2, 4}, 2, 0, 2, 1, 2};
  kernel2d::element_matrix ae, flipped;
  kernel2d::element_stiffness(3.0, 5.0, t, ae);
  kernel2d::triangle cw = t;
  std::swap(cw.a, cw.c), std::swap(cw.b, cw.d), cw.det = -cw.det;  // vertices 1, 3, 2
  kernel2d::element_stiffness(3.0, 5.0, cw, flipped);
  for (int i = 1; i <= 3; ++i) {
    EXPECT_NEAR(ae(i, 1) + ae(i, 2) + ae(i, 3), 0.0, 1e-14);
    for (int j = 1; j <= 3; ++j) EXPECT_EQ(ae(i, j), ae(j, i));
  }
  // Right triangle (0,0), (2,0), (2,1): kx = 3 along x, ky = 5 along y.
  EXPECT_DOUBLE_EQ(ae(1, 1), 3.0 * 1 / (2 * 2) * 1);  // (d² kx)/(2 det) with d = 1 ... vertex 1 couples only along x
  EXPECT_DOUBLE_EQ(flipped(1, 1), -ae(1, 1));
  EXPECT_DOUBLE_EQ(flipped(2, 2), -ae(3, 3));
}

TEST(Matriz, ADegenerateTriangleWritesItsLinesAndEndsWithStatusOne) {
  malla_2dp1 m = kernel_fixtures::rectangle(2, 1, 1.0, 1.0);
  m.z(1, 5) = 0.5, m.z(2, 5) = 0.0;  // vertex 5 onto the bottom edge: triangle 1 (1, 2, 5) is flat
  kernel2d::skyline_system s;
  kernel2d::build_profile(s, m);
  kernel2d::alloc_matrix(s);
  const auto r = test_support::run_inline([&] {
    kernel2d::matriz(m, 3, s, [](int, const kernel2d::triangle&, int, const fem::array2<double>&, kernel2d::element_matrix&) {});
  });
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "det : 0.0000000000000000\nk : 1\nmm : 1 2 5\nabcd : 0.50000000000000000 0.0000000000000000 0.50000000000000000 0.0000000000000000\n");
}

TEST(Matriz, AClockwiseTrianglePassesTheCheckWithTheOppositeSign) {
  malla_2dp1 m = kernel_fixtures::rectangle(1, 1, 2.0, 1.0);
  std::swap(m.mm(2, 1), m.mm(3, 1));  // triangle 1 listed clockwise: det = -2
  const kernel2d::material_function unit = [](double, double, int, int) { return 1.0; };
  const kernel2d::element_function element = [&](int iop, const kernel2d::triangle& t, int ref,
                                                 const fem::array2<double>& z, kernel2d::element_matrix& ae) {
    kernel2d::matel(iop, t, ref, z, unit, ae);
  };
  kernel2d::skyline_system s;
  kernel2d::build_profile(s, m, kernel2d::ordering::mesh);
  kernel2d::alloc_matrix(s);
  const auto r = test_support::run_inline([&] { kernel2d::matriz(m, 3, s, element); });
  ASSERT_EQ(r.status, 0) << r.out;
  // Vertex 2 is in triangle 1 only: its diagonal is that triangle's, with the sign turned.
  kernel2d::triangle ccw{{1, 2, 3}, 2, 0, 2, 1, 2};
  kernel2d::element_matrix ae;
  kernel2d::element_stiffness(1.0, 1.0, ccw, ae);
  EXPECT_DOUBLE_EQ(s.diagonal(2), -ae(2, 2));
  EXPECT_LT(s.diagonal(2), 0.0);
}

TEST(Matel, MeansTheMaterialOverThePointsOfTheRule) {
  // kx = x, ky = y: linear functions, so every rule gives the value at the centroid.
  const malla_2dp1 m = kernel_fixtures::rectangle(1, 1, 3.0, 3.0);
  const kernel2d::triangle t{{1, 2, 4}, 3, 0, 3, 3, 9};  // (0,0), (3,0), (3,3)
  for (int iop : {1, 2, 3}) {
    kernel2d::element_matrix a, b;
    kernel2d::matel(iop, t, 1, m.z, [](double x, double y, int, int comp) { return comp == 1 ? x : y; }, a);
    kernel2d::element_stiffness(2.0, 1.0, t, b);
    for (int i = 1; i <= 3; ++i)
      for (int j = 1; j <= 3; ++j) EXPECT_DOUBLE_EQ(a(i, j), b(i, j)) << iop;
  }
  // A quadratic tells the rules apart: mean of x² over vertices (0, 3, 3) is 6, over
  // the midpoints (1.5, 3, 1.5) 4.5, at the centroid 4.
  const std::array<double, 3> x{0, 3, 3};
  const auto sq = [](double v) { return v * v; };
  EXPECT_DOUBLE_EQ(kernel2d::area_mean(1, x, sq), 4.0);
  EXPECT_DOUBLE_EQ(kernel2d::area_mean(2, x, sq), 6.0);
  EXPECT_DOUBLE_EQ(kernel2d::area_mean(3, x, sq), 4.5);
}

TEST(Ef, IsMinusTheGradientOfALinearPotential) {
  const malla_2dp1 m = kernel_fixtures::rectangle(3, 2, 1.5, 1.0, kernel_fixtures::shuffled(12));
  fem::array1<double> sol(static_cast<std::size_t>(m.nver));
  for (std::size_t v = 1; v <= sol.size(); ++v) sol(v) = 4 - 2 * m.z(1, v) + 7 * m.z(2, v);
  fem::array2<double> e;
  kernel2d::ef(m, sol, e);
  ASSERT_EQ(e.extent2(), static_cast<std::size_t>(m.nel));
  for (std::size_t k = 1; k <= e.extent2(); ++k) {
    EXPECT_NEAR(e(1, k), 2.0, 1e-12);
    EXPECT_NEAR(e(2, k), -7.0, 1e-12);
  }
  EXPECT_NEAR(kernel2d::norl22d(m.nel, m.mm, m.z, fem::array1<double>(12, 2.0)), std::sqrt(4 * 1.5), 1e-12);
}

TEST(Baric, SharedEdgesGoToTheLowestTriangleAndTheToleranceHolds) {
  // Triangles 1 (1,2,5) and 2 (1,5,4) share the diagonal from (0,0) to (1,1).
  const malla_2dp1 m = kernel_fixtures::rectangle(2, 1, 2.0, 1.0);
  int k = 0;
  std::array<double, 3> l{};
  kernel2d::baric(0.5, 0.5, k, l, m.nel, m.mm, m.z);
  EXPECT_EQ(k, 1);
  EXPECT_NEAR(l[0], 0.5, 1e-15);
  EXPECT_NEAR(l[1], 0.0, 1e-15);
  EXPECT_NEAR(l[2], 0.5, 1e-15);
  kernel2d::baric(1.0, 0.3, k, l, m.nel, m.mm, m.z);  // on the edge 2-5 shared by 1 and 4
  EXPECT_EQ(k, 1);
  kernel2d::baric(1.5, 0.5, k, l, m.nel, m.mm, m.z);  // on the diagonal 2-6 shared by 3 and 4
  EXPECT_EQ(k, 3);
  kernel2d::baric(0.5, -5e-7, k, l, m.nel, m.mm, m.z);  // just outside the bottom edge
  EXPECT_EQ(k, 1);
  EXPECT_NEAR(l[1], 0.5000005, 1e-15);
  EXPECT_EQ(l[2], 0.0);  // the coordinate of the far vertex P3 = (1, 1), slightly negative, is cut to 0
  const auto r = test_support::run_inline([&] { kernel2d::baric(0.5, -1e-3, k, l, m.nel, m.mm, m.z); });
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "\nLast xp 0.50000000000000000 -1.0000000000000000E-003\n");
  EXPECT_EQ(r.err, "STOP Error in baric\n");
}

TEST(Gauspp, TiesGoToTheLaterRowAndSmallPivotsAreReported) {
  // Column 1 has |a| = 2 in rows 1 and 3: the later row is the pivot.
  fem::array2<double> a(3, 4);
  const double rows[3][4] = {{2, 1, 1, 4}, {1, 3, 2, 6}, {-2, 1, 4, 3}};
  for (std::size_t i = 0; i < 3; ++i)
    for (std::size_t j = 0; j < 4; ++j) a(i + 1, j + 1) = rows[i][j];
  int ierr = -1;
  testing::internal::CaptureStdout();
  kernel2d::gauspp(a, 3, 4, 1e-12, ierr);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  EXPECT_EQ(ierr, 0);
  // The rows were swapped: row 1 holds the eliminated third row.
  EXPECT_EQ(a(1, 2), 1.0);
  EXPECT_EQ(a(1, 3), 4.0);
  const double x[3] = {a(1, 4), a(2, 4), a(3, 4)};
  for (const auto& r : rows) EXPECT_NEAR(r[0] * x[0] + r[1] * x[1] + r[2] * x[2], r[3], 1e-12);

  fem::array2<double> zero(2, 3);
  zero(1, 3) = 5, zero(2, 3) = 6;
  testing::internal::CaptureStdout();
  kernel2d::gauspp(zero, 2, 3, 1e-6, ierr);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "gauspp : there is a zero pivot (< eps) in a \n");
  EXPECT_EQ(ierr, 1);
  EXPECT_EQ(zero(1, 3), 5.0);
  EXPECT_EQ(zero(2, 3), 6.0);

  fem::array2<double> singular(2, 3);  // rows (1 2) and (2 4): the last pivot is zero
  singular(1, 1) = 1, singular(1, 2) = 2, singular(2, 1) = 2, singular(2, 2) = 4;
  testing::internal::CaptureStdout();
  kernel2d::gauspp(singular, 2, 3, 1e-6, ierr);
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(ierr, 1);
}

TEST(Evalta, ChoosesTheSegmentAndExtrapolates) {
  const std::vector<double> x{1, 2, 4, 4, 5}, y{10, 20, 40, 50, 60};
  struct {
    double t, value;
  } cases[] = {
      {0.0, 0.0},    // below: the first segment extended
      {1.0, 10.0},   // t = x(1): first segment
      {2.0, 20.0},   // an inner x(i): the segment that ends there
      {3.0, 30.0},
      {4.0, 40.0},   // first x(i) >= t is the first 4: segment (2,20)-(4,40)
      {4.5, 55.0},
      {6.0, 70.0},   // above: the last segment extended
  };
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(kernel2d::evalta(x, y, c.t), c.value) << c.t;
  // Two points of equal x give the mean of their values.
  EXPECT_DOUBLE_EQ(kernel2d::punto1(4, 40, 4, 50, 4), 45.0);
  const std::vector<double> one{1};
  const auto r = test_support::run_inline([&] { kernel2d::evalta(one, one, 0.0); });
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "STOP The array is not valid\n");
}

TEST(PlainFiles, TextFilesAreOneRecordThatTheFreeFormatReadsBackBitForBit) {
  test_support::scratch_dir dir;
  using module_convers::string_real;
  fem::array1<double> v(4);
  v(1) = 1.0 / 3, v(2) = -2.5e-7, v(3) = 12345.678, v(4) = 99;  // only 3 are written
  kernel2d::wrtcmp(v, 3, (dir / "u.mff").string());
  fem::array2<double> e(2, 2);
  e(1, 1) = 1.5, e(2, 1) = -2.0 / 3, e(1, 2) = 1e-30, e(2, 2) = 6.02e23;
  kernel2d::wrtcmpv_text(e, 2, (dir / "e.txt").string());

  const auto single = [](double x) { return static_cast<float>(x); };
  const auto text = [&](int count, std::initializer_list<double> values) {
    std::string line = std::to_string(count);
    for (const double x : values) line += " " + string_real(single(x));
    return line + "\n";
  };
  EXPECT_EQ(test_support::read_file(dir / "u.mff"), text(3, {v(1), v(2), v(3)}));
  EXPECT_EQ(test_support::read_file(dir / "e.txt"), text(2, {e(1, 1), e(2, 1), e(1, 2), e(2, 2)}));

  std::istringstream u(test_support::read_file(dir / "u.mff"));
  int n = 0;
  float a = 0, b = 0, c = 0;
  ASSERT_EQ(free_format::reader(u)(n, a, b, c), 0);
  EXPECT_EQ(n, 3);
  EXPECT_EQ(a, single(v(1)));
  EXPECT_EQ(b, single(v(2)));
  EXPECT_EQ(c, single(v(3)));
  std::istringstream f(test_support::read_file(dir / "e.txt"));
  float x[4] = {};
  ASSERT_EQ(free_format::reader(f)(n, x[0], x[1], x[2], x[3]), 0);
  EXPECT_EQ(n, 2);
  for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(x[i], single(e(i % 2 + 1, i / 2 + 1))) << i;
  // The temperature reader takes the nodal file back: the decimal texts, which round
  // to the values written.
  fem::array1<double> teta;
  kernel2d::read_temperature((dir / "u.mff").string(), 3, teta);
  for (std::size_t i = 1; i <= 3; ++i) EXPECT_EQ(single(teta(i)), single(v(i))) << i;
}

TEST(PlainFiles, WrtcmpvWritesOneFramedRecord) {
  test_support::scratch_dir dir;
  fem::array2<double> v(2, 3);
  v(1, 1) = 1.5, v(2, 1) = -2, v(1, 2) = 0.1, v(2, 2) = 3, v(1, 3) = 1e10, v(2, 3) = 0;
  kernel2d::wrtcmpv(v, 3, (dir / "e.bin").string());
  const std::string bytes = test_support::read_file(dir / "e.bin");
  ASSERT_EQ(bytes.size(), 8u * 3 + 12);
  std::string expected;
  const auto put = [&](auto x) { expected.append(reinterpret_cast<const char*>(&x), sizeof x); };
  put(std::int32_t{28}), put(std::int32_t{3});
  for (float f : {1.5f, -2.0f, 0.1f, 3.0f, 1e10f, 0.0f}) put(f);
  put(std::int32_t{28});
  EXPECT_EQ(bytes, expected);
  // The first bytes, spelled out: 28 and 3 as little-endian integers, then 1.5f.
  EXPECT_EQ(bytes.substr(0, 12), std::string("\x1c\0\0\0\x03\0\0\0\0\0\xc0\x3f", 12));
}

// Single-precision files never hold a value that is not finite there: the writer stops
// naming the file, the place and the value before the file is created.
TEST(PlainFiles, ValuesThatAreNotFiniteInSinglePrecisionEndTheRunAndLeaveNoFile) {
  test_support::scratch_dir dir;
  fem::array1<double> v(3, 1.0);
  fem::array2<double> e(2, 2, 1.0);
  struct case_t {
    std::string file;
    std::function<void(const std::string&)> write;
    std::string err;
  };
  const case_t cases[] = {
      {"u.mff", [&](const std::string& f) { v(2) = 1e40; kernel2d::wrtcmp(v, 3, f); },
       "value 2 is 1.0000000000000000E+040, beyond single precision\n"},
      {"u2.mff", [&](const std::string& f) { v(2) = -std::numeric_limits<double>::infinity(); kernel2d::wrtcmp(v, 3, f); },
       "value 2 is -Infinity, not a finite number\n"},
      {"e.txt", [&](const std::string& f) { e(2, 2) = std::nan(""); kernel2d::wrtcmpv_text(e, 2, f); },
       "value 4 is NaN, not a finite number\n"},
      {"e.bin", [&](const std::string& f) { e(2, 2) = -4e38; kernel2d::wrtcmpv(e, 2, f); },
       "value 4 is -3.9999999999999999E+038, beyond single precision\n"},
  };
  for (const auto& c : cases) {
    const std::string path = (dir / c.file).string();
    const auto r = test_support::run_inline([&] { c.write(path); });
    EXPECT_EQ(r.status, 1) << c.file;
    EXPECT_NE(r.err.find("(" + path + "), " + c.err), std::string::npos) << r.err;
    EXPECT_FALSE(std::filesystem::exists(path)) << c.file;
  }
  EXPECT_EQ(kernel2d::single_value("r", "f", 1, 3.4e38), 3.4e38f);  // the largest magnitudes still fit
}

TEST(PlainFiles, AFileThatCannotBeCreatedEndsTheRun) {
  fem::array1<double> v(1);
  const auto r = test_support::run_inline([&] { kernel2d::wrtcmp(v, 1, "/nonexistent-folder/u.mff"); });
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "ERROR: wrtcmp/open (/nonexistent-folder/u.mff), the file cannot be created\n");
}

}  // namespace
