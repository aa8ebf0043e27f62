// One implementation per shape of the growable arrays: 1-D (fem::array1), 2-D
// (fem::array2) and jagged (fem::array1 of fem::array1 rows). The module_alloc_*
// namespaces bind these to an element type, their messages and their rule for sizes
// below 1. Arrays grow by whole chunks unless an exact size is asked for, new
// elements hold T{} (0, false, empty text), and every store keeps the values that
// were already at their indices.
#pragma once

#include <algorithm>
#include <cassert>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <limits>
#include <new>
#include <optional>
#include <ranges>
#include <stdexcept>
#include <string>
#include <string_view>

#include "fem_array.hpp"
#include "module_report.hpp"

namespace fem::dynamic {

// Growth steps: elements of a 1-D array or of one dimension of a 2-D array, and
// rows of a jagged array.
inline constexpr int chunk = 1000;
inline constexpr int row_chunk = 10;

struct messages {
  std::string_view alloc;          // ERROR: storage cannot be obtained
  std::string_view dealloc;        // ERROR: storage cannot be released
  std::string_view not_allocated;  // INFO: reduce_prv of an unallocated array
  std::string_view too_large;      // INFO: reduce_prv to a size above the extent
  std::string_view set = {};       // ERROR: setv_prv without exactly one of row and col
};

struct module_rules {
  messages text;
  // alloc_prv (and so reduce_prv) with a size below 1: true leaves an allocated
  // array of extent 0, false leaves the array as it was.
  bool empty_below_one = false;
};

struct jagged_rules {
  messages text;     // the array of rows
  module_rules row;  // the rows' own module
};

// Optional logical flags: absent and false are the same. `insert` is the exception:
// it acts whenever it is present, whatever its value.
struct fit_option {
  bool fit = false;
};
struct set_options {
  bool fit = false;
  bool add = false;
};
struct insert_options {
  bool fit = false;
  bool add = false;
  std::optional<bool> insert = {};
};
struct fit2_options {
  bool fit1 = false;
  bool fit2 = false;
};
struct set2_options {
  bool fit1 = false;
  bool fit2 = false;
  bool add = false;
};
struct setv_options {
  std::optional<int> row = {};
  std::optional<int> col = {};
  bool fit1 = false;
  bool fit2 = false;
  bool add = false;
};

template <class T>
using jagged = array1<array1<T>>;

namespace detail {

// Extents are 32-bit, and a request whose size in bytes passes the 32-bit signed
// range is refused like storage that cannot be had.
template <class T>
bool obtainable(long long elements) {
  return elements >= 0 &&
         elements <= std::numeric_limits<std::int32_t>::max() / static_cast<long long>(sizeof(T));
}

// Runs `body`, which obtains storage for `elements` values of T; a refusal ends the
// run with the module's alloc message.
template <class T, class Body>
void obtain(std::string_view alloc_message, long long elements, Body&& body) {
  if (!obtainable<T>(elements)) module_report::fail(alloc_message);
  try {
    body();
  } catch (const std::bad_alloc&) {
    module_report::fail(alloc_message);
  } catch (const std::length_error&) {
    module_report::fail(alloc_message);
  }
}

// add: numbers add (complex parts separately), logicals combine with OR.
template <class T, class Old>
T combined(const Old& old, const T& x) {
  if constexpr (std::same_as<T, bool>)
    return static_cast<bool>(old) || x;
  else
    return static_cast<T>(old) + x;
}

template <class T>
int extent(const array1<T>& a) {
  return static_cast<int>(a.size());
}
template <class T>
int extent(const array2<T>& a, int d) {
  return static_cast<int>(d == 1 ? a.extent1() : a.extent2());
}

// Number of whole chunks that take extent s to at least t (s < t).
inline long long chunks_to(long long s, long long t, long long step) { return (t - s + step - 1) / step; }

// How much enlarge1 adds to reach index t from extent s < t: exactly what is missing
// with fit, else whole chunks of `step`.
inline long long growth(long long s, long long t, bool fit, long long step) {
  return fit ? t - s : chunks_to(s, t, step) * step;
}

// reduce_prv of a 1-D array or of the rows of a jagged one acts only on an allocated
// array at least n long; otherwise it says why and leaves the array as it was.
template <class A>
bool reducible(const messages& text, const A& a, int n) {
  if (!a.allocated()) {
    module_report::info(text.not_allocated);
    return false;
  }
  if (static_cast<long long>(a.size()) < n) {
    module_report::info(text.too_large);
    return false;
  }
  return true;
}

}  // namespace detail

// ---------------------------------------------------------------------------------
// 1-D arrays
// ---------------------------------------------------------------------------------

// Releasing a std::vector cannot fail, so the dealloc message never shows.
template <class T>
void dealloc_prv(const module_rules&, array1<T>& a) {
  if (a.allocated()) a.deallocate();
}

template <class T>
void alloc_prv(const module_rules& r, array1<T>& a, std::optional<int> n) {
  int size = n.value_or(chunk);
  if (size < 1) {
    if (!r.empty_below_one) return;
    size = 0;
  }
  if (a.allocated() && detail::extent(a) == size) {
    std::fill(a.vec().begin(), a.vec().end(), T{});  // same extent: storage reused
    return;
  }
  dealloc_prv(r, a);
  detail::obtain<T>(r.text.alloc, size, [&] { a.allocate(static_cast<std::size_t>(size)); });
}

namespace detail {
// Adds `count` (at least 1) fill elements; an unallocated array gets exactly `count`.
template <class T>
void extend_by(const module_rules& r, array1<T>& a, long long count) {
  const long long next = extent(a) + count;
  obtain<T>(r.text.alloc, next, [&] { a.resize(static_cast<std::size_t>(next)); });
}
}  // namespace detail

template <class T>
void extend_prv(const module_rules& r, array1<T>& a, std::optional<int> n) {
  const int count = n.value_or(chunk);
  if (count < 1) return;
  detail::extend_by(r, a, count);
}

template <class T>
void reduce_prv(const module_rules& r, array1<T>& a, int n) {
  if (!detail::reducible(r.text, a, n)) return;
  if (n < 1) {
    // Rebuilt through alloc_prv: unallocated or empty by the module's rule.
    dealloc_prv(r, a);
    alloc_prv(r, a, n);
    return;
  }
  a.resize(static_cast<std::size_t>(n));
  a.vec().shrink_to_fit();
}

// Grows A until index n (default: one past the extent) exists: by whole chunks, or
// to exactly n with fit. Never shrinks. Returns n.
template <class T>
int enlarge1(const module_rules& r, array1<T>& a, std::optional<int> n, fit_option o) {
  const int s = detail::extent(a);
  const int t = n.value_or(s + 1);
  if (s < t) detail::extend_by(r, a, detail::growth(s, t, o.fit, chunk));
  return t;
}

// A(k) = x (plus the old A(k) with add), growing A as far as needed. With insert the
// array always grows (a chunk, or one element with fit) and A(k..s) move up one
// place first, s being the extent before the call.
template <class T>
void set_prv(const module_rules& r, array1<T>& a, const T& x, int k, bool fit, bool add,
             bool insert) {
  assert(k >= 1);
  if (!insert) {
    const int m = enlarge1(r, a, k, {fit});
    auto&& slot = a(m);
    slot = add ? detail::combined(slot, x) : x;
    return;
  }
  const int s = detail::extent(a);
  // The new extent reaches k even when k lies beyond the first new element, so the
  // store never falls outside the array.
  enlarge1(r, a, std::max(s + 1, k), {fit});
  if (k <= s) {
    auto& v = a.vec();
    std::move_backward(v.begin() + (k - 1), v.begin() + s, v.begin() + (s + 1));
  }
  a(k) = x;  // the element at the first new index was fill, so add changes nothing
}

// Texts: cut to the element length of the caller's array.
inline void set_text(const module_rules& r, array1<std::string>& a, std::string_view text, int k,
                     std::size_t length, bool fit) {
  assert(k >= 1);
  const int m = enlarge1(r, a, k, {fit});
  a(m) = std::string(text.substr(0, length));
}

// ---------------------------------------------------------------------------------
// 2-D arrays
// ---------------------------------------------------------------------------------

template <class T>
void dealloc_prv(const module_rules&, array2<T>& a) {
  if (a.allocated()) a.deallocate();
}

template <class T>
void alloc_prv(const module_rules& r, array2<T>& a, std::optional<int> p, std::optional<int> q) {
  const int n1 = std::max(p.value_or(chunk), 0);
  const int n2 = std::max(q.value_or(chunk), 0);
  if (a.allocated() && detail::extent(a, 1) == n1 && detail::extent(a, 2) == n2) {
    std::fill(a.vec().begin(), a.vec().end(), T{});
    return;
  }
  dealloc_prv(r, a);
  detail::obtain<T>(r.text.alloc, static_cast<long long>(n1) * n2, [&] {
    a.allocate(static_cast<std::size_t>(n1), static_cast<std::size_t>(n2));
  });
}

namespace detail {
template <class T>
void resize(const module_rules& r, array2<T>& a, long long n1, long long n2) {
  if (n1 > std::numeric_limits<std::int32_t>::max() || n2 > std::numeric_limits<std::int32_t>::max())
    module_report::fail(r.text.alloc);
  obtain<T>(r.text.alloc, n1 * n2, [&] {
    a.resize(static_cast<std::size_t>(n1), static_cast<std::size_t>(n2));
  });
}

// Allocated A: dimension d grows by `count`; unallocated A: count x count.
template <class T>
void extend_by(const module_rules& r, array2<T>& a, int d, long long count) {
  if (!a.allocated()) {
    if (count > std::numeric_limits<std::int32_t>::max()) module_report::fail(r.text.alloc);
    alloc_prv(r, a, static_cast<int>(count), static_cast<int>(count));
    return;
  }
  const long long s1 = extent(a, 1), s2 = extent(a, 2);
  if (d == 1)
    resize(r, a, s1 + count, s2);
  else
    resize(r, a, s1, s2 + count);
}
}  // namespace detail

// Dimension 1 when d = 1, dimension 2 for any other d.
template <class T>
void extend_prv(const module_rules& r, array2<T>& a, int d, std::optional<int> n) {
  const int count = n.value_or(chunk);
  if (count < 1) return;
  detail::extend_by(r, a, d, count);
}

template <class T>
void reduce_prv(const module_rules& r, array2<T>& a, int p, int q) {
  if (!a.allocated()) {
    module_report::info(r.text.not_allocated);
    return;
  }
  const int s1 = detail::extent(a, 1), s2 = detail::extent(a, 2);
  if (s1 == p && s2 == q) return;
  if (p > s1 || q > s2) {
    module_report::info(r.text.too_large);
    return;
  }
  a.resize(static_cast<std::size_t>(std::max(p, 0)), static_cast<std::size_t>(std::max(q, 0)));
  a.vec().shrink_to_fit();
}

// enlarge1 of the 1-D rule on dimension d. An unallocated A first becomes
// 1000 x 1000 (t x t with fit).
template <class T>
int enlarge1(const module_rules& r, array2<T>& a, int d, std::optional<int> n, fit_option o) {
  const int s = detail::extent(a, d);
  const int t = n.value_or(s + 1);
  if (s >= t) return t;
  if (o.fit) {
    detail::extend_by(r, a, d, static_cast<long long>(t) - s);
    return t;
  }
  if (!a.allocated()) detail::extend_by(r, a, d, chunk);
  const int grown = detail::extent(a, d);
  if (grown < t) detail::extend_by(r, a, d, detail::chunks_to(grown, t, chunk) * chunk);
  return t;
}

template <class T>
void enlarge_prv(const module_rules& r, array2<T>& a, std::optional<int> p, std::optional<int> q,
                 fit2_options o) {
  enlarge1(r, a, 1, p, {o.fit1});
  // With fit2 dimension 2 ends exactly q: cut here when larger (a larger q only
  // draws the reduce INFO), grown below when smaller.
  if (q && o.fit2) reduce_prv(r, a, detail::extent(a, 1), *q);
  enlarge1(r, a, 2, q, {o.fit2});
}

template <class T>
void set_prv(const module_rules& r, array2<T>& a, const T& x, int i, int j, set2_options o) {
  assert(i >= 1 && j >= 1);
  const int ia = enlarge1(r, a, 1, i, {o.fit1});
  const int jb = enlarge1(r, a, 2, j, {o.fit2});
  auto&& slot = a(ia, jb);
  slot = o.add ? detail::combined(slot, x) : x;
}

// Stores w in row `row` (A(row, 1..k)) or column `col` (A(1..k, col)); elements of
// that row or column beyond k are not touched.
template <class T, std::ranges::input_range R>
  requires std::ranges::sized_range<R>
void setv_prv(const module_rules& r, array2<T>& a, R&& w, setv_options o) {
  if (o.row.has_value() == o.col.has_value()) {
    module_report::error(r.text.set);
    return;
  }
  const int k = static_cast<int>(std::ranges::size(w));
  const auto store = [&](int i, int j, const auto& value) {
    const T x = static_cast<T>(value);
    auto&& slot = a(i, j);
    slot = o.add ? detail::combined(slot, x) : x;
  };
  int index = 0;
  if (o.row) {
    assert(*o.row >= 1);
    enlarge1(r, a, 1, *o.row, {o.fit1});
    enlarge1(r, a, 2, k, {o.fit2});
    for (const auto& value : w) store(*o.row, ++index, value);
  } else {
    assert(*o.col >= 1);
    enlarge1(r, a, 1, k, {o.fit1});
    enlarge1(r, a, 2, *o.col, {o.fit2});
    for (const auto& value : w) store(++index, *o.col, value);
  }
}

// ---------------------------------------------------------------------------------
// Jagged arrays: a 1-D array of rows, each row an array of the row module.
// ---------------------------------------------------------------------------------

template <class T>
void dealloc_prv(const jagged_rules& r, jagged<T>& a) {
  if (!a.allocated()) return;
  for (auto& row : a) dealloc_prv(r.row, row);
  a.deallocate();
}

// Always starts afresh: rows already there are freed, even for the same row count.
template <class T>
void alloc_prv(const jagged_rules& r, jagged<T>& a, std::optional<int> n) {
  const int rows = std::max(n.value_or(row_chunk), 0);
  dealloc_prv(r, a);
  detail::obtain<array1<T>>(r.text.alloc, rows, [&] { a.allocate(static_cast<std::size_t>(rows)); });
}

// Each allocated row of `from` that `to` also has is copied into `to` through the
// row module's alloc_prv; unallocated rows of `from` leave `to` as it was.
template <class T>
void transf(const jagged_rules& r, const jagged<T>& from, jagged<T>& to) {
  if (&from == &to) return;  // copying a row onto itself would first refill it
  const std::size_t rows = std::min(from.size(), to.size());
  for (std::size_t i = 1; i <= rows; ++i) {
    if (!from(i).allocated()) continue;
    alloc_prv(r.row, to(i), detail::extent(from(i)));
    std::copy(from(i).begin(), from(i).end(), to(i).begin());
  }
}

namespace detail {
template <class T>
void extend_by(const jagged_rules& r, jagged<T>& a, long long count) {
  const long long next = extent(a) + count;
  obtain<array1<T>>(r.text.alloc, next, [&] { a.resize(static_cast<std::size_t>(next)); });
}
}  // namespace detail

// Rows 1..r keep their extents and values; the new rows are unallocated.
template <class T>
void extend_prv(const jagged_rules& r, jagged<T>& a, std::optional<int> n) {
  const int count = n.value_or(row_chunk);
  if (count < 1) return;
  detail::extend_by(r, a, count);
}

template <class T>
void reduce_prv(const jagged_rules& r, jagged<T>& a, int n) {
  if (!detail::reducible(r.text, a, n)) return;
  const int keep = std::max(n, 0);
  for (int i = keep + 1; i <= detail::extent(a); ++i) dealloc_prv(r.row, a(i));
  a.resize(static_cast<std::size_t>(keep));
  a.vec().shrink_to_fit();
}

// enlarge1 of the 1-D rule on the row count, by 10 rows at a time or exactly with fit.
template <class T>
int enlarge_rows(const jagged_rules& r, jagged<T>& a, std::optional<int> n, fit_option o) {
  const int s = detail::extent(a);
  const int t = n.value_or(s + 1);
  if (s < t) detail::extend_by(r, a, detail::growth(s, t, o.fit, row_chunk));
  return t;
}

// enlarge1 of the row module on row i, which must exist.
template <class T>
int enlarge_cols(const jagged_rules& r, jagged<T>& a, int i, std::optional<int> n, fit_option o) {
  assert(i >= 1 && i <= detail::extent(a));
  return enlarge1(r.row, a(i), n, o);
}

template <class T>
void enlarge_prv(const jagged_rules& r, jagged<T>& a, std::optional<int> i, std::optional<int> n,
                 fit2_options o) {
  const int t = enlarge_rows(r, a, i, {o.fit1});
  enlarge_cols(r, a, t, n, {o.fit2});
}

template <class T>
void set_prv(const jagged_rules& r, jagged<T>& a, const T& x, int i, int k, set2_options o) {
  assert(i >= 1 && k >= 1);
  const int row = enlarge_rows(r, a, i, {o.fit1});
  const int col = enlarge_cols(r, a, row, k, {o.fit2});
  auto& slot = a(row)(col);
  slot = o.add ? detail::combined(slot, x) : x;
}

}  // namespace fem::dynamic
