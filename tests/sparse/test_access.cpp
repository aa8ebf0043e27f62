// Element access and column editing: additions into a fixed pattern, dense columns,
// single columns, column removal and appending.
#include <gtest/gtest.h>

#include "sparse_cases.hpp"
#include "sparse_complex.hpp"
#include "sparse_real.hpp"
#include "test_support.hpp"

namespace {

using namespace sparse_real_class;
using sparse_test::dense;
using sparse_test::make;
using sparse_test::to_dense;

// Builds an n1 x n2 array whose storage is replaced by `values`, taken in the order of the array's
// underlying vector. The tests give either a single column or a block of equal values, so that
// order never matters here.
fem::array2<double> block(std::size_t n1, std::size_t n2, std::vector<double> values) {
  fem::array2<double> b(n1, n2);
  b.vec() = std::move(values);
  return b;
}

// The results show that binarysearch returns the 1-based position of the value within the range
// lo..hi and -1 when the value is absent. A range with lo > hi, as an empty column gives, also
// returns -1.
TEST(Search, RowInsideAColumn) {
  fem::array1<int> rows(3);
  rows.vec() = {2, 5, 9};
  EXPECT_EQ(sparse_aux::binarysearch(rows, 5, 1, 3), 2);
  EXPECT_EQ(sparse_aux::binarysearch(rows, 9, 1, 3), 3);
  EXPECT_EQ(sparse_aux::binarysearch(rows, 6, 1, 3), -1);
  EXPECT_EQ(sparse_aux::binarysearch(rows, 5, 3, 2), -1);  // an empty column
  // sperror ends the run with status 1. The expected text shows the message's trailing blanks
  // trimmed and "ERROR: " put in front.
  const auto r = test_support::run_inline([] { sparse_aux::sperror("sizes do not match   "); });
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "ERROR: sizes do not match\n");
  // A freshly declared matrix, released: counts 0, every array absent.
  sparse_real a;
  // Releasing a matrix that was never filled is accepted. print_s then marks each array F with
  // length 0, where an allocated array shows T and its length.
  const auto s = test_support::run_inline([&] {
    sparse_real_free(a);
    sparse_real_print_s(a);
  });
  EXPECT_EQ(s.out, " nr 0 nc 0 nnz 0\n nzval F 0 rowind F 0 colptr F 0\n");
}

TEST(Add, BlocksFallIntoThePattern) {
  // Column 3 stores rows 5 and 7 of a 9 x 4 matrix.
  dense<double> d(9, std::vector<double>(4));
  d[4][2] = 1.0, d[6][2] = 2.0;
  auto a = make(d);
  // Row 5 is listed twice, so the block's first and third values both fall on entry (5, 3). Add
  // gives 1 + 10 + 30 = 41 and row 7 gives 2 + 20 = 22. Set leaves whichever value was written
  // last, 30. An entry outside the pattern, such as (2, 3), still reads 0.
  const std::vector<int> rows{5, 7, 5}, cols{3};
  sparse_real_add(a, block(3, 1, {10, 20, 30}), rows, cols);
  EXPECT_EQ(sparse_real_get_element(a, 5, 3), 41.0);  // listed twice: both added
  EXPECT_EQ(sparse_real_get_element(a, 7, 3), 22.0);
  sparse_real_set(a, block(3, 1, {10, 20, 30}), rows, cols);
  EXPECT_EQ(sparse_real_get_element(a, 5, 3), 30.0);  // the later one stays
  EXPECT_EQ(sparse_real_get_element(a, 2, 3), 0.0);
}

// One call that must stop the run, with the exact standard error it must leave. The case tables in
// this file are built from it.
struct stop_case {
  const char* what;
  std::function<void(sparse_real&)> call;
  std::string err;
};

TEST(Add, FailuresStopWithTheirMessage) {
  dense<double> d(9, std::vector<double>(4));
  d[4][2] = 1.0;
  const stop_case cases[] = {
      {"missing entry", [](sparse_real& a) { sparse_real_add(a, block(2, 1, {1, 1}), std::vector<int>{5, 9}, std::vector<int>{3}); },
       " element: 2 , 1 of 2 , 1 -> 9 , 3\nERROR: sparse_real_add: element not found\n"},
      {"block of another size", [](sparse_real& a) { sparse_real_add(a, block(2, 2, {1, 1, 1, 1}), std::vector<int>{1, 2, 3}, std::vector<int>{1, 2}); },
       "ERROR: sparse_real_add: sizes do not match\n"},
      {"row outside the matrix", [](sparse_real& a) { sparse_real_add(a, block(1, 1, {1}), std::vector<int>{10}, std::vector<int>{3}); },
       "ERROR: sparse_real_add: row 10 outside 1..9\n"},
      {"column outside the matrix", [](sparse_real& a) { (void)sparse_real_get_element(a, 1, 0); },
       "ERROR: sparse_real_get_element: column 0 outside 1..4\n"},
      {"dense column outside", [](sparse_real& a) { fem::array1<double> v; sparse_real_get_col(a, 5, v); },
       "ERROR: sparse_real_get_col: column 5 outside 1..4\n"},
  };
  // Each case gets a fresh matrix, because a call that stops can already have changed it, as the
  // check after the loop shows.
  for (const auto& c : cases) {
    auto a = make(d);
    const auto r = test_support::run_inline([&] { c.call(a); });
    EXPECT_EQ(r.status, 1) << c.what;
    EXPECT_EQ(r.err, c.err) << c.what;
  }
  // The entry found before the missing one is added.
  auto a = make(d);
  // Entry (5, 3) is reached before the missing (9, 3), so it has already become 1 + 1 = 2 when the
  // call stops. Nothing is undone.
  test_support::run_inline([&] { sparse_real_add(a, block(2, 1, {1, 1}), std::vector<int>{5, 9}, std::vector<int>{3}); });
  EXPECT_EQ(sparse_real_get_element(a, 5, 3), 2.0);
}

TEST(Columns, DenseColumnReusesOrReplacesItsArray) {
  const auto a = make(dense<double>{{1, 0}, {0, 0}, {3, 0}});
  // A vector of 7 values of 9.0 comes back with exactly nr = 3 values. An all-zero column gives
  // all zeros, so none of the earlier contents survive.
  fem::array1<double> v(7, 9.0);
  sparse_real_get_col(a, 2, v);
  EXPECT_EQ(v.vec(), (std::vector<double>{0, 0, 0}));
  sparse_real_get_col(a, 1, v);
  EXPECT_EQ(v.vec(), (std::vector<double>{1, 0, 3}));
}

TEST(Columns, SingleColumnMatrix) {
  using namespace sparse_complex_class;
  sparse_complex c;
  const std::vector<int> ids{2, 4};
  const std::vector<complex> values{{1, 1}, {0, 2}};
  // The call builds a 4 x 3 matrix whose only stored column is column 2, holding rows 2 and 4. It
  // prints the build line shown.
  const auto r = test_support::run_inline([&] { sparse_complex_col(c, 4, 3, 2, ids, values); });
  EXPECT_EQ(r.out, " sparse_complex_build rows 4 cols 3 nnz 2\n");
  EXPECT_EQ(sparse_test::pattern(c), (std::vector<std::pair<int, int>>{{2, 2}, {4, 2}}));
  const auto r2 = test_support::run_inline([&] {
    // The same two ids with a single row are refused with the message below.
    sparse_complex_col(c, 1, 3, 2, ids, values);
  });
  EXPECT_EQ(r2.err, "ERROR: sparse_complex_col: ids array too big\n");
  // An empty id list gives nnz 0 and nc + 1 = 4 column starts, all equal to 1.
  const auto r3 = test_support::run_inline([&] { sparse_complex_col(c, 4, 3, 1, {}, {}); });
  EXPECT_EQ(c.nnz, 0);
  EXPECT_EQ(c.colptr.vec(), (std::vector<int>{1, 1, 1, 1}));
}

// The columns to remove, the original columns expected to remain and the three progress lines the
// removal prints.
struct removal_case {
  const char* what;
  std::vector<int> cols;
  std::vector<int> kept;  // columns of the original that remain, in order
  std::string out;
};

TEST(Columns, Removal) {
  // Eight stored entries. Columns 2 and 4 hold three of them, so removing both leaves 5. Column 5
  // holds two, so removing it alone leaves 6.
  const dense<double> d{{1, 0, 2, 0, 3}, {0, 4, 0, 5, 0}, {6, 0, 0, 7, 8}};
  const removal_case cases[] = {
      {"two columns in any order", {4, 2}, {1, 3, 5},
       " sparse_real_remove_cols 2 of 5\n sparse_real_remove_cols  now 3\n sparse_real_remove_cols  nnz now 5\n"},
      {"none", {}, {1, 2, 3, 4, 5},
       " sparse_real_remove_cols 0 of 5\n sparse_real_remove_cols  now 5\n sparse_real_remove_cols  nnz now 8\n"},
      {"the last one", {5}, {1, 2, 3, 4},
       " sparse_real_remove_cols 1 of 5\n sparse_real_remove_cols  now 4\n sparse_real_remove_cols  nnz now 6\n"},
  };
  for (const auto& c : cases) {
    auto a = make(d);
    const auto r = test_support::run_inline([&] { sparse_real_remove_cols(a, c.cols); });
    EXPECT_EQ(r.out, c.out) << c.what;
    dense<double> expected(3);
    for (std::size_t i = 0; i < 3; ++i)
      for (const int j : c.kept) expected[i].push_back(d[i][static_cast<std::size_t>(j - 1)]);
    EXPECT_EQ(to_dense(a), expected) << c.what;
    // Removal only moves entries down. colptr keeps the original nc + 1 = 6 and nzval the original
    // 8, whatever nc and nnz become.
    EXPECT_EQ(a.colptr.size(), 6u) << c.what;  // allocated lengths are kept
    EXPECT_EQ(a.nzval.size(), 8u) << c.what;
  }
  // A column listed twice, or one beyond nc = 5, stops the run before any removal is checked.
  const stop_case refused[] = {
      {"duplicated", [](sparse_real& a) { sparse_real_remove_cols(a, std::vector<int>{2, 5, 2}); },
       "ERROR: sparse_real_remove_cols: duplicated column\n"},
      {"outside", [](sparse_real& a) { sparse_real_remove_cols(a, std::vector<int>{6}); },
       "ERROR: sparse_real_remove_cols: column 6 outside 1..5\n"},
  };
  for (const auto& c : refused) {
    auto a = make(d);
    const auto r = test_support::run_inline([&] { c.call(a); });
    EXPECT_EQ(r.status, 1) << c.what;
    EXPECT_EQ(r.err, c.err) << c.what;
  }
  // One column by itself.
  auto a = make(d);
  // After column 1 goes, row 3, which was {6, 0, 0, 7, 8}, reads {0, 0, 7, 8}.
  sparse_real_remove_col(a, 1);
  EXPECT_EQ(a.nc, 4);
  EXPECT_EQ(to_dense(a)[2], (std::vector<double>{0, 0, 7, 8}));
}

TEST(Columns, AppendLastColumn) {
  auto a = make(dense<double>{{1, 0}, {0, 2}});
  const auto b = make(dense<double>{{0}, {5}});
  // The 2 x 2 matrix with 2 entries gains b's single entry 5 at row 2 of column 3: 3 columns, nnz
  // 3.
  const auto r = test_support::run_inline([&] { sparse_real_add_last_column(a, b); });
  EXPECT_EQ(r.out, " sparse_real_build rows 2 cols 3 nnz 3\n");
  EXPECT_EQ(to_dense(a), (dense<double>{{1, 0, 0}, {0, 2, 5}}));
  const auto empty = make(dense<double>{{0}, {0}});
  test_support::run_inline([&] { sparse_real_add_last_column(a, empty); });
  // An all-zero column appends as an empty column 4, so its end, colptr(nc + 1) = colptr(5),
  // equals nnz + 1.
  EXPECT_EQ(a.colptr(5), a.nnz + 1);
  const auto two = make(dense<double>{{1, 1}, {1, 1}});
  // An operand of two columns is refused with the message shown.
  const auto r2 = test_support::run_inline([&] { sparse_real_add_last_column(a, two); });
  EXPECT_EQ(r2.err, "ERROR: sparse_real_add_column: different row sizes\n");
}

}  // namespace
