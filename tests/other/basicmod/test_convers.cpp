/*
 * Checks module_convers: integers, logicals and reals turned into text, text turned into the first
 * free-format value it holds, and helpers for case, adjustment and character classes. Readers that
 * fail run through test_support::run_inline, whose status and err text show how the run stopped.
 * The code after '#' in each message is the reader's status.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "module_convers.hpp"
#include "module_report.hpp"
#include "test_support.hpp"

namespace {

using namespace module_convers;  // NOLINT: the module under test

TEST(NumberForms, IntegersAndLogicals) {
  EXPECT_EQ(string_int(5), "5");
  EXPECT_EQ(string_int(-12), "-12");
  EXPECT_EQ(string_int(0), "0");
  EXPECT_EQ(string_log(true), "T");
  EXPECT_EQ(string_log(false), "F");
}

// One value with its expected single-precision text and its expected double-precision text.
struct real_case {
  double value;
  const char* single;
  const char* dbl;
};

class RealForms : public testing::TestWithParam<real_case> {};

TEST_P(RealForms, MatchTheFreeFormatOutput) {
  const auto& c = GetParam();
  // The value is narrowed to float first, so 0.001 prints with the float's rounding, as
  // 1.00000005E-03.
  EXPECT_EQ(string_real(static_cast<float>(c.value)), c.single);
  EXPECT_EQ(string_dbl(c.value), c.dbl);
}

// The table marks where each form switches to an exponent. In single precision 1e8 is still fixed
// and 1e9 is not. Double precision stays fixed at 1e9, and turns to an exponent written with three
// digits at 1e20 and for 0.001.
INSTANTIATE_TEST_SUITE_P(
    Table, RealForms,
    testing::Values(real_case{0.5, "0.500000000", "0.50000000000000000"},
                    real_case{1.0, "1.00000000", "1.0000000000000000"},
                    real_case{100.0, "100.000000", "100.00000000000000"},
                    real_case{50.0, "50.0000000", "50.000000000000000"},
                    real_case{0.001, "1.00000005E-03", "1.0000000000000000E-003"},
                    real_case{0.05, "5.00000007E-02", "5.0000000000000003E-002"},
                    real_case{1e8, "100000000.", "100000000.00000000"},
                    real_case{1e9, "1.00000000E+09", "1000000000.0000000"},
                    real_case{0.0, "0.00000000", "0.0000000000000000"},
                    real_case{-2.5, "-2.50000000", "-2.5000000000000000"},
                    real_case{1e20, "1.00000002E+20", "1.0000000000000000E+020"},
                    real_case{8.854e-12, "8.85400000E-12", "8.8539999999999992E-012"},
                    // A value that overflowed when it was read.
                    real_case{std::numeric_limits<double>::infinity(), "Infinity", "Infinity"},
                    real_case{-std::numeric_limits<double>::infinity(), "-Infinity", "-Infinity"}));

TEST(TextToValue, ReadsTheFirstFreeFormatValue) {
  EXPECT_EQ(int_char("  42 , 7"), 42);
  // A quoted value keeps its inner blank. Unquoted, the value ends at a blank, a comma or a slash.
  EXPECT_EQ(string_char("'a b', c"), "a b");
  EXPECT_EQ(string_char("abc def"), "abc");
  EXPECT_EQ(string_char("abc,def"), "abc");
  EXPECT_EQ(string_char("abc/def"), "abc");
  // The word is left-adjusted: blanks inside the quotes before it do not stay.
  EXPECT_EQ(string_char("'  Mesh file'"), "Mesh file");
  EXPECT_EQ(word(" \"  x\" y"), "x");
  // A D exponent is read like E: 1.5D2 is 150.
  EXPECT_FLOAT_EQ(real_char("1.5D2"), 150.0f);
}

TEST(TextToValue, FailuresStopWithTheStatus) {
  // A malformed number stops the run with status 1 and a non-negative code after '#'. Empty text
  // gives -1.
  auto r = test_support::run_inline([] { int_char("4.5"); });
  EXPECT_EQ(r.status, 1);
  EXPECT_TRUE(r.err.starts_with("ERROR: int_char/read, #")) << r.err;
  EXPECT_EQ(r.err.find("#-"), std::string::npos);
  r = test_support::run_inline([] { int_char(""); });
  EXPECT_EQ(r.err, "ERROR: int_char/read, #-1\n");
  r = test_support::run_inline([] { int_char("word"); });
  EXPECT_EQ(r.status, 1);
  // A quoted value is a word, not a number.
  r = test_support::run_inline([] { int_char("'42'"); });
  EXPECT_EQ(r.err, "ERROR: int_char/read, #5010\n");
  r = test_support::run_inline([] { real_char("\"1.5\""); });
  EXPECT_EQ(r.err, "ERROR: real_char/read, #5010\n");
}

TEST(TextToValue, IntCharAlloc) {
  std::vector<int> v(3, 9);
  const std::vector<std::string> good{"1", "2", "3"};
  int_char_alloc(v, good);
  EXPECT_EQ(v, (std::vector<int>{1, 2, 3}));
  const std::vector<std::string> none;
  // An empty list leaves v as it was, not emptied.
  int_char_alloc(v, none);
  EXPECT_EQ(v, (std::vector<int>{1, 2, 3}));
  const auto r = test_support::run_inline([&] {
    const std::vector<std::string> bad{"1", "x", "3"};
    int_char_alloc(v, bad);
  });
  EXPECT_EQ(r.status, 1);
  EXPECT_TRUE(r.err.starts_with("ERROR: int_char_alloc/read, #")) << r.err;
}

TEST(TextHelpers, ClassesCaseAndAdjustment) {
  // Tabs count as blanks. The leading ones move to the end as blanks, and the length, 7 here, is
  // kept.
  EXPECT_EQ(adjustlt("\t  \tab "), "ab     ");
  EXPECT_EQ(adjustlt(" \t "), "   ");
  EXPECT_EQ(lcase("MeSh.UNV  "), "mesh.unv  ");
  // Only ASCII letters are lowered, so Ä is left as it is.
  EXPECT_EQ(lcase("Ä1Z"), "Ä1z");
  EXPECT_TRUE(can_be_a_real("1.5e3"));
  // Unlike real_char, can_be_a_real does not take a d exponent.
  EXPECT_FALSE(can_be_a_real("1.5d3"));
  EXPECT_TRUE(can_be_an_integer("-12 "));
  // Empty text passes as an integer.
  EXPECT_TRUE(can_be_an_integer(""));
  EXPECT_FALSE(can_be_an_integer("1.0"));
  EXPECT_TRUE(is_numeric("7  "));
  // is_numeric takes '7  ' but not '77', so it is not a test for any integer text.
  EXPECT_FALSE(is_numeric("77"));
}

}  // namespace
