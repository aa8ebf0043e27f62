/*
 * Exercises the growable vectors. vector_append writes an element at position n + 1 and grows the
 * storage when needed, while the caller keeps the count n; vector_append_inc advances the count
 * itself. Growth allocates n + 1 for an unallocated vector and otherwise the larger of twice the
 * old size and what is needed, keeping the old values. vector_adjust trims the storage to the
 * final count, and run_inline catches a growth past the byte limit.
 */
#include <gtest/gtest.h>

#include <complex>
#include <cstdint>
#include <optional>
#include <ranges>
#include <string>
#include <vector>

#include "fem_array.hpp"
#include "test_support.hpp"
#include "vector.hpp"

namespace {

TEST(GrowableVector, CapacityDoublesFromOne) {
  fem::array1<int> v;
  std::vector<std::size_t> capacities;
  for (int n = 0; n <= 4; ++n) {
    ::vector::vector_append(n, v, 10 * (n + 1));
    capacities.push_back(v.size());
  }
  // Sizes go 1 (first allocation, n + 1), 2 (max(2, 2)), 4 (max(4, 3)), 4 (position 4 fits) and 8
  // (max(8, 5)).
  EXPECT_EQ(capacities, (std::vector<std::size_t>{1, 2, 4, 4, 8}));
  for (std::size_t i = 1; i <= 5; ++i) EXPECT_EQ(v(i), static_cast<int>(10 * i));
}

struct append_case {
  int start;  // capacity before; -1: unallocated
  int n;
  // Size expected after appending at position n + 1.
  std::size_t capacity;
};

TEST(GrowableVector, AppendCapacities) {
  // A size already big enough for position n + 1 is left alone, as in {4, 3, 4} and {6, 5, 6}.
  // Otherwise it becomes max(2 * start, n + 1), so {4, 4, 8} doubles and {3, 5, 6} gets 6 either
  // way.
  const append_case cases[] = {
      {-1, 0, 1}, {-1, 5, 6},  // unallocated: n + 1
      {4, 10, 11},             // max(8, 11)
      {4, 4, 8},  {4, 3, 4},  {0, 0, 1}, {3, 5, 6}, {6, 5, 6},
  };
  for (const auto& c : cases) {
    fem::array1<double> v;
    if (c.start >= 0) v.allocate(static_cast<std::size_t>(c.start), 1.0);
    ::vector::vector_append(c.n, v, 2.5);
    EXPECT_EQ(v.size(), c.capacity) << c.start << " " << c.n;
    EXPECT_EQ(v(static_cast<std::size_t>(c.n) + 1), 2.5);
    if (c.start > 0) {
      EXPECT_EQ(v(1), 1.0);  // kept through the growth
    }
  }
}

TEST(GrowableVector, ParallelVectorsShareTheCallersCount) {
  fem::array1<int> rows;
  fem::array1<std::complex<double>> values;
  fem::array1<bool> flags;
  int n = 0;
  for (int k = 1; k <= 3; ++k) {
    ::vector::vector_append(n, rows, k);
    ::vector::vector_append(n, values, std::complex<double>(k, -k));
    ::vector::vector_append(n, flags, k % 2 == 1);
    EXPECT_EQ(n, k - 1);  // appends leave the count alone
    ++n;
  }
  EXPECT_EQ(rows(3), 3);
  EXPECT_EQ(values(2), std::complex<double>(2, -2));
  EXPECT_FALSE(flags(2));
  EXPECT_TRUE(flags(3));

  fem::array1<std::int64_t> own;
  int count = 0;
  for (std::int64_t x : {7LL, 8LL, 9LL}) ::vector::vector_append_inc(count, own, x);
  // Three appends grow the size through 1, 2 and 4 while the count reaches 3; vector_adjust then
  // cuts the spare slot.
  EXPECT_EQ(count, 3);
  EXPECT_EQ(own.size(), 4u);
  ::vector::vector_adjust(count, own);
  EXPECT_EQ(own.vec(), (std::vector<std::int64_t>{7, 8, 9}));
}

TEST(GrowableVector, PointerVectors) {
  ::vector::pointer_vector<double> p;
  ::vector::pvector_append(0, p, 1.5);
  // The first append creates the pointed-to vector, and the next two grow it to 2 and then 4.
  ASSERT_TRUE(p);
  EXPECT_EQ(p->size(), 1u);
  ::vector::pvector_append(1, p, 2.5);
  ::vector::pvector_append(2, p, 3.5);
  EXPECT_EQ(p->size(), 4u);
  ::vector::vector_adjust(3, *p);
  EXPECT_EQ(p->vec(), (std::vector<double>{1.5, 2.5, 3.5}));
}

TEST(GrowableVector, AppendAVector) {
  fem::array1<int> v;
  ::vector::vector_append_vector(4, v, 0, std::vector<int>{});
  // With zero elements to copy, the append still grows the storage to the n given, here 4.
  EXPECT_TRUE(v.allocated());
  EXPECT_EQ(v.size(), 4u);  // n elements, nothing stored
  ::vector::vector_append_vector(4, v, 3, std::vector<int>{1, 2, 3, 99});
  EXPECT_EQ(v.size(), 8u);  // max(2 * 4, 7)
  EXPECT_EQ(v(5), 1);
  EXPECT_EQ(v(7), 3);
  // Only the first 3 source values are copied, so the 99 never lands and position 8 keeps its
  // zero.
  EXPECT_EQ(v(8), 0);
  // A strided source: every other element.
  const std::vector<int> storage = {10, 0, 20, 0, 30};
  // Any range serves as the source. This view puts storage[0], storage[2] and storage[4] into
  // positions 8..10, which needs 10 > 8 slots and doubles the size to 16.
  auto every_other = std::views::iota(0, 3) |
                     std::views::transform([&storage](int k) { return storage[2 * k]; });
  ::vector::vector_append_vector(7, v, 3, every_other);
  EXPECT_EQ(v.size(), 16u);
  EXPECT_EQ(v(8), 10);
  EXPECT_EQ(v(10), 30);
  fem::array1<double> w;
  ::vector::vector_append_vector(0, w, 2, std::vector<double>{1.0, 2.0});
  EXPECT_EQ(w.size(), 2u);
  ::vector::vector_append_vector(2, w, 5, std::vector<double>(5, 3.0));
  EXPECT_EQ(w.size(), 7u);  // max(4, 7)
}

TEST(GrowableVector, Adjust) {
  fem::array1<float> v;
  ::vector::vector_adjust(3, v);
  EXPECT_TRUE(v.allocated());
  EXPECT_EQ(v.size(), 3u);
  v(3) = 1.0f;
  const float* storage = v.data();
  ::vector::vector_adjust(3, v);  // already the count: nothing happens
  EXPECT_EQ(v.data(), storage);
  ::vector::vector_adjust(0, v);
  // Trimming to zero still leaves an allocated, empty vector.
  EXPECT_TRUE(v.allocated());
  EXPECT_EQ(v.size(), 0u);
  for (int n = 0; n < 5; ++n) ::vector::vector_append(n, v, static_cast<float>(n));
  ::vector::vector_adjust(5, v);
  EXPECT_EQ(v.vec(), (std::vector<float>{0, 1, 2, 3, 4}));
  EXPECT_EQ(v.vec().capacity(), 5u);  // storage trimmed, not only the extent
  fem::array1<char> c;
  ::vector::vector_append(0, c, 'a');
  ::vector::vector_append(1, c, 'b');
  ::vector::vector_adjust(1, c);
  EXPECT_EQ(c.vec(), std::vector<char>{'a'});
}

TEST(GrowableVector, TextRecords) {
  fem::array1<::vector::text_record> v;
  ::vector::vector_append(0, v, ::vector::text_record("first"));
  ::vector::vector_append(1, v, ::vector::text_record{});  // unallocated text
  ::vector::vector_append(2, v, std::string("third, a longer text"));
  ASSERT_EQ(v.size(), 4u);
  EXPECT_EQ(v(1), "first");
  EXPECT_FALSE(v(2).has_value());
  EXPECT_EQ(v(3), "third, a longer text");
  EXPECT_FALSE(v(4).has_value());  // new positions hold empty records
  ::vector::vector_append(0, v, std::string("replaced"));
  // Appending at an occupied position overwrites it without growing the vector.
  EXPECT_EQ(v(1), "replaced");
  ::vector::vector_adjust(3, v);
  ASSERT_EQ(v.size(), 3u);
  EXPECT_EQ(v(3), "third, a longer text");
}

TEST(GrowableVector, CapacitiesPastTheByteLimitEndTheRunOutOfMemory) {
  const auto r = test_support::run_inline([] {
    fem::array1<double> v;
    ::vector::vector_append(300'000'000, v, 1.0);  // 2.4e9 bytes
  });
  // The run ends with status 1 and the message on standard error, rather than an exception
  // reaching the test.
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "ERROR: out of memory\n");
}

}  // namespace
