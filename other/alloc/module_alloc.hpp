// The dynamic-array modules: growable 1-D, 2-D and jagged arrays, one module per
// element type and shape, all bound to the one implementation of their shape in
// dynamic_array.hpp. Each module carries its own messages (their capitalisation is
// part of them) and, for 1-D arrays, its rule for a size below 1.
#pragma once

#include <complex>
#include <cstddef>
#include <initializer_list>
#include <optional>
#include <ranges>
#include <string>
#include <string_view>
#include <utility>

#include "dynamic_array.hpp"
#include "fem_array.hpp"

// The operations of one module, stamped into its namespace: each namespace defines
// `element_type`, `array_type` and `rules` first, and the operations bind to them.
#define FEM_DYNAMIC_R1_OPERATIONS() \
  inline void alloc_prv(array_type& a, std::optional<int> n = {}) { fem::dynamic::alloc_prv(rules, a, n); } \
  inline void dealloc_prv(array_type& a) { fem::dynamic::dealloc_prv(rules, a); } \
  inline void extend_prv(array_type& a, std::optional<int> n = {}) { fem::dynamic::extend_prv(rules, a, n); } \
  inline void reduce_prv(array_type& a, int n) { fem::dynamic::reduce_prv(rules, a, n); } \
  inline int enlarge1(array_type& a, std::optional<int> n = {}, fem::dynamic::fit_option o = {}) { \
    return fem::dynamic::enlarge1(rules, a, n, o); \
  } \
  inline void enlarge_prv(array_type& a, std::optional<int> n = {}, fem::dynamic::fit_option o = {}) { \
    fem::dynamic::enlarge1(rules, a, n, o); \
  }

// Stamps the plain store, which passes false for insert. Example: set_prv(a, 2.5, 3) on an
// unallocated array grows it by one chunk to 1000 zeros and sets A(3) = 2.5; with fit it grows to
// exactly 3.
#define FEM_DYNAMIC_R1_SET_VALUE() \
  inline void set_prv(array_type& a, element_type x, int k, fem::dynamic::set_options o = {}) { \
    fem::dynamic::set_prv(rules, a, x, k, o.fit, o.add, false); \
  }

// The initializer_list overload of setv_prv is there because a braced list cannot be deduced as R.
// Example: set_prv(a, x, 5, 3) on an unallocated array makes it 1000 x 1000, and dimension 2 then
// already reaches 3. With fit1 it becomes 5 x 5, since an unallocated array grows to count x
// count.
#define FEM_DYNAMIC_R2_OPERATIONS() \
  inline void alloc_prv(array_type& a, std::optional<int> p = {}, std::optional<int> q = {}) { \
    fem::dynamic::alloc_prv(rules, a, p, q); \
  } \
  inline void dealloc_prv(array_type& a) { fem::dynamic::dealloc_prv(rules, a); } \
  inline void extend_prv(array_type& a, int d, std::optional<int> n = {}) { \
    fem::dynamic::extend_prv(rules, a, d, n); \
  } \
  inline void reduce_prv(array_type& a, int p, int q) { fem::dynamic::reduce_prv(rules, a, p, q); } \
  inline int enlarge1(array_type& a, int d, std::optional<int> n = {}, fem::dynamic::fit_option o = {}) { \
    return fem::dynamic::enlarge1(rules, a, d, n, o); \
  } \
  inline void enlarge_prv(array_type& a, std::optional<int> p = {}, std::optional<int> q = {}, \
                          fem::dynamic::fit2_options o = {}) { \
    fem::dynamic::enlarge_prv(rules, a, p, q, o); \
  } \
  inline void set_prv(array_type& a, element_type x, int i, int j, fem::dynamic::set2_options o = {}) { \
    fem::dynamic::set_prv(rules, a, x, i, j, o); \
  } \
  template <std::ranges::input_range R> \
    requires std::ranges::sized_range<R> \
  void setv_prv(array_type& a, R&& w, fem::dynamic::setv_options o = {}) { \
    fem::dynamic::setv_prv(rules, a, std::forward<R>(w), o); \
  } \
  inline void setv_prv(array_type& a, std::initializer_list<element_type> w, \
                       fem::dynamic::setv_options o = {}) { \
    fem::dynamic::setv_prv(rules, a, w, o); \
  }

// set_prv grows the row count by 10 and then the row by 1000. Example: set_prv(a, 7, 2, 4) on an
// unallocated array gives 10 rows, all unallocated except row 2, which gets 1000 zeros with
// A(2)(4) = 7. enlarge_cols asserts that row i already exists.
#define FEM_DYNAMIC_JAGGED_OPERATIONS() \
  inline void alloc_prv(array_type& a, std::optional<int> n = {}) { fem::dynamic::alloc_prv(rules, a, n); } \
  inline void dealloc_prv(array_type& a) { fem::dynamic::dealloc_prv(rules, a); } \
  inline void extend_prv(array_type& a, std::optional<int> n = {}) { fem::dynamic::extend_prv(rules, a, n); } \
  inline void reduce_prv(array_type& a, int n) { fem::dynamic::reduce_prv(rules, a, n); } \
  inline void transf(const array_type& from, array_type& to) { fem::dynamic::transf(rules, from, to); } \
  inline int enlarge_rows(array_type& a, std::optional<int> n = {}, fem::dynamic::fit_option o = {}) { \
    return fem::dynamic::enlarge_rows(rules, a, n, o); \
  } \
  inline int enlarge_cols(array_type& a, int i, std::optional<int> n = {}, fem::dynamic::fit_option o = {}) { \
    return fem::dynamic::enlarge_cols(rules, a, i, n, o); \
  } \
  inline void enlarge_prv(array_type& a, std::optional<int> i = {}, std::optional<int> n = {}, \
                          fem::dynamic::fit2_options o = {}) { \
    fem::dynamic::enlarge_prv(rules, a, i, n, o); \
  } \
  inline void set_prv(array_type& a, element_type x, int i, int k, fem::dynamic::set2_options o = {}) { \
    fem::dynamic::set_prv(rules, a, x, i, k, o); \
  }

namespace module_alloc_int_r1 {

using element_type = int;
using array_type = fem::array1<element_type>;

// false: alloc_prv with a size below 1 leaves an int array as it was. So reduce_prv(a, 0) first
// deallocates, and the following alloc_prv(a, 0) does nothing, leaving the array unallocated.
inline constexpr fem::dynamic::module_rules rules{
    {"(module_alloc_int_r1/alloc) unable to allocate variable",
     "(module_ALLOC_int_r1/dealloc) Unable to deallocate variable",
     "(module_ALLOC_int_r1/reduce) Variable not allocated",
     "(module_ALLOC_int_r1/reduce) Given dimension is too large"},
    false};

// The store with insert options stands in for FEM_DYNAMIC_R1_SET_VALUE in this module.
FEM_DYNAMIC_R1_OPERATIONS()
// insert: the store becomes an insertion whenever the option is present.
inline void set_prv(array_type& a, element_type x, int k, fem::dynamic::insert_options o = {}) {
  // Example: for A = [1, 2, 3], set_prv(a, 9, 2, {.fit = true, .insert = false}) still inserts. A
  // grows to [1, 2, 3, 0], then 2 and 3 move up one place, giving [1, 9, 2, 3]. Without fit A
  // would grow to 1003 elements.
  fem::dynamic::set_prv(rules, a, x, k, o.fit, o.add, o.insert.has_value());
}

}  // namespace module_alloc_int_r1

namespace module_alloc_real_r1 {

using element_type = float;
using array_type = fem::array1<element_type>;

// true: reduce_prv(a, 0) or alloc_prv(a, 0) leaves an allocated real array of extent 0 rather than
// an unallocated one.
inline constexpr fem::dynamic::module_rules rules{
    {"(module_alloc_real_r1/alloc) unable to allocate variable",
     "(module_ALLOC_real_r1/dealloc) Unable to deallocate variable",
     "(module_ALLOC_real_r1/reduce) Variable not allocated",
     "(module_ALLOC_real_r1/reduce) Given dimension is too large"},
    true};

// Here enlarge_prv is enlarge1 with its return value dropped.
FEM_DYNAMIC_R1_OPERATIONS()
FEM_DYNAMIC_R1_SET_VALUE()

}  // namespace module_alloc_real_r1

namespace module_alloc_real_double_r1 {

using element_type = double;
using array_type = fem::array1<element_type>;

// false: as for int arrays, reduce_prv(a, 0) ends with the array unallocated.
inline constexpr fem::dynamic::module_rules rules{
    {"(module_alloc_real_DOUBLE_r1/alloc) unable to allocate variable",
     "(module_ALLOC_real_DOUBLE_r1/dealloc) Unable to deallocate variable",
     "(module_ALLOC_real_DOUBLE_r1/reduce) Variable not allocated",
     "(module_ALLOC_real_DOUBLE_r1/reduce) Given dimension is too large"},
    false};

FEM_DYNAMIC_R1_OPERATIONS()
FEM_DYNAMIC_R1_SET_VALUE()

}  // namespace module_alloc_real_double_r1

namespace module_alloc_complex_double_r1 {

using element_type = std::complex<double>;
using array_type = fem::array1<element_type>;

// With add, the old value is cast to std::complex<double> and summed with x through the complex
// operator +.
inline constexpr fem::dynamic::module_rules rules{
    {"(module_alloc_complex_DOUBLE_r1/alloc) unable to allocate variable",
     "(module_ALLOC_complex_DOUBLE_r1/dealloc) Unable to deallocate variable",
     "(module_ALLOC_complex_DOUBLE_r1/reduce) Variable not allocated",
     "(module_ALLOC_complex_DOUBLE_r1/reduce) Given dimension is too large"},
    false};

FEM_DYNAMIC_R1_OPERATIONS()
FEM_DYNAMIC_R1_SET_VALUE()

}  // namespace module_alloc_complex_double_r1

namespace module_alloc_char_r1 {

using element_type = std::string;
using array_type = fem::array1<element_type>;

// true: a size below 1 leaves an allocated text array of extent 0.
inline constexpr fem::dynamic::module_rules rules{
    {"(module_alloc_char_r1/alloc) unable to allocate variable",
     "(module_ALLOC_char_r1/dealloc) Unable to deallocate variable",
     "(module_ALLOC_char_r1/reduce) Variable not allocated",
     "(module_ALLOC_char_r1/reduce) Given dimension is too large"},
    true};

FEM_DYNAMIC_R1_OPERATIONS()
// `length` is the element length of the caller's texts: a longer text is cut to it.
inline void set_prv(array_type& a, std::string_view text, int k, std::size_t length,
                    fem::dynamic::fit_option o = {}) {
  // Example: set_prv(a, "abcdef", 1, 4) on an unallocated array stores "abcd" and grows the array
  // by a chunk, so A(2..1000) are empty texts. Texts offer neither add nor insert.
  fem::dynamic::set_text(rules, a, text, k, length, o.fit);
}

}  // namespace module_alloc_char_r1

namespace module_alloc_int_r2 {

using element_type = int;
using array_type = fem::array2<element_type>;

// empty_below_one keeps its default, but the 2-D alloc_prv never reads it: sizes below 0 are
// raised to 0. So alloc_prv(a, -1, 5) leaves an allocated 0 x 5 array. The fifth message is what
// setv_prv reports when row and col are both given or both absent.
inline constexpr fem::dynamic::module_rules rules{
    {"(module_alloc_int_r2/alloc) unable to allocate variable",
     "(module_ALLOC_int_r2/dealloc) Unable to deallocate variable",
     "(module_ALLOC_int_r2/reduce) Variable not allocated",
     "(module_ALLOC_int_r2/reduce) Given dimension is too large",
     "(module_ALLOC_int_r2/set) Either row or col (not both) must appear when setting a vector"}};

// setv_prv takes any sized range of values (a span, a column, a strided view).
FEM_DYNAMIC_R2_OPERATIONS()

}  // namespace module_alloc_int_r2

namespace module_alloc_log_r2 {

using element_type = bool;
using array_type = fem::array2<element_type>;

// Logical elements are reached through the std::vector<bool> proxy. For them add ORs the old value
// with x instead of summing.
inline constexpr fem::dynamic::module_rules rules{
    {"(module_alloc_log_r2/alloc) unable to allocate variable",
     "(module_ALLOC_log_r2/dealloc) Unable to deallocate variable",
     "(module_ALLOC_log_r2/reduce) Variable not allocated",
     "(module_ALLOC_log_r2/reduce) Given dimension is too large",
     "(module_ALLOC_log_r2/set) Either row or col (not both) must appear when setting a vector"}};

// setv_prv takes any sized range of values (a span, a column, a strided view).
FEM_DYNAMIC_R2_OPERATIONS()

}  // namespace module_alloc_log_r2

namespace module_alloc_real_r2 {

using element_type = float;
using array_type = fem::array2<element_type>;

// Example: setv_prv(a, {1.0f, 2.0f, 3.0f}, {.row = 2, .fit1 = true, .fit2 = true}) on an
// unallocated array first makes it 2 x 2. Dimension 2 then grows by one to make it 2 x 3, and A(2,
// 1..3) is stored.
inline constexpr fem::dynamic::module_rules rules{
    {"(module_alloc_real_r2/alloc) unable to allocate variable",
     "(module_ALLOC_real_r2/dealloc) Unable to deallocate variable",
     "(module_ALLOC_real_r2/reduce) Variable not allocated",
     "(module_ALLOC_real_r2/reduce) Given dimension is too large",
     "(module_ALLOC_real_r2/set) Either row or col (not both) must appear when setting a vector"}};

// setv_prv takes any sized range of values (a span, a column, a strided view).
FEM_DYNAMIC_R2_OPERATIONS()

}  // namespace module_alloc_real_r2

namespace module_alloc_real_double_r2 {

using element_type = double;
using array_type = fem::array2<element_type>;

// setv_prv with add sums each value of w onto the element it lands on. Elements beyond the length
// of w keep their values.
inline constexpr fem::dynamic::module_rules rules{
    {"(module_alloc_real_DOUBLE_r2/alloc) unable to allocate variable",
     "(module_ALLOC_real_DOUBLE_r2/dealloc) Unable to deallocate variable",
     "(module_ALLOC_real_DOUBLE_r2/reduce) Variable not allocated",
     "(module_ALLOC_real_DOUBLE_r2/reduce) Given dimension is too large",
     "(module_ALLOC_real_DOUBLE_r2/set) Either row or col (not both) must appear when setting a vector"}};

// setv_prv takes any sized range of values (a span, a column, a strided view).
FEM_DYNAMIC_R2_OPERATIONS()

}  // namespace module_alloc_real_double_r2

namespace module_alloc_int_alloc_r2 {

using element_type = int;
using array_type = fem::dynamic::jagged<element_type>;

// The rows follow the int_r1 rules, which the jagged_rules member holds by value. The array of
// rows ignores empty_below_one: reduce_prv(a, 0) frees every row and leaves an allocated array of
// 0 rows.
inline constexpr fem::dynamic::jagged_rules rules{
    {"(module_ALLOC_int_alloc_r2/alloc) Unable to allocate variable",
     "(module_ALLOC_int_alloc_r2/dealloc) Unable to deallocate variable",
     "(module_ALLOC_int_alloc_r2/reduce) Variable not allocated",
     "(module_ALLOC_int_alloc_r2/reduce) Given dimension is too large"},
    module_alloc_int_r1::rules};

// Stamps the jagged operations. transf copies only the rows that both arrays have.
FEM_DYNAMIC_JAGGED_OPERATIONS()

}  // namespace module_alloc_int_alloc_r2

namespace module_alloc_real_alloc_r2 {

using element_type = float;
using array_type = fem::dynamic::jagged<element_type>;

// The rows follow the real_r1 rules, so a row reduced below 1 stays allocated with extent 0.
inline constexpr fem::dynamic::jagged_rules rules{
    {"(module_ALLOC_real_alloc_r2/alloc) Unable to allocate variable",
     "(module_ALLOC_real_alloc_r2/dealloc) Unable to deallocate variable",
     "(module_ALLOC_real_alloc_r2/reduce) Variable not allocated",
     "(module_ALLOC_real_alloc_r2/reduce) Given dimension is too large"},
    module_alloc_real_r1::rules};

// Stamps the jagged operations on float rows.
FEM_DYNAMIC_JAGGED_OPERATIONS()

}  // namespace module_alloc_real_alloc_r2

#undef FEM_DYNAMIC_R1_OPERATIONS
#undef FEM_DYNAMIC_R1_SET_VALUE
#undef FEM_DYNAMIC_R2_OPERATIONS
#undef FEM_DYNAMIC_JAGGED_OPERATIONS
