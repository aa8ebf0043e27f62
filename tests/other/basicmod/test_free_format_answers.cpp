/*
 * Checks free_format::answers, which reads each answer from its own line of the input and names
 * the program and the question in its messages. Scalars, a list of a vector's current length, a
 * text cut to a maximum length and a counted run of values each start on a new line. A third
 * constructor argument of true writes each question to the output before its answer is read.
 * Values left unset draw a warning on the output. A missing line or a wrong value stops the run
 * with status 1.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <vector>

#include "free_format.hpp"
#include "test_support.hpp"

namespace {

TEST(FreeFormatAnswers, OneAnswerPerLineListsAndTexts) {
  // Words after an answer, ignored and extra, are dropped with the rest of their line.
  std::istringstream in("'my mesh.mfm' ignored\n3\n4, 5 6 extra\n7.5d0 1e-3\nlong_function_name\n");
  free_format::answers ask(in, "endat");
  std::string mesh, name;
  int n = 0;
  std::vector<int> refs(3);
  double a = 0, b = 0;
  ask.text("mesh file name", mesh, 245);
  ask("count", n);
  // refs has three elements, so three values are taken from 4, 5 6.
  ask.list("references", refs);
  ask("values", a, b);
  // The limit 4 cuts long_function_name to long.
  ask.text("function name", name, 4);
  EXPECT_EQ(mesh, "my mesh.mfm");
  EXPECT_EQ(n, 3);
  EXPECT_EQ(refs, (std::vector<int>{4, 5, 6}));
  EXPECT_DOUBLE_EQ(a, 7.5);
  EXPECT_DOUBLE_EQ(b, 1e-3);
  EXPECT_EQ(name, "long");
}

TEST(FreeFormatAnswers, EndOfInputAndWrongValuesEndTheRun) {
  // Empty input, and a word where a count is expected.
  struct {
    const char* input;
    const char* message;
  } cases[] = {
      {"", "ERROR: endat/read (count), end of the data input\n"},
      {"x\n", "ERROR: endat/read (count), wrong value, #5010\n"},
  };
  for (const auto& c : cases) {
    const auto r = test_support::run_inline([&] {
      std::istringstream in(c.input);
      free_format::answers ask(in, "endat");
      int n = 0;
      ask("count", n);
    });
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, c.message);
  }
}

TEST(FreeFormatAnswers, QuestionsAreWrittenBeforeTheirAnswers) {
  const auto r = test_support::run_inline([] {
    std::istringstream in("2\n");
    // true writes the question to the output before its answer is read.
    free_format::answers ask(in, "datafile", true);
    int n = 0;
    ask("Number of conductors?", n);
    EXPECT_EQ(n, 2);
  });
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "Number of conductors?\n");
}

// An answer a slash or an empty value leaves unset keeps its value, with the warning the
// data file gives for the same.
TEST(FreeFormatAnswers, AnswersLeftUnsetAreWarnedAbout) {
  const auto r = test_support::run_inline([] {
    // Traced: the slash leaves current at 2.5, the empty value keeps b at 2, 7 / sets d and leaves
    // e, and 8 9 fills both. Only the three questions with unset values are warned about, on the
    // output, and the status stays 0.
    std::istringstream in("/\n4,,6\n7 /\n8 9\n");
    free_format::answers ask(in, "endat");
    double current = 2.5;
    int a = 1, b = 2, c = 3, d = 0, e = 0;
    ask("sheet current", current);
    ask("three values", a, b, c);
    ask("two values", d, e);
    ask("two more", d, e);
    EXPECT_EQ(current, 2.5);
    EXPECT_EQ(std::vector<int>({a, b, c}), std::vector<int>({4, 2, 6}));
    EXPECT_EQ(std::vector<int>({d, e}), std::vector<int>({8, 9}));
  });
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out,
            "WARNING: endat/read (sheet current), 1 of 1 values left unset by a slash or an empty value\n"
            "WARNING: endat/read (three values), 1 of 3 values left unset by a slash or an empty value\n"
            "WARNING: endat/read (two values), 1 of 2 values left unset by a slash or an empty value\n");
}

// A list whose length the input gave: read as the values come, so that a count the input
// does not hold ends the run naming it instead of sizing an array by it.
TEST(FreeFormatAnswers, CountedListsAreTakenAsTheValuesCome) {
  std::vector<double> v;
  auto r = test_support::run_inline([&] {
    std::istringstream in("1 2\n3\n4\n");
    free_format::answers ask(in, "endat");
    ask.values("array h", v, 3);
  });
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(v, (std::vector<double>{1, 2, 3}));
  const struct {
    const char* input;
    std::size_t n;
    const char* err;
  } cases[] = {
      {"0 10 20\n0 1 1.5\n", 1000000000, "ERROR: endat/read (array h), the data input ends after 6 of the 1000000000 values\n"},
      {"0 10 /\n20\n", 3, "ERROR: endat/read (array h), a slash ends after 2 of the 3 values\n"},
      {"0 10\n,20\n", 3,
       "ERROR: endat/read (array h), values left unset by a slash or an empty value on line 2 of the data input\n"},
      {"0 x\n", 3, "ERROR: endat/read (array h), wrong value, #5010\n"},
      {"0 1e999\n", 3, "ERROR: endat/read (array h), not a finite number on line 1 of the data input\n"},
  };
  // The run ends when the input runs out, when a slash or an empty value comes before the count is
  // reached, when a value is not a number, or when a value overflows. The first case claims
  // 1000000000 values from input holding 6.
  for (const auto& c : cases) {
    r = test_support::run_inline([&] {
      std::istringstream in(c.input);
      free_format::answers ask(in, "endat");
      ask.values("array h", v, c.n);
    });
    EXPECT_EQ(r.status, 1) << c.input;
    EXPECT_EQ(r.err, c.err) << c.input;
    // A capacity under 100 shows v grew with the values read, not to the count the input claimed.
    EXPECT_LT(v.capacity(), 100u) << c.input;
  }
}

}  // namespace
