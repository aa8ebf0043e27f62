// conduction_flat end to end: the program run on small cases in a scratch folder, its
// result files read back through VTK and compared with exact solutions.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "dc_cases.hpp"
#include "module_writevtu.hpp"
#include "test_support.hpp"

namespace {

using dc_test::case_file;
using dc_test::grid;
using dc_test::material;
using dc_test::real;

const std::string program = CONDUCTION_FLAT_PROGRAM;

struct run_case {
  test_support::scratch_dir dir{"dc-run"};
  test_support::run_result result;

  run_case(const case_file& c, const std::vector<material>& mats, const grid& g = {},
           const std::string& args = "-xml", const std::string& dialogue = {}) {
    test_support::write_file(dir / "mesh.mfm", g.mfm());
    test_support::write_file(dir / "local.dat.xml", c.text());
    test_support::write_file(dir / "materials.dat.xml", dc_test::materials_text(mats));
    result = test_support::run(program + (args.empty() ? "" : " " + args), dir.path(), dialogue);
  }
  test_support::vtk_grid vtk(const std::string& name) const { return test_support::read_vtk(dir / name); }
  bool exists(const std::string& name) const { return std::filesystem::exists(dir / name); }
};

// Checks a vtk point field against f(x, y) (scalar) or the vector (fx, fy, 0).
void expect_field(const test_support::vtk_grid& g, const std::string& name, int components,
                  const std::function<std::array<double, 2>(double, double)>& f, double tol,
                  const std::string& what) {
  ASSERT_TRUE(g.point_data.count(name)) << what << ": no point data " << name;
  const auto& a = g.point_data.at(name);
  ASSERT_EQ(a.components, components) << what;
  ASSERT_EQ(a.tuples, static_cast<int>(g.points.size())) << what;
  for (std::size_t p = 0; p < g.points.size(); ++p) {
    const auto want = f(g.points[p][0], g.points[p][1]);
    const double* v = &a.values[p * static_cast<std::size_t>(components)];
    EXPECT_NEAR(v[0], want[0], tol) << what << " " << name << " at (" << g.points[p][0] << ", " << g.points[p][1] << ")";
    if (components == 3) {
      EXPECT_NEAR(v[1], want[1], tol) << what << " " << name;
      EXPECT_EQ(v[2], 0.0) << what << " " << name;
    }
  }
}

case_file bar_case() {
  case_file c;
  c.dirichlet = {{"ground", {dc_test::constant({4}, 0.0)}}};
  c.materials = {{"1", "resistor"}};
  return c;
}

// A bar [0, 2] x [0, 0.5], grounded on its left line, fed on its right line: the
// potential is linear in x and the current density uniform, exactly represented by
// linear triangles.
TEST(ConductionFlat, FedBarHasTheExactLinearPotentialAndUniformCurrentDensity) {
  struct feed {
    const char* what;
    std::function<void(case_file&)> set;
    material resistor;
    double slope;    // dV/dx
    double current;  // Jx
  };
  const double I = 2.0, t = 0.01, w = 0.5, sigma = 5.0, Jn = 3.0;
  const std::vector<feed> feeds = {
      {"total current", [&](case_file& c) { c.currents = {{"feed", {2}, I, t}}; }, dc_test::isotropic("resistor", sigma),
       I / (sigma * w * t), -I / (w * t)},
      {"total current, orthotropic", [&](case_file& c) { c.currents = {{"feed", {2}, I, t}}; },
       dc_test::orthotropic("resistor", sigma, 0.25), I / (sigma * w * t), -I / (w * t)},
      {"normal current density", [&](case_file& c) { c.neumann = {{"feed", {dc_test::constant({2}, Jn)}}}; },
       dc_test::isotropic("resistor", sigma), Jn / sigma, -Jn},
      {"empty function Dirichlet after the constant one",
       [&](case_file& c) {
         c.currents = {{"feed", {2}, I, t}};
         c.dirichlet.push_back({"nothing", {dc_test::function({}, "Function defined by user")}});
       },
       dc_test::isotropic("resistor", sigma), I / (sigma * w * t), -I / (w * t)},
  };
  for (const auto& f : feeds) {
    case_file c = bar_case();
    f.set(c);
    const run_case r(c, {f.resistor});
    ASSERT_EQ(r.result.status, 0) << f.what << "\n" << r.result.out << r.result.err;
    const double tol = 1e-9 * std::abs(f.slope * 2);
    expect_field(r.vtk("fichsol.vtu"), "Potential (V)", 1,
                 [&](double x, double) { return std::array<double, 2>{f.slope * x, 0}; }, tol, f.what);
    expect_field(r.vtk("En.vtu"), "Electric field (N/C)", 3,
                 [&](double, double) { return std::array<double, 2>{-f.slope, 0}; }, tol, f.what);
    expect_field(r.vtk("Jcn1.vtu"), "Current density (A/m^2)", 3,
                 [&](double, double) { return std::array<double, 2>{f.current, 0}; }, 1e-9 * std::abs(f.current),
                 f.what);
    // The text files: the potential (count, then one value per vertex) and the
    // current density per triangle (count, then the pairs), in single precision.
    std::istringstream pot(test_support::read_file(r.dir / "fichsol"));
    int n = 0;
    pot >> n;
    EXPECT_EQ(n, 15) << f.what;
    std::istringstream dc(test_support::read_file(r.dir / "fichdc"));
    dc >> n;
    ASSERT_EQ(n, 16) << f.what;
    for (int k = 0; k < n; ++k) {
      double jx = 0, jy = 0;
      dc >> jx >> jy;
      EXPECT_NEAR(jx, f.current, 1e-6 * std::abs(f.current)) << f.what;
      EXPECT_NEAR(jy, 0.0, 1e-6 * std::abs(f.current)) << f.what;
    }
    for (const char* file : {"fiche", "p.dat", "t.dat", "u.dat"}) EXPECT_TRUE(r.exists(file)) << f.what << file;
  }
}

TEST(ConductionFlat, TwoMaterialsInSeriesSplitThePotentialDropByTheirConductivities) {
  grid g;  // [0, 2] x [0, 0.5]; subdomain 1 on x < 1, 2 on x > 1
  g.subdomain = [](double x, double) { return x < 1 ? 1 : 2; };
  case_file c;
  c.dirichlet = {{"low", {dc_test::constant({4}, 0.0)}}, {"high", {dc_test::constant({2}, 10.0)}}};
  c.materials = {{"1", "poor"}, {"2", "good"}, {"9", "good"}};  // no triangle has subdomain 9
  const run_case r(c, {dc_test::isotropic("poor", 1.0), dc_test::isotropic("good", 4.0)}, g);
  ASSERT_EQ(r.result.status, 0) << r.result.out << r.result.err;
  EXPECT_NE(r.result.out.find("Jcn9.vtu not written: subdomain 9 has no triangle in the mesh\n"), std::string::npos);
  EXPECT_FALSE(r.exists("Jcn9.vtu"));
  // Resistances per unit length 1/1 and 1/4 in series: 8 V across the first half, 2 V
  // across the second; the same current density -8 A/m^2 flows through both.
  const auto V = [](double x, double) { return std::array<double, 2>{x <= 1 ? 8 * x : 8 + 2 * (x - 1), 0}; };
  expect_field(r.vtk("fichsol.vtu"), "Potential (V)", 1, V, 1e-9, "series");
  for (const char* file : {"Jcn1.vtu", "Jcn2.vtu"}) {
    const auto sub = r.vtk(file);
    expect_field(sub, "Current density (A/m^2)", 3, [](double, double) { return std::array<double, 2>{-8.0, 0}; },
                 1e-9, file);
    EXPECT_EQ(sub.points.size(), 9u) << file;  // the 3 x 3 vertices of its half
    EXPECT_EQ(sub.cells.size(), 8u) << file;
    for (const auto& p : sub.points) EXPECT_TRUE(std::string(file) == "Jcn1.vtu" ? p[0] <= 1 : p[0] >= 1);
  }
}

TEST(ConductionFlat, AConstantAndAFunctionDirichletConditionAreBothApplied) {
  case_file c = bar_case();
  c.dirichlet.push_back({"top", {dc_test::function({2}, "Function defined by user")}});  // 10 V
  const run_case r(c, {dc_test::isotropic("resistor", 5.0)});
  ASSERT_EQ(r.result.status, 0) << r.result.out << r.result.err;
  expect_field(r.vtk("fichsol.vtu"), "Potential (V)", 1,
               [](double x, double) { return std::array<double, 2>{5 * x, 0}; }, 1e-9, "two Dirichlet kinds");
}

TEST(ConductionFlat, TheDialogueGivesTheFilesOfTheDataFile) {
  case_file c = bar_case();
  c.currents = {{"feed", {2}, 2.0, 0.01}};
  const std::vector<material> mats = {dc_test::isotropic("resistor", 5.0)};
  const run_case xml(c, mats);
  ASSERT_EQ(xml.result.status, 0) << xml.result.err;
  const std::string dialogue =
      "mesh.mfm\nfichsol\nfiche\nfichdc\n"
      "1\n0\n1\n0\n1\n4\n0.0\n"  // Dirichlet: one constant line
      "0\n"                      // no normal current density
      "1\n1\n1\n2\n2.0\n0.01\n"  // one total current
      "3\n1\n"                   // edge-midpoint and Gauss rules
      "1\n1\n2\n5.0 5.0\n";      // one constant material
  const run_case ask(c, mats, {}, "", dialogue);
  ASSERT_EQ(ask.result.status, 0) << ask.result.err;
  EXPECT_EQ(ask.result.out.substr(0, 13), "Reading data\n");
  for (const char* file :
       {"fichsol", "fichsol.vtu", "fiche", "En.vtu", "fichdc", "Jcn1.vtu", "p.dat", "t.dat", "u.dat"}) {
    ASSERT_TRUE(ask.exists(file)) << file;
    EXPECT_EQ(test_support::read_file(ask.dir / file), test_support::read_file(xml.dir / file)) << file;
  }
}

// Every argument but a first "-xml" is passed over, and said so.
TEST(ConductionFlat, AnyArgumentReadsLocalDatXml) {
  case_file c = bar_case();
  c.currents = {{"feed", {2}, 2.0, 0.01}};
  const run_case r(c, {dc_test::isotropic("resistor", 5.0)}, {}, "some/other.xml -xml");
  EXPECT_EQ(r.result.status, 0) << r.result.err;
  EXPECT_NE(r.result.out.find("WARNING: the argument \"some/other.xml\" is not used: this program reads its data "
                              "from local.dat.xml and materials.dat.xml\nWARNING: the argument \"-xml\" is not used"),
            std::string::npos)
      << r.result.out;
  EXPECT_NE(r.result.out.find("fopen (xmlfile), local.dat.xml"), std::string::npos);
  EXPECT_TRUE(r.exists("fichsol.vtu"));
  EXPECT_FALSE(r.exists("OUTPUT"));
}

// A table conductivity sigma(T) = 1 + T / 10 under a uniform 40 degrees: the fed bar
// with sigma 5, the temperature read from a nodal field file or from a VTU file.
TEST(ConductionFlat, TemperatureTablesReadTheNodalTemperature) {
  const grid g;
  for (const std::string file : {"field.mff", "field.vtu"}) {
    case_file c = bar_case();
    c.currents = {{"feed", {2}, 2.0, 0.01}};
    c.temperature = file;
    test_support::scratch_dir dir("dc-temperature");
    if (file == "field.mff") {
      std::string text = std::to_string(g.nver()) + "\n";
      for (int v = 0; v < g.nver(); ++v) text += "40.0 ";
      test_support::write_file(dir / file, text + "\n");
    } else {
      fem::array2<int> mm(3, 1);
      mm(1, 1) = 1, mm(2, 1) = 2, mm(3, 1) = 3;
      fem::array2<double> z(2, static_cast<std::size_t>(g.nver()));
      for (int v = 1; v <= g.nver(); ++v) z(1, static_cast<std::size_t>(v)) = g.x(v), z(2, static_cast<std::size_t>(v)) = g.y(v);
      const std::vector<double> T(static_cast<std::size_t>(g.nver()), 40.0);
      testing::internal::CaptureStdout();
      module_writevtu::writevtu(1, g.nver(), mm, z, "triangle", T, "Temperature", "scalar", "node",
                                (dir / file).string());
      testing::internal::GetCapturedStdout();
    }
    run_case r(c, {dc_test::table("resistor", {0.0, 100.0}, {1.0, 11.0})});
    std::filesystem::copy_file(dir / file, r.dir / file);
    r.result = test_support::run(program + " -xml", r.dir.path());
    ASSERT_EQ(r.result.status, 0) << file << "\n" << r.result.out << r.result.err;
    expect_field(r.vtk("fichsol.vtu"), "Potential (V)", 1,
                 [](double x, double) { return std::array<double, 2>{80 * x, 0}; }, 1e-9, file);
    expect_field(r.vtk("Jcn1.vtu"), "Current density (A/m^2)", 3,
                 [](double, double) { return std::array<double, 2>{-400, 0}; }, 1e-7, file);
  }
}

// A conductivity that is not positive, given or extrapolated from a table at the
// nodal temperature, would flip the sign of the field: the run stops and names it.
TEST(ConductionFlat, AConductivityThatIsNotPositiveStopsTheRun) {
  const grid g;
  struct material_case {
    material resistor;
    std::string err;
  };
  const material_case cases[] = {
      {dc_test::isotropic("resistor", -5.0),
       "ERROR: matel: conductivity -5.0000000000000000 of the material of subdomain 1 is not positive\n"},
      {dc_test::table("resistor", {0.0, 100.0}, {1.0, 11.0}),
       "ERROR: matel: conductivity -4.0000000000000000 of the material of subdomain 1, interpolated at "
       "temperature -50.000000000000000, is not positive\n"},
  };
  for (const auto& k : cases) {
    case_file c = bar_case();
    c.currents = {{"feed", {2}, 2.0, 0.01}};
    c.temperature = "field.mff";
    std::string text = std::to_string(g.nver()) + "\n";
    for (int v = 0; v < g.nver(); ++v) text += "-50.0 ";
    run_case r(c, {k.resistor});
    test_support::write_file(r.dir / "field.mff", text + "\n");
    r.result = test_support::run(program + " -xml", r.dir.path());
    EXPECT_EQ(r.result.status, 1) << r.result.out;
    EXPECT_EQ(r.result.err, k.err);
    EXPECT_FALSE(r.exists("fichsol.vtu"));
  }
}

// A conductivity table with a kink, sigma = 1 up to 60 degrees and 1 + (T - 60) / 5
// above, under T = 50 x (the kink inside the triangles of 1 < x < 1.5): the area rules give different conductivities, and an area
// option outside 1..3 in the dialogue takes the edge-midpoint rule of option 3.
TEST(ConductionFlat, AnAreaRuleOutsideOneToThreeIsTheEdgeMidpointRule) {
  const grid g;
  std::string field = std::to_string(g.nver());
  for (int v = 1; v <= g.nver(); ++v) field += " " + real(50 * g.x(v));
  std::map<int, std::string> potential;
  for (const int iop : {1, 3, 4, 7, 0}) {
    const std::string dialogue = "mesh.mfm\nfichsol\nfiche\nfichdc\n"
                                 "1\n0\n1\n0\n1\n4\n0.0\n"  // Dirichlet: the left line at 0 V
                                 "0\n"                        // no normal current density
                                 "1\n1\n1\n2\n2.0\n0.01\n"   // 2 A in through the right line
                                 + std::to_string(iop) + "\n1\n"
                                 "1\n1\n3\n3\n0 1 1\n60 1 1\n100 9 9\n"  // the table
                                 "field.mff\n";
    case_file c = bar_case();
    run_case r(c, {}, g, "", "");
    test_support::write_file(r.dir / "field.mff", field + "\n");
    r.result = test_support::run(program, r.dir.path(), dialogue);
    ASSERT_EQ(r.result.status, 0) << iop << "\n" << r.result.out << r.result.err;
    potential[iop] = test_support::read_file(r.dir / "fichsol");
  }
  EXPECT_NE(potential[1], potential[3]);
  for (const int iop : {4, 7, 0}) EXPECT_EQ(potential[iop], potential[3]) << iop;
}

TEST(ConductionFlat, ProblemsWithoutDirichletLineEndWithTheirBlockAndStatusOne) {
  const std::string three = "   \n";
  struct neumann_case {
    const char* what;
    std::vector<dc_test::total_current> currents;
    std::string block;
  };
  const std::vector<neumann_case> cases = {
      {"net current", {{"in", {2}, 2.0, 0.01}},
       three + std::string(40, '!') + "\n     The problem has no solution\n     Please, verify the data\n" +
           std::string(39, '!') + "\n" + three},
      {"balanced currents", {{"in", {2}, 2.0, 0.01}, {"out", {4}, -2.0, 0.01}},
       three + std::string(51, '!') +
           "\n     The solution of the problem is not unique\n     Please, introduce the value of V in one point\n"
           "     in the Data button\n" +
           std::string(52, '!') + "\n" + three},
  };
  for (const auto& k : cases) {
    case_file c;
    c.currents = k.currents;
    c.materials = {{"1", "resistor"}};
    const run_case r(c, {dc_test::isotropic("resistor", 5.0)});
    EXPECT_EQ(r.result.status, 1) << k.what;
    EXPECT_NE(r.result.out.find(k.block), std::string::npos) << k.what << "\n" << r.result.out;
    EXPECT_FALSE(r.exists("fichsol")) << k.what;
    EXPECT_FALSE(r.exists("fichsol.vtu")) << k.what;
  }
}

// The ground line changed to one no edge carries: the fed bar is a pure Neumann problem
// and ends with its block, never with a potential of a singular system.
TEST(ConductionFlat, AGroundOnNoEdgeLeavesAPureNeumannProblem) {
  const std::string lost =
      "WARNING: Dirichlet: electric scalar potential, V (V) by constant entry 1: line reference 7 is on no edge of "
      "the mesh\n"
      "WARNING: no Dirichlet condition is on an edge of the mesh: the problem is a pure Neumann one\n";
  struct lost_case {
    const char* what;
    std::vector<dc_test::total_current> currents;
    const char* block;
  };
  const std::vector<lost_case> cases = {
      {"fed", {{"feed", {2}, 2.0, 0.01}}, "     The problem has no solution\n"},
      {"fed and drained", {{"feed", {2}, 2.0, 0.01}, {"drain", {4}, -2.0, 0.01}},
       "     The solution of the problem is not unique\n"},
  };
  for (const auto& k : cases) {
    case_file c = bar_case();
    c.dirichlet[0].parts[0].refs = {7};
    c.currents = k.currents;
    const run_case r(c, {dc_test::isotropic("resistor", 5.0)});
    EXPECT_EQ(r.result.status, 1) << k.what;
    EXPECT_NE(r.result.out.find("Loading the mesh\n" + lost), std::string::npos) << k.what << "\n" << r.result.out;
    EXPECT_NE(r.result.out.find(k.block), std::string::npos) << k.what << "\n" << r.result.out;
    EXPECT_FALSE(r.exists("fichsol")) << k.what;
    EXPECT_FALSE(r.exists("fichsol.vtu")) << k.what;
  }
}

// Conditions and a material entry on references the mesh lacks: one warning each, and
// the bar is solved with what applies.
TEST(ConductionFlat, EntriesOnReferencesTheMeshLacksAreWarned) {
  case_file c = bar_case();
  c.dirichlet.push_back({"top", {dc_test::function({8}, "Function defined by user")}});
  c.neumann = {{"side", {dc_test::constant({1, 9}, 0.0)}}};
  c.currents = {{"feed", {2}, 2.0, 0.01}};  // one on no edge stops in the right-hand side
  c.materials.push_back({"5", "resistor"});
  const run_case r(c, {dc_test::isotropic("resistor", 5.0)});
  ASSERT_EQ(r.result.status, 0) << r.result.out << r.result.err;
  EXPECT_NE(r.result.out.find(
                "WARNING: Dirichlet: electric scalar potential, V (V) by function entry 1: line reference 8 is on no edge "
                "of the mesh\n"
                "WARNING: Neumann by constant entry 2: line reference 9 is on no edge of the mesh\n"
                "WARNING: material entry 2: subdomain reference 5 is on no triangle of the mesh\n"),
            std::string::npos)
      << r.result.out;
  // 2 A through 0.01 m x 0.5 m: 400 A/m^2, so V = 400 x / 5.
  expect_field(r.vtk("fichsol.vtu"), "Potential (V)", 1,
               [](double x, double) { return std::array<double, 2>{80 * x, 0}; }, 1e-9, "warned entries");
}

TEST(ConductionFlat, StopsEndWithStatusOneAndTheirMessage) {
  struct stop_case {
    const char* what;
    std::function<void(case_file&)> set;
    material resistor;
    const char* out;  // on standard output
    const char* err;  // on standard error
  };
  const std::vector<stop_case> cases = {
      {"unknown Dirichlet function",
       [](case_file& c) { c.dirichlet.push_back({"f", {dc_test::function({2}, "Foo")}}); },
       dc_test::isotropic("resistor", 5.0), "Dirichlet BC as a function not recognized:Foo\n", ""},
      {"unknown conductivity function", [](case_file&) {}, dc_test::by_function("resistor"),
       "ERROR: Electric conductivity: resistor, Function descriptor not found\n", ""},
      {"subdomain without material", [](case_file& c) { c.materials = {{"2", "resistor"}}; },
       dc_test::isotropic("resistor", 5.0), "", "STOP dominio sin asignar conductividad\n"},
      {"mesh without extension", [](case_file& c) { c.mesh = "mesh"; }, dc_test::isotropic("resistor", 5.0), "",
       "STOP Mesh file has not extension: unable to identify mesh format\n"},
      {"unknown mesh extension", [](case_file& c) { c.mesh = "mesh.msh"; }, dc_test::isotropic("resistor", 5.0), "",
       "STOP Unrecognized mesh file extension \"msh\" (mesh.msh): meshes are read from .mfm, .mum or .unv files; "
       "from a mesh generator, export a universal file (.unv) and convert it with scripts/convert-unv"},
      {"zero thickness", [](case_file& c) { c.currents = {{"feed", {2}, 2.0, 0.0}}; },
       dc_test::isotropic("resistor", 5.0), "",
       "ERROR: conduction_flat: total current on line reference 2 has thickness 0."},
  };
  for (const auto& k : cases) {
    case_file c = bar_case();
    k.set(c);
    const run_case r(c, {k.resistor});
    EXPECT_EQ(r.result.status, 1) << k.what;
    EXPECT_NE(r.result.out.find(k.out), std::string::npos) << k.what << "\n" << r.result.out;
    EXPECT_NE(r.result.err.find(k.err), std::string::npos) << k.what << "\n" << r.result.err;
    EXPECT_FALSE(r.exists("fichsol.vtu")) << k.what;
  }
}

TEST(ConductionFlat, AnUpperCaseMeshExtensionIsReadAsText) {
  case_file c = bar_case();
  c.mesh = "mesh.MFM";
  c.dirichlet.push_back({"high", {dc_test::constant({2}, 10.0)}});
  run_case r(c, {dc_test::isotropic("resistor", 5.0)});
  std::filesystem::copy_file(r.dir / "mesh.mfm", r.dir / "mesh.MFM");
  r.result = test_support::run(program + " -xml", r.dir.path());
  ASSERT_EQ(r.result.status, 0) << r.result.err;
  expect_field(r.vtk("fichsol.vtu"), "Potential (V)", 1,
               [](double x, double) { return std::array<double, 2>{5 * x, 0}; }, 1e-9, "mesh.MFM");
}

TEST(ConductionFlat, AUniversalFileMeshGivesTheSameBar) {
  case_file c = bar_case();
  c.mesh = "mesh.unv";
  c.currents = {{"feed", {2}, 2.0, 0.01}};
  run_case r(c, {dc_test::isotropic("resistor", 5.0)});
  test_support::write_file(r.dir / "mesh.unv", grid{}.unv());
  r.result = test_support::run(program + " -xml", r.dir.path());
  ASSERT_EQ(r.result.status, 0) << r.result.out << r.result.err;
  expect_field(r.vtk("fichsol.vtu"), "Potential (V)", 1,
               [](double x, double) { return std::array<double, 2>{80 * x, 0}; }, 1e-9, "mesh.unv");
  expect_field(r.vtk("Jcn1.vtu"), "Current density (A/m^2)", 3,
               [](double, double) { return std::array<double, 2>{-400, 0}; }, 1e-7, "mesh.unv");
}

// Blocking points come from the dialogue only: one fixes the potential of a problem
// without Dirichlet line, and one outside the mesh is refused.
TEST(ConductionFlat, BlockingPointsOfTheDialogue) {
  const std::string head =
      "mesh.mfm\nfichsol\nfiche\nfichdc\n"
      "1\n0\n0\n1\n1\n";  // Dirichlet: one blocking point, its vertex next
  const std::string tail =
      "\n0.0\n"
      "0\n"
      "1\n1\n2\n2\n2.0\n0.01\n4\n-2.0\n0.01\n"  // 2 A in on the right, out on the left
      "3\n1\n1\n1\n2\n5.0 5.0\n";
  const run_case r(case_file{}, {}, {}, "", head + "1" + tail);
  ASSERT_EQ(r.result.status, 0) << r.result.out << r.result.err;
  expect_field(r.vtk("fichsol.vtu"), "Potential (V)", 1,
               [](double x, double) { return std::array<double, 2>{80 * x, 0}; }, 1e-9, "blocking point");
  const run_case outside(case_file{}, {}, {}, "", head + "99" + tail);
  EXPECT_EQ(outside.result.status, 1);
  EXPECT_NE(outside.result.err.find("ERROR: dc2d: blocking point at vertex 99, the mesh has vertices 1 to 15"),
            std::string::npos)
      << outside.result.err;
}

// A vertex on a Dirichlet line that is also a blocking point takes the blocking
// point's potential: the blocking points are applied last.
TEST(ConductionFlat, ABlockingPointOnADirichletLineWins) {
  const std::string dialogue =
      "mesh.mfm\nfichsol\nfiche\nfichdc\n"
      "1\n0\n1\n1\n"      // Dirichlet: constants and blocking points
      "1\n4\n0.0\n"        // the left line at 0 V
      "1\n1\n3.0\n"        // its lower end, vertex 1, at 3 V
      "0\n"                  // no normal current density
      "1\n1\n1\n2\n2.0\n0.01\n"
      "3\n1\n1\n1\n2\n5.0 5.0\n";
  const run_case r(case_file{}, {}, {}, "", dialogue);
  ASSERT_EQ(r.result.status, 0) << r.result.out << r.result.err;
  std::istringstream u(test_support::read_file(r.dir / "u.dat"));
  std::vector<double> values;
  for (double v = 0; u >> v;) values.push_back(v);
  ASSERT_EQ(values.size(), 15u);
  EXPECT_NEAR(values[0], 3.0, 1e-12);   // vertex 1 (0, 0)
  EXPECT_NEAR(values[5], 0.0, 1e-12);   // vertex 6 (0, 0.25)
  EXPECT_NEAR(values[10], 0.0, 1e-12);  // vertex 11 (0, 0.5)
}

// The dialogue's messages go to the screen only, as those of the data file do: a run
// that fails leaves no report file behind.
TEST(ConductionFlat, DialogueErrorsLeaveNoReportFile) {
  const std::string rest =
      "\nfichsol\nfiche\nfichdc\n1\n0\n1\n0\n1\n4\n0.0\n0\n1\n1\n1\n2\n2.0\n0.01\n3\n1\n1\n1\n2\n5.0 5.0\n";
  const struct {
    std::string input, err;
  } cases[] = {
      {"missing.mfm" + rest, "ERROR: leema/open (missing.mfm)"},
      {"mesh.mfm\nfichsol\n", "ERROR: endat/read (electric field file name), end of the data input\n"},
  };
  for (const auto& k : cases) {
    const run_case r(case_file{}, {}, {}, "", k.input);
    EXPECT_EQ(r.result.status, 1) << k.input;
    EXPECT_NE(r.result.err.find(k.err), std::string::npos) << r.result.err;
    EXPECT_FALSE(r.exists("OUTPUT")) << k.input;
  }
}

}  // namespace
