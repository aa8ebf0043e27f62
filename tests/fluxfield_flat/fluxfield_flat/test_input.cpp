// The two readers of fluxfield_flat: what each record holds after a data file, the
// question-answer twin, the GR2 curve file, and the messages of bad input.
#include <gtest/gtest.h>

#include <sstream>

#include "flux_cases.hpp"
#include "readers.hpp"
#include "test_support.hpp"

namespace {

using flux_test::case_file;
using flux_test::material;

// Runs readxml in a scratch folder holding the case, its database and extra files.
struct read_case {
  // Members are built in declaration order, so the folder exists before the constructor body
  // writes into it.
  test_support::scratch_dir dir{"flux-input"};
  magnetic2d::input_data data;
  test_support::run_result result;

  read_case(const case_file& c, const std::vector<material>& mats,
            const std::vector<std::pair<std::string, std::string>>& files = {}) {
    test_support::write_file(dir / "local.dat.xml", c.text());
    test_support::write_file(dir / "materials.dat.xml", flux_test::materials_text(mats));
    for (const auto& [name, text] : files) test_support::write_file(dir / name, text);
    // The working folder is switched so that readxml finds local.dat.xml and the database by their
    // bare names; the guard lives only until the constructor ends.
    test_support::working_dir here(dir.path());
    // run_inline captures the exit status and both streams; the tests expect status 0 for good
    // input and 1 for input that ends the run.
    result = test_support::run_inline([&] { fluxfield_flat::readxml(data); });
  }
};

const std::vector<double> curve_h{0, 100, 300, 1000}, curve_b{0, 1.0, 1.5, 1.7};

TEST(FluxfieldFlatInput, DataFileFillsTheRecordsInItsOrder) {
  case_file c;
  // Item "a" is a constant on three references followed by a function on 7; item "b" is a constant
  // with no references, which is skipped.
  c.dirichlet = {{"a", {flux_test::constant({1, 2, 3}, 5.0), flux_test::function({7})}}, {"b", {flux_test::constant({}, 1.0)}}};
  c.neumann = {{"n", {flux_test::function({})}}};
  c.volume_density = {{"s", {flux_test::function({6})}}};
  c.volume_currents = {{"i", {4, 5}, 10.0}};
  c.surface_currents = {{"t", {8}, 2.0}};
  c.materials = {{"3", "air"}, {"2", "iron"}, {"1", "ortho"}, {"5", "steel"}};
  c.tolerance = 1e-5;
  c.iterations = 20.9;
  const std::vector<material> mats{{"air", {1.0}, {}, {}, {}},
                                   {"ortho", {2.0, 3.0}, {}, {}, {}},
                                   {"iron", {}, curve_h, curve_b, {}},
                                   {"steel", {}, {0, 10}, {0, 1}, {}}};
  const read_case r(c, mats);
  ASSERT_EQ(r.result.status, 0) << r.result.err;
  const auto& d = r.data;
  EXPECT_EQ(d.files.fichma, "mesh.mfm");
  EXPECT_EQ(d.files.fichsol, "out_solution_J");
  // Each reference gets its own entry: mode 2 for a constant, with its value repeated per
  // reference (5, 5, 5), and mode 1 for a function, with value 0.
  EXPECT_EQ(d.dirichlet_bc.refs, (std::vector<int>{1, 2, 3, 7}));
  EXPECT_EQ(d.dirichlet_bc.modo, (std::vector<int>{2, 2, 2, 1}));
  EXPECT_EQ(d.dirichlet_bc.valor, (std::vector<double>{5, 5, 5, 0}));
  EXPECT_EQ(d.dirichlet_bc.fname[3], "User_Defined");
  EXPECT_NE(r.result.out.find("Constant Dirichlet B.C. with 0 references: skipping\n"), std::string::npos);
  // The Neumann function has no references, so it is skipped and no Neumann entry is left.
  EXPECT_NE(r.result.out.find("\n\n0\nFunction Neumann B.C. with 0 references: skipping\n"), std::string::npos);
  EXPECT_EQ(d.neumann_bc.numero(), 0);
  // The density source (reference 6, type 1) comes first, then the current's references 4 and 5
  // (type 2).
  EXPECT_EQ(d.sourcevol.refs, (std::vector<int>{6, 4, 5}));
  EXPECT_EQ(d.sourcevol.tipo, (std::vector<int>{1, 2, 2}));
  EXPECT_EQ(d.sourcevol.modo, (std::vector<int>{1, 2, 2}));
  EXPECT_EQ(d.sourcevol.valor[2], 10.0);
  EXPECT_EQ(d.sourcesur.tipo, (std::vector<int>{2}));
  // Entries keep the file's order; the H-B curves are numbered last to first.
  ASSERT_EQ(d.permagrel.numero(), 4);
  EXPECT_EQ(d.permagrel.references(), (std::vector<int>{3, 2, 1, 5}));
  EXPECT_EQ(d.permagrel.entries[0], (derivados::permeability_table::entry{3, 1, 2, 1.0, 1.0}));
  EXPECT_EQ(d.permagrel.entries[2], (derivados::permeability_table::entry{1, 1, 2, 2.0, 3.0}));
  // The nonlinear iron entry carries zeros in place of permeabilities.
  EXPECT_EQ(d.permagrel.entries[1], (derivados::permeability_table::entry{2, 0, 0, 0.0, 0.0}));
  // Steel, listed last, gets curve 0 ({0, 10} / {0, 1}), and iron gets curve 1.
  EXPECT_EQ(d.nl.idnolin, (std::vector<int>{5, 2}));
  EXPECT_EQ(d.permagrel.hb[1].h, curve_h);
  EXPECT_EQ(d.permagrel.hb[0].b, (std::vector<double>{0, 1}));
  EXPECT_EQ(d.nl.iopdli, 1);
  EXPECT_EQ(d.nl.e, 1e-5);
  // The 20.9 iterations written to the file are read as 20.
  EXPECT_EQ(d.nl.niter, 20);
  EXPECT_EQ(d.opt, (electros_2d::magnetic_options{3, 1, 0}));
}

TEST(FluxfieldFlatInput, CurveFromGr2FileEqualsTheSameCurveInTheDatabase) {
  case_file c;
  c.materials = {{"1", "iron"}};
  const read_case in_db(c, {{"iron", {}, curve_h, curve_b, {}}});
  // The third argument writes iron.gr2 into the scratch folder, where the database's "Gr2 file"
  // names it.
  const read_case in_file(c, {{"iron", {}, {}, {}, "iron.gr2"}}, {{"iron.gr2", flux_test::gr2_text(curve_h, curve_b)}});
  ASSERT_EQ(in_db.result.status, 0) << in_db.result.err;
  ASSERT_EQ(in_file.result.status, 0) << in_file.result.err;
  // The whole record must match, not just the curve, so reading from a file may change nothing
  // else.
  EXPECT_EQ(in_file.data, in_db.data);
  EXPECT_EQ(in_file.data.permagrel.hb[0].b, curve_b);
}

TEST(FluxfieldFlatInput, BadDataEndTheRunWithItsMessage) {
  struct bad {
    std::string what;
    std::vector<material> mats;
    std::vector<std::pair<std::string, std::string>> files;
    std::string message;
  };
  const auto gr2 = [](const std::string& text) {
    return std::vector<std::pair<std::string, std::string>>{{"iron.gr2", text}};
  };
  const std::vector<material> from_file{{"iron", {}, {}, {}, "iron.gr2"}};
  // Every case must end with status 1 and its message on standard error. The cases are: H and B
  // tables of unequal lengths, two signals, a file cut short, a huge declared count, a slash
  // inside the H list, and a missing file.
  for (const auto& [what, mats, files, message] : std::vector<bad>{
           {"lengths", {{"iron", {}, {0, 1, 2}, {0, 1}, {}}}, {}, "ERROR: readxml: wrong number of element in H-B table"},
           {"signals", from_file, gr2("2\n2\n0 1\n0 1\n"), "readxml: too much signals in the file iron.gr2. Only one supported"},
           {"format", from_file, gr2("1\n3\n0 1\n"), "STOP ERROR: /H-B table/From file: GR2 file format failure"},
           // A count the file does not hold is not allocated for: the curve stops where
           // the values do, naming the count.
           {"count", from_file, gr2("1\n100000000\n0 1 2 3 4 5\n0 1 1.5 1.7 1.8 1.9\n"),
            "STOP ERROR: /H-B table/From file: GR2 file format failure: iron.gr2 declares 100000000 points but ends "
            "after 12 of the H values"},
           {"slash", from_file, gr2("1\n3\n0 1 /\n0 1 1.5\n"),
            "STOP ERROR: /H-B table/From file: GR2 file format failure: iron.gr2 declares 3 points but a slash ends "
            "the list after 2 of the H values"},
           {"missing", from_file, {}, "readxml: the GR2 file iron.gr2 cannot be opened"},
       }) {
    case_file c;
    c.materials = {{"1", "iron"}};
    // Each case gets its own scratch folder, so a file from one case cannot serve another.
    const read_case r(c, mats, files);
    EXPECT_EQ(r.result.status, 1) << what;
    EXPECT_NE(r.result.err.find(message), std::string::npos) << what << "\n" << r.result.err;
  }
  case_file c;
  c.dirichlet = {{"a", {flux_test::constant({1}, 0.0)}}};
  const std::string text = c.text();
  // The only part is the Dirichlet constant, so the first "A constant" is its choice. at + 10
  // skips exactly those ten characters, which are replaced by the unknown choice "A sum".
  const auto at = text.find("A constant");
  test_support::scratch_dir dir("flux-input");
  test_support::write_file(dir / "local.dat.xml", text.substr(0, at) + "A sum" + text.substr(at + 10));
  // An empty database, so the run can only stop at the Dirichlet choice.
  test_support::write_file(dir / "materials.dat.xml", flux_test::materials_text({}));
  test_support::working_dir here(dir.path());
  magnetic2d::input_data data;
  const auto r = test_support::run_inline([&] { fluxfield_flat::readxml(data); });
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("ERROR: readxml: in Dirichlet: case not implemented."), std::string::npos) << r.err;
}

TEST(FluxfieldFlatInput, QuestionAnswerFileAsksAndFillsTheRecords) {
  // The B values "0 1" and "1.5" span two lines and are expected as one list of three.
  std::istringstream in(
      "m.unv\nsol\ndens\nfield\ninduc\n"
      "2\n3 1\nUser_Defined\n5 3\n"  // Dirichlet: a function, then mode 3 (nothing more)
      "1\n3 1\nUser_Defined\n"       // Neumann: a function, not echoed
      "0\n0\n"
      "3\n1\n1e-6\n40\n"
      "7\n2\n3\n0 10 20\n0 1\n1.5\n"  // "Is it linear?" 2: nonlinear
      "1\n1\n2\n4 5\n"
      "4\n0\n2\n0 1\n0 2\n"
      "1\n2\n");
  magnetic2d::input_data d;
  const auto r = test_support::run_inline([&] { fluxfield_flat::endat(in, d); });
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(d.files.fichma, "m.unv");
  EXPECT_EQ(d.files.fichindum, "induc");
  // Reference 3 is answered as a function (mode 1) and reference 5 with mode 3, which asks nothing
  // more.
  EXPECT_EQ(d.dirichlet_bc.refs, (std::vector<int>{3, 5}));
  EXPECT_EQ(d.dirichlet_bc.modo, (std::vector<int>{1, 3}));
  EXPECT_EQ(d.neumann_bc.fname, (std::vector<std::string>{"User_Defined"}));
  // The function name is echoed after the option list only for Dirichlet; the Neumann function is
  // not echoed.
  EXPECT_NE(r.out.find("Option: example_1,example_2,user\nUser_Defined\nReference number and mode (1:function, 2:constant)?\n"),
            std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("Option: example_1,example_2,user\nNumber of volumetric sources?\n"), std::string::npos);
  EXPECT_EQ(d.nl.idnolin, (std::vector<int>{7, 4}));
  // Here curve 0 is the first curve answered, the one of domain 7.
  EXPECT_EQ(d.permagrel.hb[0].h, (std::vector<double>{0, 10, 20}));
  EXPECT_EQ(d.permagrel.hb[0].b, (std::vector<double>{0, 1, 1.5}));
  EXPECT_EQ(d.permagrel.entries[0].islinear, 2);
  EXPECT_EQ(d.permagrel.entries[1], (derivados::permeability_table::entry{1, 1, 2, 4.0, 5.0}));
  EXPECT_EQ(d.nl.e, 1e-6);
  EXPECT_EQ(d.nl.niter, 40);
  EXPECT_EQ(d.opt, (electros_2d::magnetic_options{1, 2, 0}));
  EXPECT_NE(r.out.find("Nonlinear material\nnumber of points for arrays h and b?\narray h\narray b\nDomain reference?\n"),
            std::string::npos);
  EXPECT_NE(r.out.find("Linear material\nCase for relative magnetic permeability\n1 --> User-defined function\n"
                       "2 --> Constant value\nRelative magnetic permeability"),
            std::string::npos);
}

// The question-answer file through the shared answer reader: a file name with a
// control character is refused, an answer a slash leaves unset is warned about, and an
// H-B point count the file does not hold ends the run naming it.
TEST(FluxfieldFlatInput, QuestionAnswerFileRefusesAndWarnsLikeTheOtherReaders) {
  const std::string head = "m.mfm\nsol\ndens\nfield\ninduc\n0\n0\n";
  const std::string linear = "1\n0\n1\n1\n2\n1 1\n1\n2\n";
  const struct {
    const char* what;
    std::string input;
    int status;
    std::string message;  // a line of standard error
  } cases[] = {
      {"NUL in a file name", std::string("m.mfm\nsol\0x\ndens\n", 17), 1,
       "ERROR: endat/read (File for the solution?), the file name holds control character 0 on line 2 of the data "
       "input\n"},
      {"slash for a surface current", head + "0\n1\n1\n4 2\n/\n" + linear, 0,
       "WARNING: endat/read (Constant source value?), 1 of 1 values left unset by a slash or an empty value\n"},
      {"H-B count beyond the file", head + "0\n0\n1\n1\n1e-6\n40\n7\n2\n1000000000\n0 10 20\n0 1 1.5\n", 1,
       "ERROR: endat/read (array h), the data input ends after 6 of the 1000000000 values\n"},
  };
  for (const auto& c : cases) {
    std::istringstream in(c.input);
    magnetic2d::input_data d;
    const auto r = test_support::run_inline([&] { fluxfield_flat::endat(in, d); });
    EXPECT_EQ(r.status, c.status) << c.what << "\n" << r.err;
    // The message is searched in both streams because the warning case also expects it among the
    // run's messages.
    EXPECT_NE((r.out + r.err).find(c.message), std::string::npos) << c.what << "\n" << r.out << r.err;
  }
}

// An area rule outside 1-3 would drop a volume source from the load: refused when there
// is one, read as given when there is none.
TEST(FluxfieldFlatInput, AnAreaRuleOutsideOneToThreeIsRefusedWithAVolumeSource) {
  // Builds a full answer set, putting the volume-source answers and the quadrature rule into fixed
  // places among the other answers.
  const auto answers = [](const std::string& sources, const std::string& rule) {
    return "m.unv\nsol\ndens\nfield\ninduc\n0\n0\n" + sources +
           "3\n1\n1e-6\n40\n7\n2\n3\n0 10 20\n0 1\n1.5\n1\n1\n2\n4 5\n4\n0\n2\n0 1\n0 2\n" + rule + "\n2\n";
  };
  struct rule_case {
    std::string sources, rule;
    std::string err;  // empty: accepted
  };
  const std::string refused = "ERROR: endat: the quadrature formula for 2D integrals is ";
  const std::string needs = ": the volume sources need 1 (barycentre), 2 (vertices) or 3 (mid-points)\n";
  // Rules 4 and 0 are refused when a volume source exists; 3 is accepted; and 4 is accepted when
  // there is no volume source.
  const rule_case cases[] = {
      {"1\n1\n1 2\n1e6\n0\n", "4", refused + "4" + needs},
      {"1\n1\n1 2\n1e6\n0\n", "0", refused + "0" + needs},
      {"1\n1\n1 2\n1e6\n0\n", "3", ""},
      {"0\n0\n", "4", ""},  // no volume source: the rule is not used
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sources + " rule " + c.rule);
    std::istringstream in(answers(c.sources, c.rule));
    magnetic2d::input_data d;
    const auto r = test_support::run_inline([&] { fluxfield_flat::endat(in, d); });
    EXPECT_EQ(r.status, c.err.empty() ? 0 : 1) << r.err;
    // Standard error must equal the message exactly, and be empty when the rule is accepted, so no
    // other error line may appear.
    EXPECT_EQ(r.err, c.err);
  }
}

}  // namespace
