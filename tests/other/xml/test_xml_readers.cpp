/*
 * Tests the XML leaf readers of module_xml_parser on in-memory files built with the xml_test
 * helpers, and on a data file read next to its materials database. Each reader call runs through
 * on_file or run_inline, which return a status, the printed output and the error text. The tests
 * compare these texts exactly, so the INFO echo format, the WARNING wording and the ERROR messages
 * with their codes are all fixed here. Leaves are addressed by path, such as /D/<name>, and each
 * test picks the leaf whose layout drives its case.
 */
#include <gtest/gtest.h>

#include <complex>
#include <functional>
#include <string>
#include <vector>

#include "module_xml_parser.hpp"
#include "test_support.hpp"
#include "xml_test_files.hpp"

namespace {

namespace xml = module_xml_parser;
using test_support::run_inline;
using xml_test::declaration;
using xml_test::leaf;
using xml_test::member;
using xml_test::opened;

// Attributes of a leaf that holds one float, shared by the single-value real leaves.
const std::string real1 = "type=\"float\" totalnum=\"1\"";

// One menu D whose leaves each exercise one reading case. Against, OnTheLine and NoBlock are
// written by hand because the leaf helper cannot produce a value stuck to the end mark, an end
// mark on the value line, or a leaf with no element block.
const std::string data =
    declaration +
    member("menu", "D",
           leaf("Voltage", real1, {"      50"}) + leaf("Small", real1, {"1.0d-3"}) +
               leaf("Two", "type=\"float\" totalnum=\"2\"", {"1.5, -2"}) +
               leaf("Spread", "type=\"float\" totalnum=\"3\"", {"  1.0 2.0", "3.0  "}) +
               leaf("Four", "type=\"float\" totalnum=\"4\"", {"4", "3", "2", "1"}) +
               leaf("Five", "type=\"float\" totalnum=\"5\"", {"1 2 3 4 5"}) +
               leaf("None", "type=\"float\" totalnum=\"0\"", {}) +
               leaf("Slash", "type=\"float\" totalnum=\"3\"", {"7 / 8 9"}) +
               leaf("Bad", "type=\"float\" totalnum=\"2\"", {"1.0 one"}) +
               leaf("Short", "type=\"float\" totalnum=\"3\"", {"1.0 2.0"}) +
               leaf("Quoted", real1, {"'3.0'"}) +
               leaf("QuotedPart", "type=\"complex\" totalnum=\"1\"", {"('1.0', 2.0)"}) +
               "<leaf name=\"Against\" type=\"float\" "
               "totalnum=\"1\">\n<element>\n3.0</element>\n</leaf>\n" +
               "<leaf name=\"OnTheLine\" type=\"float\" totalnum=\"1\">\n<element>\n3.0 "
               "</element>\n</leaf>\n" +
               "<leaf name=\"NoBlock\" type=\"float\" totalnum=\"1\">\n3.0\n</leaf>\n" +
               leaf("Z", "type=\"complex\" totalnum=\"1\"", {"(1.5, -2.0)"}) +
               leaf("Zs", "type=\"complex\" totalnum=\"3\"", {"(1,2) (3 , 4),", "(-5.0E+1,0d0)"}) +
               leaf("Mesh file", "totalnum=\"1\"", {"\t  mesh file.mfm   "}) +
               leaf("Refs", "type=\"whatever\" totalnum=\"3\"", {"1", "  20", "\"300\""}) +
               leaf("No texts", "totalnum=\"0\"", {}) +
               leaf("Long", "totalnum=\"1\"", {"    abcdefgh"}) +
               leaf("Longer", "totalnum=\"1\"", {std::string(300, 'w') + "."}));

// Reuses the fixture's on_file, which runs a reader on a unit opened for a given text; every
// successful read's output starts with the opened line.
class ReadTest : public xml_test::XmlTest {};

// The echo always carries 17 significant digits. A value of 50 prints as 50.000000000000000, while
// 1.0d-3 is read with its Fortran d exponent and prints in E-003 form.
TEST_F(ReadTest, SingleRealsAreEchoedInTheSixtyFourBitForm) {
  struct real_case {
    std::string path;
    double value;
    std::string echo;
  };
  const real_case cases[] = {
      {"/D/Voltage", 50.0, "INFO: fread_real (/D/Voltage), 50.000000000000000\n"},
      {"/D/Small", 1.0e-3, "INFO: fread_real (/D/Small), 1.0000000000000000E-003\n"},
  };
  for (const auto& c : cases) {
    double value = 0;
    // Each case opens the file afresh, so one case's read position cannot affect the next.
    const auto r = on_file(data, [&](int unit) { xml::fread_real(unit, c.path, value); });
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(value, c.value);
    EXPECT_EQ(r.out, opened + c.echo);
  }
}

// The values "  1.0 2.0" and "3.0  " on two lines, with extra blanks, yield exactly totalnum=3
// values. Each value is echoed on its own INFO line.
TEST_F(ReadTest, RealListsSpreadOverLines) {
  fem::array1<double> values;
  const auto r =
      on_file(data, [&](int unit) { xml::fread_vreal_alloc(unit, "/D/Spread", values, true); });
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(values.vec(), (std::vector<double>{1.0, 2.0, 3.0}));
  EXPECT_EQ(r.out, opened +
                       "INFO: fread_vreal_alloc (/D/Spread), 1.0000000000000000\n"
                       "INFO: fread_vreal_alloc (/D/Spread), 2.0000000000000000\n"
                       "INFO: fread_vreal_alloc (/D/Spread), 3.0000000000000000\n");
}

// fread_vreal fills only totalnum entries of a larger caller vector. Here "1.5, -2" gives two
// values, so entries 3 to 5 keep their -1.
TEST_F(ReadTest, ListIntoTheCallersArrayWritesItsFirstEntries) {
  std::vector<double> values(5, -1.0);
  const auto r = on_file(data, [&](int unit) { xml::fread_vreal(unit, "/D/Two", values); });
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(values, (std::vector<double>{1.5, -2.0, -1.0, -1.0, -1.0}));
  EXPECT_EQ(r.out, opened +
                       "INFO: fread_vreal (/D/Two), 1.5000000000000000\n"
                       "INFO: fread_vreal (/D/Two), -2.0000000000000000\n");
}

// In "7 / 8 9" reading stops at the slash. The 8 and 9 are never stored, so two of the three slots
// keep -1.
TEST_F(ReadTest, ASlashEndsTheValuesAndLeavesTheRestAsTheyWere) {
  std::vector<double> values(3, -1.0);
  const auto r = on_file(data, [&](int unit) { xml::fread_vreal(unit, "/D/Slash", values); });
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(values, (std::vector<double>{7.0, -1.0, -1.0}));
}

TEST_F(ReadTest, AllocatingReaders) {
  // realloc frees the list first; without it an allocated list keeps its size.
  fem::array1<double> values(10, -1.0);
  auto r = on_file(data, [&](int unit) { xml::fread_vreal_alloc(unit, "/D/Four", values); });
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(values.vec(), (std::vector<double>{4, 3, 2, 1, -1, -1, -1, -1, -1, -1}));
  r = on_file(data, [&](int unit) { xml::fread_vreal_alloc(unit, "/D/Four", values, true); });
  EXPECT_EQ(values.vec(), (std::vector<double>{4, 3, 2, 1}));

  // totalnum 0: reals stay unallocated and nothing is echoed; texts get an empty list.
  fem::array1<double> none;
  r = on_file(data, [&](int unit) { xml::fread_vreal_alloc(unit, "/D/None", none, true); });
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_FALSE(none.allocated());
  EXPECT_EQ(r.out, opened);
  // Even a list that is already allocated ends up unallocated when totalnum is 0 and realloc is
  // requested.
  fem::array1<double> had(2, 1.0);
  r = on_file(data, [&](int unit) { xml::fread_vreal_alloc(unit, "/D/None", had, true); });
  EXPECT_FALSE(had.allocated());
  // A caller-sized vector is left untouched by a leaf with no values.
  std::vector<double> caller(2, 5.0);
  r = on_file(data, [&](int unit) { xml::fread_vreal(unit, "/D/None", caller); });
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(caller, (std::vector<double>{5.0, 5.0}));

  fem::array1<std::string> texts;
  r = on_file(data, [&](int unit) { xml::fread_vchar_alloc(unit, "/D/No texts", texts, true); });
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_TRUE(texts.allocated());
  EXPECT_EQ(texts.size(), 0u);
  EXPECT_EQ(r.out, opened);
}

// Each case reads one leaf that must be refused, with status 1 and one exact ERROR line. A leaf
// whose type or count does not fit the reader reports "not found", so the path lookup also matches
// the leaf's type and count. A container smaller than totalnum is refused before reading. A bad
// token is reported with "/read" and code #5010, and the allocating readers report it under the
// fread_vreal name.
TEST_F(ReadTest, Failures) {
  struct failure_case {
    std::string name;
    std::function<void(int)> read;
    std::string err;
  };
  const failure_case cases[] = {
      {"fread_real of two values",
       [](int u) {
         double v;
         xml::fread_real(u, "/D/Two", v);
       },
       "fread_real (/D/Two), not found"},
      {"fread_vreal of a complex leaf",
       [](int u) {
         std::vector<double> v(3);
         xml::fread_vreal(u, "/D/Z", v);
       },
       "fread_vreal (/D/Z), not found"},
      {"fread_complex of a real leaf",
       [](int u) {
         std::complex<double> z;
         xml::fread_complex(u, "/D/Voltage", z);
       },
       "fread_complex (/D/Voltage), not found"},
      {"too small a list",
       [](int u) {
         std::vector<double> v(3);
         xml::fread_vreal(u, "/D/Five", v);
       },
       "fread_vreal (/D/Five), found totalnum 5 is bigger than expected 3"},
      {"too small an allocated list",
       [](int u) {
         fem::array1<double> v(3);
         xml::fread_vreal_alloc(u, "/D/Five", v);
       },
       "fread_vreal_alloc (/D/Five), found totalnum 5 is bigger than expected 3"},
      {"too small a text list",
       [](int u) {
         fem::array1<std::string> v(2);
         xml::fread_vchar_alloc(u, "/D/Refs", v);
       },
       "fread_vchar_alloc (/D/Refs), found totalnum 3 is bigger than expected 2"},
      {"too small a complex list",
       [](int u) {
         std::vector<std::complex<double>> v(1);
         xml::fread_vcomplex(u, "/D/Zs", v);
       },
       "fread_vcomplex (/D/Zs), found totalnum 3 is bigger than expected 1"},
      {"a value of the wrong form",
       [](int u) {
         fem::array1<double> v;
         xml::fread_vreal_alloc(u, "/D/Bad", v, true);
       },
       "fread_vreal/read (/D/Bad), #5010"},
      {"too few values: the end mark is read as one",
       [](int u) {
         fem::array1<double> v;
         xml::fread_vreal_alloc(u, "/D/Short", v, true);
       },
       "fread_vreal/read (/D/Short), #5010"},
      {"a value against the end mark",
       [](int u) {
         double v;
         xml::fread_real(u, "/D/Against", v);
       },
       "fread_real/read (/D/Against), #5010"},
      {"a quoted value is a word, not a real",
       [](int u) {
         double v;
         xml::fread_real(u, "/D/Quoted", v);
       },
       "fread_real/read (/D/Quoted), #5010"},
      {"a quoted part of a complex value",
       [](int u) {
         std::complex<double> z;
         xml::fread_complex(u, "/D/QuotedPart", z);
       },
       "fread_complex/read (/D/QuotedPart), #5010"},
      {"an end mark on the value line is not seen",
       [](int u) {
         double v;
         xml::fread_real(u, "/D/OnTheLine", v);
       },
       "/D/OnTheLine, not found"},
      {"no value block",
       [](int u) {
         double v;
         xml::fread_real(u, "/D/NoBlock", v);
       },
       "/D/NoBlock, not found"},
  };
  // SCOPED_TRACE names the failing case, since every case runs the same checks.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto r = on_file(data, c.read);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "ERROR: " + c.err + "\n");
  }
}

// The file stops after "1 2" while totalnum is 3. The real reader and the text reader both fail
// with code #-1, under the fread_vreal and fread_vchar names.
TEST_F(ReadTest, TheEndOfTheFileInsideAValueBlock) {
  const std::string text =
      declaration + "<leaf name=\"V\" type=\"float\" totalnum=\"3\">\n<element>\n1 2\n";
  fem::array1<double> v;
  auto r = on_file(text, [&](int unit) { xml::fread_vreal_alloc(unit, "/V", v, true); });
  EXPECT_EQ(r.err, "ERROR: fread_vreal/read (/V), #-1\n");
  fem::array1<std::string> t;
  r = on_file(text, [&](int unit) { xml::fread_vchar_alloc(unit, "/V", t, true); });
  EXPECT_EQ(r.err, "ERROR: fread_vchar/read (/V), #-1\n");
}

// Hostile and mistaken values: refused with their file and line, or read with a warning.
TEST_F(ReadTest, ValuesOutOfRangeAndCountsTheFileCannotHold) {
  // The expected line numbers 5 and 20 depend on the exact lines produced by declaration, member
  // and leaf, and on the order of these four leaves. Inserting a leaf or changing a helper shifts
  // them.
  const std::string text =
      declaration + member("menu", "D",
                           leaf("Big", real1, {"-1e309"}) +
                               leaf("Huge", "type=\"float\" totalnum=\"1000000000\"", {"1 2"}) +
                               leaf("Names", "totalnum=\"1000000000\"", {"a"}) +
                               leaf("Z", "type=\"complex\" totalnum=\"1\"", {"(1d999, 0)"}));
  double x = 0;
  fem::array1<double> v;
  fem::array1<std::string> t;
  fem::array1<std::complex<double>> z;
  struct bad_case {
    std::function<void(int)> read;
    std::string err;
  };
  // Big and Z overflow a double and are refused as not finite, with the file and line. Huge is
  // refused by its count before any value is read, which is why v stays unallocated. Names, a text
  // list, is not checked that way; it reads to the end of the file and fails with #-1.
  const bad_case cases[] = {
      {[&](int u) { xml::fread_real(u, "/D/Big", x); },
       "fread_real/read (/D/Big), not a finite number on line 5 of t.dat.xml"},
      {[&](int u) { xml::fread_vreal_alloc(u, "/D/Huge", v, true); },
       "fread_vreal_alloc (/D/Huge), totalnum 1000000000 is more values than the rest of t.dat.xml holds"},
      {[&](int u) { xml::fread_vchar_alloc(u, "/D/Names", t, true); }, "fread_vchar/read (/D/Names), #-1"},
      {[&](int u) { xml::fread_complex(u, "/D/Z", z(1)); },
       "fread_complex/read (/D/Z), not a finite number on line 20 of t.dat.xml"},
  };
  // z(1) is evaluated only when the lambda runs, so allocating z after the cases are built still
  // comes before its use.
  z.allocate(1);
  for (const auto& c : cases) {
    const auto r = on_file(text, c.read);
    EXPECT_EQ(r.status, 1) << c.err;
    EXPECT_EQ(r.err, "ERROR: " + c.err + "\n");
  }
  EXPECT_FALSE(v.allocated());
}

// These mistakes are read with a warning rather than refused, so the status stays 0.
TEST_F(ReadTest, ADecimalCommaOrASlashIsReadWithAWarningNamingThePath) {
  const std::string text =
      declaration + member("menu", "D",
                           leaf("Comma", real1, {"4,5"}) + leaf("Slash", real1, {"/"}) +
                               leaf("Gap", "type=\"float\" totalnum=\"3\"", {"1,,3"}));
  double x = -1;
  // With totalnum 1, "4,5" gives 4. The comma splits off a second value, which is warned about
  // with the line number and a hint.
  auto r = on_file(text, [&](int u) { xml::fread_real(u, "/D/Comma", x); });
  EXPECT_EQ(x, 4.0);
  EXPECT_EQ(r.out, opened + "INFO: fread_real (/D/Comma), 4.0000000000000000\n"
                   "WARNING: fread_real (/D/Comma), line 5 holds 1 more values than the leaf reads "
                   "(a decimal comma?)\n");
  // x is not reset after the Comma read. The slash leaves it unset, so it must still hold 4 from
  // that read.
  r = on_file(text, [&](int u) { xml::fread_real(u, "/D/Slash", x); });
  EXPECT_EQ(x, 4.0);  // left as it was
  EXPECT_NE(r.out.find("WARNING: fread_real (/D/Slash), 1 of 1 values left unset by a slash or an empty value\n"),
            std::string::npos)
      << r.out;
  fem::array1<double> v;
  // In "1,,3" the empty value between the commas leaves one of the three entries unset and warns
  // about it.
  r = on_file(text, [&](int u) { xml::fread_vreal_alloc(u, "/D/Gap", v, true); });
  EXPECT_NE(r.out.find("WARNING: fread_vreal_alloc (/D/Gap), 1 of 3 values left unset"), std::string::npos)
      << r.out;
  EXPECT_EQ(r.status, 0);
}

// Integer lists take one value per line. Extra items on a line are warned about with the file
// line, not refused, so " 20, 21" gives 20.
TEST_F(ReadTest, IntegerListsWarnOfItemsBeyondTheOneReadOnALine) {
  const std::string text =
      declaration + member("menu", "D",
                           leaf("Line references", "totalnum=\"1\"", {"4 2"}) +
                               leaf("Refs", "totalnum=\"3\"", {"1", " 20, 21", "3"}) +
                               leaf("Clean", "totalnum=\"2\"", {"7", "  8  "}) +
                               leaf("Bad", "totalnum=\"1\"", {"x"}));
  struct int_case {
    std::string path;
    std::vector<int> values;
    std::vector<std::string> warnings;
  };
  // The expected INFO and WARNING lines carry the fread_vchar_alloc name, not fread_vint_alloc.
  const int_case cases[] = {
      {"/D/Line references", {4},
       {"WARNING: fread_vchar_alloc (/D/Line references), line 5 holds 1 more values than the leaf reads "
        "(one value per line)\n"}},
      {"/D/Refs", {1, 20, 3},
       {"WARNING: fread_vchar_alloc (/D/Refs), line 11 holds 1 more values than the leaf reads "
        "(one value per line)\n"}},
      {"/D/Clean", {7, 8}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    // v starts with five entries and no realloc flag is passed, yet the expected contents have
    // exactly totalnum entries.
    fem::array1<int> v(5, -1);
    const auto r = on_file(text, [&](int u) { xml::fread_vint_alloc(u, c.path, v); });
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(std::vector<int>(v.begin(), v.end()), c.values);
    // Counting every WARNING makes sure no unexpected warning appears beside the ones listed.
    std::size_t warnings = 0;
    for (std::size_t at = r.out.find("WARNING"); at != std::string::npos; at = r.out.find("WARNING", at + 1))
      ++warnings;
    EXPECT_EQ(warnings, c.warnings.size()) << r.out;
    for (const auto& w : c.warnings) EXPECT_NE(r.out.find(w), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("INFO: fread_vchar_alloc (" + c.path + "), "), std::string::npos) << r.out;
  }
  fem::array1<int> v;
  const auto r = on_file(text, [&](int u) { xml::fread_vint_alloc(u, "/D/Bad", v); });
  EXPECT_EQ(r.status, 1);
  // This error names int_char_alloc and carries no path.
  EXPECT_EQ(r.err, "ERROR: int_char_alloc/read, #5010\n");
}

TEST_F(ReadTest, Texts) {
  std::string mesh;
  fem::array1<std::string> refs;
  auto r = on_file(data, [&](int unit) {
    // The length 245 is far longer than the value, so only the trimming is tested here.
    xml::fread_char(unit, "/D/Mesh file", mesh, 245);
    xml::fread_vchar_alloc(unit, "/D/Refs", refs, true);
  });
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(mesh, "mesh file.mfm");  // leading TAB and blanks, trailing blanks removed
  EXPECT_EQ(refs.vec(), (std::vector<std::string>{"1", "20", "\"300\""}));  // quotes stay
  EXPECT_EQ(r.out, opened +
                       "INFO: fread_char (/D/Mesh file), mesh file.mfm\n"
                       "INFO: fread_vchar_alloc (/D/Refs), 1\n"
                       "INFO: fread_vchar_alloc (/D/Refs), 20\n"
                       "INFO: fread_vchar_alloc (/D/Refs), \"300\"\n");

  // fread_vchar fills only totalnum=3 of the four caller strings, so the last one keeps "keep".
  std::vector<std::string> given(4, "keep");
  r = on_file(data, [&](int unit) { xml::fread_vchar(unit, "/D/Refs", given); });
  EXPECT_EQ(given, (std::vector<std::string>{"1", "20", "\"300\"", "keep"}));
}

TEST_F(ReadTest, TextsAreCutAtTheTargetsLengthBeforeTheyAreLeftAdjusted) {
  struct length_case {
    std::string path;
    std::size_t length;
    std::string value;
  };
  // "Longer" is a 300-character run of w followed by a dot. A length of 260 keeps the first 260
  // characters, while 1000 keeps the whole 301.
  const length_case cases[] = {
      {"/D/Long", 6, "ab"},  // "    ab" of "    abcdefgh"
      {"/D/Long", 260, "abcdefgh"},
      {"/D/Longer", 260, std::string(260, 'w')},
      {"/D/Longer", 1000, std::string(300, 'w') + "."},  // lines are read whole
  };
  // The echo shows the value after cutting and trimming, not the raw line.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path + " " + std::to_string(c.length));
    std::string value;
    const auto r = on_file(data, [&](int unit) { xml::fread_char(unit, c.path, value, c.length); });
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(value, c.value);
    EXPECT_EQ(r.out, opened + "INFO: fread_char (" + c.path + "), " + c.value + "\n");
  }
}

TEST_F(ReadTest, ComplexValues) {
  std::complex<double> z;
  fem::array1<std::complex<double>> zs;
  // "(1,2) (3 , 4)," split over two lines reads as three values, allowing blanks inside the
  // parentheses and a trailing comma. "(-5.0E+1,0d0)" gives -50 and 0, accepting both E and d
  // exponents.
  const auto r = on_file(data, [&](int unit) {
    xml::fread_complex(unit, "/D/Z", z);
    xml::fread_vcomplex_alloc(unit, "/D/Zs", zs, true);
  });
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(z, std::complex<double>(1.5, -2.0));
  EXPECT_EQ(zs.vec(), (std::vector<std::complex<double>>{{1, 2}, {3, 4}, {-50, 0}}));
  EXPECT_EQ(r.out,
            opened +
                "INFO: fread_complex (/D/Z), (1.5000000000000000,-2.0000000000000000)\n"
                "INFO: fread_vcomplex_alloc (/D/Zs), (1.0000000000000000,2.0000000000000000)\n"
                "INFO: fread_vcomplex_alloc (/D/Zs), (3.0000000000000000,4.0000000000000000)\n"
                "INFO: fread_vcomplex_alloc (/D/Zs), (-50.000000000000000,0.0000000000000000)\n");
}

// Two units stay open at once, and reads alternate between them. Each path is looked up only in
// the file of the unit it is given.
TEST_F(ReadTest, ADataFileAndItsMaterialsDatabaseAreReadSideBySide) {
  test_support::working_dir in_data(FEM_TEST_DATA);
  module_report::set_report_level(1);
  std::string mesh, materials, second;
  fem::array1<std::string> refs, domains;
  double plate = 0, ground = -1, eps_air = 0, eps_glass = 0;
  const std::vector<std::string> args = {"-xml", "case.dat.xml"};
  const auto r = run_inline([&] {
    const int data_unit = xml::fopen(args);
    xml::fread_char(data_unit, "/Data/Mesh/Mesh file", mesh, 245);
    xml::fread_char(data_unit, "/Data/Materials file/Open", materials, 245);
    const int db = xml::fopen(materials);
    // flist writes no INFO line. It returns the child names in order, and domains(2) gives "Domain
    // 2", so the list is indexed from 1.
    xml::flist(data_unit, "/Data/Materials", domains);
    // A path using % as the separator allows the name Glass/Epoxy, which contains a slash, to be
    // used as one step on the next line.
    xml::fread_char(data_unit, "%Data%Materials%" + domains(2), second, 260);
    xml::fread_real(db, "%Materials database%" + second + "%Relative permittivity", eps_glass);
    xml::fread_vchar_alloc(data_unit, "/Data/Boundary conditions/Dirichlet/Plate/References", refs,
                           true);
    xml::fread_real(db, "%Materials database%Air%Relative permittivity", eps_air);
    xml::fread_real(data_unit, "/Data/Boundary conditions/Dirichlet/Plate/Voltage", plate);
    xml::fread_real(data_unit, "/Data/Boundary conditions/Dirichlet/Ground/Voltage", ground);
    // The database is closed before the data file, in the reverse order of opening.
    xml::fclose(db);
    xml::fclose(data_unit);
  });
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(mesh, "mesh.mfm");
  EXPECT_EQ(materials, "materials.dat.xml");
  EXPECT_EQ(domains.vec(), (std::vector<std::string>{"Domain 1", "Domain 2"}));
  EXPECT_EQ(second, "Glass/Epoxy");
  EXPECT_EQ(eps_glass, 4.5);
  EXPECT_EQ(eps_air, 1.0006);
  EXPECT_EQ(refs.vec(), (std::vector<std::string>{"4", "5", "6"}));
  EXPECT_EQ(plate, 50.0);
  EXPECT_EQ(ground, 0.0);
  // The output must follow the exact order of the calls. Both fopen calls print their own INFO
  // line, under the xmlfile label.
  EXPECT_EQ(r.out,
            "INFO: fopen (xmlfile), case.dat.xml\n"
            "INFO: fread_char (/Data/Mesh/Mesh file), mesh.mfm\n"
            "INFO: fread_char (/Data/Materials file/Open), materials.dat.xml\n"
            "INFO: fopen (xmlfile), materials.dat.xml\n"
            "INFO: fread_char (%Data%Materials%Domain 2), Glass/Epoxy\n"
            "INFO: fread_real (%Materials database%Glass/Epoxy%Relative permittivity), "
            "4.5000000000000000\n"
            "INFO: fread_vchar_alloc (/Data/Boundary conditions/Dirichlet/Plate/References), 4\n"
            "INFO: fread_vchar_alloc (/Data/Boundary conditions/Dirichlet/Plate/References), 5\n"
            "INFO: fread_vchar_alloc (/Data/Boundary conditions/Dirichlet/Plate/References), 6\n"
            "INFO: fread_real (%Materials database%Air%Relative permittivity), "
            "1.0005999999999999\n"  // the digits of the stored value
            "INFO: fread_real (/Data/Boundary conditions/Dirichlet/Plate/Voltage), "
            "50.000000000000000\n"
            "INFO: fread_real (/Data/Boundary conditions/Dirichlet/Ground/Voltage), "
            "0.0000000000000000\n");
}

}  // namespace
