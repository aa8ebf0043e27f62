// What the whole sparse toolkit shares: the compressed-column matrix record, its error
// stop, the search of a row inside a column and the free-format output lines.
//
// A matrix is stored by columns, 1-based: the entries of column j are the positions
// colptr(j) .. colptr(j+1)-1 of rowind (their rows, strictly ascending) and nzval
// (their values). colptr(1) = 1 and colptr(nc+1) = nnz + 1. The arrays may be longer
// than nnz (or nc + 1): matrices filled by appending keep the doubled capacity of their
// growth, and only the first nnz entries and nc + 1 column starts carry meaning. An
// array may be absent (never allocated, or released), which is not the same as present
// with no element: the size summary tells the two apart.
#pragma once

#include <charconv>
#include <complex>
#include <concepts>
#include <ostream>
#include <string>
#include <string_view>

#include "fem_array.hpp"

namespace sparse_aux {

template <class T>
struct sparse_matrix {
  int nr = 0;                 // rows
  int nc = 0;                 // columns
  int nnz = 0;                // stored entries
  fem::array1<T> nzval;       // value of each stored entry
  fem::array1<int> rowind;    // row of each stored entry
  fem::array1<int> colptr;    // position of the first entry of each column, then nnz + 1
};

// One column of a product under construction.
template <class T>
struct sparse_column {
  fem::array1<T> values;  // values of the column, in row order
  fem::array1<int> rows;  // their rows, ascending
  int n = 0;              // entries held
};

// "ERROR: " + msg (trailing blanks dropped) on standard error, then the run ends with
// status 1. The error stop of the toolkit and of the routines built on it.
[[noreturn]] void sperror(std::string_view msg);

// The position k in lo..hi with v(k) == x, v being ascending there; -1 when there is
// none (also when lo > hi).
int binarysearch(const fem::array1<int>& v, int x, int lo, int hi);

// Free-format output: the items in order on one line, each after one blank; texts as
// they stand, integers in decimal, logical values as T or F, reals in the shortest form
// that reads back to the same value, complex values as (real part,imaginary part).
namespace detail {
inline void put(std::ostream& out, std::string_view text) { out << text; }
inline void put(std::ostream& out, const char* text) { out << text; }
inline void put(std::ostream& out, const std::string& text) { out << text; }
inline void put(std::ostream& out, bool value) { out << (value ? 'T' : 'F'); }
template <std::integral I>
void put(std::ostream& out, I value) {
  out << static_cast<long long>(value);
}
inline void put(std::ostream& out, double value) {
  char buf[64];
  const auto r = std::to_chars(buf, buf + sizeof buf, value);
  out << std::string_view(buf, static_cast<std::size_t>(r.ptr - buf));
}
inline void put(std::ostream& out, float value) { put(out, static_cast<double>(value)); }
inline void put(std::ostream& out, const std::complex<double>& value) {
  out << '(';
  put(out, value.real());
  out << ',';
  put(out, value.imag());
  out << ')';
}
}  // namespace detail

template <class... Items>
void free_line(std::ostream& out, const Items&... items) {
  ((out << ' ', detail::put(out, items)), ...);
  out << '\n';
}

}  // namespace sparse_aux
