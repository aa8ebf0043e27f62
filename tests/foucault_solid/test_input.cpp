// The input of foucault_solid: the data file and its materials database, the built-in
// data set, the input checks and the checks of the meshes, each failure with its
// message and status 1.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "foucault_solid.hpp"
#include "module_report.hpp"
#include "readers.hpp"
#include "solid_cases.hpp"
#include "test_support.hpp"

namespace {

using fs_test::case_file;

// Each test runs inside its own scratch directory, so the relative names such as case.dat.xml,
// total.mfm and out_real_2.vtu all land there. dir is declared before here because members are
// built in declaration order, and here needs dir.path().
class Input : public testing::Test {
 protected:
  test_support::scratch_dir dir{"fs-input"};
  test_support::working_dir here{dir.path()};

  // Writes the data file and its materials database. Without a second argument it uses the
  // copper-and-air set, so the material names of a case_file must be found in that set.
  void write_case(const case_file& c, const std::vector<fs_test::material>& mats = fs_test::copper_and_air) {
    fs_test::write_case(c, mats);
  }
  // Runs only the data-file reader, with the fixed arguments -xml case.dat.xml, against the
  // caller's state. run_inline gives back the status and both outputs, so a failed read is seen as
  // status 1 and not as the test stopping.
  test_support::run_result read(globales::state& g) {
    const std::vector<std::string> args{"-xml", "case.dat.xml"};
    return test_support::run_inline([&] { readxml_mod::readxml(args, g); });
  }
  // The whole program, in-process.
  test_support::run_result run(std::vector<std::string> args = {"-xml", "case.dat.xml"}) {
    // The args vector is captured by reference and stays alive for the whole inline run.
    return test_support::run_inline([&] { foucault_solid::run(args); });
  }
};

// Shows that empty boundary components and empty intensity inputs are dropped with a message, and
// how the materials are split into conducting, non-conducting and all lists.
TEST_F(Input, DataFileFillsTheState) {
  case_file c;
  c.frequency = 60.0;
  // The empty component sits between two real ones: Inner must land at index 1 after Empty is
  // dropped.
  c.components = {{"Outer", {7, 8}}, {"Empty", {}}, {"Inner", {9}}};
  // Each input holds a name, references, an RMS value and a phase in degrees. Skipped has no
  // references.
  c.inputs = {{"Skipped", {}, 5.0, 0.0}, {"Coil", {24, 25}, 100.0, 30.0}, {"Return", {26}, 50.0, -90.0}};
  c.materials = {{"2", "Copper"}, {"1", "Air"}, {"3", "Leaky"}};
  // The third material, Leaky, has a conductivity so small that the reader counts it as
  // non-conducting.
  write_case(c, {{"Copper", 5.8e7, 1.0}, {"Air", 0.0, 1.0}, {"Leaky", 1e-12, 2.0}});
  globales::state g;
  const auto r = read(g);
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(g.filenamecond, "total.mfm");
  EXPECT_EQ(g.filenamediel, "diel.mfm");
  EXPECT_EQ(g.freq, 60.0);
  // omega1 is 2π times the frequency, that is 2π·60 ≈ 376.99 rad/s.
  EXPECT_EQ(g.omega1, 6.283185307179586 * 60.0);
  ASSERT_EQ(g.ref_front_omegad.size(), 2u);  // the empty component is not one
  EXPECT_EQ(g.ref_front_omegad[0].vec(), (std::vector<int>{7, 8}));
  EXPECT_EQ(g.ref_front_omegad[1].vec(), (std::vector<int>{9}));
  ASSERT_EQ(g.num_inputs, 2);  // the next input with references takes the skipped one's place
  // The inputs vector keeps three slots, while num_inputs counts the two that have references.
  // Those two come first: slot 0 is Coil and slot 1 is Return.
  EXPECT_EQ(g.inputs.size(), 3u);
  EXPECT_EQ(g.inputs[0].refs.vec(), (std::vector<int>{24, 25}));
  EXPECT_EQ(g.inputs[0].phase, 30.0);
  EXPECT_EQ(g.inputs[1].rms, 50.0);
  EXPECT_NE(r.out.find("Dielectric boundary B.C. with 0 references: skipping\n"), std::string::npos);
  EXPECT_NE(r.out.find("Intensity input B.C. with 0 references: skipping\n"), std::string::npos);
  // A conductivity of 1e-12 S/m does not conduct: its permeability goes to the
  // non-conducting lists, its conductivity to the list of all materials.
  EXPECT_EQ(g.conductor_num, 1);
  // These accessors count from 1. Conductor 1 is reference 2, Copper, since it is the only
  // conducting material.
  EXPECT_EQ(g.conductor_refs(1), 2);
  EXPECT_EQ(g.conductor_sigmas(1), 5.8e7);
  EXPECT_EQ(g.dielectric_num, 2);
  // Non-conducting position 2 is reference 3, Leaky, listed after Air.
  EXPECT_EQ(g.dielectric_refs(2), 3);
  // The stored permeability is absolute: mu_r 2.0 times the program's μ0.
  EXPECT_EQ(g.dielectric_mus(2), 2.0 * 1.2566367786348565e-6);
  EXPECT_EQ(g.all_num, 3);
  EXPECT_EQ(g.all_sigmas(3), 1e-12);
  // all_is_cond follows the order of the all list. Position 1 is Copper (reference 2) and position
  // 3 is Leaky (reference 3).
  EXPECT_EQ(g.all_is_cond(1), true);
  EXPECT_EQ(g.all_is_cond(3), false);
  EXPECT_EQ(g.references[2].mu_r, 2.0);
  // A successful read leaves the report level at 1.
  EXPECT_EQ(module_report::report_level(), 1);
}

TEST_F(Input, BuiltInDataSet) {
  globales::state g;
  // leedata fills the state from values built into the program, with no data file read.
  leedata_mod::leedata(g);
  EXPECT_EQ(g.filenamecond, "malla3dtotal.mfm");
  EXPECT_EQ(g.filenamediel, "malladcaras.mfm");
  // vec() counts from 0 and the call operator from 1. The all list is therefore {2, 1}: copper
  // first, then air.
  EXPECT_EQ(g.all_refs.vec().front(), 2);
  EXPECT_EQ(g.all_num, 2);
  EXPECT_EQ(g.all_refs(2), 1);
  EXPECT_EQ(g.conductor_sigmas(1), 151565.8);
  EXPECT_EQ(g.dielectric_mus(1), 1.2566367786348565e-6);
  EXPECT_EQ(g.num_inputs, 1);
  EXPECT_EQ(g.inputs[0].refs.vec(), (std::vector<int>{24}));
  EXPECT_EQ(g.inputs[0].rms, 62000.0);
  // 2π·50 rad/s, so the built-in frequency is 50 Hz.
  EXPECT_EQ(g.omega1, 314.1592653589793);
  // With no boundary component, this data set is later refused by the input check, as
  // BuiltInDataSetIsRefusedBeforeAssembly shows.
  EXPECT_TRUE(g.ref_front_omegad.empty());
}

// One failing run. setup edits the default case and materials before they are written, args are
// the command arguments, and err, when not empty, must match standard error exactly.
struct failure_case {
  const char* what;
  std::function<void(case_file&, std::vector<fs_test::material>&)> setup;
  std::vector<std::string> args;
  std::string out;  // expected within standard output ("" none)
  std::string err;  // expected standard error, whole
};

// Writes a mesh header with no body: dimension 3, nnod, nver, then lnn in fifth place, followed by
// lnv 4, lne 6 and lnf 4, as the dielectric message below reports them.
std::string header_only(int nnod, int nver, int lnn) {
  return "3 " + std::to_string(nnod) + " " + std::to_string(nver) + " 3 " + std::to_string(lnn) + " 4 6 4\n";
}

TEST_F(Input, FailuresStopWithTheirMessage) {
  const std::vector<std::string> xml{"-xml", "case.dat.xml"};
  // For cases that fail on their arguments alone, with the data file left at its defaults.
  const auto no_change = [](case_file&, std::vector<fs_test::material>&) {};
  const failure_case cases[] = {
      {"too many arguments", no_change, {"-xml", "case.dat.xml", "more"}, "",
       "ERROR: fopen/get_command_argument, too many arguments\n"},
      {"another first argument", no_change, {"case.dat.xml"}, "",
       "ERROR: fopen/get_command_argument, the first command argument is not recognized (must be -xml)\n"},
      {"orthotropic conductivity", [](case_file&, std::vector<fs_test::material>& m) { m[0].sigma_form = "Orthotropic"; },
       xml, "", "ERROR: readxml: Orthotropic magnitudes are not supported.\n"},
      {"negative conductivity", [](case_file&, std::vector<fs_test::material>& m) { m[0].sigma = -1.0; }, xml, "",
       "ERROR: readxml: electrical conductivity of material Copper is negative (-1.0000000000000000 S/m)\n"},
      {"zero permeability", [](case_file&, std::vector<fs_test::material>& m) { m[1].mu_r = 0.0; }, xml, "",
       "ERROR: readxml: relative magnetic permeability of material Air must be positive (found 0.0000000000000000)\n"},
      {"total mesh without edge elements",
       [](case_file&, std::vector<fs_test::material>&) { test_support::write_file("total.mfm", header_only(6, 6, 6)); },
       xml, " ERROR: total mesh: nnod == nver\n ERROR: total mesh: Nedelec elements required\n",
       "Input data check failed\n"},
      {"dielectric mesh without face elements",
       [](case_file&, std::vector<fs_test::material>&) { test_support::write_file("diel.mfm", header_only(8, 6, 6)); },
       xml,
       " ERROR: dielectric mesh: incorrect element type\n ERROR:    found: lnn= 6 lnv= 4 lne= 6 lnf= 4\n"
       " ERROR: expected: lnn= 4 lnv= 4 lne= 6 lnf= 4\n ERROR: dielectric mesh: Raviart-Thomas elements required\n",
       "Input data check failed\n"},
      {"no conductor", [](case_file& c, std::vector<fs_test::material>&) { c.materials = {{"1", "Air"}}; }, xml,
       " ERROR: at least one conductor material required\n", "Input data check failed\n"},
      {"reference in two inputs",
       [](case_file& c, std::vector<fs_test::material>&) { c.inputs = {{"A", {24, 30}, 1, 0}, {"B", {31, 30}, 1, 0}}; },
       xml, " ERROR: duplicated conductor boundary reference 30\n", "Input data check failed\n"},
      {"material listed twice",
       [](case_file& c, std::vector<fs_test::material>&) { c.materials = {{"2", "Copper"}, {"1", "Air"}, {"2", "Air"}}; },
       // the reader addresses materials by name: the second entry "2" would be lost
       xml, "", "ERROR: search_mark (/Properties/Materials/Materials/2), two members named 2 on lines 71 and 81 of "
                "case.dat.xml\n"},
      {"no boundary component", [](case_file& c, std::vector<fs_test::material>&) { c.components = {{"Empty", {}}}; },
       xml, " ERROR: no dielectric boundary component", "Input data check failed\n"},
  };
  // Each case starts again from good meshes and a default case, so a mesh overwritten by one case
  // cannot leak into the next.
  for (const auto& c : cases) {
    // Meshes are written before setup, so a setup that writes total.mfm or diel.mfm replaces the
    // good ones.
    fs_test::write_meshes("total.mfm", "diel.mfm");
    case_file data;
    // A copy, so a setup that edits one material changes only its own case.
    auto mats = fs_test::copper_and_air;
    c.setup(data, mats);
    write_case(data, mats);
    const auto r = run(c.args);
    EXPECT_EQ(r.status, 1) << c.what;
    // For cases whose message goes to standard error only, out is empty and standard output is not
    // checked.
    if (!c.out.empty()) {
      EXPECT_NE(r.out.find(c.out), std::string::npos) << c.what << "\n" << r.out;
    }
    if (!c.err.empty()) {
      EXPECT_EQ(r.err, c.err) << c.what;
    }
    // No sparse_ line in the output shows that the run stopped before any assembly.
    EXPECT_EQ(r.out.find("sparse_"), std::string::npos) << c.what;  // nothing assembled
  }
  // A frequency too large for a 64-bit real is refused by the data-file reader, which
  // names the path, the line and the file.
  case_file data;
  // 1e300 is still a finite double. It is written first and then made too large by editing the
  // text.
  data.frequency = 1e300;
  write_case(data);
  std::string text = test_support::read_file("case.dat.xml");
  // The written form of 1e300 takes 23 characters: "1." plus 16 digits plus "e+300". 1e999
  // overflows a 64-bit real.
  text.replace(text.find("1.0000000000000001e+300"), 23, "1e999");
  test_support::write_file("case.dat.xml", text);
  const auto r = run();
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err,
            "ERROR: fread_real/read (/Data/Frequency/Frequency), not a finite number on line 22 of "
            "case.dat.xml\n");
}

// Both element-type groups are written before the check gives up.
TEST_F(Input, BothMeshKindsAreExamined) {
  write_case(case_file{});
  // Neither header gives its mesh the element type it needs. Both messages must appear, so the
  // total-mesh failure does not end the check early.
  test_support::write_file("total.mfm", header_only(12, 6, 4));
  test_support::write_file("diel.mfm", header_only(8, 6, 6));
  const auto r = run();
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.out.find(" ERROR: total mesh: Nedelec elements required\n"), std::string::npos);
  EXPECT_NE(r.out.find(" ERROR: dielectric mesh: Raviart-Thomas elements required\n"), std::string::npos);
}

TEST_F(Input, NoDataFileAndNoBuiltInMeshes) {
  // With no arguments the built-in data set is used. Its total mesh, malla3dtotal.mfm, does not
  // exist in the scratch directory, so the mesh read fails.
  const auto r = run({});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out,
            " time: start\n ERROR reading total mesh: mesh_read_header (malla3dtotal.mfm), #1: error opening mesh "
            "file: No such file or directory\n");
  EXPECT_EQ(r.err, "Input data check failed\n");
  // -xml with no file name falls back to local.dat.xml, which is also missing. This failure
  // reaches standard error only.
  const auto missing = run({"-xml"});
  EXPECT_EQ(missing.status, 1);
  EXPECT_EQ(missing.err, "ERROR: fopen (local.dat.xml: No such file or directory), #2\n");
}

// A mesh file the check cannot use is named with the reason; one that is no mesh of
// this program's kind, with the way to make one.
struct mesh_file_case {
  const char* what;
  std::function<void()> write;
  std::string out;  // expected within standard output
  // The third case points this at wire.msh, so the data file names a mesh-generator file in place
  // of total.mfm.
  std::string total = "total.mfm";  // the total mesh the data file names
};

TEST_F(Input, MeshFilesAreNamedWithWhatIsWrong) {
  const std::string advice =
      "; write both meshes from a mesh generator's tetrahedral .msh with scripts/mesh-foucault-solid "
      "(docs/formats.md, \"The two meshes of foucault_solid\")\n";
  const mesh_file_case cases[] = {
      {"missing total mesh", [] { std::filesystem::remove("total.mfm"); },
       " ERROR reading total mesh: mesh_read_header (total.mfm), #1: error opening mesh file: No such file or "
       "directory\n"},
      {"missing dielectric mesh", [] { std::filesystem::remove("diel.mfm"); },
       " ERROR reading dielectric mesh: mesh_read_header (diel.mfm), #1: error opening mesh file: No such file or "
       "directory\n"},
      {"a mesh generator's file", [] { test_support::write_file("wire.msh", "$MeshFormat\n2.2 0 8\n$EndMeshFormat\n"); },
       " ERROR reading total mesh: mesh_read_header (wire.msh), #2: error reading mesh file header: a value that is "
       "not a number on line 1" + advice,
       "wire.msh"},
      {"a mesh of triangles",
       [] { test_support::write_file("total.mfm", "2 4 4 2 3 3 3 0\n1 2 3 1 3 4\n1 0 2 0 3 4\n1 1 1 1 1 1\n0 0 1 0 1 1 0 1\n5 7\n"); },
       " ERROR: total mesh total.mfm holds a mesh of triangles (dimension 2, 3 vertices per element, 4 nodes for 4 "
       "vertices)" + advice},
      {"a dielectric mesh without face numbers", [] { test_support::write_file("diel.mfm", header_only(6, 6, 4)); },
       " ERROR: dielectric mesh: nnod == nver\n ERROR: dielectric mesh: Raviart-Thomas elements required\n"
       " ERROR: dielectric mesh diel.mfm holds a mesh of tetrahedra (dimension 3, 4 vertices per element, 6 nodes "
       "for 6 vertices)" + advice},
  };
  // write runs after the good meshes and the data file are in place, so a removal or overwrite is
  // what the run finds. For every case, standard error carries only the summary line.
  for (const auto& c : cases) {
    fs_test::write_meshes("total.mfm", "diel.mfm");
    case_file data;
    data.total = c.total;
    write_case(data);
    c.write();
    const auto r = run();
    EXPECT_EQ(r.status, 1) << c.what;
    EXPECT_NE(r.out.find(c.out), std::string::npos) << c.what << "\n" << r.out;
    EXPECT_EQ(r.err, "Input data check failed\n") << c.what;
  }
}

// The built-in data set lists no boundary component: refused before any assembly.
TEST_F(Input, BuiltInDataSetIsRefusedBeforeAssembly) {
  // The meshes are written under the built-in names so that the run gets past mesh reading and
  // stops at the component check.
  fs_test::write_meshes("malla3dtotal.mfm", "malladcaras.mfm");
  const auto r = run({});
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.out.find(" ERROR: no dielectric boundary component"), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("sparse_"), std::string::npos);
  EXPECT_EQ(r.err, "Input data check failed\n");
}

// One mesh defect and the exact standard error it gives. An empty err checks the status alone.
struct mesh_case {
  const char* what;
  std::function<void()> write;
  std::string err;
};

TEST_F(Input, MeshesAreCheckedAfterReading) {
  const auto t = fs_test::three_tetrahedra();
  const mesh_case cases[] = {
      {"edge number beyond nnod",
       [&] {
         // Six numbers per element in the total mesh: its edges, numbered 1 to 12 over the three
         // tetrahedra.
         auto m = fs_test::mesh_of(t, 6);
         // Local edge 5 of element 2 gets 13, one past the largest edge number 12.
         m.nn(5, 2) = 13;
         mesh::mesh_write("total.mfm", m);
       },
       "Error: conductor mesh total.mfm: element 2, local edge 5: edge number 13 outside 1..12\n"},
      {"face number 0",
       [&] {
         // The dielectric mesh keeps the air elements, two of them, with four face numbers each,
         // numbered 1 to 8.
         auto m = fs_test::mesh_of(fs_test::air_of(t, 1), 4);
         m.nn(1, 1) = 0;
         mesh::mesh_write("diel.mfm", m);
       },
       "Error: dielectric mesh diel.mfm: element 1, local face 1: face number 0 outside 1..8\n"},
      // Tables are sized by the counts: a count larger than the numbers used is refused
      // before anything is allocated for it.
      {"edge count beyond the edges used",
       [&] {
         auto m = fs_test::mesh_of(t, 6);
         // An edge count far above the 12 edge numbers used. It is refused before tables of that
         // size are allocated.
         m.nnod = 715827883;
         mesh::mesh_write("total.mfm", m);
       },
       "Error: conductor mesh file total.mfm: nnod = 715827883: the largest node number used is 12\n"},
      {"face count beyond the faces used",
       [&] {
         auto m = fs_test::mesh_of(fs_test::air_of(t, 1), 4);
         m.nnod = 536870912;
         mesh::mesh_write("diel.mfm", m);
       },
       "Error: dielectric mesh file diel.mfm: nnod = 536870912: the largest node number used is 8\n"},
      {"a face number left out",
       [&] {
         auto m = fs_test::mesh_of(fs_test::air_of(t, 1), 4);
         // Every 3 becomes 4, so nnod stays 8 while number 3 is used by no element.
         for (auto& f : m.nn.vec()) f = f == 3 ? 4 : f;
         mesh::mesh_write("diel.mfm", m);
       },
       "Error: dielectric mesh file diel.mfm: nnod = 8: node number 3 is used by no element\n"},
      {"dielectric mesh of other elements",
       [&] {
         auto air = t;
         // Only the total mesh is rewritten, so diel.mfm still holds the two air elements of the
         // good pair.
         air.nsd[0] = 1;  // three air elements in the total mesh, two in the dielectric one
         mesh::mesh_write("total.mfm", fs_test::mesh_of(air, 6));
       },
       "Error: the dielectric mesh diel.mfm has 2 elements but the total mesh total.mfm has 3 elements of "
       "non-conducting materials: they must be the same elements\n"},
      {"wrong kind after the header check",
       [&] {
         auto m = fs_test::mesh_of(t, 6);
         // Dimension 2 on a tetrahedral body. Only the failure status is checked.
         m.dim = 2;
         mesh::mesh_write("total.mfm", m);
       },
       ""},
  };
  for (const auto& c : cases) {
    fs_test::write_meshes("total.mfm", "diel.mfm");
    write_case(case_file{});
    c.write();
    const auto r = run();
    EXPECT_EQ(r.status, 1) << c.what;
    if (!c.err.empty()) {
      EXPECT_EQ(r.err, c.err) << c.what;
    }
  }
  // A dielectric mesh whose header passes but whose body cannot be read.
  fs_test::write_meshes("total.mfm", "diel.mfm");
  // A valid header of eight faces with no body after it, so the header check passes and the body
  // read fails.
  test_support::write_file("diel.mfm", header_only(8, 6, 4));
  const auto unread = run();
  EXPECT_TRUE(unread.err.ends_with("Error 3 reading dielectric mesh  diel.mfm\n")) << unread.err;
  // A slash for a coordinate would leave it 0: the mesh is refused naming the line.
  fs_test::write_meshes("total.mfm", "diel.mfm");
  std::string total = test_support::read_file("total.mfm");
  // Searching from size − 2 skips the final newline and finds the end of the coordinate line,
  // which comes before the last line.
  const auto end = total.rfind('\n', total.size() - 2);  // the body's line ends with the last coordinate
  // The last coordinate starts just after the last space of that line.
  const auto last = total.rfind(' ', end) + 1;
  total.replace(last, end - last, "/");
  test_support::write_file("total.mfm", total);
  const auto slashed = run();
  EXPECT_EQ(slashed.status, 1);
  // The reader names the unset values and the line, then reports Error 3 for the conductor mesh.
  EXPECT_NE(slashed.err.find("values left unset by a slash or an empty value on line 2\nError 3 reading conductor mesh"),
            std::string::npos)
      << slashed.err;
  // The failed run leaves the edited mesh file as it was written.
  EXPECT_EQ(test_support::read_file("total.mfm"), total);
  // A mesh read whole is checked for its kind again (here its dimension).
  fs_test::write_meshes("total.mfm", "diel.mfm");
  write_case(case_file{});
  // read_meshes is called directly on a state that names both meshes. This reaches the check made
  // after the whole mesh has been read.
  globales::state g;
  g.filenamecond = "total.mfm";
  g.filenamediel = "diel.mfm";
  auto m = fs_test::mesh_of(t, 6);
  // lnf 3 on a tetrahedral mesh is enough to make its type invalid for the conductor mesh.
  m.lnf = 3;
  mesh::mesh_write("total.mfm", m);
  const auto r = test_support::run_inline([&] { foucault_solid::read_meshes(g); });
  EXPECT_EQ(r.err, "Error: invalid conductor mesh type\n");
}

// References that the meshes lack are warned about; the run goes on to its results.
TEST_F(Input, MissingReferencesAreWarned) {
  fs_test::write_meshes("total.mfm", "diel.mfm");
  case_file c;
  // Reference 7 is carried by the dielectric mesh and reference 70 is not.
  c.components = {{"Outer", {7, 70}}};
  c.inputs = {{"Coil", {24, 25}, 10.0, 0.0}};
  // Material 5 is declared but carried by no element, so it draws a warning and produces no result
  // files.
  c.materials = {{"2", "Copper"}, {"1", "Air"}, {"5", "Air"}};
  write_case(c);
  const auto r = run();
  EXPECT_NE(r.out.find("Input data check passed\n"), std::string::npos);
  EXPECT_NE(r.out.find(" Warning: material reference 5 is carried by no element of the total mesh total.mfm\n"),
            std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find(" Warning: intensity input 1 surface reference 25 is carried by no face of the total mesh "
                       "total.mfm\n"),
            std::string::npos);
  EXPECT_NE(r.out.find(" Warning: dielectric boundary component 1 reference 70 is carried by no face of the "
                       "dielectric mesh diel.mfm\n"),
            std::string::npos);
  // Reference 24 is on the total mesh, so it draws no warning.
  EXPECT_EQ(r.out.find("Warning: intensity input 1 surface reference 24"), std::string::npos);
  // The warnings do not stop the run: the status is 0 and standard error stays empty.
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "");
  // Material 5 has no element: it is skipped with a line, and gets no result files.
  EXPECT_NE(r.out.find(" Warning: material reference 5 has no element in the total mesh: no result files "
                       "out_real_5.vtu, out_imag_5.vtu\n"),
            std::string::npos);
  EXPECT_TRUE(std::filesystem::exists("out_real_2.vtu"));
  // Results are written only for materials that have elements. Reference 2 gets its files and
  // reference 5 gets none.
  EXPECT_FALSE(std::filesystem::exists("out_real_5.vtu"));
}

}  // namespace
