#include <gtest/gtest.h>

#include <sstream>
#include <vector>

#include "free_format.hpp"
#include "test_support.hpp"

namespace {

TEST(FreeFormatAnswers, OneAnswerPerLineListsAndTexts) {
  std::istringstream in("'my mesh.mfm' ignored\n3\n4, 5 6 extra\n7.5d0 1e-3\nlong_function_name\n");
  free_format::answers ask(in, "endat");
  std::string mesh, name;
  int n = 0;
  std::vector<int> refs(3);
  double a = 0, b = 0;
  ask.text("mesh file name", mesh, 245);
  ask("count", n);
  ask.list("references", refs);
  ask("values", a, b);
  ask.text("function name", name, 4);
  EXPECT_EQ(mesh, "my mesh.mfm");
  EXPECT_EQ(n, 3);
  EXPECT_EQ(refs, (std::vector<int>{4, 5, 6}));
  EXPECT_DOUBLE_EQ(a, 7.5);
  EXPECT_DOUBLE_EQ(b, 1e-3);
  EXPECT_EQ(name, "long");
}

TEST(FreeFormatAnswers, EndOfInputAndWrongValuesEndTheRun) {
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
    free_format::answers ask(in, "datafile", true);
    int n = 0;
    ask("Number of conductors?", n);
    EXPECT_EQ(n, 2);
  });
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "Number of conductors?\n");
}

}  // namespace
