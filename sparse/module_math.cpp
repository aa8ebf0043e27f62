/*
 * Numeric and index helpers. The inverse wrappers delegate to inversa_mod and, on failure, print
 * the offending matrix to standard output and return 0. det reduces a column-major work copy with
 * full pivoting. The find routines return 1-based positions of matches. The module_set routines
 * keep first occurrences and need an unallocated output, ending the run through module_report
 * otherwise.
 */
#include "module_math.hpp"

#include <algorithm>
#include <cmath>
#include <unordered_set>
#include <utility>
#include <vector>

#include "inversa.hpp"
#include "module_report.hpp"
#include "sparse_aux.hpp"
#include "vector.hpp"

namespace module_math {
namespace {

// Equal to std::numeric_limits<double>::epsilon(); det treats entries of no greater magnitude as
// zero when it picks a pivot.
constexpr double epsilon = 2.220446049250313e-16;

void report_rows(const char* title, const small_dense::mat44& m) {
  sparse_aux::free_line(std::cout, title);
  for (int i = 1; i <= 4; ++i) sparse_aux::free_line(std::cout, m(i, 1), m(i, 2), m(i, 3), m(i, 4));
}

// Membership in a set: a linear scan for the short sets of the program, a hash for
// long ones; the answer is the same.
class membership {
 public:
  // Only sets longer than 16 are hashed, and the span itself is kept, so the set must outlive this
  // object.
  explicit membership(std::span<const int> set) : set_(set) {
    if (set.size() > 16) hashed_.insert(set.begin(), set.end());
  }
  bool has(int x) const {
    if (!hashed_.empty()) return hashed_.contains(x);
    return std::find(set_.begin(), set_.end(), x) != set_.end();
  }

 private:
  std::span<const int> set_;
  std::unordered_set<int> hashed_;
};

}  // namespace

int inverse3x4_1(const small_dense::mat34& x, small_dense::mat44& a) {
  if (inversa_mod::inv3x4_1(x, a) == 1) return 1;
  sparse_aux::free_line(std::cout, "Inverse: Offending matrix:");
  sparse_aux::free_line(std::cout, 1, 1, 1, 1);
  for (int c = 1; c <= 3; ++c) sparse_aux::free_line(std::cout, x(c, 1), x(c, 2), x(c, 3), x(c, 4));
  return 0;
}

int inverse4x4(const small_dense::mat44& a, small_dense::mat44& inv) {
  if (inversa_mod::inv4x4z(a, inv) == 1) return 1;
  report_rows("Inverse: Offending matrix:", a);
  return 0;
}

int inverse4x4old(const small_dense::mat44& a, small_dense::mat44& inv) {
  // inv4x4b runs only when inv4x4a fails, and a failed attempt writes nothing to inv.
  if (inversa_mod::inv4x4a(a, inv) == 1 || inversa_mod::inv4x4b(a, inv) == 1) return 1;
  report_rows("Offending matrix:", a);
  return 0;
}

small_dense::vec3 cross3(const small_dense::vec3& a, const small_dense::vec3& b) {
  return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}

// w holds an n × n matrix column by column and is overwritten. Take w = {1,3,2,4}, which is [1 2;
// 3 4]. A row swap and a column swap bring the pivot 4 to (1,1), leaving the sign unchanged. Row 2
// becomes [0 −0.5], and the result is 4·(−0.5) = −2.
double det(std::span<double> w, int n) {
  const auto at = [&](int i, int j) -> double& {
    return w[static_cast<std::size_t>((i - 1) + (j - 1) * n)];
  };
  double s = 1.0;
  for (int i = 1; i <= n - 1; ++i) {
    int p = 0, q = 0;
    // Scans the trailing block column by column for the greatest value among entries whose
    // magnitude exceeds epsilon; if none is left, the determinant is 0.
    for (int c = i; c <= n; ++c)
      for (int r = i; r <= n; ++r)
        if (std::abs(at(r, c)) > epsilon && (p == 0 || at(r, c) > at(p, q))) {
          p = r;
          q = c;
        }
    if (p == 0) return 0.0;
    // Each row or column exchange flips the sign of the determinant.
    if (p != i) {
      for (int c = 1; c <= n; ++c) std::swap(at(i, c), at(p, c));
      s = -s;
    }
    if (q != i) {
      for (int r = 1; r <= n; ++r) std::swap(at(r, i), at(r, q));
      s = -s;
    }
    for (int j = i + 1; j <= n; ++j) {
      const double f = at(j, i), d = at(i, i);
      for (int c = 1; c <= n; ++c) at(j, c) = at(j, c) - (at(i, c) * f) / d;
    }
  }
  // For n = 1 no elimination runs and the single entry is returned; n = 0 gives 1.
  double prod = n >= 1 ? at(1, 1) : 1.0;
  for (int i = 2; i <= n; ++i) prod *= at(i, i);
  return s * prod;
}

double det(const fem::array2<double>& a) {
  // A work copy is needed because the span overload overwrites its input; the first extent is
  // taken as the order.
  std::vector<double> w(a.vec());
  return det(std::span<double>(w), static_cast<int>(a.extent1()));
}

// Both spans must have the same length, since a receives all of b and b all of a.
void swap(std::span<double> a, std::span<double> b) {
  const std::vector<double> t(a.begin(), a.end());
  std::copy(b.begin(), b.end(), a.begin());
  std::copy(t.begin(), t.end(), b.begin());
}

// Returns the 1-based index of the first match: 7 in {3,7,7} gives 2.
int find_1i1(std::span<const int> v, int x) {
  for (std::size_t i = 0; i < v.size(); ++i)
    if (v[i] == x) return static_cast<int>(i + 1);
  sparse_aux::free_line(std::cout, "ERROR: module_MATH: find_1i1: no valid value found. Returning 0");
  return 0;
}

int find_1l1(const fem::array1<bool>& l) {
  for (std::size_t i = 1; i <= l.size(); ++i)
    if (l(i)) return static_cast<int>(i);
  sparse_aux::free_line(std::cout, "ERROR: module_MATH: find_1l1: no valid value found. Returning 0");
  return 0;
}

namespace {
// results is freed first, then rebuilt from the 1-based indices of the matches in order;
// vector_adjust gets the final count n.
template <class Match>
void find_1(std::span<const int> v, Match&& match, fem::array1<int>& results) {
  if (results.allocated()) results.deallocate();
  int n = 0;
  for (std::size_t i = 0; i < v.size(); ++i)
    if (match(v[i])) ::vector::vector_append_inc(n, results, static_cast<int>(i + 1));
  ::vector::vector_adjust(n, results);
}
template <class Match>
void find_2(const fem::array2<int>& a, Match&& match, fem::array1<int>& resultsr,
            fem::array1<int>& resultsc) {
  if (resultsr.allocated()) resultsr.deallocate();
  if (resultsc.allocated()) resultsc.deallocate();
  int n = 0;
  // The scan is column-major, so pairs come ordered by column, then row. Both appends receive the
  // same n, which advances once per match and keeps the two lists in step.
  for (std::size_t j = 1; j <= a.extent2(); ++j)
    for (std::size_t i = 1; i <= a.extent1(); ++i)
      if (match(a(i, j))) {
        ::vector::vector_append(n, resultsr, static_cast<int>(i));
        ::vector::vector_append(n, resultsc, static_cast<int>(j));
        ++n;
      }
  ::vector::vector_adjust(n, resultsr);
  ::vector::vector_adjust(n, resultsc);
}
}  // namespace

void find_1s(std::span<const int> v, int x, fem::array1<int>& results) {
  find_1(v, [x](int e) { return e == x; }, results);
}

void find_1v(std::span<const int> v, std::span<const int> set, fem::array1<int>& results) {
  const membership in(set);
  find_1(v, [&](int e) { return in.has(e); }, results);
}

void find_2s(const fem::array2<int>& a, int x, fem::array1<int>& resultsr, fem::array1<int>& resultsc) {
  find_2(a, [x](int e) { return e == x; }, resultsr, resultsc);
}

void find_2v(const fem::array2<int>& a, std::span<const int> set, fem::array1<int>& resultsr,
             fem::array1<int>& resultsc) {
  const membership in(set);
  find_2(a, [&](int e) { return in.has(e); }, resultsr, resultsc);
}

// u gets the distinct values in ascending order and pos the last 1-based index of each: v =
// {5,3,5} gives u = {3,5} and pos = {2,3}.
void unique2(std::span<const int> v, fem::array1<int>& u, fem::array1<int>& pos) {
  // (value, index) ascending: the last pair of each value holds its last index.
  std::vector<std::pair<int, int>> pairs;
  pairs.reserve(v.size());
  for (std::size_t i = 0; i < v.size(); ++i) pairs.emplace_back(v[i], static_cast<int>(i + 1));
  std::sort(pairs.begin(), pairs.end());
  std::vector<int> values, last;
  for (std::size_t k = 0; k < pairs.size(); ++k)
    if (k + 1 == pairs.size() || pairs[k + 1].first != pairs[k].first) {
      values.push_back(pairs[k].first);
      last.push_back(pairs[k].second);
    }
  u.resize(values.size());
  pos.resize(last.size());
  std::copy(values.begin(), values.end(), u.begin());
  std::copy(last.begin(), last.end(), pos.begin());
}

}  // namespace module_math

namespace module_set {
namespace {
void fill_result(const std::vector<int>& kept, fem::array1<int>& res) {
  // An output that is already allocated ends the run instead of being replaced.
  if (res.allocated()) {
    sparse_aux::free_line(std::cout, "unique, unable to allocate output variable.");
    module_report::halt("unique, unable to allocate output variable.");
  }
  res.allocate(kept.size());
  std::copy(kept.begin(), kept.end(), res.begin());
}
}  // namespace

// Keeps the first occurrence of each value in input order: {4,1,4,2} gives {4,1,2}.
void unique(std::span<const int> v, fem::array1<int>& res) {
  std::unordered_set<int> seen;
  std::vector<int> kept;
  for (const int x : v)
    if (seen.insert(x).second) kept.push_back(x);
  fill_result(kept, res);
}

// Keeps the values of v that are absent from w, without repeats, in first-occurrence order. Then
// prints the three sizes to standard output, framed by lines of 53 '#'.
void setdiff(std::span<const int> v, std::span<const int> w, fem::array1<int>& res) {
  const std::unordered_set<int> excluded(w.begin(), w.end());
  std::unordered_set<int> seen;
  std::vector<int> kept;
  for (const int x : v)
    if (!excluded.contains(x) && seen.insert(x).second) kept.push_back(x);
  fill_result(kept, res);
  const std::string hashes(53, '#');
  auto& out = std::cout;
  sparse_aux::free_line(out, hashes);
  sparse_aux::free_line(out, "Setdiff");
  sparse_aux::free_line(out, "V: size->", v.size());
  sparse_aux::free_line(out, "W: size->", w.size());
  sparse_aux::free_line(out, "res: size->", res.size());
  sparse_aux::free_line(out, hashes);
}

}  // namespace module_set
