// Growable 1-based vectors whose count of elements in use belongs to the caller.
// An append does not raise the count, so one element can go to each of several
// parallel vectors before their shared count is raised once. Full vectors double
// their capacity; vector_adjust trims the capacity to the count at the end.
//
// A vector is a fem::array1<T>: size() is its capacity, allocated() tells whether it
// has storage. A pointer vector is a std::unique_ptr to one, null meaning
// unallocated. Text records are std::optional<std::string> (nullopt: a record whose
// text is unallocated); new positions hold empty records.
//
// The namespace is called `vector`, like the module; always call it qualified
// (::vector::vector_append) so that it is never confused with std::vector.
#pragma once

#include <algorithm>
#include <complex>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <limits>
#include <memory>
#include <new>
#include <optional>
#include <ranges>
#include <string>
#include <utility>
#include <vector>

#include "fem_array.hpp"

namespace vector {

template <class T>
using pointer_vector = std::unique_ptr<fem::array1<T>>;

// A text record: a text of any length, or none.
using text_record = std::optional<std::string>;

namespace detail {

// Storage whose size in bytes passes the 32-bit signed range is refused like
// storage that cannot be had: the run ends with the out-of-memory error.
template <class T>
std::size_t checked_capacity(long long capacity) {
  if (capacity < 0 ||
      capacity > std::numeric_limits<std::int32_t>::max() / static_cast<long long>(sizeof(T)))
    throw std::bad_alloc();
  return static_cast<std::size_t>(capacity);
}

// Capacity `capacity` keeping v(1..min(old, new)); new positions hold T{}.
template <class T>
void reserve_exactly(fem::array1<T>& v, long long capacity) {
  const std::size_t c = checked_capacity<T>(capacity);
  if (c > v.size()) {
    // Grow into storage of exactly c elements (std::vector would round up).
    std::vector<T> next;
    next.reserve(c);
    std::move(v.vec().begin(), v.vec().end(), std::back_inserter(next));
    next.resize(c);
    v.vec().swap(next);
  } else {
    v.vec().resize(c);
    v.vec().shrink_to_fit();
  }
}

}  // namespace detail

// v(n + 1) = x, growing v as needed: an unallocated v gets capacity n + 1, a full
// one max(2c, n + 1). The count n is not changed.
template <class T, class X>
void vector_append(int n, fem::array1<T>& v, X&& x) {
  if (!v.allocated()) v.allocate(detail::checked_capacity<T>(static_cast<long long>(n) + 1));
  const long long c = static_cast<long long>(v.size());
  if (n >= c) detail::reserve_exactly(v, std::max(2 * c, static_cast<long long>(n) + 1));
  v(static_cast<std::size_t>(n) + 1) = std::forward<X>(x);
}

// vector_append on a pointer vector; a null pointer counts as unallocated. Growth
// replaces the storage, so pointers into the old storage are no longer valid.
template <class T, class X>
void pvector_append(int n, pointer_vector<T>& v, X&& x) {
  if (!v) v = std::make_unique<fem::array1<T>>();
  vector_append(n, *v, std::forward<X>(x));
}

// vector_append, then n = n + 1: for a vector with a count of its own.
template <class T, class X>
void vector_append_inc(int& n, fem::array1<T>& v, X&& x) {
  vector_append(n, v, std::forward<X>(x));
  ++n;
}

// v(n + 1 .. n + m) = w(1 .. m); w is any range of at least m elements (strided
// views included). An unallocated v gets capacity n + m, a short one max(2c, n + m).
// The count n is not changed: the caller adds m.
template <class T, std::ranges::input_range W>
void vector_append_vector(int n, fem::array1<T>& v, int m, W&& w) {
  const long long need = static_cast<long long>(n) + std::max(m, 0);
  if (!v.allocated()) v.allocate(detail::checked_capacity<T>(need));
  const long long c = static_cast<long long>(v.size());
  if (c < need) detail::reserve_exactly(v, std::max(2 * c, need));
  auto from = std::ranges::begin(w);
  for (int k = 1; k <= m; ++k, ++from) v(static_cast<std::size_t>(n) + k) = *from;
}

// The capacity of v becomes exactly n, keeping v(1..n). An unallocated v gets n
// elements.
template <class T>
void vector_adjust(int n, fem::array1<T>& v) {
  if (!v.allocated()) {
    v.allocate(detail::checked_capacity<T>(n));
    return;
  }
  if (static_cast<long long>(v.size()) == n) return;
  detail::reserve_exactly(v, n);
}

}  // namespace vector
