/*
 * Tests the one-dimensional alloc modules for int, float, double, complex and text elements on
 * 1-based fem::array1. The operations covered are alloc, extend, enlarge, set (with add, fit and
 * insert), reduce and dealloc. Several tests are tables: one case per module or per argument mix,
 * checked in a loop under SCOPED_TRACE. INFO lines are read from standard output through info_of.
 * Storage that cannot be obtained is driven through test_support::run_inline and checked for
 * status 1 and the module's ERROR line.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <complex>
#include <functional>
#include <string>
#include <vector>

#include "module_alloc.hpp"
#include "test_support.hpp"

namespace {

namespace ai = module_alloc_int_r1;

// Copies the contents into a std::vector so a whole array can be compared in one EXPECT_EQ.
std::vector<int> values(const fem::array1<int>& a) { return a.vec(); }

// What an operation wrote on standard output (the INFO lines).
std::string info_of(const std::function<void()>& body) {
  testing::internal::CaptureStdout();
  body();
  return testing::internal::GetCapturedStdout();
}

// Asking again for the current extent keeps the same storage (data() is unchanged) but zeroes
// every element, so the 9 is gone. With no size the extent is 1000.
TEST(DynamicArray1, AllocWithItsOwnExtentRefillsTheSameStorage) {
  fem::array1<int> a;
  ai::alloc_prv(a, 4);
  a(2) = 9;
  const int* storage = a.data();
  ai::alloc_prv(a, 4);
  EXPECT_EQ(a.data(), storage);
  EXPECT_EQ(values(a), (std::vector<int>{0, 0, 0, 0}));
  ai::alloc_prv(a);
  EXPECT_EQ(a.size(), 1000u);
}

// alloc_prv(A, 0) and reduce_prv(A, 0) on an array of extent 3 holding 1, 2, 3, and
// alloc_prv(A, 0) on an unallocated one.
struct below_one_case {
  const char* module;
  bool alloc_keeps;          // alloc_prv(0) leaves the array as it was
  bool reduce_unallocates;   // reduce_prv(0) leaves it unallocated (else empty)
  std::function<void(int, int)> run;  // (operation: 0 alloc, 1 reduce, 2 alloc unallocated), size
  std::function<std::pair<bool, std::size_t>()> state;
};

// The returned functions capture a by reference, so they act on an array declared in the test, and
// that array must outlive the case. run always deallocates first, then, except for operation 2,
// builds extent 3 filled with fill(1..3). This way each operation starts from a known state
// whatever ran before.
template <class Array, class Fill>
below_one_case make_case(const char* module, bool keeps, bool unallocates, Array& a, Fill fill,
                         void (*alloc)(Array&, std::optional<int>), void (*reduce)(Array&, int)) {
  return {module, keeps, unallocates,
          [&a, fill, alloc, reduce](int op, int n) {
            a.deallocate();
            if (op != 2) {
              a.allocate(3);
              for (std::size_t i = 1; i <= 3; ++i) a(i) = fill(i);
            }
            if (op == 1)
              reduce(a, n);
            else
              alloc(a, n);
          },
          [&a] { return std::pair{a.allocated(), a.size()}; }};
}

// For n = 0 and n = -5, the int, double and complex modules leave an allocated array untouched and
// an unallocated one unallocated, and their reduce unallocates. The real and text modules give an
// allocated empty array in all three cases.
TEST(DynamicArray1, SizesBelowOneFollowEachModulesRule) {
  fem::array1<int> i;
  fem::array1<float> r;
  fem::array1<double> d;
  fem::array1<std::complex<double>> c;
  fem::array1<std::string> t;
  const std::vector<below_one_case> cases = {
      make_case("int", true, true, i, [](std::size_t k) { return static_cast<int>(k); },
                &ai::alloc_prv, &ai::reduce_prv),
      make_case("real", false, false, r, [](std::size_t k) { return static_cast<float>(k); },
                &module_alloc_real_r1::alloc_prv, &module_alloc_real_r1::reduce_prv),
      make_case("double", true, true, d, [](std::size_t k) { return static_cast<double>(k); },
                &module_alloc_real_double_r1::alloc_prv, &module_alloc_real_double_r1::reduce_prv),
      make_case("complex", true, true, c,
                [](std::size_t k) { return std::complex<double>(static_cast<double>(k), 1.0); },
                &module_alloc_complex_double_r1::alloc_prv,
                &module_alloc_complex_double_r1::reduce_prv),
      make_case("char", false, false, t, [](std::size_t k) { return std::string(k, 'x'); },
                &module_alloc_char_r1::alloc_prv, &module_alloc_char_r1::reduce_prv),
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.module);
    for (int n : {0, -5}) {
      c.run(0, n);
      EXPECT_EQ(c.state(), (c.alloc_keeps ? std::pair{true, std::size_t{3}} : std::pair{true, std::size_t{0}}));
      c.run(2, n);
      EXPECT_EQ(c.state(), (c.alloc_keeps ? std::pair{false, std::size_t{0}} : std::pair{true, std::size_t{0}}));
      c.run(1, n);
      EXPECT_EQ(c.state(), (c.reduce_unallocates ? std::pair{false, std::size_t{0}}
                                                 : std::pair{true, std::size_t{0}}));
    }
  }
  i.allocate(3);
  i(2) = 5;
  ai::alloc_prv(i, 0);
  EXPECT_EQ(values(i), (std::vector<int>{0, 5, 0}));  // values untouched too
}

// From nothing, extend with no amount gives 1000 zeros. Extend 5 keeps a(1000) and adds zeros up
// to 1005. Amounts of 0 or below change nothing, even on an unallocated array, which stays
// unallocated.
TEST(DynamicArray1, ExtendKeepsValuesAndFills) {
  fem::array1<int> a;
  ai::extend_prv(a);
  EXPECT_TRUE(a.allocated());
  EXPECT_EQ(a.size(), 1000u);
  EXPECT_EQ(std::count(a.begin(), a.end(), 0), 1000);
  a(1000) = 4;
  ai::extend_prv(a, 5);
  ASSERT_EQ(a.size(), 1005u);
  EXPECT_EQ(a(1000), 4);
  EXPECT_EQ(a(1005), 0);
  ai::extend_prv(a, 0);
  ai::extend_prv(a, -3);
  EXPECT_EQ(a.size(), 1005u);
  fem::array1<int> b;
  ai::extend_prv(b, 0);
  EXPECT_FALSE(b.allocated());
  ai::extend_prv(b, 7);
  EXPECT_EQ(b.size(), 7u);
}

struct enlarge_case {
  int start;                // extent before; -1: unallocated
  std::optional<int> size;  // size asked for
  bool fit;
  // What enlarge1 returns. In the table this is the size asked for, or, when no size is given, the
  // old extent plus one (1001 from 1000, 1 from unallocated).
  int result;
  std::size_t extent;
};

class Enlarge1 : public testing::TestWithParam<enlarge_case> {};

// a is prefilled with 3 so the loop can tell kept elements (3) from new ones (0). b runs
// enlarge_prv with the same arguments, which must reach the same extent.
TEST_P(Enlarge1, GrowsByChunksOrExactly) {
  const auto& c = GetParam();
  fem::array1<int> a;
  if (c.start >= 0) a.allocate(static_cast<std::size_t>(c.start), 3);
  EXPECT_EQ(ai::enlarge1(a, c.size, {.fit = c.fit}), c.result);
  EXPECT_EQ(a.size(), c.extent);
  for (std::size_t i = 1; i <= a.size(); ++i)
    ASSERT_EQ(a(i), i <= static_cast<std::size_t>(std::max(c.start, 0)) ? 3 : 0) << i;
  fem::array1<int> b;
  if (c.start >= 0) b.allocate(static_cast<std::size_t>(c.start));
  ai::enlarge_prv(b, c.size, {.fit = c.fit});
  EXPECT_EQ(b.size(), c.extent);
}

// Without fit, growth adds whole chunks of 1000 until the size is covered. From 10, asking for
// 2500 needs 3000 more, giving 3010; from nothing it gives 3000. With fit the extent is exactly
// the size, and a size at or below the extent changes nothing.
INSTANTIATE_TEST_SUITE_P(
    Table, Enlarge1,
    testing::Values(enlarge_case{1000, {}, false, 1001, 2000},  // grows even with room
                    enlarge_case{1000, {}, true, 1001, 1001},
                    enlarge_case{-1, {}, false, 1, 1000}, enlarge_case{-1, {}, true, 1, 1},
                    enlarge_case{-1, 2500, false, 2500, 3000},
                    enlarge_case{10, 2500, false, 2500, 3010},
                    enlarge_case{10, 2500, true, 2500, 2500},
                    enlarge_case{10, 5, false, 5, 10},  // never shrinks
                    enlarge_case{10, 5, true, 5, 10}, enlarge_case{-1, 0, false, 0, 0}));

// Index 1500 without fit needs two chunks, so the extent is 2000; with fit it is exactly 1500.
// Case c shows that fit given as false still uses the 1000 chunk.
TEST(DynamicArray1, SetGrowsAsFarAsNeeded) {
  fem::array1<int> a;
  ai::set_prv(a, 7, 1500);
  ASSERT_EQ(a.size(), 2000u);
  EXPECT_EQ(a(1500), 7);
  EXPECT_EQ(std::count(a.begin(), a.end(), 0), 1999);
  fem::array1<int> b;
  ai::set_prv(b, 7, 1500, {.fit = true});
  ASSERT_EQ(b.size(), 1500u);
  EXPECT_EQ(b(1500), 7);
  // Present and false is the same as absent.
  fem::array1<int> c;
  ai::set_prv(c, 7, 3, {.fit = false, .add = false});
  EXPECT_EQ(c.size(), 1000u);
}

// add sums with the old value (5 + 2 = 7, and (1,2) + (0.5,-4) = (1.5,-2)), while a set without
// add overwrites. On an empty double array, fit plus add grows to exactly 2 and adds to 0.
TEST(DynamicArray1, AddSumsWithTheOldValue) {
  fem::array1<int> a(3);
  a(3) = 5;
  ai::set_prv(a, 2, 3, {.add = true});
  EXPECT_EQ(a(3), 7);
  ai::set_prv(a, 2, 3);
  EXPECT_EQ(a(3), 2);
  fem::array1<std::complex<double>> z(2);
  z(2) = {1.0, 2.0};
  module_alloc_complex_double_r1::set_prv(z, {0.5, -4.0}, 2, {.add = true});
  EXPECT_EQ(z(2), std::complex<double>(1.5, -2.0));
  fem::array1<double> d;
  module_alloc_real_double_r1::set_prv(d, 1.5, 2, {.fit = true, .add = true});
  EXPECT_EQ(d.vec(), (std::vector<double>{0.0, 1.5}));
  fem::array1<float> f(1);
  f(1) = 1.0f;
  module_alloc_real_r1::set_prv(f, 2.0f, 1, {.add = true});
  EXPECT_EQ(f(1), 3.0f);
}

struct insert_case {
  const char* what;
  std::vector<int> start;  // empty with unallocated = true: no array
  bool unallocated;
  int x, k;
  fem::dynamic::insert_options options;
  std::vector<int> head;  // the first values after the call
  std::size_t extent;
};

// Inserting at k shifts elements k and up by one and always adds room. With fit the extent goes
// from 3 to 4; without fit it goes to 1003, one chunk beyond. The table shows that insert given as
// false still shifts, and that add is ignored when inserting.
TEST(DynamicArray1, InsertShiftsUpAndAlwaysGrows) {
  const std::vector<insert_case> cases = {
      {"fit", {10, 20, 30}, false, 15, 2, {.fit = true, .insert = true}, {10, 15, 20, 30}, 4},
      {"chunk", {10, 20, 30}, false, 15, 2, {.insert = true}, {10, 15, 20, 30, 0}, 1003},
      {"insert given as false", {10, 20, 30}, false, 15, 2, {.fit = true, .insert = false},
       {10, 15, 20, 30}, 4},
      {"at the end", {10, 20, 30}, false, 40, 4, {.fit = true, .insert = true}, {10, 20, 30, 40}, 4},
      {"at the front", {10, 20, 30}, false, 5, 1, {.fit = true, .insert = true}, {5, 10, 20, 30}, 4},
      {"add makes no difference", {10, 20, 30}, false, 15, 2,
       {.fit = true, .add = true, .insert = true}, {10, 15, 20, 30}, 4},
      {"unallocated", {}, true, 9, 1, {.insert = true}, {9, 0}, 1000},
      {"unallocated, fit", {}, true, 9, 1, {.fit = true, .insert = true}, {9}, 1},
      // Past the first new element: the array reaches k instead of storing outside it.
      {"beyond the end, fit", {10, 20, 30}, false, 50, 6, {.fit = true, .insert = true},
       {10, 20, 30, 0, 0, 50}, 6},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    fem::array1<int> a;
    if (!c.unallocated) {
      a.allocate(c.start.size());
      std::copy(c.start.begin(), c.start.end(), a.begin());
    }
    ai::set_prv(a, c.x, c.k, c.options);
    ASSERT_EQ(a.size(), c.extent);
    // The first head.size() elements must match head, and every element after them must be zero.
    // The long casts are there for iterator arithmetic.
    EXPECT_EQ(std::vector<int>(a.begin(), a.begin() + static_cast<long>(c.head.size())), c.head);
    EXPECT_EQ(std::count(a.begin() + static_cast<long>(c.head.size()), a.end(), 0),
              static_cast<long>(c.extent - c.head.size()));
  }
}

// Builds a sorted list by inserting each x before the first stored value not below it, with fit so
// the extent stays n. For 7, 3, 9 the positions found are 1, 1 and 3, giving {3, 7, 9}. alloc_prv
// with 0 on an unallocated int array leaves it unallocated, so the first insert starts from
// nothing.
TEST(DynamicArray1, InsertionsBuildAnAscendingList) {
  fem::array1<int> a;
  ai::alloc_prv(a, 0);
  int n = 0;
  for (int x : {7, 3, 9, 1, 5}) {
    int p = 1;
    while (p <= n && a(static_cast<std::size_t>(p)) < x) ++p;
    ai::set_prv(a, x, p, {.fit = true, .insert = true});
    ++n;
  }
  EXPECT_EQ(values(a), (std::vector<int>{1, 3, 5, 7, 9}));
}

// A size above the extent prints the INFO line and keeps the values. A size equal to the extent is
// silent and changes nothing. A smaller size keeps the leading elements. On an unallocated array
// it only reports.
TEST(DynamicArray1, ReduceCutsOrReportsAndLeavesTheArray) {
  fem::array1<int> a(5);
  for (std::size_t i = 1; i <= 5; ++i) a(i) = static_cast<int>(10 * i);
  EXPECT_EQ(info_of([&] { ai::reduce_prv(a, 6); }),
            "INFO: (module_ALLOC_int_r1/reduce) Given dimension is too large\n");
  EXPECT_EQ(values(a), (std::vector<int>{10, 20, 30, 40, 50}));
  EXPECT_EQ(info_of([&] { ai::reduce_prv(a, 5); }), "");
  EXPECT_EQ(a.size(), 5u);
  EXPECT_EQ(info_of([&] { ai::reduce_prv(a, 2); }), "");
  EXPECT_EQ(values(a), (std::vector<int>{10, 20}));
  fem::array1<int> none;
  EXPECT_EQ(info_of([&] { ai::reduce_prv(none, 2); }),
            "INFO: (module_ALLOC_int_r1/reduce) Variable not allocated\n");
  EXPECT_FALSE(none.allocated());
}

struct message_case {
  const char* not_allocated;
  const char* too_large;
  std::function<void(int)> reduce_unallocated;  // reduce_prv(unallocated, n)
  std::function<void(int)> reduce_extent_one;   // reduce_prv(allocated with extent 1, n)
};

// The reduce messages spell the module as module_ALLOC_..., unlike the lowercase module_alloc_...
// of the alloc errors. Reducing an extent-1 array to 1 must print nothing.
TEST(DynamicArray1, ReduceMessagesOfEveryModule) {
  const auto cases = std::vector<message_case>{
      {"(module_ALLOC_int_r1/reduce) Variable not allocated",
       "(module_ALLOC_int_r1/reduce) Given dimension is too large",
       [](int n) { fem::array1<int> a; ai::reduce_prv(a, n); },
       [](int n) { fem::array1<int> a(1); ai::reduce_prv(a, n); }},
      {"(module_ALLOC_real_r1/reduce) Variable not allocated",
       "(module_ALLOC_real_r1/reduce) Given dimension is too large",
       [](int n) { fem::array1<float> a; module_alloc_real_r1::reduce_prv(a, n); },
       [](int n) { fem::array1<float> a(1); module_alloc_real_r1::reduce_prv(a, n); }},
      {"(module_ALLOC_real_DOUBLE_r1/reduce) Variable not allocated",
       "(module_ALLOC_real_DOUBLE_r1/reduce) Given dimension is too large",
       [](int n) { fem::array1<double> a; module_alloc_real_double_r1::reduce_prv(a, n); },
       [](int n) { fem::array1<double> a(1); module_alloc_real_double_r1::reduce_prv(a, n); }},
      {"(module_ALLOC_complex_DOUBLE_r1/reduce) Variable not allocated",
       "(module_ALLOC_complex_DOUBLE_r1/reduce) Given dimension is too large",
       [](int n) {
         fem::array1<std::complex<double>> a;
         module_alloc_complex_double_r1::reduce_prv(a, n);
       },
       [](int n) {
         fem::array1<std::complex<double>> a(1);
         module_alloc_complex_double_r1::reduce_prv(a, n);
       }},
      {"(module_ALLOC_char_r1/reduce) Variable not allocated",
       "(module_ALLOC_char_r1/reduce) Given dimension is too large",
       [](int n) { fem::array1<std::string> a; module_alloc_char_r1::reduce_prv(a, n); },
       [](int n) { fem::array1<std::string> a(1); module_alloc_char_r1::reduce_prv(a, n); }},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(info_of([&] { c.reduce_unallocated(1); }), std::string("INFO: ") + c.not_allocated + "\n");
    EXPECT_EQ(info_of([&] { c.reduce_extent_one(2); }), std::string("INFO: ") + c.too_large + "\n");
    EXPECT_EQ(info_of([&] { c.reduce_extent_one(1); }), "");
  }
}

// Each body asks for storage that cannot be had, through alloc, extend, set, enlarge1 with fit, or
// a float array of 1 << 30. The run must end with status 1 and exactly that module's alloc ERROR
// line.
TEST(DynamicArray1, StorageThatCannotBeHadEndsTheRunWithTheAllocMessage) {
  const struct {
    std::function<void()> body;
    const char* message;
  } cases[] = {
      {[] { fem::array1<int> a; ai::alloc_prv(a, INT_MAX); },
       "ERROR: (module_alloc_int_r1/alloc) unable to allocate variable\n"},
      {[] { fem::array1<double> a(10); module_alloc_real_double_r1::extend_prv(a, INT_MAX); },
       "ERROR: (module_alloc_real_DOUBLE_r1/alloc) unable to allocate variable\n"},
      {[] { fem::array1<std::complex<double>> a; module_alloc_complex_double_r1::set_prv(a, 1.0, INT_MAX); },
       "ERROR: (module_alloc_complex_DOUBLE_r1/alloc) unable to allocate variable\n"},
      {[] { fem::array1<std::string> a; module_alloc_char_r1::enlarge1(a, INT_MAX, {.fit = true}); },
       "ERROR: (module_alloc_char_r1/alloc) unable to allocate variable\n"},
      {[] { fem::array1<float> a; module_alloc_real_r1::alloc_prv(a, 1 << 30); },
       "ERROR: (module_alloc_real_r1/alloc) unable to allocate variable\n"},
  };
  for (const auto& c : cases) {
    const auto r = test_support::run_inline(c.body);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, c.message);
  }
}

// Texts start blank. The fourth argument of set_prv, 5 here, is the element length, so "abcdefgh"
// is stored as "abcde". Setting at 4 with fit grows 2 → 4, and extend 2 gives 6. Reduce to 0
// leaves an allocated empty array. dealloc_prv on an array already deallocated leaves it
// unallocated.
TEST(DynamicArray1, TextsAreCutToTheElementLength) {
  namespace ac = module_alloc_char_r1;
  fem::array1<std::string> a;
  ac::alloc_prv(a, 2);
  EXPECT_EQ(a.vec(), (std::vector<std::string>{"", ""}));  // fill: blank texts
  ac::set_prv(a, "abcdefgh", 1, 5);
  ac::set_prv(a, "xy", 4, 5, {.fit = true});
  EXPECT_EQ(a.vec(), (std::vector<std::string>{"abcde", "", "", "xy"}));
  ac::extend_prv(a, 2);
  EXPECT_EQ(a.size(), 6u);
  EXPECT_EQ(a(1), "abcde");
  ac::reduce_prv(a, 0);
  EXPECT_TRUE(a.allocated());
  EXPECT_EQ(a.size(), 0u);
  ac::dealloc_prv(a);
  EXPECT_FALSE(a.allocated());
  ac::dealloc_prv(a);
  EXPECT_FALSE(a.allocated());
}

}  // namespace
