/*
 * Tests the row-by-row growable arrays of the int and real alloc_r2 modules. Each test builds a
 * fem::dynamic::jagged, drives set_prv, alloc_prv, extend_prv, reduce_prv, transf or the enlarge
 * calls on it, and then checks which rows are allocated and what they hold. Rows and the elements
 * inside a row are both counted from 1. INFO lines are caught from standard output with info_of.
 * Failed allocations are run through test_support::run_inline and judged by their exit status and
 * error text.
 */
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>
#include <vector>

#include "module_alloc.hpp"
#include "test_support.hpp"

namespace {

namespace ji = module_alloc_int_alloc_r2;
namespace jr = module_alloc_real_alloc_r2;

// Returns whatever body printed on standard output, so tests can compare a reduce_prv INFO line
// exactly, or check that nothing was printed.
std::string info_of(const std::function<void()>& body) {
  testing::internal::CaptureStdout();
  body();
  return testing::internal::GetCapturedStdout();
}

// Row i as (allocated, values).
template <class T>
std::pair<bool, std::vector<T>> row(const fem::dynamic::jagged<T>& a, std::size_t i) {
  // Pairs the allocation flag with the contents, so one EXPECT_EQ checks both; a row never
  // allocated compares as (false, {}).
  return {a(i).allocated(), a(i).vec()};
}

// Lists the allocated rows from 1 to size(), which shows that a call touched only the row it
// targets.
std::vector<std::size_t> allocated_rows(const fem::dynamic::jagged<int>& a) {
  std::vector<std::size_t> out;
  for (std::size_t i = 1; i <= a.size(); ++i)
    if (a(i).allocated()) out.push_back(i);
  return out;
}

// From nothing, storing at row 12 without fit rounds the row count up to the next ten (20). It
// gives only row 12 a full 1000-element row, holding 42 at element 5 and zeros elsewhere.
TEST(JaggedArray, SetGrowsRowsByTensAndOnlyTheRowItStoresIn) {
  fem::dynamic::jagged<int> a;
  ji::set_prv(a, 42, 12, 5);
  ASSERT_EQ(a.size(), 20u);
  EXPECT_EQ(allocated_rows(a), std::vector<std::size_t>{12});
  ASSERT_EQ(a(12).size(), 1000u);
  EXPECT_EQ(a(12)(5), 42);
  EXPECT_EQ(std::count(a(12).begin(), a(12).end(), 0), 999);
  // add sums with the stored value: 42 + 8 = 50. The later call with both fits grows the row count
  // to exactly 21 and row 21 to exactly 3 elements.
  ji::set_prv(a, 8, 12, 5, {.add = true});
  EXPECT_EQ(a(12)(5), 50);
  ji::set_prv(a, 1, 21, 3, {.fit1 = true, .fit2 = true});
  EXPECT_EQ(a.size(), 21u);
  EXPECT_EQ(a(21).size(), 3u);
}

// alloc_prv with no size gives 10 rows. Calling it again with the same count still throws away the
// row allocated on row 3. A negative count leaves an allocated array with no rows.
TEST(JaggedArray, AllocStartsAfreshEvenForTheSameRowCount) {
  fem::dynamic::jagged<int> a;
  ji::alloc_prv(a);
  EXPECT_EQ(a.size(), 10u);
  a(3).allocate(4, 1);
  ji::alloc_prv(a, 10);
  EXPECT_EQ(a.size(), 10u);
  EXPECT_TRUE(allocated_rows(a).empty());
  ji::alloc_prv(a, -2);
  EXPECT_TRUE(a.allocated());
  EXPECT_EQ(a.size(), 0u);
  ji::dealloc_prv(a);
  EXPECT_FALSE(a.allocated());
}

// extend_prv with no amount adds ten rows (3 → 13), while 0 adds none. fit2 sizes a row to exactly
// the element stored, so row 1 becomes {0, 7}.
TEST(JaggedArray, ExtendAndReduceKeepTheFirstRows) {
  fem::dynamic::jagged<int> a;
  ji::extend_prv(a, 3);
  ASSERT_EQ(a.size(), 3u);
  ji::set_prv(a, 7, 1, 2, {.fit2 = true});
  ji::set_prv(a, 9, 3, 1, {.fit2 = true});
  ji::extend_prv(a);
  ASSERT_EQ(a.size(), 13u);
  EXPECT_EQ(row(a, 1), (std::pair{true, std::vector<int>{0, 7}}));
  EXPECT_EQ(row(a, 3), (std::pair{true, std::vector<int>{9}}));
  EXPECT_EQ(allocated_rows(a), (std::vector<std::size_t>{1, 3}));
  ji::extend_prv(a, 0);
  EXPECT_EQ(a.size(), 13u);

  // A reduce past the size only reports. Reducing to 2 keeps the first rows as they were, so row
  // 2, which was never allocated, stays unallocated.
  EXPECT_EQ(info_of([&] { ji::reduce_prv(a, 14); }),
            "INFO: (module_ALLOC_int_alloc_r2/reduce) Given dimension is too large\n");
  EXPECT_EQ(a.size(), 13u);
  ji::reduce_prv(a, 2);
  ASSERT_EQ(a.size(), 2u);
  EXPECT_EQ(row(a, 1), (std::pair{true, std::vector<int>{0, 7}}));
  EXPECT_EQ(row(a, 2), (std::pair{false, std::vector<int>{}}));
  fem::dynamic::jagged<int> none;
  EXPECT_EQ(info_of([&] { ji::reduce_prv(none, 1); }),
            "INFO: (module_ALLOC_int_alloc_r2/reduce) Variable not allocated\n");
}

// Only rows that exist in both arrays are copied: d(1) loses its 7 elements and becomes {5, 5},
// and d(2) keeps {4} because s(2) is empty.
TEST(JaggedArray, TransfCopiesAllocatedRowsThroughTheRowModule) {
  // Integer rows: an empty source row leaves the destination row untouched.
  fem::dynamic::jagged<int> s, d;
  ji::alloc_prv(s, 3);
  ji::alloc_prv(d, 2);
  s(1).allocate(2, 5);
  s(2).allocate(0);
  d(2).allocate(1, 4);
  d(1).allocate(7, 1);
  s(3).allocate(1, 6);  // no row 3 in d
  ji::transf(s, d);
  EXPECT_EQ(row(d, 1), (std::pair{true, std::vector<int>{5, 5}}));
  EXPECT_EQ(row(d, 2), (std::pair{true, std::vector<int>{4}}));
  // Real rows: an empty source row gives an empty destination row.
  fem::dynamic::jagged<float> rs, rd;
  jr::alloc_prv(rs, 2);
  jr::alloc_prv(rd, 2);
  rs(1).allocate(0);
  rd(1).allocate(3, 2.0f);
  rd(2).allocate(1, 1.0f);  // source row unallocated: left as it was
  jr::transf(rs, rd);
  EXPECT_EQ(row(rd, 1), (std::pair{true, std::vector<float>{}}));
  EXPECT_EQ(row(rd, 2), (std::pair{true, std::vector<float>{1.0f}}));
  jr::transf(rd, rd);  // onto itself: nothing lost
  EXPECT_EQ(row(rd, 2), (std::pair{true, std::vector<float>{1.0f}}));
}

// enlarge_rows on an empty array returns 1 and makes 10 rows. With fit it makes exactly 11 rows.
// Asking for 5 returns 5 and never shrinks.
TEST(JaggedArray, EnlargeRowsAndCols) {
  fem::dynamic::jagged<float> a;
  EXPECT_EQ(jr::enlarge_rows(a), 1);
  EXPECT_EQ(a.size(), 10u);
  EXPECT_EQ(jr::enlarge_rows(a, 11, {.fit = true}), 11);
  EXPECT_EQ(a.size(), 11u);
  EXPECT_EQ(jr::enlarge_rows(a, 5), 5);
  EXPECT_EQ(a.size(), 11u);
  EXPECT_EQ(jr::enlarge_cols(a, 4), 1);
  EXPECT_EQ(a(4).size(), 1000u);
  EXPECT_EQ(jr::enlarge_cols(a, 5, 3, {.fit = true}), 3);
  EXPECT_EQ(a(5).size(), 3u);
  // Row 25 is past the 11 rows, so the count grows by tens to 31, the first step that covers 25.
  // With no row and both fits, one row is added (32), sized to 2 elements.
  jr::enlarge_prv(a, 25, 2);
  EXPECT_EQ(a.size(), 31u);
  EXPECT_EQ(a(25).size(), 1000u);
  jr::enlarge_prv(a, {}, 2, {.fit1 = true, .fit2 = true});
  EXPECT_EQ(a.size(), 32u);
  EXPECT_EQ(a(32).size(), 2u);
  jr::set_prv(a, 2.5f, 32, 2, {.add = true});
  jr::set_prv(a, 2.5f, 32, 2, {.add = true});
  EXPECT_EQ(a(32)(2), 5.0f);
}

// A row count that cannot be allocated reports under the alloc_r2 module's name. A row too long
// reports under the r1 module's name, in its lowercase wording. Both end with status 1.
TEST(JaggedArray, AllocMessagesOfTheArrayAndOfItsRows) {
  const struct {
    std::function<void()> body;
    const char* message;
  } cases[] = {
      {[] { fem::dynamic::jagged<int> a; ji::alloc_prv(a, INT_MAX); },
       "ERROR: (module_ALLOC_int_alloc_r2/alloc) Unable to allocate variable\n"},
      {[] { fem::dynamic::jagged<float> a; jr::extend_prv(a, INT_MAX); },
       "ERROR: (module_ALLOC_real_alloc_r2/alloc) Unable to allocate variable\n"},
      {[] { fem::dynamic::jagged<int> a; ji::set_prv(a, 1, 1, INT_MAX); },
       "ERROR: (module_alloc_int_r1/alloc) unable to allocate variable\n"},
      {[] { fem::dynamic::jagged<float> a; jr::enlarge_prv(a, 2, INT_MAX, {.fit2 = true}); },
       "ERROR: (module_alloc_real_r1/alloc) unable to allocate variable\n"},
  };
  for (const auto& c : cases) {
    const auto r = test_support::run_inline(c.body);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, c.message);
  }
  fem::dynamic::jagged<float> none;
  EXPECT_EQ(info_of([&] { jr::reduce_prv(none, 1); }),
            "INFO: (module_ALLOC_real_alloc_r2/reduce) Variable not allocated\n");
}

}  // namespace
