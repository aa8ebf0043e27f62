/*
 * Checks free_format, which splits a line into values, converts single values, and reads values
 * from a stream into typed targets. split reports each value as optional, with no value between
 * two commas, and flags each quoted value and a slash that ends the list. to_int, to_double and
 * to_float return 0 or a status. reader takes values across lines and drops the rest of the last
 * line it used. answers names a question and its line in the message that stops the run.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "free_format.hpp"
#include "test_support.hpp"

namespace {

TEST(FreeFormat, SplitsOnBlanksCommasAndStopsAtSlash) {
  // Six values: 1, 2, 3, a b, it"s (a doubled quote stands for one) and x. The slash ends the list
  // before 9.
  const auto r = free_format::split("  1, 2 ,3  'a b' \"it\"\"s\" x/ 9");
  ASSERT_EQ(r.values.size(), 6u);
  EXPECT_EQ(*r.values[0], "1");
  EXPECT_EQ(*r.values[2], "3");
  EXPECT_EQ(*r.values[3], "a b");
  EXPECT_EQ(*r.values[4], "it\"s");
  EXPECT_EQ(*r.values[5], "x");
  EXPECT_TRUE(r.slash);
  const auto nulls = free_format::split("1,,3");
  ASSERT_EQ(nulls.values.size(), 3u);
  EXPECT_FALSE(nulls.values[1].has_value());
}

TEST(FreeFormat, NumberForms) {
  double d = 0;
  EXPECT_EQ(free_format::to_double("1.5D-3", d), 0);
  EXPECT_DOUBLE_EQ(d, 1.5e-3);
  EXPECT_EQ(free_format::to_double("-2e+2", d), 0);
  EXPECT_DOUBLE_EQ(d, -200.0);
  EXPECT_EQ(free_format::to_double("7", d), 0);
  EXPECT_NE(free_format::to_double("abc", d), 0);
  EXPECT_NE(free_format::to_double("1.0x", d), 0);
  int i = 0;
  EXPECT_EQ(free_format::to_int("+17", i), 0);
  EXPECT_EQ(i, 17);
  // A decimal point, or a value beyond the range of int, gives a positive status.
  EXPECT_GT(free_format::to_int("1.0", i), 0);
  EXPECT_GT(free_format::to_int("99999999999", i), 0);
}

TEST(FreeFormat, ReaderSpreadsOverLinesAndConsumesTheRestOfALine) {
  std::istringstream in("1 2\n3 4 5\n6\n");
  free_format::reader read(in);
  int a = 0, b = 0, c = 0, d = 0;
  EXPECT_EQ(read(a, b, c), 0);
  EXPECT_EQ(c, 3);
  EXPECT_EQ(read(d), 0);
  EXPECT_EQ(d, 6);  // 4 and 5 were consumed with their line
  EXPECT_EQ(read(a), free_format::eof_status);
}

TEST(FreeFormat, SlashLeavesTargetsUnchanged) {
  std::istringstream in("1 /\n");
  free_format::reader read(in);
  int a = 0, b = 42;
  // The slash ends the read with status 0, and b keeps 42.
  EXPECT_EQ(read(a, b), 0);
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 42);
}

TEST(FreeFormat, ReadsWordsAndReports) {
  std::istringstream in("mesh.mfm 'with blank.mfm' 2.5d0\nabc\n");
  free_format::reader read(in);
  std::string w1, w2;
  double x = 0;
  EXPECT_EQ(read(w1, w2, x), 0);
  EXPECT_EQ(w1, "mesh.mfm");
  EXPECT_EQ(w2, "with blank.mfm");
  EXPECT_DOUBLE_EQ(x, 2.5);
  int bad = 0;
  // abc cannot fill an int.
  EXPECT_EQ(read(bad), free_format::bad_value_status);
}

TEST(FreeFormat, QuotedValuesAreWordsOnly) {
  const auto r = free_format::split("'1' 2,,\"3\"");
  // The missing value between the two commas counts as unquoted.
  EXPECT_EQ(r.quoted, (std::vector<bool>{true, false, false, true}));
  std::string w;
  int i = 0;
  double d = 0;
  bool b = false;
  // Only a string target takes a quoted value; int, double and bool targets refuse it.
  EXPECT_EQ(free_format::read_text("'7'", {&w}), 0);
  EXPECT_EQ(w, "7");
  EXPECT_EQ(free_format::read_text("'7'", {&i}), free_format::bad_value_status);
  EXPECT_EQ(free_format::read_text("\"7.5\"", {&d}), free_format::bad_value_status);
  EXPECT_EQ(free_format::read_text("'T'", {&b}), free_format::bad_value_status);
  std::istringstream in("5 '6'\n");
  free_format::reader read(in);
  int a = 0, c = 0;
  // a is filled before the quoted 6 fails, so earlier targets keep what was read.
  EXPECT_EQ(read(a, c), free_format::bad_value_status);
  EXPECT_EQ(a, 5);
}

TEST(FreeFormat, RealsOutOfRangeAreRefusedNotMadeInfinite) {
  double d = 7;
  float f = 7;
  // Overflow returns non_finite_status and leaves both targets at 7. Underflow gives a number, and
  // 3e38 fits a float while 1e39 does not.
  EXPECT_EQ(free_format::to_double("1e309", d), free_format::non_finite_status);
  EXPECT_EQ(free_format::to_double("-1d999", d), free_format::non_finite_status);
  EXPECT_EQ(free_format::to_float("1e39", f), free_format::non_finite_status);
  EXPECT_EQ(d, 7);
  EXPECT_EQ(f, 7);
  EXPECT_EQ(free_format::to_double("1e-400", d), 0);  // an underflow is a number
  EXPECT_EQ(free_format::to_float("3e38", f), 0);
}

TEST(Answers, NameTheLineOfAValueOutOfRangeAndRefuseControlCharactersInFileNames) {
  struct answer_case {
    std::string input;
    std::string error;
  };
  // Each case stops at its first failing question. In order: the third answer overflows, the input
  // ends before the first value, or the name holds a NUL or a tab inside quotes. The length 14
  // keeps the NUL in the string.
  const answer_case cases[] = {
      {"mesh.mfm\n2.5\n1e400\n",
       "ERROR: endat/read (value), not a finite number on line 3 of the data input\n"},
      {"mesh.mfm\n", "ERROR: endat/read (value), end of the data input\n"},
      {std::string("mesh.mfm\0.vtu\n", 14),
       "ERROR: endat/read (mesh file name), the file name holds control character 0 on line 1 of the data input\n"},
      {"'mesh\tb.mfm'\n",
       "ERROR: endat/read (mesh file name), the file name holds control character 9 on line 1 of the data input\n"},
  };
  for (const auto& c : cases) {
    std::istringstream in(c.input);
    const auto r = test_support::run_inline([&] {
      free_format::answers ask(in, "endat");
      std::string name;
      double x = 0;
      ask.file_name("mesh file name", name, 245);
      ask("value", x);
      ask("value", x);
    });
    EXPECT_EQ(r.status, 1) << c.input;
    EXPECT_EQ(r.err, c.error) << c.input;
  }
}

}  // namespace
