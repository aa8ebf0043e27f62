// Runs of the program itself on cases with known solutions, read back from the result
// files: a copper bar under a potential difference and under an imposed current (V =
// I R), two conductors in series, one tetrahedron between two potential faces; the
// mesh cache, the dialogue against the data file, and the stops.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "conduction_cases.hpp"
#include "solid_cases.hpp"
#include "test_support.hpp"

namespace {

namespace fs = std::filesystem;
using conduction_test::part;
const std::string program = CONDUCTION_SOLID_PROGRAM;
constexpr double copper = 5.8e7;  // S/m

struct run_case {
  test_support::scratch_dir dir{"cs3d-run"};

  void write(const std::string& name, const std::string& text) const { test_support::write_file(dir / name, text); }
  test_support::run_result run(const std::string& args = "-xml data.xml", const std::string& input = {}) const {
    return test_support::run(program + (args.empty() ? "" : " " + args), dir.path(), input);
  }
  std::string read(const std::string& name) const { return test_support::read_file(dir / name); }
};

// A single binary record: the count, then the values in single precision.
std::vector<float> record(const std::string& bytes, int& count) {
  std::int32_t length = 0;
  std::memcpy(&length, bytes.data(), 4);
  EXPECT_EQ(bytes.size(), static_cast<std::size_t>(length) + 8);
  std::memcpy(&count, bytes.data() + 4, 4);
  std::vector<float> v(static_cast<std::size_t>(length - 4) / 4);
  std::memcpy(v.data(), bytes.data() + 8, 4 * v.size());
  return v;
}

// A bar 0.01 x 0.01 x 0.1 m along z: faces z = 0 reference 1, z = 0.1 reference 2;
// domain 2 above z = split (none when split >= 0.1).
solid_test::tet_mesh bar(double split = 1.0) {
  solid_test::box b;
  b.nx = 1;
  b.ny = 1;
  b.nz = 4;
  b.lx = b.ly = 0.01;
  b.lz = 0.1;
  b.domain = [split](const solid_test::point& g) { return g[2] < split ? 1 : 2; };
  return b.build();
}

constexpr double area = 1e-4, length = 0.1;

// Potential linear in z: exact at every vertex; E and J uniform in every element.
void expect_uniform(const run_case& c, const solid_test::tet_mesh& m, double volts, double sigma) {
  const auto pot = test_support::read_vtk(c.dir / "fichpot.vtu");
  const auto& v = pot.point_data.at("Potential (V)");
  ASSERT_EQ(v.tuples, m.nver());
  for (std::size_t p = 0; p < pot.points.size(); ++p)
    EXPECT_NEAR(v.values[p], volts * pot.points[p][2] / length, 1e-9 * volts);
  const double ez = -volts / length;
  int n = 0;
  const auto e = record(c.read("fichgradpot"), n);
  const auto j = record(c.read("fichcurrentdensity"), n);
  ASSERT_EQ(n, m.nel());
  ASSERT_EQ(static_cast<int>(e.size()), 3 * m.nel());
  for (std::size_t i = 0; i < e.size(); ++i) {
    const double exact = i % 3 == 2 ? ez : 0.0;
    EXPECT_NEAR(e[i], exact, 1e-5 * std::abs(ez));
    EXPECT_NEAR(j[i], sigma * exact, 1e-5 * sigma * std::abs(ez));
  }
  const auto jv = test_support::read_vtk(c.dir / "fichcurrentdensity1.vtu");
  const auto& jn = jv.point_data.at("Current density (A/m^2)");
  ASSERT_EQ(jn.components, 3);
  for (std::size_t p = 0; p < jv.points.size(); ++p) EXPECT_NEAR(jn.values[3 * p + 2], sigma * ez, 1e-6 * sigma * std::abs(ez));
}

TEST(ConductionSolid, CopperBarUnderAPotentialDifferenceHasUniformFieldAndCurrent) {
  const auto m = bar();
  run_case c;
  c.write("bar.mfm", m.mfm());
  conduction_test::case_file f;
  f.potential = {part{{1}, 0.0}, part{{2}, 1e-3}};
  c.write("data.xml", f.text());
  c.write("materials.dat.xml", conduction_test::materials_text({{"Copper", copper}}));
  const auto r = c.run();
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_EQ(r.err, "normally ended execution\n");
  for (const char* line : {"Number of mesh elements      : 24\n", "Residuo de solucion sistema (Norma 2)= ",
                           "Computing current density\n", "Saving fields\n"})
    EXPECT_NE(r.out.find(line), std::string::npos) << line;
  expect_uniform(c, m, 1e-3, copper);
  int n = 0;
  EXPECT_EQ(record(c.read("fichpot"), n).size(), static_cast<std::size_t>(m.nver()));
  EXPECT_EQ(n, m.nver());
}

// A total current I into the top face, the bottom grounded: the top is at V = I R, and
// the current density is I / A; given by constant or by a function of the data file.
TEST(ConductionSolid, ImposedTotalCurrentGivesBackOhmsLaw) {
  const auto m = bar();
  const double current = 10.0, resistance = length / (copper * area);
  run_case c;
  c.write("bar.mfm", m.mfm());
  conduction_test::case_file f;
  // The current leaves through the top face (normal derivative of V outward: -I/A).
  f.potential = {part{{1}, 0.0}};
  f.current = {part{{2}, current}};
  c.write("data.xml", f.text());
  c.write("materials.dat.xml", conduction_test::materials_text({{"Copper", copper}}));
  const auto r = c.run();
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  expect_uniform(c, m, current * resistance, copper);
}

// Two conductors in series share the current: the drop splits by the resistances.
TEST(ConductionSolid, TwoConductivitiesInSeriesSplitTheDrop) {
  const auto m = bar(0.05);
  const double s1 = 1e6, s2 = 3e6, volts = 1.0;
  const double r1 = 0.05 / (s1 * area), r2 = 0.05 / (s2 * area), i = volts / (r1 + r2);
  run_case c;
  c.write("bar.mfm", m.mfm());
  conduction_test::case_file f;
  f.potential = {part{{1}, 0.0}, part{{2}, volts}};
  f.materials = {{"1", "Brass"}, {"2", "Bronze"}};
  c.write("data.xml", f.text());
  c.write("materials.dat.xml", conduction_test::materials_text({{"Brass", s1}, {"Bronze", s2}}));
  const auto r = c.run();
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  const auto pot = test_support::read_vtk(c.dir / "fichpot.vtu");
  for (std::size_t p = 0; p < pot.points.size(); ++p) {
    const double z = pot.points[p][2];
    const double exact = z <= 0.05 ? i * r1 * z / 0.05 : i * r1 + i * r2 * (z - 0.05) / 0.05;
    EXPECT_NEAR(pot.point_data.at("Potential (V)").values[p], exact, 1e-9) << "z = " << z;
  }
  // The same current density in each domain's own file.
  for (const char* file : {"fichcurrentdensity1.vtu", "fichcurrentdensity2.vtu"}) {
    const auto j = test_support::read_vtk(c.dir / file);
    const auto& jn = j.point_data.at("Current density (A/m^2)");
    for (std::size_t p = 0; p < j.points.size(); ++p) EXPECT_NEAR(jn.values[3 * p + 2], -i / area, 1e-6 * i / area) << file;
  }
}

// One tetrahedron whose faces (1,3,2) and (2,3,4) carry potentials: every vertex is
// fixed, the fourth one only through the element's second potential face; a current
// density on face (1,4,3) would move it if it were free.
TEST(ConductionSolid, SingleTetrahedronWithTwoPotentialFacesFixesEveryVertex) {
  solid_test::tet_mesh m;
  m.z = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  m.add({1, 2, 3, 4}, 1);
  m.tag([](const std::array<int, 3>& f) {
    std::array<int, 3> s = f;
    std::sort(s.begin(), s.end());
    if (s == std::array<int, 3>{1, 2, 3}) return 1;
    if (s == std::array<int, 3>{2, 3, 4}) return 2;
    if (s == std::array<int, 3>{1, 3, 4}) return 3;
    return 0;
  });
  run_case c;
  c.write("tet.mfm", m.mfm());
  conduction_test::case_file f;
  f.mesh = "tet.mfm";
  f.potential = {part{{1}, 5.0}, part{{2}, 5.0}};
  f.density = {part{{3}, 7.0}};
  c.write("data.xml", f.text());
  c.write("materials.dat.xml", conduction_test::materials_text({{"Copper", 2.0}}));
  const auto r = c.run();
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  int n = 0;
  const auto v = record(c.read("fichpot"), n);
  ASSERT_EQ(n, 4);
  for (const float p : v) EXPECT_EQ(p, 5.0f);
}

// ---- the mesh cache and the dialogue --------------------------------------------------

void write_bar_case(const run_case& c, const solid_test::tet_mesh& m) {
  c.write("bar.mfm", m.mfm());
  conduction_test::case_file f;
  f.potential = {part{{1}, 0.0}, part{{2}, 1e-3}};
  c.write("data.xml", f.text());
  c.write("materials.dat.xml", conduction_test::materials_text({{"Copper", copper}}));
}

const std::vector<std::string> result_files = {"fichpot", "fichpot.vtu", "fichgradpot", "fichgradpot.vtu",
                                               "fichcurrentdensity", "fichcurrentdensity1.vtu"};

TEST(ConductionSolid, CachedMeshGainsItsRecordsOnceAndDialogueGivesTheSameFiles) {
  const auto m = bar();
  run_case c;
  write_bar_case(c, m);
  const std::string original = c.read("bar.mfm");
  ASSERT_EQ(c.run().status, 0);
  const std::string cached = c.read("bar.mfm");
  ASSERT_GT(cached.size(), original.size());
  EXPECT_EQ(cached.substr(0, original.size()), original);
  std::vector<std::string> first;
  for (const auto& f : result_files) first.push_back(c.read(f));

  const std::string answers =
      "bar.mfm\nfichpot\nfichgradpot\nfichcurrentdensity\n"
      "1\n0\n1\n0\n2\n1\n0\n2\n1e-3\n"  // potentials by constant on faces 1 and 2
      "0\n0\n2\n1\n0\n"               // no current density, no total current; quadrature; no volume source
      "1\n1\n2\n5.8e7 5.8e7 5.8e7\n"  // one material, constant
      "0\n1e-50\n1000\n";             // conjugate gradient
  for (const auto& f : result_files) fs::remove(c.dir / f);
  const auto r = c.run("", answers);
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_NE(r.out.find("sali de endat\n"), std::string::npos);
  EXPECT_EQ(c.read("bar.mfm"), cached);
  for (std::size_t i = 0; i < result_files.size(); ++i) EXPECT_EQ(c.read(result_files[i]), first[i]) << result_files[i];
}

TEST(ConductionSolid, WhatFollowsTheMeshAndIsNoCacheStopsTheRun) {
  const auto m = bar();
  run_case c;
  write_bar_case(c, m);
  const std::string damaged = m.mfm() + "\n\nnot a cache\n";
  c.write("bar.mfm", damaged);
  const auto r = c.run();
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("leema3d/read (bar.mfm), what follows the subdomain references is not a stored preprocessing"),
            std::string::npos)
      << r.err;
  EXPECT_EQ(c.read("bar.mfm"), damaged);
  EXPECT_FALSE(fs::exists(c.dir / "fichpot"));
}

// A case folder that links a shared mesh: the preprocessing goes into the shared file,
// the link stays, and the next run reads it through the link.
TEST(ConductionSolid, LinkedMeshKeepsItsLinkAndItsFileGetsThePreprocessing) {
  const auto m = bar();
  test_support::scratch_dir shared("cs3d-shared");
  test_support::write_file(shared / "bar.mfm", m.mfm());
  run_case c;
  write_bar_case(c, m);
  fs::remove(c.dir / "bar.mfm");
  fs::create_symlink(shared / "bar.mfm", c.dir / "bar.mfm");
  auto r = c.run();
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_TRUE(fs::is_symlink(c.dir / "bar.mfm"));
  const std::string cached = test_support::read_file(shared / "bar.mfm");
  EXPECT_GT(cached.size(), m.mfm().size());
  EXPECT_EQ(cached.substr(0, m.mfm().size()), m.mfm());
  const std::string first = c.read("fichpot");
  r = c.run();
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_EQ(r.out.find("nemm "), std::string::npos) << r.out;
  EXPECT_EQ(test_support::read_file(shared / "bar.mfm"), cached);
  EXPECT_EQ(c.read("fichpot"), first);
}

// A run that ends on an error leaves its mesh file byte for byte: a subdomain record one
// value short with its cache behind it is refused as it stands, and a run that
// computed the preprocessing but stops on a domain without material does not store it.
TEST(ConductionSolid, RunThatStopsOnItsDataLeavesTheMeshFileAsItWas) {
  std::string cached;
  {
    run_case c;
    write_bar_case(c, bar());
    ASSERT_EQ(c.run().status, 0);
    cached = c.read("bar.mfm");
  }
  const std::string plain = bar().mfm();
  const auto last_reference = plain.rfind('\n', plain.size() - 2) + 1;
  const struct {
    const char* what;
    std::string mesh;
    std::string message;
  } cases[] = {
      {"subdomain record one value short, with its cache",
       cached.substr(0, last_reference) + cached.substr(plain.size()),
       "leema3d/read (bar.mfm), what follows the subdomain references is not a stored preprocessing"},
      {"a domain without material, no cache yet", bar(0.05).mfm(),
       "domain 2 has not been assigned electrical conductivity\n"},
  };
  for (const auto& k : cases) {
    run_case c;
    write_bar_case(c, bar());
    c.write("bar.mfm", k.mesh);
    const auto r = c.run();
    EXPECT_EQ(r.status, 1) << k.what;
    EXPECT_NE((r.out + r.err).find(k.message), std::string::npos) << k.what << "\n" << r.out << r.err;
    EXPECT_EQ(c.read("bar.mfm"), k.mesh) << k.what;
    EXPECT_FALSE(fs::exists(c.dir / "fichpot")) << k.what;
  }
}

// A slash among the subdomain references used to end the list, and the cache was then
// stored right after it, over the user's values: the mesh is refused, left as it was.
TEST(ConductionSolid, MeshNotReadWholeStopsTheRunAndIsLeftAlone) {
  const auto m = bar();
  run_case c;
  write_bar_case(c, m);
  std::string slashed = m.mfm();
  const auto last = slashed.rfind('\n', slashed.size() - 2) + 1;  // the last subdomain reference
  const auto before = slashed.rfind('\n', last - 2) + 1;
  slashed.replace(before, last - before - 1, "/");
  const auto lines = std::count(slashed.begin(), slashed.end(), '\n');
  c.write("bar.mfm", slashed);
  const auto r = c.run();
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("leema3d/read (bar.mfm), subdomain references, values left unset by a slash or an empty "
                       "value on line " +
                       std::to_string(lines - 1)),
            std::string::npos)
      << r.err;
  EXPECT_EQ(c.read("bar.mfm"), slashed);
  EXPECT_FALSE(fs::exists(c.dir / "fichpot"));
}

// ---- stops and warnings ----------------------------------------------------------------

struct stop_case {
  std::string name;
  std::function<void(conduction_test::case_file&, std::vector<std::pair<std::string, double>>&)> change;
  std::string message;  // on standard output or standard error
  double value = 0;     // where not 0, the number that follows the message (rel. 1e-12)
};

TEST(ConductionSolid, FaultyDataStopWithStatusOne) {
  const std::vector<stop_case> cases = {
      {"only a current: no solution", [](auto& f, auto&) { f.potential.clear(); f.current = {part{{2}, 1.0}}; },
       "     The problem has no solution"},
      {"potential on no face of the mesh", [](auto& f, auto&) { f.potential = {part{{9}, 1.0}}; },
       "     The solution of the problem is not unique"},
      {"a domain without conductivity", [](auto& f, auto&) { f.materials = {{"5", "Copper"}}; },
       "domain 1 has not been assigned electrical conductivity"},
      {"negative conductivity", [](auto&, auto& mats) { mats = {{"Copper", -5.0}}; },
       "readxml: the electrical conductivity of material Copper (domain 1) is -5"},
      {"mum mesh", [](auto& f, auto&) { f.mesh = "bar.mum"; },
       "STOP Unrecognized mesh file extension \"mum\" (bar.mum): meshes are read from .mfm or .unv files; from a "
       "mesh generator, export a universal file (.unv) and convert it with scripts/convert-unv"},
      // the 32-bit records cannot hold it: no Infinity is written
      {"potential beyond single precision", [](auto& f, auto&) { f.potential = {part{{1}, 0.0}, part{{2}, 1e40}}; },
       "ERROR: wrtcmp (fichpot), value 5 is ", 2.5e39},
  };
  for (const auto& k : cases) {
    const auto m = bar();
    run_case c;
    c.write("bar.mfm", m.mfm());
    conduction_test::case_file f;
    f.potential = {part{{1}, 0.0}, part{{2}, 1e-3}};
    std::vector<std::pair<std::string, double>> mats = {{"Copper", copper}};
    k.change(f, mats);
    c.write("data.xml", f.text());
    c.write("materials.dat.xml", conduction_test::materials_text(mats));
    const auto r = c.run();
    EXPECT_EQ(r.status, 1) << k.name;
    const std::string said = r.out + r.err;
    const auto at = said.find(k.message);
    EXPECT_NE(at, std::string::npos) << k.name << "\n" << r.out << r.err;
    // The last digits of a solved value are the BLAS library's rounding, not the program's.
    if (k.value != 0 && at != std::string::npos) {
      EXPECT_NEAR(std::strtod(said.c_str() + at + k.message.size(), nullptr), k.value, 1e-12 * k.value) << k.name;
    }
    EXPECT_FALSE(fs::exists(c.dir / "fichpot")) << k.name;
  }
}

TEST(ConductionSolid, MaterialOfNoElementIsSkippedWithALineAndMissingReferencesWarned) {
  const auto m = bar();
  run_case c;
  c.write("bar.mfm", m.mfm());
  conduction_test::case_file f;
  f.potential = {part{{1}, 0.0}, part{{2}, 1e-3}};
  f.density = {part{{8}, 1.0}};
  f.materials = {{"1", "Copper"}, {"4", "Copper"}};
  c.write("data.xml", f.text());
  c.write("materials.dat.xml", conduction_test::materials_text({{"Copper", copper}}));
  const auto r = c.run();
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_NE(r.out.find("fichcurrentdensity4.vtu not written: domain 4 has no element in the mesh"), std::string::npos);
  EXPECT_NE(r.out.find("Warning: material reference 4 is not in the mesh"), std::string::npos);
  EXPECT_NE(r.out.find("Warning: Normal current density B.C. by constant reference 8 is not in the mesh"),
            std::string::npos);
  EXPECT_FALSE(fs::exists(c.dir / "fichcurrentdensity4.vtu"));
}

TEST(ConductionSolid, DialogueRefusesTheDirectSolverAndUnknownFunctions) {
  const auto m = bar();
  run_case c;
  c.write("bar.mfm", m.mfm());
  const std::string head = "bar.mfm\nfichpot\nfichgradpot\nfichcurrentdensity\n";
  const std::string tail = "0\n0\n2\n1\n0\n1\n1\n2\n1 1 1\n";
  // The direct method would leave the potential at zero and report success.
  auto r = c.run("", head + "1\n0\n1\n0\n2\n1\n0\n2\n1\n" + tail + "1\n");
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("linear solver option 1 is not available"), std::string::npos) << r.err;
  // A potential group by function with function number 2.
  r = c.run("", head + "1\n1\n0\n0\n1\n1\n2\n");
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("STOP incorrect function number"), std::string::npos) << r.err;
  // A potential that is not a finite number.
  r = c.run("", head + "1\n0\n1\n0\n2\n1\n0\n2\n1e999\n" + tail + "0\n1e-50\n1000\n");
  EXPECT_EQ(r.status, 1);
  // The dialogue's reader refuses it where it is read, naming the answer's line.
  EXPECT_NE(r.err.find("(Potential B.C. by constant value), not a finite number on line 13"), std::string::npos)
      << r.err;
  EXPECT_FALSE(fs::exists(c.dir / "fichpot"));
  // A NUL in a file name would cut it where the file system sees it.
  r = c.run("", std::string("bar.mfm\nfichpot\nfichgrad\0pot\nfichcurrentdensity\n", 48));
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("(electric field file name), the file name holds control character 0 on line 3"),
            std::string::npos)
      << r.err;
  EXPECT_FALSE(fs::exists(c.dir / "fichpot"));
}

}  // namespace
