// Pattern builders on one and two tetrahedra, a fan with more neighbours than any
// fixed table would hold, and the rewritten identity.
#include <gtest/gtest.h>

#include "morse.hpp"
#include "sparse_cases.hpp"
#include "test_support.hpp"

namespace {

using sparse_real_class::sparse_real;
using Pairs = std::vector<std::pair<int, int>>;

// Array with one column per element, where c(v, k) is the v-th unknown of element k, 1-based as
// the builders read it.
fem::array2<int> connectivity(std::size_t per_element, const std::vector<std::vector<int>>& elements) {
  fem::array2<int> c(per_element, elements.size());
  for (std::size_t k = 0; k < elements.size(); ++k)
    for (std::size_t v = 0; v < per_element; ++v) c(v + 1, k + 1) = elements[k][v];
  return c;
}

std::vector<int> column(const sparse_real& a, int j) {
  // The row indices of column j, from colptr(j) to colptr(j + 1) - 1. Both bounds are 1-based,
  // hence the - 1 on each iterator.
  return {a.rowind.vec().begin() + a.colptr(static_cast<std::size_t>(j)) - 1,
          a.rowind.vec().begin() + a.colptr(static_cast<std::size_t>(j) + 1) - 1};
}

TEST(MorseNN, OneAndTwoTetrahedra) {
  sparse_real a;
  const auto one = connectivity(6, {{1, 2, 3, 4, 5, 6}});
  // With one element of six unknowns, every pair couples: a full 6 x 6 pattern with 36 entries.
  const auto r = test_support::run_inline([&] { morse_nn_mod::morse_nn(a, 6, 1, one); });
  EXPECT_EQ(r.out, " sparse_real_build1 rows 6 cols 6\n sparse_real_build2 nnz 36\n");
  for (int j = 1; j <= 6; ++j) EXPECT_EQ(column(a, j), (std::vector<int>{1, 2, 3, 4, 5, 6}));

  // The second element shares the face of edges 1, 2, 3, listed in another order.
  const auto two = connectivity(6, {{1, 2, 3, 4, 5, 6}, {3, 9, 1, 8, 2, 7}});
  // Rebuilding into the same matrix replaces it. Unknowns 1, 2 and 3 belong to both elements and
  // couple with all 9. Unknowns 4, 5 and 6 couple only with 1..6, and 7, 8 and 9 only with 1, 2,
  // 3, 7, 8, 9. That gives 3 * 9 + 6 * 6 = 63 entries, rows ascending in each column. The pattern
  // is built with every value 0.
  test_support::run_inline([&] { morse_nn_mod::morse_nn(a, 9, 2, two); });
  EXPECT_EQ(column(a, 1), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
  EXPECT_EQ(column(a, 4), (std::vector<int>{1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(column(a, 7), (std::vector<int>{1, 2, 3, 7, 8, 9}));
  EXPECT_EQ(a.nnz, 3 * 9 + 6 * 6);
  EXPECT_TRUE(sparse_real_class::sparse_real_test(a));
  for (int k = 1; k <= a.nnz; ++k) EXPECT_EQ(a.nzval(static_cast<std::size_t>(k)), 0.0);
}

// 40 elements around one edge: that unknown has 201 neighbours.
TEST(MorseNN, ManyNeighboursOfOneUnknown) {
  std::vector<std::vector<int>> fan;
  // Element k holds unknown 1 and 2 + 5k..6 + 5k, so unknowns 2..201 each sit in exactly one
  // element. Unknown 1 couples with all 201, and each other unknown with the six of its element.
  // That gives 201 + 200 * 6 = 1401 entries. Unknown 200 is in element k = 39, which holds 1 and
  // 197..201.
  for (int k = 0; k < 40; ++k) fan.push_back({1, 2 + 5 * k, 3 + 5 * k, 4 + 5 * k, 5 + 5 * k, 6 + 5 * k});
  const auto dof = connectivity(6, fan);
  sparse_real a;
  test_support::run_inline([&] { morse_nn_mod::morse_nn(a, 201, 40, dof); });
  std::vector<int> all(201);
  for (int i = 0; i < 201; ++i) all[static_cast<std::size_t>(i)] = i + 1;
  EXPECT_EQ(column(a, 1), all);
  EXPECT_EQ(column(a, 200), (std::vector<int>{1, 197, 198, 199, 200, 201}));
  EXPECT_EQ(a.nnz, 201 + 200 * 6);
}

TEST(MorseNN, UnknownOutsideTheCountStops) {
  sparse_real a;
  const auto bad = connectivity(6, {{1, 2, 3, 4, 5, 7}});
  // Unknown 7 against a count of 6 stops the run, naming the unknown and the element.
  const auto r = test_support::run_inline([&] { morse_nn_mod::morse_nn(a, 6, 1, bad); });
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "ERROR: morse_nn: unknown 7 of element 1 outside 1..6\n");
}

TEST(MorseND, ThreeColumnsPerListedElementWithSortedUnknowns) {
  const auto dof = connectivity(6, {{1, 2, 3, 4, 5, 6}, {9, 3, 7, 1, 8, 2}});
  sparse_real a;
  const std::vector<int> elems{2};
  // Only element 2 is listed. The result has 9 rows and 3 columns, and each column holds that
  // element's six unknowns sorted: 1, 2, 3, 7, 8, 9. That is 18 entries.
  const auto r = test_support::run_inline([&] { morse_nd_mod::morse_nd(a, dof, 9, 1, elems); });
  EXPECT_EQ(r.out, " sparse_real_build1 rows 9 cols 3\n sparse_real_build2 nnz 18\n");
  for (int j = 1; j <= 3; ++j) EXPECT_EQ(column(a, j), (std::vector<int>{1, 2, 3, 7, 8, 9}));
}

TEST(MorseCRD, SharedFaceHoldsBothPositions) {
  // Elements 1 and 2 share face 3; element 3 is not listed.
  const auto faces = connectivity(4, {{1, 2, 3, 4}, {3, 5, 6, 7}, {8, 9, 10, 11}});
  sparse_real a;
  // Each listed element takes three rows by its position in this list: position p is rows 3p -
  // 2..3p. Element 2 therefore takes rows 1..3 and element 1 rows 4..6, so nr = 6.
  const std::vector<int> elems{2, 1};  // position 1 is element 2
  test_support::run_inline([&] { morse_crd_mod::morse_crd(a, 11, 2, faces, elems); });
  EXPECT_EQ(a.nr, 6);
  // Columns are face numbers. Shared face 3 holds both elements' rows. Face 1, of element 1 only,
  // holds rows 4..6, and face 5, of element 2 only, holds rows 1..3. Face 8 belongs only to the
  // unlisted element 3, so its column is empty.
  EXPECT_EQ(column(a, 3), (std::vector<int>{1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(column(a, 1), (std::vector<int>{4, 5, 6}));
  EXPECT_EQ(column(a, 5), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(column(a, 8), (std::vector<int>{}));

  const auto three = connectivity(4, {{1, 2, 3, 4}, {3, 5, 6, 7}, {3, 9, 10, 11}});
  const std::vector<int> all{1, 2, 3};
  // A face in three listed elements stops the run, and the message names all three.
  const auto r = test_support::run_inline([&] { morse_crd_mod::morse_crd(a, 11, 3, three, all); });
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "ERROR: morse_crd: face 3 belongs to more than two elements (1, 2 and 3)\n");
}

// One replacement row: the row number, its entry count and the matching column indices and values.
morse_id_row_mod::id_row record(int row, std::vector<int> idx, std::vector<double> val) {
  morse_id_row_mod::id_row r;
  r.row = row;
  r.n = static_cast<int>(idx.size());
  r.indexes.allocate(idx.size());
  r.values.allocate(val.size());
  r.indexes.vec() = idx;
  r.values.vec() = val;
  return r;
}

TEST(MorseIdRows, IdentityWithRowsReplaced) {
  sparse_real a;
  // With no replacement rows the result is a 3 x 4 matrix with 1 on the diagonal up to row 3.
  test_support::run_inline([&] { morse_id_row_mod::morse_id_rows(a, 3, 4, {}); });
  EXPECT_EQ(sparse_test::to_dense(a), (sparse_test::dense<double>{{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}}));

  const std::vector<morse_id_row_mod::id_row> one{record(5, {2, 5}, {-1.0, 0.5})};
  // Row 5 becomes -1.0 at column 2 and 0.5 at column 5. Column 2 keeps its identity row 2 and
  // gains row 5, while column 5 holds only row 5, now 0.5.
  test_support::run_inline([&] { morse_id_row_mod::morse_id_rows(a, 6, 6, one); });
  EXPECT_EQ(column(a, 2), (std::vector<int>{2, 5}));
  EXPECT_EQ(column(a, 5), (std::vector<int>{5}));
  EXPECT_EQ(sparse_real_class::sparse_real_get_element(a, 5, 5), 0.5);
  EXPECT_EQ(sparse_real_class::sparse_real_get_element(a, 5, 2), -1.0);

  const std::vector<morse_id_row_mod::id_row> two{record(3, {7}, {2.0}), record(8, {7, 8}, {4.0, 1.0})};
  const auto r = test_support::run_inline([&] { morse_id_row_mod::morse_id_rows(a, 9, 9, two); });
  // Column 7 holds only rows 3 and 7, with 2.0 at (3, 7).
  EXPECT_EQ(column(a, 7), (std::vector<int>{3, 7}));
  EXPECT_EQ(sparse_real_class::sparse_real_get_element(a, 3, 7), 2.0);
  EXPECT_NE(r.out.find(" morse_id_row: warning: multiple rows with the same row value\n"), std::string::npos);
  // find and rfind agree only when the word "warning" appears exactly once in the output.
  EXPECT_EQ(r.out.find("warning"), r.out.rfind("warning"));

  const std::vector<morse_id_row_mod::id_row> outside{record(10, {1}, {1.0})};
  const auto r2 = test_support::run_inline([&] { morse_id_row_mod::morse_id_rows(a, 9, 9, outside); });
  // A replaced row beyond the 9 rows stops the run.
  EXPECT_EQ(r2.err, "ERROR: morse_id_rows: replaced row 10 outside 1..9\n");
}

}  // namespace
