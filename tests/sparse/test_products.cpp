// Transposition, products, sums and scaling against dense references.
#include <gtest/gtest.h>

#include "sparse_cases.hpp"
#include "sparse_class.hpp"
#include "sparse_complex.hpp"
#include "sparse_real.hpp"
#include "test_support.hpp"
#include "vector.hpp"

namespace {

using namespace sparse_real_class;
using namespace sparse_complex_class;
using sparse_test::complex;
using sparse_test::dense;
using sparse_test::make;
using sparse_test::to_dense;

// AᵀB with terms added in ascending row order and the drop rule of the products.
dense<double> ct_reference(const dense<double>& a, const dense<double>& b) {
  // Reference for C = AᵀB, with c[i][j] the sum of a[r][i] * b[r][j] taken over r ascending. A sum
  // is set to 0 unless its magnitude is strictly above 1e-14. For example, A = {{1e-14, -2e-14}}
  // with B = {{1}} gives c = {0, -2e-14}: 1e-14 is not above the bound, while |-2e-14| is.
  dense<double> c(a[0].size(), std::vector<double>(b[0].size()));
  for (std::size_t i = 0; i < a[0].size(); ++i)
    for (std::size_t j = 0; j < b[0].size(); ++j) {
      double s = 0.0;
      for (std::size_t r = 0; r < a.size(); ++r) s += a[r][i] * b[r][j];
      c[i][j] = std::abs(s) > 1e-14 ? s : 0.0;
    }
  return c;
}
// A and B share their row count, so C has A's column count as rows and B's as columns.
struct product_case {
  const char* what;
  dense<double> a, b;  // C = AᵀB
};

TEST(Products, TransposedProductMatchesDenseReference) {
  const product_case cases[] = {
      {"random 6x5 by 6x4", sparse_test::random_table(6, 5, 0.4, 1), sparse_test::random_table(6, 4, 0.5, 2)},
      {"random 12x9 by 12x7", sparse_test::random_table(12, 9, 0.3, 3), sparse_test::random_table(12, 7, 0.3, 4)},
      {"no common rows", {{1, 0}, {0, 0}}, {{0, 0}, {2, 3}}},
      {"terms that cancel", {{1}, {1}}, {{2}, {-2}}},
      {"sum of 1e-14 dropped, -2e-14 kept", {{1e-14, -2e-14}}, {{1.0}}},
      {"empty columns", {{0, 0}, {0, 0}}, {{0}, {0}}},
  };
  for (const auto& c : cases) {
    const auto a = make(c.a), b = make(c.b);
    sparse_real prod;
    sparse_real_one(prod, 3, 3, 1, 1, 5.0);  // an earlier matrix, replaced
    const auto run = test_support::run_inline([&] { sparse_real_multiply_ct(a, b, prod); });
    ASSERT_EQ(run.status, 0) << c.what;
    EXPECT_EQ(to_dense(prod), ct_reference(c.a, c.b)) << c.what;
    EXPECT_TRUE(sparse_real_test(prod)) << c.what;
    // The single build line gives the result's size, nc(A) x nc(B).
    EXPECT_EQ(run.out, " sparse_real_build1 rows " + std::to_string(a.nc) + " cols " +
                           std::to_string(b.nc) + "\n")
        << c.what;
    // A·B through the transposition gives the same values.
    sparse_real at, ab;
    // multiply_c forms X·B. With X = Aᵀ from the transposition, it must reproduce AᵀB.
    test_support::run_inline([&] {
      sparse_real_transpose(a, at);
      sparse_real_multiply_c(at, b, ab);
    });
    EXPECT_EQ(to_dense(ab), ct_reference(c.a, c.b)) << c.what;
  }
}

// The row-merge product stores the entries, in the order and with the array lengths,
// that a merge of every column pair joined column by column gives.
TEST(Products, SameEntriesOrderAndLengthsAsColumnPairMerge) {
  // For six seeds, the whole product is compared with columns formed one at a time by
  // sparse_real_multiply_col and appended in order.
  for (std::uint32_t seed = 10; seed < 16; ++seed) {
    const auto a = make(sparse_test::random_table(15, 11, 0.25, seed));
    const auto b = make(sparse_test::random_table(15, 9, 0.25, seed + 100));
    sparse_real c;
    test_support::run_inline([&] { sparse_real_multiply_ct(a, b, c); });
    fem::array1<double> values;
    fem::array1<int> rows;
    int nnz = 0;
    for (int j = 1; j <= b.nc; ++j) {
      const auto col = sparse_real_multiply_col(j, a, b);
      ::vector::vector_append_vector(nnz, values, col.n, std::span<const double>(col.values.data(), col.n));
      ::vector::vector_append_vector(nnz, rows, col.n, std::span<const int>(col.rows.data(), col.n));
      // Both appends take the current count as where to write, so the count is advanced only after
      // both have used it.
      nnz += col.n;
    }
    ASSERT_EQ(c.nnz, nnz);
    // The allocated lengths must match too, not just nnz, so the whole product must grow its
    // arrays as the appends do.
    EXPECT_EQ(c.nzval.size(), values.size());
    EXPECT_EQ(c.rowind.size(), rows.size());
    for (int k = 1; k <= nnz; ++k) {
      EXPECT_EQ(c.nzval(static_cast<std::size_t>(k)), values(static_cast<std::size_t>(k)));
      EXPECT_EQ(c.rowind(static_cast<std::size_t>(k)), rows(static_cast<std::size_t>(k)));
    }
  }
}

TEST(Products, ComplexDropRuleActsOnEachPart) {
  struct drop_case {
    complex value;
    bool stored;
  } cases[] = {{{0.9e-14, 0.9e-14}, false}, {{0.0, 2e-14}, true}, {{-2e-14, 0.0}, true}, {{1e-14, -1e-14}, false}};
  for (const auto& c : cases) {
    const auto a = make(dense<complex>{{c.value}}), b = make(dense<complex>{{{1.0, 0.0}}});
    sparse_complex prod;
    test_support::run_inline([&] { sparse_complex_multiply_ct(a, b, prod); });
    EXPECT_EQ(prod.nnz, c.stored ? 1 : 0) << c.value;
  }
  // The plain product, no conjugation: (1+2i)(3-i) = 5+5i.
  const auto a = make(dense<complex>{{{1, 2}}}), b = make(dense<complex>{{{3, -1}}});
  sparse_complex prod;
  test_support::run_inline([&] { sparse_complex_multiply_c(a, b, prod); });
  EXPECT_EQ(to_dense(prod), (dense<complex>{{{5, 5}}}));
}

// A product whose every value is dropped is a valid empty matrix: nnz 0 and every
// column start 1, whichever routine forms it (the entry-by-entry fills once left the
// column starts at 0).
template <class T>
struct empty_product_case {
  // The routine's name, used in failure messages.
  const char* routine;
  // Routines marked false are given Aᵀ, so that every routine should produce the same 2 x 4 AᵀB.
  bool transposed;  // forms AᵀB; otherwise A·B, given the transposition of A
  void (*multiply)(const sparse_aux::sparse_matrix<T>&, const sparse_aux::sparse_matrix<T>&,
                   sparse_aux::sparse_matrix<T>&);
};

// Runs each routine on two operand pairs whose AᵀB is exactly zero. The result must be 2 x 4 with
// nnz 0, five column starts of 1 and a pass from the type's validity check.
template <class T>
void check_empty_products(std::span<const empty_product_case<T>> routines,
                          bool (*valid)(const sparse_aux::sparse_matrix<T>&)) {
  // AᵀB = 0 with A 3 x 2 and B 3 x 4: no common rows, and terms that cancel.
  const std::pair<const char*, std::pair<dense<T>, dense<T>>> operands[] = {
      {"no common rows", {{{1, 0}, {0, 2}, {0, 0}}, {{0, 0, 0, 0}, {0, 0, 0, 0}, {5, 0, 6, 0}}}},
      {"terms that cancel", {{{1, 0}, {1, 0}, {0, 0}}, {{2, 0, 0, 0}, {-2, 0, 0, 0}, {0, 0, 0, 0}}}},
  };
  for (const auto& r : routines)
    for (const auto& [what, ab] : operands) {
      auto a = ab.first;
      if (!r.transposed) {
        // Transposes the 3 x 2 table into 2 x 3 for the routines that take Aᵀ.
        dense<T> t(a[0].size(), std::vector<T>(a.size()));
        for (std::size_t i = 0; i < a.size(); ++i)
          for (std::size_t j = 0; j < a[0].size(); ++j) t[j][i] = a[i][j];
        a = t;
      }
      const auto am = make(a), bm = make(ab.second);
      sparse_aux::sparse_matrix<T> c;
      const auto run = test_support::run_inline([&] { r.multiply(am, bm, c); });
      ASSERT_EQ(run.status, 0) << r.routine << ", " << what << ": " << run.err;
      EXPECT_EQ(c.nr, 2) << r.routine << ", " << what;
      EXPECT_EQ(c.nc, 4) << r.routine << ", " << what;
      EXPECT_EQ(c.nnz, 0) << r.routine << ", " << what;
      EXPECT_EQ(c.colptr.vec(), (std::vector<int>{1, 1, 1, 1, 1})) << r.routine << ", " << what;
      EXPECT_TRUE(valid(c)) << r.routine << ", " << what;
    }
}

TEST(Products, EveryProductOfDroppedValuesIsAValidEmptyMatrix) {
  const empty_product_case<double> real[] = {
      {"sparse_real_multiply_ct", true, sparse_real_multiply_ct},
      {"sparse_real_multiply_c", false, sparse_real_multiply_c},
      {"sparse_real_multiply_at", true, sparse_real_multiply_at},
      {"sparse_real_multiply_a", false, sparse_real_multiply_a},
      {"sparse_real_multiply_b", false, sparse_real_multiply_b},
      {"sparse_real_multiply_bt", true, sparse_real_multiply_bt},
  };
  check_empty_products<double>(real, sparse_real_test);
  const empty_product_case<complex> cplx[] = {
      {"sparse_complex_multiply_ct", true, sparse_complex_multiply_ct},
      {"sparse_complex_multiply_c", false, sparse_complex_multiply_c},
      {"sparse_complex_multiply_at", true, sparse_complex_multiply_at},
      {"sparse_complex_multiply_a", false, sparse_complex_multiply_a},
      {"sparse_complex_multiply_b", false, sparse_complex_multiply_b},
      {"sparse_complex_multiply_bt", true, sparse_complex_multiply_bt},
  };
  check_empty_products<complex>(cplx, sparse_complex_test);
}

TEST(Products, ProductThroughTransposeShowsBothSizeLines) {
  const auto a = make(dense<double>{{1, 2, 0}, {0, 0, 3}}), b = make(dense<double>{{1}, {1}, {1}});
  sparse_real c;
  const auto r = test_support::run_inline([&] { sparse_real_multiply_c(a, b, c); });
  // multiply_c first builds the 3 x 2 transposition of A, then the 2 x 1 product: 1 + 2 = 3 and 3.
  EXPECT_EQ(r.out, " sparse_real_build rows 3 cols 2 nnz 3\n sparse_real_build1 rows 2 cols 1\n");
  EXPECT_EQ(to_dense(c), (dense<double>{{3}, {3}}));
}

TEST(Products, SizeMismatchStopsBeforeAnything) {
  const auto a = make(dense<complex>{{{1, 0}, {2, 0}}}), b = make(dense<complex>{{{1, 0}, {2, 0}}});
  sparse_complex c;
  const auto r = test_support::run_inline([&] { sparse_complex_multiply_c(a, b, c); });
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(r.err, "ERROR: sparse_complex_multiply_c: sizes do not match\n");
}

TEST(Transpose, RowsAscendAndValuesAreNotConjugated) {
  // Column 2 stores row 2 before row 1 (unsorted source); a stored zero at (2, 1).
  sparse_complex a;
  a.nr = a.nc = 2;
  a.nnz = 3;
  a.colptr.allocate(3);
  a.rowind.allocate(3);
  a.nzval.allocate(3);
  // Column 1 holds a stored 0 at row 2. Column 2 holds row 2 (1+2i) before row 1 (7).
  a.colptr(1) = 1, a.colptr(2) = 2, a.colptr(3) = 4;
  a.rowind(1) = 2, a.rowind(2) = 2, a.rowind(3) = 1;
  a.nzval(1) = 0.0, a.nzval(2) = complex(1, 2), a.nzval(3) = 7.0;
  sparse_complex at;
  const auto r = test_support::run_inline([&] { sparse_complex_transpose(a, at); });
  EXPECT_EQ(r.out, " sparse_complex_build rows 2 cols 2 nnz 3\n");
  // Aᵀ has 7 alone in column 1, and column 2 holds rows 1 (the stored 0) and 2 (1+2i), ascending.
  // The stored zero is kept, and 1+2i is not conjugated.
  EXPECT_EQ(sparse_test::pattern(at), (std::vector<std::pair<int, int>>{{2, 1}, {1, 2}, {2, 2}}));
  EXPECT_EQ(at.nzval(1), complex(7.0));
  EXPECT_EQ(at.nzval(2), complex(0.0));
  EXPECT_EQ(at.nzval(3), complex(1, 2));
}

TEST(Sums, NothingIsDropped) {
  const dense<complex> d{{{1, 1}, 0, {2, 0}}, {0, {3, -1}, 0}};
  const auto a = make(d);
  auto minus = a;
  sparse_complex_scale(minus, complex(-1, 0));
  sparse_complex c, empty;
  // A + (-A) is zero everywhere but keeps the full pattern of 3 stored zeros: sums drop nothing.
  const auto r = test_support::run_inline([&] { sparse_complex_sum(a, minus, c); });
  EXPECT_EQ(r.out, " sparse_complex_sum: 3 + 3 -> 3\n");
  EXPECT_EQ(sparse_test::pattern(c), sparse_test::pattern(a));
  for (int k = 1; k <= c.nnz; ++k) EXPECT_EQ(c.nzval(static_cast<std::size_t>(k)), complex(0.0));

  empty = make(dense<complex>{{0, 0, 0}, {0, 0, 0}});
  const auto r2 = test_support::run_inline([&] { sparse_complex_sum(a, empty, c); });
  EXPECT_EQ(r2.out, " sparse_complex_sum: 3 + 0 -> 3\n");
  EXPECT_EQ(to_dense(c), d);
  // Adding a matrix with no entries gives arrays of exactly 3 + 0 entries.
  EXPECT_EQ(c.nzval.size(), 3u);

  // Different patterns merge by rows; the arrays hold nnz(A) + nnz(B) entries.
  const dense<double> x{{1, 0}, {0, 2}, {3, 0}}, y{{0, 5}, {4, 0}, {-3, 1}};
  sparse_real s;
  test_support::run_inline([&] { sparse_real_sum(make(x), make(y), s); });
  // The patterns merge to 6 entries. (3, 1) = 3 + (-3) stays stored as 0, and nzval is sized 3 + 4
  // = 7.
  EXPECT_EQ(to_dense(s), (dense<double>{{1, 5}, {4, 2}, {0, 1}}));
  EXPECT_EQ(s.nnz, 6);
  EXPECT_EQ(s.nzval.size(), 7u);
}

TEST(Conversions, CarryThePatternWithExactLengths) {
  fem::array2<double> col(4, 1);
  col(1, 1) = 2.0, col(2, 1) = 1e-16, col(3, 1) = 3e-16, col(4, 1) = -1.0;
  sparse_real a;
  const auto r = test_support::run_inline([&] { sparse_real_from_dense(a, col); });
  EXPECT_EQ(r.out, " sparse_real_build1 rows 4 cols 1\n");
  // 2, 3e-16 and -1 are stored while 1e-16 is not.
  EXPECT_EQ(sparse_test::pattern(a), (std::vector<std::pair<int, int>>{{1, 1}, {3, 1}, {4, 1}}));
  EXPECT_EQ(a.nzval.size(), 4u);  // grown 1, 2, 4
  sparse_complex c;
  sparse_class::sparse_real_to_complex_imag(a, c);
  // The imaginary copy multiplies each value by i and sizes nzval to exactly nnz = 3.
  EXPECT_EQ(c.nzval.size(), 3u);
  EXPECT_EQ(c.nzval(1), complex(0.0, 2.0));

  fem::array2<double> zeros(2, 2);
  sparse_real z;
  test_support::run_inline([&] { sparse_real_from_dense(z, zeros); });
  EXPECT_EQ(z.nnz, 0);
  // An all-zero table leaves nzval and rowind unallocated, while colptr still has nc + 1 = 3
  // entries.
  EXPECT_FALSE(z.nzval.allocated());
  const auto s = test_support::run_inline([&] { sparse_real_print_s(z); });
  EXPECT_EQ(s.out, " nr 2 nc 2 nnz 0\n nzval F 0 rowind F 0 colptr T 3\n");

  sparse_real b;
  const auto s2 = test_support::run_inline([&] {
    sparse_real_build(b, 3, 0, 0);
    sparse_real_print_s(b);
  });
  // build allocates all three arrays even when empty: nzval and rowind of length nnz = 0 and
  // colptr of length nc + 1 = 1.
  EXPECT_EQ(s2.out, " sparse_real_build rows 3 cols 0 nnz 0\n nr 3 nc 0 nnz 0\n nzval T 0 rowind T 0 colptr T 1\n");
}

}  // namespace
