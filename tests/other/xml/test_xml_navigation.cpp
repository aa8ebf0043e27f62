/*
 * Tests the XML input reader in three parts: how fopen chooses and opens the input file from
 * command arguments, how a path is followed member by member down to a leaf, and how flist lists a
 * member's children. Each case writes its text to a file and reads it through on_file, which
 * passes a unit to the lambda. run_inline catches each stop and returns the status, standard
 * output and error text. The navigation rules tested here work line by line: one mark per line,
 * closing marks counted rather than matched, and only the first 260 characters of a line examined.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "module_files.hpp"
#include "module_xml_parser.hpp"
#include "test_support.hpp"
#include "xml_test_files.hpp"

namespace {

namespace xml = module_xml_parser;
using test_support::run_inline;
using test_support::write_file;
using xml_test::declaration;
using xml_test::leaf;
using xml_test::member;
using xml_test::opened;

class FopenTest : public xml_test::XmlTest {};

// One command line without the program name, with the expected exit status, standard output and
// error text.
struct command_line_case {
  std::vector<std::string> args;
  int status;
  std::string out;  // what is opened, as the INFO line tells
  std::string err;
};

TEST_F(FopenTest, CommandLineRule) {
  write_file("local.dat.xml", declaration);
  write_file("case.xml", declaration);
  const std::string not_recognized =
      "ERROR: fopen/get_command_argument, the first command argument is not recognized (must be "
      "-xml)\n";
  // 261 characters, one more than the reader takes, so the argument cannot be read.
  const std::string long_arg(261, 'x');
  // Without a file argument the default local.dat.xml is opened. The flag -xml is trimmed but its
  // case must match. A missing file still prints the INFO line before failing with errno 2, while
  // a blank name fails before it.
  const command_line_case cases[] = {
      {{}, 0, "INFO: fopen (xmlfile), local.dat.xml\n", ""},
      {{"-xml"}, 0, "INFO: fopen (xmlfile), local.dat.xml\n", ""},
      {{"  -xml  "}, 0, "INFO: fopen (xmlfile), local.dat.xml\n", ""},
      {{"-xml", "case.xml"}, 0, "INFO: fopen (xmlfile), case.xml\n", ""},
      {{"case.xml"}, 1, "", not_recognized},
      {{"-XML"}, 1, "", not_recognized},
      {{"-x", "case.xml"}, 1, "", not_recognized},
      {{"-xml", "case.xml", "more"},
       1,
       "",
       "ERROR: fopen/get_command_argument, too many arguments\n"},
      {{long_arg},
       1,
       "",
       "ERROR: fopen/get_command_argument, the first command argument cannot be read\n"},
      {{"-xml", long_arg},
       1,
       "",
       "ERROR: fopen/get_command_argument, the second command argument cannot be read\n"},
      {{"-xml", "missing.xml"}, 1, "INFO: fopen (xmlfile), missing.xml\n", "ERROR: fopen (missing.xml: No such file or directory), #2\n"},
      {{"-xml", "   "}, 1, "", "ERROR: fopen, filename is empty\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.args));
    int unit = -1;
    const auto r = run_inline([&] { unit = xml::fopen(std::span<const std::string>(c.args)); });
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.out, c.out);
    EXPECT_EQ(r.err, c.err);
    // Only a successful open leaves a connected unit, and fclose must release it.
    if (c.status == 0) {
      EXPECT_TRUE(module_files::is_connected(unit));
      xml::fclose(unit);
      EXPECT_FALSE(module_files::is_connected(unit));
    }
  }
}

TEST_F(FopenTest, MainArgumentsSkipTheProgramName) {
  write_file("case.xml", declaration);
  // argv[0] is the program name and is skipped, so the remaining arguments go through the same
  // rule.
  const char* argv[] = {"electrostatic_flat", "-xml", "case.xml"};
  const auto r = run_inline([&] { xml::fclose(xml::fopen(3, argv)); });
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "INFO: fopen (xmlfile), case.xml\n");
}

TEST_F(FopenTest, AFolderCannotBeOpened) {
  std::filesystem::create_directory("folder");
  const auto r = run_inline([] { xml::fopen("folder"); });
  EXPECT_EQ(r.status, 1);
  // The open itself fails, with errno 21.
  EXPECT_EQ(r.err, "ERROR: fopen (folder: Is a directory), #21\n");
}

TEST_F(FopenTest, TwoFilesOpenAtOnceHoldTwoUnits) {
  write_file("a.xml", declaration);
  write_file("b.xml", declaration);
  run_inline([] {
    const int a = xml::fopen("a.xml");
    const int b = xml::fopen("b.xml");
    EXPECT_NE(a, b);
    EXPECT_TRUE(module_files::is_connected(a));
    EXPECT_TRUE(module_files::is_connected(b));
    // get_unit hands out a free unit. After a is closed it must return the smaller of a and the
    // unit it gave before, so free units are taken lowest first.
    const int next = module_files::get_unit();
    EXPECT_NE(next, a);
    EXPECT_NE(next, b);
    xml::fclose(a);
    EXPECT_EQ(module_files::get_unit(), std::min(a, next));
    xml::fclose(b);
  });
}

// ---------------------------------------------------------------------------------------
// Navigation by path, shown through fread_real of the leaf that the path addresses.

class PathTest : public xml_test::XmlTest {};

// Nested menus for the path cases: the name V at several levels, two structs named Same under A, a
// name that holds a slash, and a leaf Wanted after all of A's other members.
const std::string tree =
    declaration +
    member("menu", "A",
           member("submenu", "Empty", "") +
               member("submenu", "B",
                      leaf("V", "type=\"float\" totalnum=\"1\"", {"1"}) +
                          member("struct", "Same",
                                 leaf("V", "type=\"float\" totalnum=\"1\"", {"2"}))) +
               member("struct", "B/C", leaf("V", "type=\"float\" totalnum=\"1\"", {"3"})) +
               member("struct", "Same", leaf("V", "type=\"float\" totalnum=\"1\"", {"4"})) +
               member("struct", "Same", leaf("V", "type=\"float\" totalnum=\"1\"", {"5"})) +
               leaf("Wanted", "type=\"float\" totalnum=\"1\"", {"6"})) +
    member("menu", "Other",
           member("struct", "Only here", leaf("V", "type=\"float\" totalnum=\"1\"", {"7"})));

struct path_case {
  std::string path;
  double value;  // when err is empty
  std::string err;
};

TEST_F(PathTest, MembersAreFoundByNameLevelByLevel) {
  // A trailing slash and trailing blanks are ignored, and with a leading % the separator is %, so
  // B/C is one name. "Not found" comes when a level ends without the name. When the top level is
  // missing, the reader runs to the end of the file, reported as read status -1.
  const path_case cases[] = {
      {"/A/B/V", 1, ""},
      {"/A/B/V/", 1, ""},
      {"/A/B/V   ", 1, ""},
      {"/A/B/Same/V", 2, ""},  // a name used at another level is not mixed up
      {"%A%B/C%V", 3, ""},     // "%" paths: a name may hold "/"
      // of two members of one name the second could never be read: refused
      {"/A/Same/V", 0, "ERROR: search_mark (/A/Same/V), two members named Same on lines 26 and 33 of t.dat.xml\n"},
      {"/Other/Only here/V", 7, ""},
      {"/A/Wanted", 6, ""},  // siblings before it are skipped whole
      {"/A/Only here/V", 0, "ERROR: search_mark (/A/Only here/V), not found\n"},
      {"/A/Empty/Wanted", 0, "ERROR: search_mark (/A/Empty/Wanted), not found\n"},
      {"/A/B/W", 0, "ERROR: search_mark (/A/B/W), not found\n"},
      {"/Nowhere/V", 0, "ERROR: search_mark_once/read (/Nowhere/V), #-1\n"},
      {"/A/B", 0, "ERROR: fread_real (/A/B), not found\n"},  // a submenu is not a leaf
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    // -1 marks an untouched value; it is checked only on success.
    double value = -1;
    const auto r = on_file(tree, [&](int unit) { xml::fread_real(unit, c.path, value); });
    EXPECT_EQ(r.err, c.err);
    EXPECT_EQ(r.status, c.err.empty() ? 0 : 1);
    if (c.err.empty()) {
      EXPECT_EQ(value, c.value);
    }
  }
}

TEST_F(PathTest, FollowPathStandsAfterTheOpeningLineOrBeforeItWithBackspace) {
  const auto r = on_file(tree, [](int unit) {
    // follow_path leaves the file after the leaf's opening line, so the next line is the element
    // line and holds no leaf mark. With the flag set it stops before the opening line, which
    // search_mark_once then reads and matches by name.
    const std::string_view leaf_mark[] = {xml::open_mark_leaf};
    xml::follow_path(unit, "/A/B/V");
    EXPECT_FALSE(xml::search_mark_once(unit, "/A/B/V", leaf_mark));  // the <element line
    xml::follow_path(unit, "/A/B/V", true);
    EXPECT_TRUE(xml::search_mark_once(unit, "/A/B/V", leaf_mark, {.name = "V"}));
  });
  EXPECT_EQ(r.status, 0) << r.err;
}

TEST_F(PathTest, ClosingMarksAreCountedNotMatched) {
  // The struct is closed by a line holding "</menu": only the count matters.
  const std::string text = declaration + "<menu name=\"A\">\n<struct name=\"S\">\n" +
                           leaf("x", "type=\"float\" totalnum=\"1\"", {"1"}) + "</menu>\n" +
                           leaf("y", "type=\"float\" totalnum=\"1\"", {"2"}) + "</struct>\n";
  // The reader counts one opening for S and one closing for the "</menu" line, so S is finished
  // and y is found as a direct child of A.
  double y = 0;
  const auto r = on_file(text, [&](int unit) { xml::fread_real(unit, "/A/y", y); });
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(y, 2.0);
}

TEST_F(PathTest, OneMarkPerLine) {
  // A member opened and closed on one line is not closed there: the line holds a
  // closing mark, so the search for a later sibling ends at it.
  const std::string text =
      declaration + member("menu", "A",
                           "<leaf name=\"E\" totalnum=\"0\"></leaf>\n" +
                               leaf("F", "type=\"float\" totalnum=\"1\"", {"1"}));
  // The one-line leaf counts as a closing line, which ends menu A before F is reached.
  double f = 0;
  const auto r = on_file(text, [&](int unit) { xml::fread_real(unit, "/A/F", f); });
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "ERROR: search_mark (/A/F), not found\n");
}

TEST_F(PathTest, OnlyTheFirst260CharactersOfALineAreExamined) {
  // The mark starts at column 261, so this line is not read as a menu opening.
  const std::string hidden = std::string(260, ' ') + "<menu name=\"Hidden\">\n";
  const std::string text = declaration + hidden +
                           member("menu", "A", leaf("V", "type=\"float\" totalnum=\"1\"", {"9"})) +
                           std::string(255, ' ') +
                           "</menu>\n";  // "</menu" reaches past 260: not a mark either
  double v = 0;
  auto r = on_file(text, [&](int unit) { xml::fread_real(unit, "/A/V", v); });
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(v, 9.0);
  // Hidden is never seen, so the top-level search reads to the end of the file.
  r = on_file(text, [&](int unit) { xml::fread_real(unit, "/Hidden/A/V", v); });
  EXPECT_EQ(r.err, "ERROR: search_mark_once/read (/Hidden/A/V), #-1\n");
}

TEST_F(PathTest, AFileThatEndsInsideAMemberIsAReadFailure) {
  const std::string text = declaration + "<menu name=\"A\">\n<struct name=\"S\">\n" +
                           leaf("x", "type=\"float\" totalnum=\"1\"", {"1"});
  double x = 0;
  // The search for the missing T reaches the end of the file before A is closed.
  const auto r = on_file(text, [&](int unit) { xml::fread_real(unit, "/A/T", x); });
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "ERROR: search_mark_once/read (/A/T), #-1\n");
}

TEST_F(PathTest, LinesEndingInCarriageReturnAndLineFeed) {
  std::string text = declaration + member("menu", "A", leaf("Name", "totalnum=\"1\"", {"x.mfm"}));
  // Each step skips the two characters just written, so an inserted "\r\n" is not replaced again.
  for (std::size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at + 2))
    text.replace(at, 1, "\r\n");
  std::string name;
  // The carriage return is not part of the value read.
  const auto r = on_file(text, [&](int unit) { xml::fread_char(unit, "/A/Name", name); });
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(name, "x.mfm");
}

TEST_F(PathTest, AttributeValuesAreLeftAdjusted) {
  // Blanks inside the quotes before a name are not part of it.
  const std::string text =
      declaration + member("menu", "  A", leaf("V", "type=\" float\" totalnum=\" 1\"", {"8"}));
  double v = 0;
  const auto r = on_file(text, [&](int unit) { xml::fread_real(unit, "/A/V", v); });
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(v, 8.0);
  fem::array1<std::string> list;
  // Wrapping the same text in a Top menu lets flist show that the stored name is A, without the
  // blanks.
  const auto m = on_file(declaration + member("menu", "Top", text.substr(declaration.size())),
                         [&](int unit) { xml::flist(unit, "/Top", list); });
  EXPECT_EQ(m.status, 0) << m.err;
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list(1), "A");
}

TEST_F(PathTest, AttributeFailures) {
  struct attribute_case {
    std::string line;
    std::string err;
  };
  // A name with no quotes fails in string_char with read status -1, and a non-numeric totalnum
  // fails in int_char with the status the read returns.
  const attribute_case cases[] = {
      {"<leaf name=> type=\"float\" totalnum=\"1\">", "ERROR: string_char/read, #-1\n"},
      {"<leaf name=\"V\" type=\"float\" totalnum=\"one\">", "ERROR: int_char/read, #5010\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    const std::string text =
        declaration + member("menu", "A", c.line + "\n<element>\n1\n</element>\n</leaf>\n");
    double v = 0;
    const auto r = on_file(text, [&](int unit) { xml::fread_real(unit, "/A/V", v); });
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, c.err);
  }
}

TEST_F(PathTest, SearchCloseMarkReadsUpToTheBalancingLine) {
  const auto r = on_file(tree, [](int unit) {
    // After /A/B, search_close_mark reads through the line that balances B's opening, past its
    // nested struct Same.
    xml::follow_path(unit, "/A/B");
    xml::search_close_mark(unit, "/A/B");
    // The next member of A is the struct B/C.
    const std::string_view marks[] = {xml::open_mark_members[2]};
    EXPECT_TRUE(xml::search_mark_once(unit, "/A", marks, {.name = "B/C"}));
  });
  EXPECT_EQ(r.status, 0) << r.err;
}

TEST_F(PathTest, SearchMarkOnceMatchesNameTypeAndCount) {
  const std::string text = declaration + leaf("V", "type=\"float\" totalnum=\"3\"", {"1 2 3"});
  const auto r = on_file(text, [](int unit) {
    const std::string_view marks[] = {xml::open_mark_leaf};
    // Each probe rewinds to the top, stops before the leaf's opening line, and reads that line
    // with the given options.
    auto line = [&](const xml::search_options& o) {
      xml::follow_path(unit, "/", true);  // rewind
      xml::search_mark(unit, "/V", marks, {.backspace = true});
      return xml::search_mark_once(unit, "/V", marks, o);
    };
    // count points to an int: -1 asks for the count and receives 3, the value 3 must match, and 2
    // fails.
    int any = -1, three = 3, two = 2;
    EXPECT_TRUE(line({.name = "V", .type = "float", .count = &any}));
    EXPECT_EQ(any, 3);
    // Trailing blanks in the wanted name are ignored.
    EXPECT_TRUE(line({.name = "V  ", .count = &three}));
    EXPECT_FALSE(line({.count = &two}));
    EXPECT_FALSE(line({.name = "W"}));
    EXPECT_FALSE(line({.type = "complex"}));
  });
  EXPECT_EQ(r.status, 0) << r.err;
}

// last_part returns the last name, splitting on the path's own first character and ignoring
// trailing blanks. cut_end_delimiter drops a final delimiter and returns the text unchanged when
// it is absent.
TEST(PathParts, LastPartAndCutEndDelimiter) {
  EXPECT_EQ(xml::last_part("/A/B/C"), "C");
  EXPECT_EQ(xml::last_part("/A"), "A");
  EXPECT_EQ(xml::last_part("%A%B/C"), "B/C");
  EXPECT_EQ(xml::last_part("/A/B/C   "), "C");
  EXPECT_EQ(xml::cut_end_delimiter("\"Mesh file\" totalnum=\"1\">", ">"),
            "\"Mesh file\" totalnum=\"1\"");
  EXPECT_EQ(xml::cut_end_delimiter("no mark", ">"), "no mark");
}

// ---------------------------------------------------------------------------------------

class FlistTest : public xml_test::XmlTest {};

TEST_F(FlistTest, ChildrenInFileOrder) {
  const std::string text =
      declaration +
      member("menu", "Top",
             member("submenu", "Empty", "") +
                 member("submenu", "Mixed",
                        member("menu", "m", member("struct", "deep", "")) + "\n  <!-- note -->\n" +
                            member("struct", "s", leaf("x", "totalnum=\"1\"", {"a"})) +
                            leaf("l", "totalnum=\"1\"", {"b"}) + "\n") +
                 member("menu", "After", ""));
  struct flist_case {
    std::string path;
    std::vector<std::string> names;
  };
  // Only direct children are listed, in file order. Comments, blank lines and the nested "deep"
  // are left out. An empty member gives an allocated but empty list, and a trailing % is ignored.
  const flist_case cases[] = {
      {"/Top/Empty", {}},
      {"/Top/Mixed", {"m", "s", "l"}},  // a blank line before the closing line is passed over
      {"/Top", {"Empty", "Mixed", "After"}},
      {"%Top%Mixed%", {"m", "s", "l"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    // The list starts with five entries, so each case shows that flist replaces it rather than
    // adding to it.
    fem::array1<std::string> list(5, "old");
    const auto r = on_file(text, [&](int unit) { xml::flist(unit, c.path, list); });
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, opened);
    EXPECT_TRUE(list.allocated());
    EXPECT_EQ(list.vec(), c.names);
  }
}

TEST_F(FlistTest, NamesAreCutToTheListLengthAndAMissingMemberStops) {
  const std::string text =
      declaration + member("menu", "Top", member("struct", "Conductor 12", ""));
  fem::array1<std::string> list;
  // The length 9 cuts "Conductor 12" to its first nine characters.
  auto r = on_file(text, [&](int unit) { xml::flist(unit, "/Top", list, 9); });
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(list.vec(), std::vector<std::string>{"Conductor"});
  // A missing member stops the program with status 1.
  r = on_file(text, [&](int unit) { xml::flist(unit, "/Top/None", list); });
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "ERROR: search_mark (/Top/None), not found\n");
}

}  // namespace
