// The two data readers and the input checks of electrostatic_flat.
#include <gtest/gtest.h>

#include <sstream>

#include "case_files.hpp"
#include "comprobaciones.hpp"
#include "readers.hpp"
#include "test_support.hpp"

namespace {

using electrostatic_flat::input_data;
using es_test::case_file;

// Each test runs in its own scratch directory, which is made the working directory, so the
// relative file names written and read by the tests stay inside it.
class Input : public testing::Test {
 protected:
  test_support::scratch_dir dir{"es-input"};
  // This member is declared after dir, so it is built after the directory exists and can take that
  // path.
  test_support::working_dir here{dir.path()};

  // Writes the case and its database, reads them with readxml.
  test_support::run_result read(const case_file& c, const std::vector<es_test::material>& mats,
                                input_data& data) {
    // The materials database goes under the case's own materials_file name, so a case that names a
    // different file reads that file instead.
    test_support::write_file("case.dat.xml", c.text());
    test_support::write_file(c.materials_file, es_test::materials_text(mats));
    const std::vector<std::string> args{"-xml", "case.dat.xml"};
    // readxml gets its arguments as a command line would give them; run_inline returns the run's
    // status along with the printed output and error text.
    return test_support::run_inline([&] { electrostatic_flat::readxml(args, data); });
  }
};

// A case that uses every kind of record, and the dialogue that gives the same data.
case_file full_case() {
  case_file c;
  c.mesh = "plate.mfm";
  // Of the constant lists, Ground gives references 1 and 2 with 0.0 and Plate gives 3 with 5.5.
  // Other has no constant part, and its function name is the last one read.
  c.dirichlet = {{"Ground", true, {1, 2}, 0.0, true, {7}, "F"},
                 {"Plate", true, {3}, 5.5, false, {}, ""},
                 {"Other", false, {}, 0.0, true, {8}, "Example_1"}};
  c.neumann = {{"Flux", true, {4}, -2.5, true, {5, 6}, "Example_2"}};
  c.area = {{"Rho", {1, 2}, 3e-9}};
  c.line = {{"Sigma", {9}, 1e-10}};
  c.points = {{"P", {0.1, 0.2}, {0.3, 0.4}, {1e-12, 2e-12}}, {"Q", {0.5}, {0.6}, {3e-12}}};
  // Subdomains 1 to 4 get one material of each kind: isotropic constant, orthotropic constant,
  // function, and temperature table.
  c.materials = {{"1", "Air"}, {"2", "Crystal"}, {"3", "Custom"}, {"4", "Hot"}};
  c.temperature = "temp.mff";
  return c;
}
std::vector<es_test::material> full_materials() {
  return {{"Air", "A constant", "Isotropic", {1.0}, {}, {}},
          {"Crystal", "A constant", "Orthotropic", {2.0}, {3.0}, {}},
          {"Custom", "A function", "", {}, {}, {}},
          {"Hot", "A temperature dependant table", "Isotropic", {4, 5, 6, 7, 8}, {}, {20, 40, 60, 80}}};
}
// Answers follow endat's questions. In the Dirichlet block, the function references 7 8 and their
// name come before the three constant reference/value pairs. In the materials block, each
// subdomain gives its kind (2 constant with two values, 1 function name, 3 table with a row count
// and rows of temperature and two values).
const char* full_dialogue =
    "plate.mfm\nfichpot\nfiche\n"
    "1\n1\n1\n0\n2\n7 8\nExample_1\n3\n1\n0.0\n2\n0.0\n3\n5.5\n"  // Dirichlet
    "1\n1\n1\n2\n5 6\nExample_2\n1\n4\n-2.5\n"                   // Neumann
    "3\n1\n"                                                       // quadratures
    "1\n2\n2\n1\n3e-9\n2\n3e-9\n"                                  // area charges
    "1\n2\n1\n9\n1e-10\n"                                          // line charges
    "1\n3\n0.1\n0.3\n1e-12\n0.2\n0.4\n2e-12\n0.5\n0.6\n3e-12\n"    // point charges
    "4\n1\n2\n1.0 1.0\n2\n2\n2.0 3.0\n3\n1\nCustom\n4\n3\n4\n20 4 4\n40 5 5\n60 6 6\n80 7 7\n"
    "temp.mff\n";

TEST_F(Input, DataFileFillsEveryRecord) {
  input_data d;
  const auto r = read(full_case(), full_materials(), d);
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(d.files.fichma, "plate.mfm");
  EXPECT_EQ(d.files.fichsol, "fichpot");
  EXPECT_EQ(d.files.fichelectricfield, "fiche");
  EXPECT_EQ(d.files.fichteta, "temp.mff");
  // Constant references collect in record order, so the two Ground references come before the one
  // from Plate.
  EXPECT_EQ(d.rec.blofron.referencia, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(d.rec.blofron.valor, (std::vector<double>{0.0, 0.0, 5.5}));
  // One function name serves every function reference: the last one read.
  EXPECT_EQ(d.opt.irefd, (std::vector<int>{7, 8}));
  EXPECT_EQ(d.opt.dirbc_func, "Example_1");
  EXPECT_EQ(d.opt.irefn, (std::vector<int>{5, 6}));
  EXPECT_EQ(d.opt.neubc_func, "Example_2");
  EXPECT_EQ(d.rec.neuman.referencia, (std::vector<int>{4}));
  EXPECT_EQ(d.rec.carvol.valor, (std::vector<double>{3e-9, 3e-9}));
  EXPECT_EQ(d.rec.carcur.referencia, (std::vector<int>{9}));
  // The data file has no blocking points, so this list stays empty even though Dirichlet data is
  // present.
  EXPECT_EQ(d.rec.blopun.numero(), 0);
  EXPECT_EQ(d.pun.ncarpun(), 3);
  EXPECT_EQ(d.pun.xcarpun, (std::vector<double>{0.1, 0.2, 0.5}));
  EXPECT_EQ(d.pun.carpun, (std::vector<double>{1e-12, 2e-12, 3e-12}));
  const auto& o = d.opt;
  // The flags are compared as one vector so that a failure shows every flag at once.
  EXPECT_EQ(std::vector<int>({o.iopblo, o.iopblo1, o.iopblo2, o.iopblo3, o.iopneu, o.iopinneu1,
                              o.iopinneu2, o.iopvol, o.iopinvol, o.iopcur, o.iopincur, o.ioppun,
                              o.iopteta, o.ichneu, o.iop, o.iopf}),
            std::vector<int>({1, 1, 1, 0, 1, 1, 1, 1, 2, 1, 2, 1, 1, 0, 3, 1}));
  // The isotropic Air value is stored as kind 2 with the same number on both axes, the same form
  // the dialogue gives as "1.0 1.0".
  const auto& m = d.rec.permirel.entries;
  ASSERT_EQ(m.size(), 4u);
  EXPECT_EQ(m[0].iopermir, 2);
  EXPECT_EQ(m[0].valy, 1.0);
  EXPECT_EQ(m[1].valx, 2.0);
  EXPECT_EQ(m[1].valy, 3.0);
  EXPECT_EQ(m[2].iopermir, 1);
  EXPECT_EQ(m[2].fun, "Custom");
  EXPECT_EQ(m[3].iopermir, 3);
  // Four temperatures: the fifth value is not used.
  ASSERT_EQ(m[3].ntab(), 4);
  // Row 0 holds the temperatures and row 1 the values, cut to the number of temperatures. An
  // isotropic table repeats row 1 as row 2.
  EXPECT_EQ(m[3].tab[0], (std::vector<double>{20, 40, 60, 80}));
  EXPECT_EQ(m[3].tab[1], (std::vector<double>{4, 5, 6, 7}));
  EXPECT_EQ(m[3].tab[2], m[3].tab[1]);
}

// Both readers are run on equivalent input, and the whole input_data values are compared, so any
// field read differently makes this fail.
TEST_F(Input, DialogueGivesTheSameDataAsTheDataFile) {
  input_data from_xml, from_dialogue;
  ASSERT_EQ(read(full_case(), full_materials(), from_xml).status, 0);
  std::istringstream in(full_dialogue);
  const auto r = test_support::run_inline([&] { electrostatic_flat::endat(in, from_dialogue); });
  ASSERT_EQ(r.status, 0) << r.err;
  // The dialogue prints no prompts on standard output, only this one line.
  EXPECT_EQ(r.out, "Reading data...\n");
  EXPECT_TRUE(from_dialogue == from_xml);
}

// A record whose reference list is empty gives no data and sets no flag, and the reader reports
// the skip instead of failing.
TEST_F(Input, EmptyListsGiveNoDataAndSkippedConditionsSaySo) {
  case_file c;
  c.dirichlet = {{"Empty", true, {}, 1.0, false, {}, ""}};
  c.line = {{"None", {}, 1.0}};
  c.points = {{"Nothing", {}, {}, {}}};
  input_data d;
  const auto r = read(c, {}, d);
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("Constant Dirichlet B.C. with 0 references: skipping\n"), std::string::npos);
  EXPECT_NE(r.out.find("Constant line source with 0 references: skipping\n"), std::string::npos);
  EXPECT_EQ(d.opt.iopblo, 0);
  // ichneu is 1 here because the only Dirichlet record was skipped; the full case, which has
  // Dirichlet references, gives 0.
  EXPECT_EQ(d.opt.ichneu, 1);
  // ioppun is set by the point group record even though its lists are empty and no point charge
  // results.
  EXPECT_EQ(d.opt.ioppun, 1);
  EXPECT_EQ(d.pun.ncarpun(), 0);
  EXPECT_EQ(d.opt.iop, 3);
  EXPECT_EQ(d.opt.iopf, 1);
  EXPECT_EQ(d.opt.iopcur, 0);
  EXPECT_EQ(d.rec.permirel.numero(), 0);
}

TEST_F(Input, DataFileErrorsEndTheRunWithStatusOne) {
  std::vector<int> many(101);
  for (int i = 0; i < 101; ++i) many[static_cast<std::size_t>(i)] = i + 1;
  // many holds references 1 to 101, one above the limit of 100 for constant lists. Its first 51
  // are one above the limit of 50 for function lists.
  std::vector<int> fifty_one(many.begin(), many.begin() + 51);
  struct error_case {
    case_file c;
    std::vector<es_test::material> mats;
    std::string message;
  };
  case_file base;
  base.materials = {{"1", "Air"}};
  const std::vector<es_test::material> air = {{"Air", "A constant", "Isotropic", {1.0}, {}, {}}};
  std::vector<error_case> cases;
  {
    auto c = base;
    c.dirichlet = {{"D", true, many, 1.0, false, {}, ""}};
    cases.push_back({c, air, "ERROR: readxml: too many entries in Dirichlet B.C. by constant (101, at most 100)\n"});
  }
  {
    auto c = base;
    c.neumann = {{"N", false, {}, 0.0, true, fifty_one, "G"}};
    cases.push_back({c, air, "ERROR: readxml: too many entries in Neumann B.C. by function (51, at most 50)\n"});
  }
  {
    auto c = base;
    // The lists have lengths 2, 1 and 2, and all three counts appear in the message.
    c.points = {{"P", {0.1, 0.2}, {0.3}, {1.0, 2.0}}};
    cases.push_back({c, air, "ERROR: readxml: point charge group P has 2 X coordinates, 1 Y coordinates and 2 values: the three lists must have the same length\n"});
  }
  // This case has an unknown kind, and the next one has a known kind with an unknown symmetry;
  // both end with the same message.
  cases.push_back({base, {{"Air", "A mystery", "", {}, {}, {}}}, "ERROR: readxml: Case not implemented.\n"});
  cases.push_back({base, {{"Air", "A constant", "Fancy", {1.0}, {}, {}}}, "ERROR: readxml: Case not implemented.\n"});
  {
    auto c = base;
    c.temperature = "t.mff";
    // Two temperatures but one value: the check compares the two counts and names the database
    // path of the list.
    cases.push_back({c, {{"Air", "A temperature dependant table", "Isotropic", {1.0}, {}, {10, 20}}},
                     "ERROR: readxml: temperature table of material Air has 2 temperatures and 1 values in /Materials database/Open/Materials/Air/Relative permittivity/A temperature dependant table/Isotropic/Values\n"});
  }
  // Points are numbered from 1. For {10, 20, 20} the first failure is point 3 (equal to the
  // previous one), and for {30, 20} it is point 2 (a decrease). Temperatures print with 15
  // decimals.
  for (const auto& [temperatures, point] :
       std::vector<std::pair<std::vector<double>, std::string>>{{{10, 20, 20}, "3 has temperature 20.000000000000000 after 20.000000000000000"},
                                                                 {{30, 20}, "2 has temperature 20.000000000000000 after 30.000000000000000"}}) {
    auto c = base;
    c.temperature = "t.mff";
    // One value per temperature, so only the order of the temperatures can fail.
    const std::vector<double> values(temperatures.size(), 1.0);
    cases.push_back({c, {{"Air", "A temperature dependant table", "Isotropic", values, {}, temperatures}},
                     "ERROR: readxml: the temperature table of material Air does not increase strictly: point " + point + "\n"});
  }
  {
    // The empty database is edited by hand to hold a material node with an empty permittivity
    // node, which the materials_text helper cannot produce.
    std::string mats = es_test::materials_text({});
    auto pos = mats.find("</struct>");  // the empty Materials list gets one material without kind
    mats.insert(pos, es_test::node("struct", "Air", es_test::node("struct", "Relative permittivity", "")));
    test_support::write_file("bare.dat.xml", mats);
    auto c = base;
    c.materials_file = "bare.dat.xml";
    cases.push_back({c, {}, "ERROR: readxml: missing relative permittivity type for material\n"});
  }
  for (const auto& k : cases) {
    input_data d;
    test_support::write_file("case.dat.xml", k.c.text());
    // Only cases that use the default database name rewrite it, so bare.dat.xml, written above, is
    // not overwritten.
    if (k.c.materials_file == "materials.dat.xml")
      test_support::write_file("materials.dat.xml", es_test::materials_text(k.mats));
    const std::vector<std::string> args{"-xml", "case.dat.xml"};
    const auto r = test_support::run_inline([&] { electrostatic_flat::readxml(args, d); });
    EXPECT_EQ(r.status, 1) << k.message;
    EXPECT_EQ(r.err, k.message);
  }
}

// Each input stops or goes wrong at a different question: the field file name is missing, a
// Dirichlet constant count of 101, a function count of 51, a non-number for the Neumann flag, 101
// point charges, and a table whose second temperature repeats the first.
TEST(Dialogue, ShortOrOversizedInputEndsTheRunWithAMessage) {
  struct {
    std::string input;
    std::string message;
  } cases[] = {
      {"m.mfm\nfichpot\n", "ERROR: endat/read (electric field file name), end of the data input\n"},
      {"m.mfm\np\ne\n1\n0\n1\n0\n101\n", "ERROR: endat: too many entries in Dirichlet B.C. by constant (101, at most 100)\n"},
      {"m.mfm\np\ne\n1\n1\n0\n0\n51\n", "ERROR: endat: too many entries in Dirichlet B.C. by function (51, at most 50)\n"},
      {"m.mfm\np\ne\n0\nx\n", "ERROR: endat/read (Neumann B.C. flag), wrong value, #5010\n"},
      {"m.mfm\np\ne\n0\n0\n3\n1\n0\n0\n1\n101\n", "ERROR: endat: too many entries in point charges (101, at most 100)\n"},
      {"m.mfm\np\ne\n0\n0\n3\n1\n0\n0\n0\n1\n4\n3\n2\n20 4 4\n20 5 5\n",
       "ERROR: endat: the temperature table of the material of subdomain 4 does not increase strictly: point 2 has "
       "temperature 20.000000000000000 after 20.000000000000000\n"},
  };
  for (const auto& c : cases) {
    std::istringstream in(c.input);
    input_data d;
    const auto r = test_support::run_inline([&] { electrostatic_flat::endat(in, d); });
    EXPECT_EQ(r.status, 1) << c.input;
    EXPECT_EQ(r.err, c.message);
  }
}

TEST(Dialogue, KindsOtherThanOneToThreeAreStoredAndReadNothingMore) {
  // Blocking points 4 and 7 are read, and then there is no Neumann data. Material 5 takes kind 7
  // and reads nothing more, so the next line starts material 6 with kind 2 and values 1.5 and 2.5.
  std::istringstream in("m.mfm\np\ne\n1\n0\n0\n1\n2\n4\n0.0\n7\n9.5\n0\n3\n1\n0\n0\n0\n2\n5\n7\n6\n2\n1.5 2.5\n");
  input_data d;
  const auto r = test_support::run_inline([&] { electrostatic_flat::endat(in, d); });
  ASSERT_EQ(r.status, 0) << r.err;
  // Blocking points alone are no Dirichlet condition.
  EXPECT_EQ(d.rec.blopun.referencia, (std::vector<int>{4, 7}));
  EXPECT_EQ(d.opt.ichneu, 1);
  ASSERT_EQ(d.rec.permirel.numero(), 2);
  EXPECT_EQ(d.rec.permirel.entries[0].iopermir, 7);
  EXPECT_EQ(d.rec.permirel.entries[1].valy, 2.5);
}

// comprueba returns 1 when every rule passes. Otherwise it prints only the first conflict, with
// its reference, and returns 0. The cases put each rule's conflict in separate lists.
TEST(Checks, FirstConflictIsReportedWithItsReference) {
  struct check_case {
    std::vector<int> irefd, blofron, irefn, neuman, carvol, carcur;
    std::string message;  // empty: the checks pass
  };
  const check_case cases[] = {
      {{1, 2}, {3}, {4}, {5}, {1}, {1}, ""},
      {{1, 1}, {}, {}, {}, {}, {}, "ERROR: duplicated reference in Dirichlet B.C. by function 1\n"},
      {{2}, {2}, {}, {}, {}, {}, "ERROR: duplicated reference in Dirichlet B.C. (constant/function) 2\n"},
      {{}, {4, 3, 4}, {}, {}, {}, {}, "ERROR: duplicated reference in Dirichlet B.C. by constant 4\n"},
      {{}, {}, {6, 6}, {}, {}, {}, "ERROR: duplicated reference in Neumann B.C. by function 6\n"},
      {{}, {}, {6}, {6}, {}, {}, "ERROR: duplicated reference in Neumann B.C. (constant/function) 6\n"},
      {{}, {}, {}, {8, 8}, {}, {}, "ERROR: duplicated reference in Neumann B.C. by constant 8\n"},
      {{9}, {}, {}, {9}, {}, {}, "ERROR: the same reference is used in Neumann and Dirichlet B.C. 9\n"},
      {{}, {3}, {3}, {}, {}, {}, "ERROR: the same reference is used in Neumann and Dirichlet B.C. 3\n"},
      {{}, {}, {}, {}, {2, 2}, {}, "ERROR: duplicated reference in surface source 2\n"},
      {{}, {}, {}, {}, {}, {5, 1, 5}, "ERROR: duplicated reference in line source 5\n"},
      // Order of the rules: a duplicated Dirichlet constant is found before a Neumann one.
      {{}, {1, 1}, {}, {2, 2}, {}, {}, "ERROR: duplicated reference in Dirichlet B.C. by constant 1\n"},
  };
  for (const auto& c : cases) {
    input_data d;
    d.opt.irefd = c.irefd;
    d.opt.irefn = c.irefn;
    for (int r : c.blofron) d.rec.blofron.append(r, 0.0, "", "");
    for (int r : c.neuman) d.rec.neuman.append(r, 0.0, "", "");
    for (int r : c.carvol) d.rec.carvol.append(r, 0.0, "", "");
    for (int r : c.carcur) d.rec.carcur.append(r, 0.0, "", "");
    // The starting value of -1 is neither result, so a run that never assigns it fails the check.
    int result = -1;
    const auto out = test_support::run_inline([&] { result = comprobaciones::comprueba(d); });
    EXPECT_EQ(result, c.message.empty() ? 1 : 0) << c.message;
    EXPECT_EQ(out.out, c.message);
  }
}

TEST(Checks, BlockingVertexOnlyWithoutDirichletConditions) {
  input_data with;
  with.opt.irefd = {1};
  int calls = 0;
  // This stands in for the mesh vertex counter: it reports 260 vertices and success, and counts
  // how many times it was called.
  const auto count = [&](int& n) {
    ++calls;
    n = 260;
    return 0;
  };
  // With a Dirichlet function reference present, no vertex is blocked, so the counter is never
  // called and the result is 0.
  EXPECT_EQ(comprobaciones::blocking_node(with, count), 0);
  EXPECT_EQ(calls, 0);

  input_data without;
  without.rec.blopun.append(3, 1.0, "", "");  // blocking points given do not count
  int result = 0;
  // With no Dirichlet reference (blocking points do not count), the last vertex, 260, is appended
  // with 0.0 after the blocking point that was given, and the blocking flags are set.
  auto r = test_support::run_inline([&] { result = comprobaciones::blocking_node(without, count); });
  EXPECT_EQ(result, 1);
  EXPECT_EQ(r.out, "Neumann problem: assigning 0.0 to last vertex\nNeumann problem: assigned 0.0 to vertex 260\n");
  EXPECT_EQ(without.rec.blopun.referencia, (std::vector<int>{3, 260}));
  EXPECT_EQ(without.rec.blopun.valor, (std::vector<double>{1.0, 0.0}));
  EXPECT_EQ(without.opt.iopblo, 1);
  EXPECT_EQ(without.opt.iopblo3, 1);

  // A failing counter and a zero vertex count both give -1, and each prints its own second line.
  input_data failing;
  r = test_support::run_inline([&] {
    result = comprobaciones::blocking_node(failing, [](int&) { return 1; });
  });
  EXPECT_EQ(result, -1);
  EXPECT_EQ(r.out, "Neumann problem: assigning 0.0 to last vertex\nNeumann problem: error opening mesh file\n");
  r = test_support::run_inline([&] {
    result = comprobaciones::blocking_node(failing, [](int& n) { n = 0; return 0; });
  });
  EXPECT_EQ(result, -1);
  EXPECT_EQ(r.out, "Neumann problem: assigning 0.0 to last vertex\nNeumann problem: wrong number of vertices 0\n");
}

}  // namespace
