// The data readers of conduction_flat: the data file with its materials database, the
// dialogue, and the checks made before the mesh is read.
#include <gtest/gtest.h>

#include <sstream>

#include "dc_cases.hpp"
#include "readers.hpp"
#include "test_support.hpp"

namespace {

using conduction_flat::input_data;
using dc_test::case_file;
using dc_test::condition;
using dc_test::material;
using dc_test::part;

// The outcome of the reader run, together with the data it filled.
struct read_result {
  test_support::run_result run;
  input_data data;
};

// Writes the data file and the materials database into a scratch directory and makes it the
// working directory, as readxml opens materials.dat.xml by its bare name; run_inline turns a stop
// into a status instead of ending the test.
read_result read_case(const case_file& c, const std::vector<material>& mats) {
  test_support::scratch_dir dir("dc-input");
  test_support::write_file(dir / "local.dat.xml", c.text());
  test_support::write_file(dir / "materials.dat.xml", dc_test::materials_text(mats));
  test_support::working_dir here(dir.path());
  read_result r;
  r.run = test_support::run_inline([&] { conduction_flat::readxml(r.data); });
  return r;
}

// One isotropic material of conductivity 5, the database of most cases.
const std::vector<material> copper = {dc_test::isotropic("copper", 5.0)};

// Of three Dirichlet conditions, the constant on reference 4 and the function on reference 2 are
// both kept; the function with no references is skipped with a message and does not replace the
// function name read before it, and with no Neumann data ichneu stays 0.
TEST(ConductionReadxml, EveryConditionWithReferencesIsKeptAndSwitchesOnItsKind) {
  case_file c;
  c.dirichlet = {{"left", {dc_test::constant({4}, 0.0)}},
                 {"right", {dc_test::function({2}, "Function defined by user")}},
                 {"empty", {dc_test::function({}, "Example_1")}}};
  c.materials = {{"1", "copper"}};
  const auto r = read_case(c, copper);
  ASSERT_EQ(r.run.status, 0) << r.run.err;
  const auto& opt = r.data.opt;
  EXPECT_EQ(opt.iopblo, 1);
  EXPECT_EQ(opt.iopblo1, 1);
  EXPECT_EQ(opt.iopblo2, 1);  // the constant condition read first stays applied
  EXPECT_EQ(opt.iopblo3, 0);
  EXPECT_EQ(r.data.rec.blofron.referencia, std::vector<int>{4});
  EXPECT_EQ(r.data.rec.blofron.valor, std::vector<double>{0.0});
  EXPECT_EQ(opt.irefd, std::vector<int>{2});
  EXPECT_EQ(opt.dirbc_func, "Function defined by user");
  EXPECT_EQ(opt.ichneu, 0);
  EXPECT_NE(r.run.out.find("Function Dirichlet: electric scalar potential, V (V) with 0 references: skipping\n"),
            std::string::npos)
      << r.run.out;
}

// One Neumann condition with both a constant and a function part sets both flags, while the two
// conditions with no references are skipped.
TEST(ConductionReadxml, NormalCurrentDensitiesOfBothKindsAndTheBlankPaddedSkipMessage) {
  case_file c;
  c.neumann = {{"n1",
                {dc_test::constant({1}, 3.5), dc_test::function({3}, "Example_2")}},
               {"n2", {dc_test::constant({}, 1.0)}},
               {"n3", {dc_test::function({}, "User_Defined")}}};
  c.materials = {{"1", "copper"}};
  const auto r = read_case(c, copper);
  ASSERT_EQ(r.run.status, 0) << r.run.err;
  const auto& opt = r.data.opt;
  EXPECT_EQ(opt.iopneu, 1);
  EXPECT_EQ(opt.iopinneu1, 1);
  EXPECT_EQ(opt.iopinneu2, 1);
  EXPECT_EQ(r.data.rec.neuman.referencia, std::vector<int>{1});
  EXPECT_EQ(r.data.rec.neuman.valor, std::vector<double>{3.5});
  EXPECT_EQ(opt.irefn, std::vector<int>{3});
  EXPECT_EQ(opt.neubc_func, "Example_2");
  EXPECT_EQ(opt.ichneu, 1);
  // The skip messages pad "Neumann" with 48 blanks, where the Dirichlet message uses the full
  // submenu title.
  const std::string blanks(48, ' ');
  EXPECT_NE(r.run.out.find("Function Neumann" + blanks + " with 0 references: skipping\n"), std::string::npos);
  EXPECT_NE(r.run.out.find("Constant Neumann" + blanks + " with 0 references: skipping\n"), std::string::npos);
}

// A total current over several references becomes one entry per reference with the same current
// and thickness: "in" on {3, 4} gives (3, 2.0, 0.01) and (4, 2.0, 0.01), "none" is skipped, and
// "out" adds (1, −2.0, 0.02), in file order.
TEST(ConductionReadxml, TotalCurrentsTakeOneEntryPerReference) {
  case_file c;
  c.neumann = {{"n", {dc_test::constant({1}, 2.0)}}};
  c.currents = {{"in", {3, 4}, 2.0, 0.01}, {"none", {}, 1.0, 1.0}, {"out", {1}, -2.0, 0.02}};
  c.materials = {{"1", "copper"}};
  const auto r = read_case(c, copper);
  ASSERT_EQ(r.run.status, 0) << r.run.err;
  const auto& inten = r.data.rec.inten;
  EXPECT_EQ(inten.referencia, (std::vector<int>{3, 4, 1}));
  EXPECT_EQ(inten.valor, (std::vector<double>{2.0, 2.0, -2.0}));
  EXPECT_EQ(inten.thickness, (std::vector<double>{0.01, 0.01, 0.02}));
  EXPECT_EQ(r.data.opt.iopint, 1);
  EXPECT_EQ(r.data.opt.iopint2, 1);
  // Only a constant normal current density is present, so the function flag stays 0.
  EXPECT_EQ(r.data.opt.iopinneu1, 0);
  EXPECT_EQ(r.data.opt.iopinneu2, 1);
  EXPECT_NE(r.run.out.find("Constant Neumann: current intensity, I (A) with 0 references: skipping\n"),
            std::string::npos);
}

// Every conductivity kind in one case: an isotropic constant gives iopermir 2 with valy copied
// from valx, an orthotropic one keeps both values, a function gives 1 with the material name as
// fun, and a table gives 3, here on subdomains 4 and 5.
TEST(ConductionReadxml, MaterialsOfEveryKindEachWithItsDominioLine) {
  case_file c;
  c.materials = {{"1", "copper"}, {"2", "layered"}, {"3", "Material name"}, {"4", "hot"}, {"5", "hot"}};
  c.temperature = "field.mff";
  const std::vector<material> mats = {
      dc_test::isotropic("copper", 5.0), dc_test::orthotropic("layered", 1.0, 2.0),
      dc_test::by_function("Material name"), dc_test::table("hot", {0, 100}, {10, 20, 30, 40})};
  const auto r = read_case(c, mats);
  ASSERT_EQ(r.run.status, 0) << r.run.err;
  const auto& e = r.data.rec.conduc.entries;
  ASSERT_EQ(e.size(), 5u);
  EXPECT_EQ(e[0].iopermir, 2);
  EXPECT_EQ(e[0].valx, 5.0);
  EXPECT_EQ(e[0].valy, 5.0);
  EXPECT_EQ(e[1].valx, 1.0);
  EXPECT_EQ(e[1].valy, 2.0);
  EXPECT_EQ(e[2].iopermir, 1);
  EXPECT_EQ(e[2].fun, "Material name");
  EXPECT_EQ(e[3].iopermir, 3);
  // Two temperatures against four values: the table takes the first two values, and the isotropic
  // form puts the same column {10, 20} in both tab[1] and tab[2].
  EXPECT_EQ(e[3].ntab(), 2);  // the temperatures decide the table length
  EXPECT_EQ(e[3].tab[1], (std::vector<double>{10, 20}));
  EXPECT_EQ(e[3].tab[2], (std::vector<double>{10, 20}));
  EXPECT_EQ(r.data.opt.iopteta, 1);
  // The data file names no output files and no iop or iopf, so these values are set by readxml
  // itself.
  EXPECT_EQ(r.data.files.fichteta, "field.mff");
  EXPECT_EQ(r.data.files.fichsol, "fichsol");
  EXPECT_EQ(r.data.files.fichelectricfield, "fiche");
  EXPECT_EQ(r.data.files.fichcurrentdensity, "fichdc");
  EXPECT_EQ(r.data.opt.iop, 3);
  EXPECT_EQ(r.data.opt.iopf, 1);
  // readxml prints one Dominio line per subdomain, with its iopcond and the value 100.
  for (const char* line : {"Dominio: 1 iopcond: 2 size(conduc): 100\n", "Dominio: 2 iopcond: 2 size(conduc): 100\n",
                           "Dominio: 3 iopcond: 1 size(conduc): 100\n", "Dominio: 4 iopcond: 3 size(conduc): 100\n",
                           "Dominio: 5 iopcond: 3 size(conduc): 100\n"})
    EXPECT_NE(r.run.out.find(line), std::string::npos) << line;
  // Each table material reads the temperature field name again.
  std::size_t reads = 0;
  // Counts every occurrence, restarting the search one past each match; the two table subdomains
  // give two reads.
  for (auto p = r.run.out.find("fread_char (/Data/Temperature/Field)"); p != std::string::npos;
       p = r.run.out.find("fread_char (/Data/Temperature/Field)", p + 1))
    ++reads;
  EXPECT_EQ(reads, 2u);
}

// Three file faults, each in a fresh scratch directory; readxml must stop with status 1 and the
// given message.
TEST(ConductionReadxml, FaultsOfTheFilesEndTheRunWithStatusOne) {
  struct fault {
    const char* what;
    std::vector<material> mats;
    bool database = true;
    const char* message;
  };
  // Its kind is renamed so that the kind struct can be cut out below, leaving the material with no
  // conductivity type.
  material no_kind = dc_test::isotropic("copper", 1.0);
  no_kind.kind = "none";
  // A constant form other than Isotropic is written as a struct named "Anisotropic", which readxml
  // does not accept.
  material anisotropic = dc_test::isotropic("copper", 1.0);
  anisotropic.form = "Anisotropic";
  const std::vector<fault> faults = {
      {"no conductivity kind", {no_kind}, true,
       "ERROR: readxml: missing Electrical conductivity type for material"},
      {"unknown constant form", {anisotropic}, true,
       "ERROR: readxml: Case not implemented."},
      {"no materials database", copper, false, "ERROR: fopen (materials.dat.xml: No such file or directory), #2\n"},
  };
  for (const auto& f : faults) {
    case_file c;
    c.materials = {{"1", "copper"}};
    test_support::scratch_dir dir("dc-input");
    test_support::write_file(dir / "local.dat.xml", c.text());
    std::string db = dc_test::materials_text(f.mats);
    // Kind "none" matches no branch of materials_text, so its struct is empty and the first
    // "</struct>" after it is its own closing tag; adding that tag's 9 characters removes the
    // whole kind struct.
    if (std::string(f.what) == "no conductivity kind") {
      const auto p = db.find("<struct name=\"none\">");
      db.replace(p, db.find("</struct>", p) + 9 - p, "");
    }
    // The last fault writes no database, so readxml cannot open materials.dat.xml.
    if (f.database) test_support::write_file(dir / "materials.dat.xml", db);
    test_support::working_dir here(dir.path());
    input_data data;
    const auto r = test_support::run_inline([&] { conduction_flat::readxml(data); });
    EXPECT_EQ(r.status, 1) << f.what;
    EXPECT_NE(r.err.find(f.message), std::string::npos) << f.what << ": " << r.err;
  }
}

// The dialogue of a case with every block: the answers one per line, a list on one.
const char* full_dialogue =
    "mesh.mfm\npot\nfield\ncurrent\n"
    "1\n1\n1\n1\n"          // Dirichlet: function, constant, blocking points
    "2\n3 4\n'Example_3'\n"  // two function references and the function name
    "1\n2\n5.5\n"           // one constant line
    "1\n7\n-1.25\n"         // one blocking point
    "1\n1\n1\n"             // Neumann: function, constant
    "1\n6\nUser_Defined\n"
    "1\n1\n0.5\n"
    "1\n1\n2\n8\n2.0\n0.01\n9\n-2.0\n0.02\n"  // total currents: two entries
    "1\n2\n"                                // iop, iopf
    "3\n"                                   // three materials
    "1\n2\n3.0 4.0\n"
    "2\n3\n2\n0 10 20\n100 30 40\n"
    "3\n1\n'Material name'\n"
    "temperature.vtu\n";

// endat reads the answers in order into a fresh input_data, printing only "Reading data", and the
// result must equal a reference set built field by field.
TEST(ConductionEndat, ReadsEveryBlockOfTheDialogue) {
  input_data data;
  std::istringstream in(full_dialogue);
  const auto r = test_support::run_inline([&] { conduction_flat::endat(in, data); });
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, "Reading data\n");

  input_data want;
  // The temperature file is the last answer of the dialogue but the fifth member here.
  want.files = {"mesh.mfm", "pot", "field", "current", "temperature.vtu"};
  auto& o = want.opt;
  o.iopblo = o.iopblo1 = o.iopblo2 = o.iopblo3 = 1;
  o.irefd = {3, 4};
  // The quotes around 'Example_3' and 'Material name' in the answers are not kept.
  o.dirbc_func = "Example_3";
  o.iopneu = o.iopinneu1 = o.iopinneu2 = 1;
  o.irefn = {6};
  o.neubc_func = "User_Defined";
  o.iopint = o.iopint2 = 1;
  o.iop = 1;
  o.iopf = 2;
  o.iopteta = 1;
  o.ichneu = 0;
  auto& rec = want.rec;
  // Each boundary record is given as references, values and a third list of zeros for the entries
  // read from the dialogue.
  rec.blofron = {{2}, {5.5}, {0.0}};
  rec.blopun = {{7}, {-1.25}, {0.0}};
  rec.neuman = {{1}, {0.5}, {0.0}};
  rec.inten = {{8, 9}, {2.0, -2.0}, {0.01, 0.02}};
  rec.conduc.entries.resize(3);
  auto& m = rec.conduc.entries;
  m[0].referencia = 1;
  m[0].iopermir = 2;
  m[0].valx = 3.0;
  m[0].valy = 4.0;
  m[1].referencia = 2;
  m[1].iopermir = 3;
  // The answers "0 10 20" and "100 30 40" are rows of temperature, x and y, stored by column:
  // temperatures {0, 100}, x {10, 30}, y {20, 40}.
  m[1].tab = {std::vector<double>{0, 100}, std::vector<double>{10, 30}, std::vector<double>{20, 40}};
  m[2].referencia = 3;
  m[2].iopermir = 1;
  m[2].fun = "Material name";
  EXPECT_TRUE(data == want);
  // These narrower checks print the entries and the options when the whole comparison fails.
  EXPECT_EQ(data.rec.conduc.entries, want.rec.conduc.entries);
  EXPECT_EQ(data.opt, want.opt);
}

// The answers end after the first Dirichlet choice, so endat reaches the end of the stream and
// stops with status 1.
TEST(ConductionEndat, AnEarlyEndOfTheAnswersEndsTheRun) {
  input_data data;
  std::istringstream in("mesh.mfm\npot\nfield\ncurrent\n1\n0\n");
  const auto r = test_support::run_inline([&] { conduction_flat::endat(in, data); });
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("ERROR: endat/read ("), std::string::npos) << r.err;
  EXPECT_NE(r.err.find("end of the data input"), std::string::npos) << r.err;
}

// From a valid base (iop 3, iopf 1, no currents), each case breaks one rule, and check_data must
// stop with the conduction_flat prefix and the case's message.
TEST(ConductionCheckData, RejectsWhatTheSolverCannotApply) {
  struct bad {
    const char* what;
    std::function<void(input_data&)> change;
    const char* message;
  };
  // Sets both total-current flags and adds n entries on references 1 to n, each with current 1 and
  // the given thickness.
  const auto currents = [](input_data& d, int n, double thickness) {
    d.opt.iopint = d.opt.iopint2 = 1;
    for (int i = 0; i < n; ++i) {
      d.rec.inten.referencia.push_back(i + 1);
      d.rec.inten.valor.push_back(1.0);
      d.rec.inten.thickness.push_back(thickness);
    }
  };
  const std::vector<bad> cases = {
      {"line rule", [](input_data& d) { d.opt.iopf = 3; }, "line quadrature option iopf = 3"},
      {"51 total currents", [&](input_data& d) { currents(d, 51, 0.1); }, "51 total-current entries, at most 50"},
      {"zero thickness", [&](input_data& d) { currents(d, 2, 0.0); }, "line reference 1 has thickness 0."},
  };
  for (const auto& c : cases) {
    input_data d;
    d.opt.iop = 3;
    d.opt.iopf = 1;
    c.change(d);
    const auto r = test_support::run_inline([&] { conduction_flat::check_data(d); });
    EXPECT_EQ(r.status, 1) << c.what;
    // Adding an empty string leaves the prefix as it is, so this checks only that the prefix
    // appears in the error stream.
    EXPECT_NE(r.err.find(std::string("ERROR: conduction_flat: ") + ""), std::string::npos) << c.what;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << c.what << ": " << r.err;
  }
  // Any area rule passes: other than 1 and 2 it is the edge-midpoint rule.
  for (const int iop : {2, 4, 0, -1}) {
    input_data ok;
    ok.opt.iop = iop;
    ok.opt.iopf = 2;
    // Exactly 50 entries of thickness 0.1 pass, while 51 fail above, and iopf 2 is accepted with
    // each iop tried.
    currents(ok, 50, 0.1);
    EXPECT_EQ(test_support::run_inline([&] { conduction_flat::check_data(ok); }).status, 0) << iop;
  }
}

}  // namespace
