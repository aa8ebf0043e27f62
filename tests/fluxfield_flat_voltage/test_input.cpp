// What the readers take from the data files and what the run refuses before solving.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>

#include "../fluxfield_flat/unset_hb_lists.hpp"
#include "fluxfield_flat_voltage.hpp"
#include "functions.hpp"
#include "readers.hpp"
#include "test_support.hpp"
#include "voltage_cases.hpp"

namespace {

using namespace voltage_test;

// A 4 x 4 unit square, subdomain 1 except within the band 0.25 ≤ y ≤ 0.75, where x < 0.25 is 2 and
// x > 0.75 is 3.
grid small_box() {
  grid g;
  g.nx = g.ny = 4;
  g.lx = g.ly = 1.0;
  g.subdomain = [](double x, double y) {
    if (y < 0.25 || y > 0.75) return 1;
    return x < 0.25 ? 2 : (x > 0.75 ? 3 : 1);
  };
  return g;
}

// Each call writes mesh, case and database into a fresh scratch directory and runs the whole
// program there in-process with -xml, returning its status and captured output.
test_support::run_result run_xml(const case_file& c) {
  test_support::scratch_dir dir("ffv-input");
  test_support::write_file(dir / "mesh.mfm", small_box().mfm());
  test_support::write_file(dir / "local.dat.xml", c.text());
  test_support::write_file(dir / "materials.dat.xml", default_database());
  test_support::working_dir here(dir.path());
  return test_support::run_inline([] { fluxfield_flat_voltage::run(std::vector<std::string>{"-xml"}); });
}

}  // namespace

TEST(VoltageInput, DataFileConductorsAndCouples) {
  case_file c;
  // Four domain entries result: the single conductor on references 2 and 3 gives two, the couple
  // of 3 and 2 the other two.
  c.domain_drops = single("s", {2, 3}, "copper", 1.5, leaf("A precompiled function", "Example_1")) +
                   coupled("c", 3, 2, "copper", 4.0,
                           node("struct", "A function",
                                node("struct", "Sine", reals("Amplitude", {2.0}) + reals("Frequency", {50.0}))));
  c.line_drops = coupled("l", 4, 2, "copper", -1.0, constant_drop(0.5), 0.01, "Surface references");
  test_support::scratch_dir dir("ffv-read");
  test_support::write_file(dir / "local.dat.xml", c.text());
  test_support::write_file(dir / "materials.dat.xml", default_database());
  test_support::working_dir here(dir.path());
  fluxfield_flat_voltage::input_data data;
  const auto r = test_support::run_inline([&] { fluxfield_flat_voltage::readxml(data); });
  ASSERT_EQ(r.status, 0) << r.err;
  const auto& vol = data.potencial_dat_vol;
  ASSERT_EQ(vol.numero(), 4);
  EXPECT_EQ(vol.at(1).refs, 2);
  EXPECT_EQ(vol.at(2).fname, "Example_1");
  EXPECT_EQ(vol.at(2).initial_current, 1.5);
  // The test names only the material, so 5.8e7 is copper's conductivity as read from the database.
  EXPECT_EQ(vol.at(3).sigma_valor, 5.8e7);
  // The couple's second member takes the negated current, -4.0 from 4.0.
  EXPECT_EQ(vol.at(4).initial_current, -4.0);
  ASSERT_EQ(vol.ncouples(), 1);
  // The couple names entry 3 as its first member, and its Sine node becomes fname sine with the
  // frequency in slot 0, the first couple's.
  EXPECT_EQ(vol.couple_at(1).first, 3);
  EXPECT_EQ(vol.couple_at(1).fname, "sine");
  EXPECT_EQ(data.sine.freq_vol[0], 50.0);
  const auto& sur = data.potencial_dat_sur;
  ASSERT_EQ(sur.numero(), 2);
  EXPECT_EQ(sur.at(2).thickness, 0.01);
  EXPECT_EQ(sur.couple_at(1).valor, 0.5);
  // None of these three is set by the test; they come from what case_file writes by default or
  // from the reader.
  EXPECT_EQ(data.time.npat, 5);
  EXPECT_EQ(data.time.tf, 0.4);
  EXPECT_EQ(data.fichint, "out_int_J");
}

TEST(VoltageInput, RefusedDataFiles) {
  const struct {
    const char* what;
    std::function<void(case_file&)> edit;
    std::string message;
  } cases[] = {
      {"a single line conductor has no thickness",
       [](case_file& c) { c.line_drops = single("s", {4}, "copper", 0.0, constant_drop(1.0), "Surface references"); },
       "/Sources/Surface/Potential drop/Sources/s/Single/Conductor: a line conductor needs a thickness"},
      {"one time value", [](case_file& c) { c.interval = {0.0}; },
       "readxml: time interval must have two real numbers at least."},
      {"tf before ti", [](case_file& c) { c.interval = {1.0, 0.5}; }, "is not after the initial time"},
      {"an unknown drop function",
       [](case_file& c) { c.domain_drops = single("s", {2}, "copper", 0.0, leaf("A precompiled function", "Ramp")); },
       "names the function \"Ramp\", which is not known here"},
      {"a couple member without triangles",
       [](case_file& c) { c.domain_drops = coupled("c", 2, 7, "copper", 0.0, constant_drop(1.0)); },
       "is a member of a couple and has conductance 0"},
      {"a line couple member without edges",
       [](case_file& c) { c.line_drops = coupled("c", 4, 9, "copper", 0.0, constant_drop(1.0), 0.01, "Surface references"); },
       "the line conductor 2 (reference 9) is a member of a couple"},
      {"a couple whose drop names no function",
       [](case_file& c) { c.domain_drops = coupled("c", 2, 3, "copper", 0.0, node("struct", "A function", "")); },
       "readxml: in volumetric potential drop: One function must be selected"},
      {"a conductor material without conductivity",
       [](case_file& c) { c.domain_drops = single("s", {2}, "air", 0.0, constant_drop(1.0)); },
       "search_mark (/Materials database/Open/Materials/air/Electrical conductivity), not found"},
      {"a line couple member's material is read before its thickness",
       [](case_file& c) { c.line_drops = coupled("c", 4, 5, "air", 0.0, constant_drop(1.0), 0.0, "Surface references"); },
       "search_mark (/Materials database/Open/Materials/air/Electrical conductivity), not found"},
  };
  // Each case starts from the default case_file with one edit and must stop the run with status 1
  // and its text in stderr; the last case has thickness 0.0 yet expects the material error, so the
  // material is looked up before the thickness is checked.
  for (const auto& k : cases) {
    case_file c;
    k.edit(c);
    const auto r = run_xml(c);
    EXPECT_EQ(r.status, 1) << k.what;
    EXPECT_NE(r.err.find(k.message), std::string::npos) << k.what << ": " << r.err;
  }
}

TEST(VoltageInput, EntriesOnReferencesTheMeshLacksAreWarnedOf) {
  case_file c;
  c.domain_drops = single("s", {2, 8}, "copper", 0.0, constant_drop(1e-3));
  c.dirichlet = {1, 2, 3, 4, 6};
  c.interval = {0.0, 1e-3};
  c.materials = {{1, "air"}, {2, "copper"}, {3, "copper"}};
  const auto r = run_xml(c);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("WARNING: Dirichlet B.C. entry 5: line reference 6 is on no edge of the mesh"),
            std::string::npos) << r.out.substr(0, 2000);
  EXPECT_NE(r.out.find("WARNING: domain conductor entry 2: subdomain reference 8 is on no triangle of the mesh"),
            std::string::npos);
}

TEST(VoltageInput, QuestionAnswerSquareWaveOfALineCoupleIsTheBuiltInOne) {
  // No Dirichlet, Neumann or sources; no domain conductors; two line conductors in one
  // couple with a "pwm" drop of 3 instants; one material; the interval.
  std::istringstream in(
      "m.mfm\ns\nd\nh\nb\ni\n0\n0\n0\n0\n"
      "0\n"
      "2\n4\n0.01\n2\n1e6\n2\n0.01\n2\n1e6\n"
      "1\n1 2\n"
      "1\npwm\n50.0\n3\n0.001\n0.002\n0.003\n7.0\n"
      "1\n0\n1\n1\n2\n1.0 1.0\n3\n1\n0 0.01 10\n");
  fluxfield_flat_voltage::input_data data;
  const auto r = test_support::run_inline([&] { fluxfield_flat_voltage::endat(in, data); });
  ASSERT_EQ(r.status, 0) << r.err;
  // The pwm answer prompts for the jump count and then the jump instants.
  EXPECT_NE(r.out.find("number of jumps?\njumps points\n"), std::string::npos);
  const auto& sur = data.potencial_dat_sur;
  ASSERT_EQ(sur.ncouples(), 1);
  // The answer pwm is stored under the built-in square wave's name, Example_3.
  EXPECT_EQ(sur.couple_at(1).fname, "Example_3");
  // The couple's current 7.0 reaches the second member negated.
  EXPECT_EQ(sur.at(2).initial_current, -7.0);
  // Three instants are read from the answers; datapwm then replaces them with the built-in 40.
  EXPECT_EQ(data.pwm.nsaltos_sur(1), 3);
  fluxfield_flat_voltage::datapwm(data.pwm);
  EXPECT_EQ(data.pwm.nsaltos_sur(1), 40);
  // The last answer, 0 0.01 10, gives the 10 steps.
  EXPECT_EQ(data.time.npat, 10);
  EXPECT_EQ(test_support::run_inline([&] { fluxfield_flat_voltage::check_data(data); }).status, 0);
  // A domain answered nonlinear while the file declares no nonlinear materials.
  auto declared_linear = data;
  // The copy lists domain 1 as nonlinear and adds a curve, but nothing else marks the data
  // nonlinear, so check_data refuses it with status 1.
  declared_linear.nl.idnolin.push_back(1);
  declared_linear.permagrel.hb.push_back({{0.0, 100.0}, {0.0, 1.0}});
  const auto refused = test_support::run_inline([&] { fluxfield_flat_voltage::check_data(declared_linear); });
  EXPECT_EQ(refused.status, 1);
  EXPECT_NE(refused.err.find("the data declare no nonlinear materials, but 1 domain(s) have an H-B curve"),
            std::string::npos) << refused.err;
}

// An H-B list with a value left unset is refused from the GR2 file of the data file and
// from the answers of a question-answer file, naming the line; no result is written.
TEST(VoltageInput, HBListsWithAValueLeftUnsetAreRefusedNamingTheLine) {
  // Subdomain 2, the strip x < 0.25 of the middle band, is iron, whose H-B table comes from
  // iron.gr2.
  case_file c;
  c.materials = {{1, "air"}, {2, "iron"}};
  const std::string db = database(
      material("air", 1.0, -1) +
      node("struct", "iron",
           node("struct", "Magnetic properties",
                node("struct", "H-B Table", node("struct", "From file", leaf("Gr2 file", "iron.gr2"))))));
  // No conditions, sources or conductors; domain 1 nonlinear, its point count on the
  // line after qa_head.
  const std::string qa_head = "m.mfm\ns\nd\nh\nb\ni\n0\n0\n0\n0\n0\n0\n0\n1\n1\n1e-6\n50\n1\n0\n";
  const int count_line = static_cast<int>(std::count(qa_head.begin(), qa_head.end(), '\n')) + 1;
  // Runs the program in dir with one argument: -xml for the data file, or the name of the answers
  // file.
  const auto run_in = [](const test_support::scratch_dir& dir, const std::string& arg) {
    test_support::working_dir here(dir.path());
    return test_support::run_inline([&] { fluxfield_flat_voltage::run(std::vector<std::string>{arg}); });
  };
  // Names of the files in dir that start with out_; a refused run must leave none.
  const auto written = [](const test_support::scratch_dir& dir) {
    std::vector<std::string> out;
    for (const auto& e : std::filesystem::directory_iterator(dir.path()))
      if (e.path().filename().string().starts_with("out_")) out.push_back(e.path().filename().string());
    return out;
  };
  for (const auto& row : magnetic_test::unset_hb_lists()) {
    // Each row gets a fresh directory, so its iron.gr2 and answers.txt never meet another row's.
    test_support::scratch_dir dir("ffv-hb");
    test_support::write_file(dir / "mesh.mfm", small_box().mfm());
    test_support::write_file(dir / "local.dat.xml", c.text());
    test_support::write_file(dir / "materials.dat.xml", db);
    test_support::write_file(dir / "iron.gr2", row.gr2);
    const auto xml = run_in(dir, "-xml");
    EXPECT_EQ(xml.status, 1) << row.what;
    EXPECT_NE(xml.err.find("ERROR: /H-B table/From file: GR2 file format failure: " + magnetic_test::gr2_error(row)),
              std::string::npos)
        << row.what << "\n" << xml.err;

    // The GR2 text without its first line supplies the point count, H and B answers; the same
    // three closing answers as the question-answer test above follow.
    test_support::write_file(dir / "answers.txt",
                             qa_head + row.gr2.substr(row.gr2.find('\n') + 1) + "3\n1\n0 0.01 10\n");
    const auto qa = run_in(dir, "answers.txt");
    EXPECT_EQ(qa.status, 1) << row.what;
    EXPECT_NE(qa.err.find("ERROR: " + magnetic_test::qa_error(row, count_line)), std::string::npos)
        << row.what << "\n" << qa.err;
    EXPECT_TRUE(written(dir).empty()) << row.what;
  }
}
