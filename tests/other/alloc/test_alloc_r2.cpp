/*
 * Tests the two-dimensional alloc modules for int, logical, float and double elements on 1-based,
 * column-major fem::array2. It checks how alloc, extend, enlarge and set choose both extents:
 * chunks of 1000, fit1 and fit2, and a square first growth. It checks that existing elements keep
 * their (i, j) place. It covers setting a whole row or column with setv_prv, logical add as OR,
 * the INFO lines of reduce caught from standard output, and the ERROR exits caught with
 * test_support::run_inline.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <climits>
#include <functional>
#include <ranges>
#include <string>
#include <vector>

#include "module_alloc.hpp"
#include "test_support.hpp"

namespace {

namespace a2 = module_alloc_int_r2;

std::string info_of(const std::function<void()>& body) {
  testing::internal::CaptureStdout();
  body();
  return testing::internal::GetCapturedStdout();
}

// Non-zero elements as (i, j, value).
std::vector<std::array<int, 3>> nonzeros(const fem::array2<int>& a) {
  std::vector<std::array<int, 3>> out;
  // Scans column by column, so expected lists are written in order of j, then i.
  for (std::size_t j = 1; j <= a.extent2(); ++j)
    for (std::size_t i = 1; i <= a.extent1(); ++i)
      if (a(i, j) != 0) out.push_back({static_cast<int>(i), static_cast<int>(j), a(i, j)});
  return out;
}

// With no first size, dimension 1 defaults to 1000. Refilling with the same extents keeps the
// storage and zeroes it. Sizes 0 and -4 leave an allocated array of size 0.
TEST(DynamicArray2, AllocDefaultsAndRefill) {
  fem::array2<int> a;
  a2::alloc_prv(a, {}, 3);
  EXPECT_EQ(a.extent1(), 1000u);
  EXPECT_EQ(a.extent2(), 3u);
  a2::alloc_prv(a, 2, 3);
  a(2, 3) = 8;
  const int* storage = a.data();
  a2::alloc_prv(a, 2, 3);
  EXPECT_EQ(a.data(), storage);
  EXPECT_TRUE(nonzeros(a).empty());
  a2::alloc_prv(a, 0, -4);  // no size makes the 2-D call do nothing
  EXPECT_TRUE(a.allocated());
  EXPECT_EQ(a.size(), 0u);
}

// From nothing, extend on dimension 1 by 5 makes 5 x 5. Later calls grow dimension 1 by 2 (7),
// dimension 2 by 1 and 1 (7), and 0 changes nothing. Extending double with no amount from nothing
// gives 1000 x 1000.
TEST(DynamicArray2, ExtendGrowsOneDimensionKeepingEveryElementInPlace) {
  fem::array2<int> a;
  a2::extend_prv(a, 1, 5);
  ASSERT_EQ(a.extent1(), 5u);
  ASSERT_EQ(a.extent2(), 5u);
  EXPECT_TRUE(nonzeros(a).empty());
  a(2, 3) = 23;
  a(5, 5) = 55;
  a2::extend_prv(a, 1, 2);
  a2::extend_prv(a, 2, 1);
  a2::extend_prv(a, 7, 1);  // any d but 1 is dimension 2
  a2::extend_prv(a, 1, 0);
  EXPECT_EQ(a.extent1(), 7u);
  EXPECT_EQ(a.extent2(), 7u);
  EXPECT_EQ(nonzeros(a), (std::vector<std::array<int, 3>>{{2, 3, 23}, {5, 5, 55}}));
  fem::array2<double> d;
  module_alloc_real_double_r2::extend_prv(d, 2);
  EXPECT_EQ(d.extent1(), 1000u);
  EXPECT_EQ(d.extent2(), 1000u);
}

// Extents equal to the current ones are silent. If either size is larger, the call only reports
// and both extents stay. Reducing to 2 x 2 keeps the leading block, whose column-major contents
// are 11, 21, 12, 22.
TEST(DynamicArray2, ReduceToTheLeadingBlockOrReport) {
  fem::array2<int> a(3, 4);
  for (std::size_t j = 1; j <= 4; ++j)
    for (std::size_t i = 1; i <= 3; ++i) a(i, j) = static_cast<int>(10 * i + j);
  EXPECT_EQ(info_of([&] { a2::reduce_prv(a, 3, 4); }), "");
  const std::string too_large = "INFO: (module_ALLOC_int_r2/reduce) Given dimension is too large\n";
  EXPECT_EQ(info_of([&] { a2::reduce_prv(a, 4, 1); }), too_large);
  EXPECT_EQ(info_of([&] { a2::reduce_prv(a, 1, 5); }), too_large);
  EXPECT_EQ(a.extent1(), 3u);
  EXPECT_EQ(a.extent2(), 4u);
  a2::reduce_prv(a, 2, 2);
  ASSERT_EQ(a.extent1(), 2u);
  ASSERT_EQ(a.extent2(), 2u);
  EXPECT_EQ(a.vec(), (std::vector<int>{11, 21, 12, 22}));
  fem::array2<int> none;
  EXPECT_EQ(info_of([&] { a2::reduce_prv(none, 1, 1); }),
            "INFO: (module_ALLOC_int_r2/reduce) Variable not allocated\n");
}

// From nothing, the first growth gives both dimensions the same extent: 3 x 3 with fit. Without
// fit, a size of 2500 on dimension 1 gives 3000 by chunks, while dimension 2 gets 1000. With no
// size, enlarge1 returns the old extent plus one (1001) and adds one chunk.
TEST(DynamicArray2, EnlargeFirstGrowthIsSquare) {
  fem::array2<int> a;
  EXPECT_EQ(a2::enlarge1(a, 2, 3, {.fit = true}), 3);
  EXPECT_EQ(a.extent1(), 3u);
  EXPECT_EQ(a.extent2(), 3u);
  fem::array2<int> b;
  EXPECT_EQ(a2::enlarge1(b, 1, 2500), 2500);
  EXPECT_EQ(b.extent1(), 3000u);
  EXPECT_EQ(b.extent2(), 1000u);
  EXPECT_EQ(a2::enlarge1(b, 2), 1001);  // grows even with room
  EXPECT_EQ(b.extent2(), 2000u);
}

TEST(DynamicArray2, EnlargeWithFit2EndsExactlyAtTheSecondSize) {
  fem::array2<int> a(4, 6);
  a(4, 6) = 46;
  a(1, 2) = 12;
  // Larger: the reduce step reports and changes nothing, then dimension 2 grows exactly.
  EXPECT_EQ(info_of([&] { a2::enlarge_prv(a, 4, 9, {.fit2 = true}); }),
            "INFO: (module_ALLOC_int_r2/reduce) Given dimension is too large\n");
  EXPECT_EQ(a.extent1(), 4u);
  EXPECT_EQ(a.extent2(), 9u);
  EXPECT_EQ(nonzeros(a), (std::vector<std::array<int, 3>>{{1, 2, 12}, {4, 6, 46}}));
  // Smaller: cut down to it.
  EXPECT_EQ(info_of([&] { a2::enlarge_prv(a, 4, 3, {.fit2 = true}); }), "");
  EXPECT_EQ(a.extent2(), 3u);
  EXPECT_EQ(nonzeros(a), (std::vector<std::array<int, 3>>{{1, 2, 12}}));
  // Without fit2: chunks, never a cut.
  a2::enlarge_prv(a, 5, 2, {.fit1 = true});
  EXPECT_EQ(a.extent1(), 5u);
  EXPECT_EQ(a.extent2(), 3u);
}

// Column 1200 needs two chunks, so dimension 2 becomes 2000 while dimension 1 takes the 1000
// default; add then gives 7 + 5 = 12. With both fits, storing at (2, 1) from nothing gives 2 x 2,
// the square first growth.
TEST(DynamicArray2, SetAndAdd) {
  fem::array2<int> a;
  a2::set_prv(a, 7, 3, 1200);
  EXPECT_EQ(a.extent1(), 1000u);
  EXPECT_EQ(a.extent2(), 2000u);
  a2::set_prv(a, 5, 3, 1200, {.add = true});
  EXPECT_EQ(nonzeros(a), (std::vector<std::array<int, 3>>{{3, 1200, 12}}));
  fem::array2<float> f;
  module_alloc_real_r2::set_prv(f, 1.5f, 2, 1, {.fit1 = true, .fit2 = true});
  EXPECT_EQ(f.extent1(), 2u);
  EXPECT_EQ(f.extent2(), 2u);
  EXPECT_EQ(f(2, 1), 1.5f);
}

// Each case sets b(1, 2) to old and then stores x. With add the result is old OR x; without add x
// simply overwrites, so (true, false) gives false.
TEST(DynamicArray2, LogicalAddIsOr) {
  namespace al = module_alloc_log_r2;
  fem::array2<bool> b;
  al::alloc_prv(b, 2, 2);
  const struct {
    bool old, x, add, result;
  } cases[] = {{false, false, true, false}, {false, true, true, true}, {true, false, true, true},
               {true, true, true, true},    {true, false, false, false}};
  for (const auto& c : cases) {
    b(1, 2) = c.old;
    al::set_prv(b, c.x, 1, 2, {.add = c.add});
    EXPECT_EQ(static_cast<bool>(b(1, 2)), c.result) << c.old << c.x << c.add;
  }
  // setv_prv with add ORs the vector into row 2 element by element. The true at (2, 1) survives
  // adding false, and so does the true set by hand at (2, 2).
  al::setv_prv(b, {true, false}, {.row = 2, .add = true});
  b(2, 2) = true;
  al::setv_prv(b, {false, false}, {.row = 2, .add = true});
  EXPECT_TRUE(b(2, 1));
  EXPECT_TRUE(b(2, 2));
}

TEST(DynamicArray2, SetColumnWithFit1SizesDimensionOneToTheVector) {
  fem::array2<int> a;
  // From nothing, fit1 sizes dimension 1 to the vector's length, 3, and the square first growth
  // makes 3 x 3. Column 4 then needs one chunk, giving 1003.
  a2::setv_prv(a, std::vector<int>{7, 8, 9}, {.col = 4, .fit1 = true});
  ASSERT_EQ(a.extent1(), 3u);
  ASSERT_EQ(a.extent2(), 1003u);
  EXPECT_EQ(nonzeros(a), (std::vector<std::array<int, 3>>{{1, 4, 7}, {2, 4, 8}, {3, 4, 9}}));
  // Connectivity stored column by column, the way meshes are read.
  fem::array2<double> z;
  for (int e = 1; e <= 5; ++e)
    module_alloc_real_double_r2::setv_prv(z, {1.0 * e, 2.0 * e}, {.col = e, .fit1 = true});
  EXPECT_EQ(z.extent1(), 2u);
  EXPECT_EQ(z.extent2(), 2u + 1000u);  // 2 x 2 first, then one chunk
  EXPECT_EQ(z(2, 5), 10.0);
}

// a is 3 x 4, every element 1. Adding {5, 6, 7} into row 2 touches only columns 1 to 3, so a(2, 3)
// = 1 + 7 = 8 and column 4 keeps 1. column(1)[1] is row 2 of column 1, because the column is
// indexed from 0.
TEST(DynamicArray2, SetRowTouchesOnlyItsFirstElementsAndTakesAnyView) {
  fem::array2<int> a(3, 4, 1);
  const std::vector<int> source = {5, 0, 6, 0, 7};
  auto kept = source | std::views::filter([](int v) { return v != 0; });
  std::vector<int> picked(kept.begin(), kept.end());
  a2::setv_prv(a, picked, {.row = 2, .add = true});
  EXPECT_EQ(a.column(1)[1], 6);
  EXPECT_EQ(a(2, 3), 8);
  EXPECT_EQ(a(2, 4), 1);  // beyond the vector: untouched
  // A row of another array2 is a strided view: column-major storage.
  fem::array2<int> src(2, 3);
  src(1, 1) = 1, src(1, 2) = 2, src(1, 3) = 3;
  auto row1 = std::views::iota(std::size_t{1}, std::size_t{4}) |
              std::views::transform([&src](std::size_t j) { return src(1, j); });
  // Without add, row 3 is overwritten in columns 1 to 3 by the view's 1, 2, 3, and column 4 keeps
  // its 1.
  a2::setv_prv(a, row1, {.row = 3});
  EXPECT_EQ(a(3, 1), 1);
  EXPECT_EQ(a(3, 3), 3);
  EXPECT_EQ(a(3, 4), 1);
}

// Giving both row and col, or neither, ends the run with status 1 and the module's own set
// message. Every module is tried with both option sets.
TEST(DynamicArray2, SettingAVectorNeedsExactlyOneOfRowAndCol) {
  const struct {
    const char* message;
    std::function<void(fem::dynamic::setv_options)> setv;
  } modules[] = {
      {"(module_ALLOC_int_r2/set) Either row or col (not both) must appear when setting a vector",
       [](fem::dynamic::setv_options o) { fem::array2<int> a; a2::setv_prv(a, {1, 2}, o); }},
      {"(module_ALLOC_log_r2/set) Either row or col (not both) must appear when setting a vector",
       [](fem::dynamic::setv_options o) {
         fem::array2<bool> a;
         module_alloc_log_r2::setv_prv(a, {true}, o);
       }},
      {"(module_ALLOC_real_r2/set) Either row or col (not both) must appear when setting a vector",
       [](fem::dynamic::setv_options o) {
         fem::array2<float> a;
         module_alloc_real_r2::setv_prv(a, {1.0f}, o);
       }},
      {"(module_ALLOC_real_DOUBLE_r2/set) Either row or col (not both) must appear when setting a "
       "vector",
       [](fem::dynamic::setv_options o) {
         fem::array2<double> a;
         module_alloc_real_double_r2::setv_prv(a, {1.0}, o);
       }},
  };
  for (const auto& m : modules) {
    for (const fem::dynamic::setv_options o :
         {fem::dynamic::setv_options{.row = 1, .col = 1}, fem::dynamic::setv_options{.fit1 = true}}) {
      const auto r = test_support::run_inline([&] { m.setv(o); });
      EXPECT_EQ(r.status, 1);
      EXPECT_EQ(r.err, std::string("ERROR: ") + m.message + "\n");
    }
  }
}

// For each module, reducing an unallocated array prints "Variable not allocated", and reducing a 1
// x 1 array to 2 x 1 prints "Given dimension is too large". A huge allocation, made through alloc,
// extend or set, ends with status 1 and the alloc ERROR line. That line spells the module name
// differently from the reduce lines.
TEST(DynamicArray2, MessagesOfEveryModule) {
  const struct {
    const char* name;
    const char* alloc;
    std::function<void(int)> reduce;  // on an unallocated array, then on a 1 x 1 one
    std::function<void()> huge;
  } modules[] = {
      {"module_ALLOC_int_r2", "(module_alloc_int_r2/alloc) unable to allocate variable",
       [](int n) { fem::array2<int> a; if (n) a.allocate(1, 1); a2::reduce_prv(a, 2, 1); },
       [] { fem::array2<int> a; a2::alloc_prv(a, 1 << 16, 1 << 16); }},
      {"module_ALLOC_log_r2", "(module_alloc_log_r2/alloc) unable to allocate variable",
       [](int n) { fem::array2<bool> a; if (n) a.allocate(1, 1); module_alloc_log_r2::reduce_prv(a, 2, 1); },
       [] { fem::array2<bool> a; module_alloc_log_r2::alloc_prv(a, 1 << 16, 1 << 16); }},
      {"module_ALLOC_real_r2", "(module_alloc_real_r2/alloc) unable to allocate variable",
       [](int n) { fem::array2<float> a; if (n) a.allocate(1, 1); module_alloc_real_r2::reduce_prv(a, 2, 1); },
       [] { fem::array2<float> a(2, 2); module_alloc_real_r2::extend_prv(a, 2, INT_MAX); }},
      {"module_ALLOC_real_DOUBLE_r2", "(module_alloc_real_DOUBLE_r2/alloc) unable to allocate variable",
       [](int n) {
         fem::array2<double> a;
         if (n) a.allocate(1, 1);
         module_alloc_real_double_r2::reduce_prv(a, 2, 1);
       },
       [] { fem::array2<double> a; module_alloc_real_double_r2::set_prv(a, 1.0, 1, INT_MAX); }},
  };
  for (const auto& m : modules) {
    const std::string name = m.name;
    EXPECT_EQ(info_of([&] { m.reduce(0); }), "INFO: (" + name + "/reduce) Variable not allocated\n");
    EXPECT_EQ(info_of([&] { m.reduce(1); }), "INFO: (" + name + "/reduce) Given dimension is too large\n");
    const auto r = test_support::run_inline(m.huge);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, std::string("ERROR: ") + m.alloc + "\n");
  }
}

}  // namespace
