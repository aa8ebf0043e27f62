// scripts/mesh-foucault-solid: the two meshes of foucault_solid from a mesh generator's
// tetrahedral mesh, checked value for value on a small fixture, and its refusals, each
// naming the file and the line.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "test_support.hpp"

namespace {

namespace fs = std::filesystem;
using test_support::read_file;
using test_support::run;
using test_support::scratch_dir;
using test_support::write_file;

const std::string script = std::string(FEM_SCRIPTS_DIR) + "/mesh-foucault-solid";
const fs::path data = FEM_TEST_DATA;

std::vector<std::string> files_in(const fs::path& dir) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

// Three tetrahedra: a conductor (volume 2) and two of air (volume 1, the second also in
// volume 3, so 3), two of them written negatively oriented; a vertex of the conductor
// only; references on faces (24 the conductor's input face, 8 its face against the
// air, 9 between the air elements, 7 in two groups 6 and 7), on an edge (groups 40 and
// 41) and on a vertex (30); node 7 belongs to no element. The expected files were worked
// out by hand: vertices, edges and faces numbered by first occurrence.
TEST(MeshFoucaultSolid, WritesTheTotalAndDielectricMeshesOfTheFixture) {
  scratch_dir dir("mfs");
  const auto r = run(script + " '" + (data / "three_tetrahedra.msh").string() + "' total.mfm diel.mfm 2", dir.path());
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.out,
            "total.mfm: 3 tetrahedra, 12 edges, 6 vertices\n"
            "diel.mfm: 2 tetrahedra, 7 faces, 5 vertices\n");
  EXPECT_EQ(read_file(dir / "total.mfm"), read_file(data / "three_tetrahedra_total.mfm"));
  EXPECT_EQ(read_file(dir / "diel.mfm"), read_file(data / "three_tetrahedra_dielectric.mfm"));
  EXPECT_EQ(files_in(dir.path()), (std::vector<std::string>{"diel.mfm", "total.mfm"}));
}

// The same text with a carriage return before every line end.
std::string with_crlf(const std::string& text) {
  std::string out;
  for (const char c : text) out += c == '\n' ? std::string("\r\n") : std::string(1, c);
  return out;
}

// A mesh saved with CRLF line ends (as an editor on another system may save it) is the
// same mesh: the user's round wire gives byte for byte the meshes of its LF original.
TEST(MeshFoucaultSolid, ReadsAMeshWithCrlfLineEndsAsItsLfOriginal) {
  const fs::path round_wire = fs::path(FEM_SCRIPTS_DIR).parent_path() / "tests/foucault_solid/data/round_wire.msh";
  scratch_dir dir("mfs");
  write_file(dir / "crlf.msh", with_crlf(read_file(round_wire)));
  const auto lf = run(script + " '" + round_wire.string() + "' lf_total.mfm lf_diel.mfm 2", dir.path());
  const auto crlf = run(script + " crlf.msh crlf_total.mfm crlf_diel.mfm 2", dir.path());
  ASSERT_EQ(lf.status, 0) << lf.err;
  ASSERT_EQ(crlf.status, 0) << crlf.err;
  EXPECT_EQ(read_file(dir / "crlf_total.mfm"), read_file(dir / "lf_total.mfm"));
  EXPECT_EQ(read_file(dir / "crlf_diel.mfm"), read_file(dir / "lf_diel.mfm"));
}

std::string fixture() { return read_file(data / "three_tetrahedra.msh"); }

// The fixture's text with line `line` (1-based) replaced by `text`, or only its lines
// before `end`.
std::string fixture_with(int line, const std::string& text, int end = 0) {
  std::istringstream in(fixture());
  std::string out, l;
  for (int n = 1; std::getline(in, l) && n != end; ++n) out += (n == line ? text : l) + "\n";
  return out;
}
std::string fixture_cut(int end) { return fixture_with(0, "", end); }

struct refusal {
  std::string what;
  std::string msh;   // the mesh file's text
  std::string refs;  // the conducting references on the command line
  std::string message;
};

TEST(MeshFoucaultSolid, RefusesWhatItCannotConvertNamingTheFileAndLine) {
  const std::vector<refusal> cases{
      {"not an MSH file", "hello\n", "2", "case.msh, line 1: not a mesh file of the MSH format"},
      {"MSH 4", fixture_with(2, "4.1 0 8"), "2", "case.msh, line 2: MSH version 4.1; write the mesh with gmsh -3 -format msh22"},
      {"binary", fixture_with(2, "2.2 1 8"), "2", "case.msh, line 2: a binary MSH file"},
      {"text outside a section", fixture_with(4, "stray"), "2", "case.msh, line 4: \"stray\" outside a section"},
      {"node count", fixture_with(11, "8"), "2", "case.msh, line 19: $Nodes announces 8 entries, 7 found"},
      {"short node", fixture_with(14, "3 0 1"), "2", "case.msh, line 14: \"3 0 1\" is not a node (number x y z)"},
      {"node twice", fixture_with(14, "2 0 1 0"), "2", "case.msh, line 14: node 2 defined again"},
      {"second-order tetrahedron", fixture_with(30, "9 11 2 2 1 1 2 3 4 5 6 7 1 2 3"), "2",
       "case.msh, line 30: element type 11 is not taken"},
      {"element too short", fixture_with(30, "9 4 2 2 1 1 2 3"), "2",
       "case.msh, line 30: element of type 4 with 2 tags has 8 values, 9 expected"},
      {"undefined node", fixture_with(30, "9 4 2 2 1 1 2 3 8"), "2", "case.msh, line 30: node 8 is not defined in $Nodes above"},
      {"no physical volume", fixture_with(30, "9 4 2 0 1 1 2 3 4"), "2",
       "case.msh, line 30: tetrahedron without a physical volume: give every volume a Physical Volume(n)"},
      {"flat tetrahedron", fixture_with(30, "9 4 2 2 1 1 2 3 6"), "2", "case.msh, line 30: flat tetrahedron (volume 0)"},
      {"section not closed", fixture_cut(34), "2", "case.msh, line 20: $Elements is not closed: the file ends on line 33"},
      {"section closed by another", fixture_with(34, "$EndNodes"), "2",
       "case.msh, line 34: \"$EndNodes\" inside $Elements (opened on line 20)"},
      {"no elements", fixture_cut(20), "2", "case.msh: no $Nodes or no $Elements section"},
      {"conductor absent", fixture(), "2 5", "case.msh: no tetrahedron has the conducting physical volume 5"},
      {"everything conducts", fixture(), "1 2 3", "case.msh: every tetrahedron is conducting"},
  };
  for (const auto& c : cases) {
    scratch_dir dir("mfs");
    write_file(dir / "case.msh", c.msh);
    const auto r = run(script + " case.msh total.mfm diel.mfm " + c.refs, dir.path());
    EXPECT_EQ(r.status, 1) << c.what;
    EXPECT_NE(r.err.find("ERROR: " + c.message), std::string::npos) << c.what << ":\n" << r.err;
    EXPECT_EQ(files_in(dir.path()), std::vector<std::string>{"case.msh"}) << c.what << ": a mesh was left";
  }
}

TEST(MeshFoucaultSolid, RefusesACommandLineWithoutConductingReferences) {
  scratch_dir dir("mfs");
  const std::string msh = "'" + (data / "three_tetrahedra.msh").string() + "'";
  for (const std::string& args : {msh + " total.mfm diel.mfm", msh + " total.mfm diel.mfm copper"}) {
    const auto r = run(script + " " + args, dir.path());
    EXPECT_EQ(r.status, 1) << args;
    EXPECT_NE(r.err.find("usage: scripts/mesh-foucault-solid MESH.msh TOTAL.mfm DIELECTRIC.mfm REF"), std::string::npos)
        << r.err;
  }
  const auto missing = run(script + " none.msh total.mfm diel.mfm 2", dir.path());
  EXPECT_EQ(missing.status, 1);
  EXPECT_NE(missing.err.find("ERROR: none.msh: no such file"), std::string::npos) << missing.err;
  EXPECT_TRUE(files_in(dir.path()).empty());
}

}  // namespace
