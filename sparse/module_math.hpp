// Small dense helpers of the element routines (barycentric gradients, cross product,
// determinant) and the linear searches over integer and logical arrays.
//
// Searches: positions count from 1; list results are 1-based arrays owned by the
// caller, released first, then filled and trimmed to exactly the entries found (an
// allocated array of 0 elements when nothing is found).
#pragma once

#include <iostream>
#include <span>

#include "fem_array.hpp"
#include "small_dense.hpp"

namespace module_math {

// inv3x4_1 with a report: on failure prints "Inverse: Offending matrix:" and the rows
// of [1 1 1 1; x] on standard output and returns 0 (stopping is the caller's part).
int inverse3x4_1(const small_dense::mat34& x, small_dense::mat44& a);
// A general 4 × 4 inverse through inv4x4z; on failure the same report with the rows of a.
int inverse4x4(const small_dense::mat44& a, small_dense::mat44& inv);
// Tries inv4x4a, then inv4x4b; on failure "Offending matrix:" and the rows of a.
int inverse4x4old(const small_dense::mat44& a, small_dense::mat44& inv);

small_dense::vec3 cross3(const small_dense::vec3& a, const small_dense::vec3& b);

// The determinant of a square matrix by elimination with full pivoting: the pivot is
// the largest value (signed) among the entries of the trailing block whose magnitude
// exceeds 2^-52; none gives 0.
double det(const fem::array2<double>& a);
template <int N>
double det(const small_dense::matrix<N, N>& a);
double det(std::span<double> w, int n);  // in place on n × n values, first index fastest

// Exchanges the contents of two vectors of equal length.
void swap(std::span<double> a, std::span<double> b);

// The first i with v(i) == x; 0 and a message on standard output when there is none.
int find_1i1(std::span<const int> v, int x);
// The first i with l(i) true; 0 and a message when there is none.
int find_1l1(const fem::array1<bool>& l);
// Every i with v(i) == x.
void find_1s(std::span<const int> v, int x, fem::array1<int>& results);
// Every i with v(i) in set, each once.
void find_1v(std::span<const int> v, std::span<const int> set, fem::array1<int>& results);
// Every position (i, j) with a(i, j) == x, column by column.
void find_2s(const fem::array2<int>& a, int x, fem::array1<int>& resultsr, fem::array1<int>& resultsc);
// Every position (i, j) with a(i, j) in set, column by column.
void find_2v(const fem::array2<int>& a, std::span<const int> set, fem::array1<int>& resultsr,
             fem::array1<int>& resultsc);
// u = the distinct values of v ascending; pos(k) = the last index of u(k) in v.
void unique2(std::span<const int> v, fem::array1<int>& u, fem::array1<int>& pos);

template <int N>
double det(const small_dense::matrix<N, N>& a) {
  auto w = a.v;
  return det(std::span<double>(w), N);
}

}  // namespace module_math

namespace module_set {
// The distinct values of v in the order of their first occurrence. res must be
// unallocated: otherwise the run ends with "unique, unable to allocate output variable.".
void unique(std::span<const int> v, fem::array1<int>& res);
// The distinct values of v that are not in w, in the order of their first occurrence
// in v; prints the sizes of v, w and the result between two lines of hashes.
void setdiff(std::span<const int> v, std::span<const int> w, fem::array1<int>& res);
}  // namespace module_set
