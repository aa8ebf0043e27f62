/*
 * Checks module_bsearch::bsearch, which returns the 1-based position of x among the first n
 * ascending values, or minus the 1-based position where x would be inserted. A table of cases runs
 * each search on a vector and on a span of it. Further tests search a lazily computed strided view
 * and equal values, and grow an fem::array1 by inserting where each failed search points.
 */
#include <gtest/gtest.h>

#include <ranges>
#include <span>
#include <vector>

#include "fem_array.hpp"
#include "module_alloc.hpp"
#include "module_bsearch.hpp"

namespace {

struct search_case {
  std::vector<int> v;
  int n, x, result;
};

class Bsearch : public testing::TestWithParam<search_case> {};

// Worked case: in {2, 4, 6, 8}, 5 falls between 4 (position 2) and 6 (position 3), so the answer
// is -3. A 9 goes after all four values, giving -5.
TEST_P(Bsearch, IndexOrMinusTheInsertionPosition) {
  const auto& c = GetParam();
  EXPECT_EQ(module_bsearch::bsearch(c.n, c.v, c.x), c.result);
  EXPECT_EQ(module_bsearch::bsearch(c.n, std::span<const int>(c.v), c.x), c.result);
}

// An n of 0 or below searches nothing and gives -1. With {2, 4} and n = 5, 9 still lands at
// insertion position 3.
INSTANTIATE_TEST_SUITE_P(
    Table, Bsearch,
    testing::Values(search_case{{2, 4, 6, 8}, 4, 2, 1}, search_case{{2, 4, 6, 8}, 4, 6, 3},
                    search_case{{2, 4, 6, 8}, 4, 8, 4}, search_case{{2, 4, 6, 8}, 4, 1, -1},
                    search_case{{2, 4, 6, 8}, 4, 5, -3}, search_case{{2, 4, 6, 8}, 4, 9, -5},
                    search_case{{2, 4, 6, 8}, 4, 3, -2}, search_case{{2, 4, 6, 8}, 4, 7, -4},
                    search_case{{2, 4, 6, 8}, 4, 4, 2},
                    search_case{{2, 4, 6, 8}, 0, 5, -1}, search_case{{2, 4, 6, 8}, -3, 9, -1},
                    search_case{{}, 0, 5, -1}, search_case{{2}, 1, 3, -2},
                    search_case{{2}, 1, 2, 1}, search_case{{2}, 1, 1, -1},
                    // only the first n count
                    search_case{{2, 4, 6, 8}, 2, 6, -3}, search_case{{2, 4, 6, 8}, 3, 8, -4},
                    // n above the array's size: the search stays inside it
                    search_case{{2, 4}, 5, 9, -3}, search_case{{}, 3, 1, -1}));

TEST(Bsearch, StridedViewsAndRepeatedValues) {
  // Second row of a 2 x 5 column-major array: every other element.
  const std::vector<int> storage = {0, 1, 0, 3, 0, 5, 0, 7, 0, 9};
  // The view yields 1, 3, 5, 7, 9. The 7 is found at position 4, and 4 would be inserted before 5,
  // at position 3.
  const auto row = std::views::iota(std::size_t{0}, std::size_t{5}) |
                   std::views::transform([&storage](std::size_t j) { return storage[2 * j + 1]; });
  EXPECT_EQ(module_bsearch::bsearch(5, row, 7), 4);
  EXPECT_EQ(module_bsearch::bsearch(5, row, 4), -3);
  // With three equal values the test expects position 2, the middle one, not the first match.
  EXPECT_EQ(module_bsearch::bsearch(3, std::vector<int>{5, 5, 5}, 5), 2);
}

// The way vertex lists are built: search, and insert where the search says.
TEST(Bsearch, BuildsAnAscendingListOfDistinctValuesWithInsert) {
  fem::array1<int> list;
  module_alloc_int_r1::alloc_prv(list, 0);
  int n = 0;
  for (int label : {40, 10, 30, 10, 20, 50, 40, 5}) {
    // A negative p is minus the insertion position, so -p is where set_prv inserts. The second 10
    // and the second 40 are found and skipped, and n counts the distinct labels kept.
    const int p = module_bsearch::bsearch(n, list, label);
    if (p < 0) {
      module_alloc_int_r1::set_prv(list, label, -p, {.fit = true, .insert = true});
      ++n;
    }
  }
  module_alloc_int_r1::reduce_prv(list, n);
  EXPECT_EQ(list.vec(), (std::vector<int>{5, 10, 20, 30, 40, 50}));
}

}  // namespace
