// foucault_flat's inputs: data that cannot make a sound problem end the run with a
// message, status 1 and no result file; a run without sources solves its boundary
// data; the question/answer data file gives the same reports as the XML data file.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "../eddy_cases.hpp"
#include "test_support.hpp"

namespace {

using eddy_test::case_file;

// The program's command line comes from the macro FOUCAULT_FLAT_PROGRAM, and optional arguments
// are appended to it in run_case.
const std::string program = FOUCAULT_FLAT_PROGRAM;

// This is the database written when a case gives none: copper with μr = 1 and σ = 5.8e7, and air
// with μr = 1 and σ = 0.
const std::map<std::string, std::array<double, 2>> default_materials = {{"copper", {1.0, eddy_test::copper}},
                                                                         {"air", {1.0, 0.0}}};

// Each instance has its own scratch directory. The constructor writes the mesh, the XML data file
// and the materials database, then runs the program once in that directory and keeps its status
// and captured output in result. Tests that use a question/answer file write it afterwards and
// overwrite result with a second run.
struct run_case {
  test_support::scratch_dir dir{"eddy-input"};
  test_support::run_result result;

  explicit run_case(const case_file& c, const eddy_test::mesh_text& mesh = eddy_test::strip(4, 1, 0.02, 0.001),
                    const std::map<std::string, std::array<double, 2>>& mats = default_materials,
                    const std::string& args = "-xml") {
    test_support::write_file(dir / "mesh.mfm", mesh.mfm());
    test_support::write_file(dir / "local.dat.xml", c.text());
    test_support::write_file(dir / "materials.dat.xml", eddy_test::materials_text(mats));
    // An empty args runs the bare program, without a trailing blank.
    result = test_support::run(program + (args.empty() ? "" : " " + args), dir.path());
  }
  // Files other than the three inputs.
  std::vector<std::string> outputs() const {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir.path())) {
      const auto n = e.path().filename().string();
      if (n != "mesh.mfm" && n != "local.dat.xml" && n != "materials.dat.xml" && n != "qa.dat") names.push_back(n);
    }
    return names;
  }
};

case_file slab() {
  case_file c;
  c.dirichlet = {{"faces", {2, 4}, 0.0}};
  c.materials = {{"1", "copper"}};
  c.voltage_drops = {{"slab", {1}, 0.01, 0.0}};
  return c;
}

TEST(Input, UnsoundDataEndTheRunWithAMessageAndNoResultFile) {
  struct bad_case {
    std::string what;
    case_file data;
    std::map<std::string, std::array<double, 2>> mats;
    std::string message;
  };
  std::vector<bad_case> cases;
  {
    case_file c = slab();  // air only, no Dirichlet condition: A is fixed nowhere
    c.dirichlet.clear();
    c.voltage_drops.clear();
    c.materials = {{"1", "air"}};
    c.densities = {{"coil", {1}, 1e6, 0}};
    cases.push_back({"singular", c, default_materials, "the system is singular"});
  }
  {
    case_file c = slab();
    // With a single material, the only valid domain reference is 1.
    c.voltage_drops[0].refs = {0};
    cases.push_back({"reference 0", c, default_materials, "domain reference 0, outside 1..1"});
  }
  {
    case_file c = slab();
    c.densities = {{"coil", {5}, 1e6, 0}};
    cases.push_back({"reference beyond", c, default_materials, "domain reference 5, outside 1..1"});
  }
  // This case replaces the whole database, so copper is the only material and its conductivity is
  // −5.
  cases.push_back({"negative conductivity", slab(), {{"copper", {1.0, -5.0}}}, "conductivity of domain 1 is -5"});
  cases.push_back({"zero permeability", slab(), {{"copper", {0.0, 5.8e7}}}, "relative permeability of domain 1 is 0"});
  {
    case_file c = slab();
    c.frequency = -50;
    cases.push_back({"negative frequency", c, default_materials, "frequency -50"});
  }
  {
    case_file c = slab();
    c.voltage_drops[0].name = "..";
    cases.push_back({"report name ..", c, default_materials, "name \"..\" cannot name its report file"});
  }
  {
    case_file c = slab();
    c.voltage_drops[0].name = "mesh.mfm";
    cases.push_back({"report name of the mesh", c, default_materials, "is the name of the data file mesh.mfm"});
  }
  {
    case_file c = slab();
    c.solid_currents = {{"bar", {1}, 100.0, 0.0}};
    cases.push_back({"domain in two conductors", c, default_materials,
                     "check_data: domain 1 is in the voltage-driven conductor slab and in the current-driven "
                     "conductor bar"});
  }
  {
    case_file c = slab();
    c.densities = {{"coil", {1}, 1e6, 0}};
    cases.push_back({"stranded source in a conductor", c, default_materials,
                     "check_data: domain 1 has the stranded source 1 and is in the voltage-driven conductor slab"});
  }
  // These names match result files of the run for domain 1, so a report with such a name would
  // overwrite one of them.
  for (const std::string name : {"power_active1", "intensity_current1", "out_joule1.vtu", "out_induc_m1.vtu"}) {
    case_file c = slab();
    c.voltage_drops[0].name = name;
    cases.push_back({"report name " + name, c, default_materials,
                     "check_data: the solid conductor name \"" + name +
                         "\" is the name of a result file of the run, which its report would replace"});
  }
  {
    // This is a current-driven conductor on domain 2 named like the voltage-driven one. The clash
    // of report names is what must be refused.
    case_file c = slab();
    c.solid_currents = {{"slab", {2}, 100.0, 0.0}};
    c.materials = {{"1", "copper"}, {"2", "copper"}};
    cases.push_back({"two conductors of one name", c, default_materials,
                     "check_data: two solid conductors are named \"slab\": the second report would replace the first"});
  }
  {
    case_file c = slab();  // the second "slab" of one list could never be read by its name
    c.voltage_drops.push_back({"slab", {1}, 0.02, 0.0});
    cases.push_back({"two members of one name", c, default_materials,
                     "ERROR: search_mark (/Volumetric sources/Solid/Potential drop/Sources/slab/Domain references), "
                     "two members named slab on lines"});
  }
  {
    case_file c = slab();
    c.materials = {{"2", "copper"}};  // domain 1 of the mesh has no material
    cases.push_back({"no permeability", c, default_materials, "Domain without permeability"});
  }
  // Each case runs on the default 4 x 1 strip with its own database.
  for (const auto& bc : cases) {
    run_case r(bc.data, eddy_test::strip(4, 1, 0.02, 0.001), bc.mats);
    EXPECT_EQ(r.result.status, 1) << bc.what << "\n" << r.result.out;
    EXPECT_NE(r.result.err.find(bc.message), std::string::npos) << bc.what << ": " << r.result.err;
    // gtest evaluates the streamed message only on failure, so front() is called only when the
    // list is not empty.
    EXPECT_TRUE(r.outputs().empty()) << bc.what << ": " << r.outputs().front();
  }
}

// Vertices 1, 2 and 3 all lie on the bottom line y = 0, at x = 0, 0.005 and 0.01. The four printed
// numbers match their offsets from vertex 1: (0.005, 0) and (0.01, 0).
TEST(Input, ADegenerateTriangleStopsTheAssemblyWithItsFourLines) {
  auto mesh = eddy_test::strip(4, 1, 0.02, 0.001);
  mesh.t[0].v = {1, 2, 3};  // three vertices of the bottom line: no area
  run_case r(slab(), mesh);
  EXPECT_EQ(r.result.status, 1);
  EXPECT_NE(r.result.out.find(" det=  0.0000000000000000\n k=           1\n mm=           1           2           3\n"
                              " abcd= 5.0000000000000001E-003 0.0000000000000000 1.0000000000000000E-002"
                              " 0.0000000000000000\n"),
            std::string::npos)
      << r.result.out;
  EXPECT_TRUE(r.outputs().empty());
}

// These are three command lines that cannot start a run: no argument at all, a data file that does
// not exist, and a first argument of 301 characters. Each must end with status 1 and its own
// message.
TEST(Input, CommandLineWithoutDataOrWithAMissingFile) {
  run_case none(slab(), eddy_test::strip(4, 1, 0.02, 0.001), default_materials, "");
  EXPECT_EQ(none.result.status, 1);
  EXPECT_NE(none.result.err.find("Mesh file has not extension: unable to identify mesh format"), std::string::npos)
      << none.result.err;
  run_case missing(slab(), eddy_test::strip(4, 1, 0.02, 0.001), default_materials, "absent.dat");
  EXPECT_EQ(missing.result.status, 1);
  EXPECT_NE(missing.result.err.find("datafile cannot be open"), std::string::npos);
  run_case too_long(slab(), eddy_test::strip(4, 1, 0.02, 0.001), default_materials, std::string(301, 'a'));
  EXPECT_EQ(too_long.result.status, 1);
  EXPECT_NE(too_long.result.err.find("foucault_flat: the first command argument cannot be read"), std::string::npos);
}

TEST(Input, BoundaryValuesAloneDefineTheField) {
  // Air between A = 0 (left) and A = 1e-3 Wb/m (right), no source: A is linear in x,
  // B = (0, −1e-3/lx) on every triangle.
  case_file c;
  c.dirichlet = {{"left", {4}, 0.0}, {"right", {2}, 1e-3}};
  c.materials = {{"1", "air"}};
  run_case r(c, eddy_test::strip(4, 2, 0.02, 0.01));
  ASSERT_EQ(r.result.status, 0) << r.result.err;
  EXPECT_NE(r.result.out.find("Only stranded conductors in the domain"), std::string::npos);
  // A is read from the VTK file's point data. At each point it must be 1e-3·x/0.02, for example
  // 5e-4 at x = 0.01.
  const auto a = test_support::read_vtk(r.dir / "out_solution_r1.vtu");
  for (std::size_t p = 0; p < a.points.size(); ++p)
    EXPECT_NEAR(a.point_data.at("Magnetic vector potential (real part)").values[p], 1e-3 * a.points[p][0] / 0.02, 1e-15);
  const auto b = test_support::read_vtk(r.dir / "out_induc_r1.vtu").point_data.at("Magnetic induction (real part)");
  // Induction is stored as three components per tuple. The x component is 0 and the y component is
  // −1e-3/0.02 = −0.05.
  for (int p = 0; p < b.tuples; ++p) {
    EXPECT_NEAR(b.values[static_cast<std::size_t>(3 * p)], 0.0, 1e-12);
    EXPECT_NEAR(b.values[static_cast<std::size_t>(3 * p + 1)], -1e-3 / 0.02, 1e-12);
  }
  // Air has zero conductivity, so domain 1's current report shows the null-conductivity line and
  // zero values.
  EXPECT_EQ(test_support::read_file(r.dir / "intensity_current1"),
            " Domain with NULL electrical conductivity\n RMS Current intensity (A):            0\n"
            " Real part (A):            0\n Imaginary part (A):            0\n Subdomain:            1\n");
}

// A second reference typed on the line of a one-value reference list is not read: the
// run says so, naming the path and the line.
TEST(Input, ASecondReferenceOnOneLineIsReadWithAWarning) {
  case_file c;
  c.dirichlet = {{"sides", {4, 2}, 0.0}};
  c.materials = {{"1", "air"}};
  c.densities = {{"coil", {1}, 1e6, 0}};
  std::string text = c.text();
  const std::string two = "<leaf name=\"Line references\" totalnum=\"2\">\n<element>\n4\n2\n";
  const auto at = text.find(two);
  ASSERT_NE(at, std::string::npos);
  // The two-line list of references 4 and 2 becomes a one-value list whose single line holds "4
  // 2".
  text.replace(at, two.size(), "<leaf name=\"Line references\" totalnum=\"1\">\n<element>\n4 2\n");
  test_support::scratch_dir dir("eddy-input");
  test_support::write_file(dir / "mesh.mfm", eddy_test::strip(4, 1, 0.02, 0.001).mfm());
  test_support::write_file(dir / "local.dat.xml", text);
  test_support::write_file(dir / "materials.dat.xml", eddy_test::materials_text(default_materials));
  const auto r = test_support::run(program + " -xml", dir.path());
  EXPECT_EQ(r.status, 0) << r.err;
  // Counting the newlines before the leaf gives its 0-based line. Adding 1 reaches the leaf line
  // itself, 2 the element line and 3 the line "4 2" that the warning must name.
  const std::size_t line = static_cast<std::size_t>(std::count(text.begin(), text.begin() + static_cast<long>(at), '\n')) + 3;
  EXPECT_NE(r.out.find("WARNING: fread_vchar_alloc (/Boundary conditions/Dirichlet/Condition/sides/A constant/Line "
                       "references), line " + std::to_string(line) + " holds 1 more values than the leaf reads (one value per line)\n"),
            std::string::npos)
      << r.out;
}

TEST(Input, AStrandedCoilThatDoesNotConductKeepsItsReportAndDissipatesNothing) {
  case_file c;
  c.dirichlet = {{"faces", {2, 4}, 0.0}};
  c.materials = {{"1", "air"}};
  c.stranded_currents = {{"coil", {1}, 10.0, 0.0}};
  run_case r(c);
  ASSERT_EQ(r.result.status, 0) << r.result.err;
  // The peak real part 14.14214 is √2 times the 10 A rms.
  EXPECT_EQ(test_support::read_file(r.dir / "intensity_current1"),
            " RMS current intensity (A):  10.00000    \n           Phase (degrees):  0.000000    \n"
            "             Real part (A):  14.14214    \n        Imaginary part (A):  0.000000    \n");
  // The coil is in air with σ = 0, so its active power is 0.
  EXPECT_EQ(test_support::read_file(r.dir / "power_active1"), " 0.000000    \n");
}

TEST(Input, ASecondStrandedSourceOnTheSameDomainAddsNothingAndReportsTheFirst) {
  // The first source holds every triangle of domain 1; the second, with no area of its
  // own, would spread its current over zero.
  case_file c;
  c.dirichlet = {{"faces", {2, 4}, 0.0}};
  c.materials = {{"1", "air"}};
  c.stranded_currents = {{"coil", {1}, 10.0, 0.0}, {"again", {1}, 20.0, 0.0}};
  run_case r(c);
  ASSERT_EQ(r.result.status, 0) << r.result.err;
  // The first 41 characters show the first source's 10 A, not 30 A or 20 A.
  EXPECT_EQ(test_support::read_file(r.dir / "intensity_current1").substr(0, 41),
            " RMS current intensity (A):  10.00000    ");
}

// Domain 3 is in the materials and in the conductor, but every triangle of the 4 x 1 strip has
// domain 1. The run must warn about it, write no files for domain 3, and still list both
// references in the summary.
TEST(Input, AConductorDomainThatNoTriangleCarriesIsWarnedAndSkipped) {
  case_file c = slab();
  c.materials = {{"1", "copper"}, {"3", "copper"}};
  c.voltage_drops[0].refs = {1, 3};
  run_case r(c);
  ASSERT_EQ(r.result.status, 0) << r.result.err;
  EXPECT_NE(r.result.out.find("WARNING: solid conductor slab entry 2: subdomain reference 3 is on no triangle"),
            std::string::npos)
      << r.result.out;
  EXPECT_NE(r.result.out.find(" Domain 3: no triangle of the mesh carries it; no result file is written for it"),
            std::string::npos);
  EXPECT_TRUE(std::filesystem::exists(r.dir / "intensity_current1"));
  EXPECT_FALSE(std::filesystem::exists(r.dir / "intensity_current3"));
  EXPECT_FALSE(std::filesystem::exists(r.dir / "out_joule3.vtu"));
  // The summary's current is that of domain 1 alone.
  EXPECT_EQ(test_support::read_file(r.dir / "slab").substr(0, 35), " Subdomains           1           3");
}

TEST(Input, QuestionAnswerTwinGivesTheSameReports) {
  // The XML case and its question/answer twin: a voltage-driven and a current-driven
  // conductor, named as the question/answer file names them.
  const std::string first = "solid_conductor           1", second = "solid_conductor           2";
  case_file c;
  c.dirichlet = {{"faces", {2, 4}, 0.0}};
  c.materials = {{"1", "copper"}, {"2", "copper"}};
  c.voltage_drops = {{first, {1}, 0.01, 10.0}};
  c.solid_currents = {{second, {2}, 3.0, -20.0}};
  // Eight columns are used, and triangles whose centroid lies at x < 0.01 get domain 1, the rest
  // domain 2.
  const auto mesh = eddy_test::strip(8, 1, 0.02, 0.001, [](double x) { return x < 0.01 ? 1 : 2; });
  run_case xml(c, mesh);
  ASSERT_EQ(xml.result.status, 0) << xml.result.err;

  // The file starts with the mesh name, followed by the thirteen output file names.
  std::string qa = "mesh.mfm\n";
  for (const auto* n : {"out_solution_r", "out_solution_i", "out_solution_m", "out_density_r", "out_density_i",
                        "out_density_m", "out_magfield_r", "out_magfield_i", "out_magfield_m", "out_induc_r",
                        "out_induc_i", "out_induc_m", "out_joule"})
    qa += std::string(n) + "\n";
  // Complex values with blanks inside, and one over two lines.
  qa += "2\n2 2\n( 0.0 , 0.0 ) ignored\n4 2\n(0.0,\n 0.0)\n0\n50\n0\n1\n1\n1\n0.01\n10\n1\n1\n2\n3.0\n-20\n";
  qa += "2\n1\n2\n1.0\n2\n2\n1.0\n2\n1\n2\n5.8e7\n2\n2\n5.8e7\n3\n1\n";
  // This first run is given qa.dat before the file exists. Its result is discarded, and the
  // program is run again once the file has been written.
  run_case twin(c, mesh, default_materials, "qa.dat");
  test_support::write_file(twin.dir / "qa.dat", qa);
  twin.result = test_support::run(program + " qa.dat", twin.dir.path());
  ASSERT_EQ(twin.result.status, 0) << twin.result.out << twin.result.err;
  EXPECT_NE(twin.result.out.find(" Terminado endat           1"), std::string::npos);
  EXPECT_NE(twin.result.out.find("\n i,sigma           2 58000000.000000000\n"), std::string::npos) << twin.result.out;
  // The reports must match those of the XML run byte for byte.
  for (const auto& name : {std::string("intensity_current1"), std::string("power_active1"),
                           std::string("intensity_current2"), std::string("power_active2"), first, second})
    EXPECT_EQ(test_support::read_file(twin.dir / name), test_support::read_file(xml.dir / name)) << name;
}

TEST(Input, QuestionAnswerConductorWithoutReferencesStillTakesTheLineOfItsReferences) {
  case_file c = slab();
  run_case r(c, eddy_test::strip(4, 1, 0.02, 0.001), default_materials, "qa.dat");
  std::string qa = "mesh.mfm\n";
  // Here the thirteen output names are simply f0 to f12.
  for (int i = 0; i < 13; ++i) qa += "f" + std::to_string(i) + "\n";
  // Dirichlet on lines 2 and 4; an empty voltage-driven conductor, then the one of domain 1.
  qa += "2\n2 2\n(0.0,0.0)\n4 2\n(0.0,0.0)\n0\n50\n0\n";
  qa += "2\n0\nno references here\n0.5\n0\n1\n1\n0.01\n0\n0\n";
  qa += "1\n1\n2\n1.0\n1\n1\n2\n5.8e7\n3\n1\n";
  test_support::write_file(r.dir / "qa.dat", qa);
  r.result = test_support::run(program + " qa.dat", r.dir.path());
  ASSERT_EQ(r.result.status, 0) << r.result.out << r.result.err;
  // The empty reference list still prints its heading and an empty line. Together with the two
  // summaries, this shows that the reader used the "no references here" line for the empty
  // conductor and then read domain 1 for the second one.
  EXPECT_NE(r.result.out.find(" Domain references\n \n RMS voltage drop value"), std::string::npos) << r.result.out;
  EXPECT_EQ(test_support::read_file(r.dir / "solid_conductor           1").substr(0, 12), " Subdomains\n");
  EXPECT_EQ(test_support::read_file(r.dir / "solid_conductor           2").substr(0, 23), " Subdomains           1");
}

TEST(Input, QuestionAnswerTemperatureTableOfAConductivityIsNotImplemented) {
  case_file c = slab();
  run_case r(c, eddy_test::strip(4, 1, 0.02, 0.001), default_materials, "qa.dat");
  std::string qa;
  // The first of these fourteen lines is read as the mesh name and the rest as the thirteen output
  // names.
  for (int i = 0; i < 14; ++i) qa += "f" + std::to_string(i) + "\n";
  qa += "0\n0\n50\n0\n0\n0\n1\n1\n2\n1.0\n1\n1\n3\n";
  test_support::write_file(r.dir / "qa.dat", qa);
  r.result = test_support::run(program + " qa.dat", r.dir.path());
  EXPECT_EQ(r.result.status, 1);
  EXPECT_NE(r.result.out.find(" Case not implemented"), std::string::npos) << r.result.out;
  // The run must stop while reading, before any result file is created.
  EXPECT_TRUE(r.outputs().empty());
}

}  // namespace
