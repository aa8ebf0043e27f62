// Runs of the program itself on small cases with known solutions, read back from the
// result files.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <numbers>

#include "case_files.hpp"
#include "fem_array.hpp"
#include "module_writevtu.hpp"
#include "sequential_records.hpp"
#include "test_support.hpp"

namespace {

using es_test::case_file;

const std::string program = ELECTROSTATIC_FLAT_PROGRAM;
const std::filesystem::path data_dir = FEM_TEST_DATA;
constexpr double eps0 = static_cast<double>(8.854e-12f);

struct run_case {
  test_support::scratch_dir dir{"es-run"};

  void write(const std::string& name, const std::string& text) const {
    test_support::write_file(dir / name, text);
  }
  test_support::run_result run(const std::string& args, const std::string& input = {}) const {
    return test_support::run(program + (args.empty() ? "" : " " + args), dir.path(), input);
  }
  bool exists(const std::string& name) const { return std::filesystem::exists(dir / name); }
  std::string read(const std::string& name) const { return test_support::read_file(dir / name); }
};

// The mesh of a grid as sequential records: header, body, subdomains.
void write_mum(const std::filesystem::path& file, const es_test::grid& g) {
  const auto a = g.build();
  sequential_records::output out(file);
  sequential_records::record r;
  r.put(std::vector<int>{g.nel(), g.nver(), g.nver(), 2, 3, 3, 3, 0});
  ASSERT_TRUE(out.write(r));
  r.clear();
  r.put(a.mm);
  r.put(a.nra);
  r.put(a.nrv);
  r.put(a.z);
  ASSERT_TRUE(out.write(r));
  r.clear();
  r.put(a.nsd);
  ASSERT_TRUE(out.write(r));
  ASSERT_TRUE(out.close());
}

// A nodal field of a grid as a .vtu file with the point data "Temperature".
void write_temperature_vtu(const std::filesystem::path& file, const es_test::grid& g,
                           double temperature) {
  const auto a = g.build();
  fem::array2<int> mm(3, static_cast<std::size_t>(g.nel()));
  fem::array2<double> z(2, static_cast<std::size_t>(g.nver()));
  mm.vec() = a.mm;
  z.vec() = a.z;
  const std::vector<double> t(static_cast<std::size_t>(g.nver()), temperature);
  module_writevtu::writevtu(g.nel(), g.nver(), mm, z, "triangle", t, "Temperature", "scalar",
                            "node", file.string());
}

// ---- two-layer plate capacitor ---------------------------------------------------------

// Ground on y = 0 (line 1), `volts` on y = 1 (line 3); subdomain 1 (relative
// permittivity 1) below y = 0.5, subdomain 2 (4) above.
case_file two_layer_case(const std::string& mesh, double volts) {
  case_file c;
  c.mesh = mesh;
  c.dirichlet = {{"Ground", true, {1}, 0.0, false, {}, ""},
                 {"Plate", true, {3}, volts, false, {}, ""}};
  c.materials = {{"1", "Vacuum"}, {"2", "Dielectric"}};
  return c;
}
const std::vector<es_test::material> two_layer_materials = {
    {"Vacuum", "A constant", "Isotropic", {1.0}, {}, {}},
    {"Dielectric", "A constant", "Isotropic", {4.0}, {}, {}}};

es_test::grid two_layer_grid() {
  es_test::grid g;
  g.nx = 2;
  g.ny = 4;
  g.subdomain = [](double, double v) { return v < 0.5 ? 1 : 2; };
  return g;
}

// The exact potential is piecewise linear: 0.8 of the voltage at the interface, fields
// -1.6 and -0.4 V/m per volt (the gap is 1 m). Vertices inside a layer see only that
// layer's triangles, so their averaged field is exact too.
void expect_two_layer_solution(const run_case& c, double volts) {
  for (const char* name : {"fichpot", "fichpot.vtu", "fiche", "fiche.vtu", "p.dat", "t.dat", "u.dat"})
    EXPECT_TRUE(c.exists(name)) << name;
  const auto pot = test_support::read_vtk(c.dir / "fichpot.vtu");
  const auto& v = pot.point_data.at("Potential (V)");
  const auto field = test_support::read_vtk(c.dir / "fiche.vtu");
  const auto& e = field.point_data.at("Electric field (V/m)");
  ASSERT_EQ(v.tuples, static_cast<int>(pot.points.size()));
  ASSERT_EQ(e.components, 3);
  ASSERT_EQ(e.tuples, v.tuples);
  const double tol = 1e-9 * volts;
  for (std::size_t p = 0; p < pot.points.size(); ++p) {
    const double y = pot.points[p][1];
    const double exact = y <= 0.5 ? 1.6 * volts * y : volts * (0.8 + 0.4 * (y - 0.5));
    EXPECT_NEAR(v.values[p], exact, tol) << "y = " << y;
    if (std::abs(y - 0.5) < 1e-9) {
      EXPECT_NEAR(v.values[p], 0.8 * volts, tol);
    }
    const double ey = e.values[3 * p + 1];
    if (y < 0.5 - 1e-9) {
      EXPECT_NEAR(ey, -1.6 * volts, tol) << "y = " << y;
    } else if (y > 0.5 + 1e-9) {
      EXPECT_NEAR(ey, -0.4 * volts, tol) << "y = " << y;
    }
    EXPECT_NEAR(e.values[3 * p], 0.0, tol);
  }
}

class TwoLayer : public testing::TestWithParam<std::string> {};

TEST_P(TwoLayer, CapacitorIsExactOnEveryMeshFormat) {
  run_case c;
  const double volts = 10.0;
  const std::string mesh = GetParam();
  if (mesh == "mesh.mfm") c.write(mesh, two_layer_grid().mfm());
  if (mesh == "mesh.mum") write_mum(c.dir / mesh, two_layer_grid());
  if (mesh == "two_layers.unv") std::filesystem::copy_file(data_dir / mesh, c.dir / mesh);
  c.write("case.dat.xml", two_layer_case(mesh, volts).text());
  c.write("materials.dat.xml", es_test::materials_text(two_layer_materials));
  const auto r = c.run("-xml case.dat.xml");
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_NE(r.out.find("Input data check passed\n"), std::string::npos);
  EXPECT_NE(r.out.find("Solving the linear system\n"), std::string::npos);
  expect_two_layer_solution(c, volts);
}

INSTANTIATE_TEST_SUITE_P(Meshes, TwoLayer,
                         testing::Values("mesh.mfm", "mesh.mum", "two_layers.unv"));

// The same mesh as the mesh generator wrote it (its first element a line of code 21):
// the run stops on it and says how to bring it in.
TEST(Run, AMeshGeneratorsOwnUniversalFileStopsNamingTheConverter) {
  run_case c;
  std::filesystem::copy_file(data_dir.parent_path().parent_path().parent_path() / "scripts" / "data" /
                                 "two_layers_mesher.unv",
                             c.dir / "two_layers.unv");
  c.write("case.dat.xml", two_layer_case("two_layers.unv", 10.0).text());
  c.write("materials.dat.xml", es_test::materials_text(two_layer_materials));
  const auto r = c.run("-xml case.dat.xml");
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("ERROR: dataset_2412/read, fe descriptor id 21 not implemented (element label 1 on line 68): "
                       "a mesh generator's code; convert the file with scripts/convert-unv (docs/formats.md, "
                       "\"Universal file (.unv)\")\n"),
            std::string::npos)
      << r.err;
  EXPECT_FALSE(c.exists("fichpot"));
}

// A relative permittivity that is not positive would give a potential outside the
// plates' range: given, or extrapolated from a table (2 at 0, 6 at 100) at -150 degrees,
// it stops the run and is named.
TEST(TwoLayerCapacitor, APermittivityThatIsNotPositiveStopsTheRun) {
  struct material_case {
    es_test::material upper;
    std::string err;
  };
  const material_case cases[] = {
      {{"Dielectric", "A constant", "Isotropic", {-4.0}, {}, {}},
       "ERROR: matel: relative permittivity -4.0000000000000000 of the material of subdomain 2 is not positive\n"},
      {{"Dielectric", "A temperature dependant table", "Isotropic", {2.0, 6.0}, {}, {0.0, 100.0}},
       "ERROR: matel: relative permittivity -4.0000000000000000 of the material of subdomain 2, interpolated at "
       "temperature -150.00000000000000, is not positive\n"},
  };
  for (const auto& k : cases) {
    run_case c;
    const auto g = two_layer_grid();
    c.write("mesh.mfm", g.mfm());
    auto data = two_layer_case("mesh.mfm", 100.0);
    data.temperature = "cold.mff";
    std::string temperatures = std::to_string(g.nver()) + "\n";
    for (int v = 0; v < g.nver(); ++v) temperatures += "-150 ";
    c.write("cold.mff", temperatures + "\n");
    c.write("case.dat.xml", data.text());
    c.write("materials.dat.xml", es_test::materials_text({two_layer_materials[0], k.upper}));
    const auto r = c.run("-xml case.dat.xml");
    EXPECT_EQ(r.status, 1) << r.out;
    EXPECT_EQ(r.err, k.err);
    EXPECT_FALSE(c.exists("fichpot.vtu"));
  }
}

// The permittivity of the upper layer from a temperature table (2 at 0, 6 at 100) at a
// uniform 50 degrees: 4, as in the constant case.
class TemperatureTable : public testing::TestWithParam<std::string> {};

TEST_P(TemperatureTable, GivesThePermittivityOfTheInterpolatedValue) {
  run_case c;
  const double volts = 1.0;
  const auto g = two_layer_grid();
  c.write("mesh.mfm", g.mfm());
  auto k = two_layer_case("mesh.mfm", volts);
  k.materials[1].second = "Warm";
  k.temperature = GetParam();
  c.write("case.dat.xml", k.text());
  c.write("materials.dat.xml",
          es_test::materials_text({two_layer_materials[0],
                                   {"Warm", "A temperature dependant table", "Isotropic",
                                    {2.0, 6.0}, {}, {0.0, 100.0}}}));
  if (k.temperature == "temperature.mff") {
    std::string text = std::to_string(g.nver());
    for (int i = 0; i < g.nver(); ++i) text += " 50.0";
    c.write(k.temperature, text + "\n");
  } else {
    write_temperature_vtu(c.dir / k.temperature, g, 50.0);
  }
  const auto r = c.run("-xml case.dat.xml");
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  if (k.temperature == "temperature.vtu") {
    EXPECT_NE(r.out.find("Reading a VTU binary file for temperature...\n"), std::string::npos);
  }
  expect_two_layer_solution(c, volts);
}

INSTANTIATE_TEST_SUITE_P(Files, TemperatureTable,
                         testing::Values("temperature.mff", "temperature.vtu"));

// The bundled example, run as the README says, gives the exact two-layer solution.
TEST(Run, BundledExample) {
  run_case c;
  const auto example = data_dir.parent_path().parent_path().parent_path().parent_path() /
                       "examples" / "capacitor";
  std::filesystem::copy(example, c.dir.path(), std::filesystem::copy_options::recursive);
  const auto r = c.run("-xml capacitor.dat.xml");
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  expect_two_layer_solution(c, 100.0);
}

TEST(Run, DialogueGivesTheSameFilesAsTheDataFile) {
  run_case xml, dialogue;
  for (const auto* c : {&xml, &dialogue}) c->write("mesh.mfm", two_layer_grid().mfm());
  xml.write("case.dat.xml", two_layer_case("mesh.mfm", 10.0).text());
  xml.write("materials.dat.xml", es_test::materials_text(two_layer_materials));
  ASSERT_EQ(xml.run("-xml case.dat.xml").status, 0);
  const auto r = dialogue.run("",
                              "mesh.mfm\nfichpot\nfiche\n"
                              "1\n0\n1\n0\n2\n1\n0.0\n3\n10\n"  // Dirichlet by constant
                              "0\n3\n1\n0\n0\n0\n"               // no Neumann, quadratures, no charges
                              "2\n1\n2\n1.0 1.0\n2\n2\n4.0 4.0\n");
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_EQ(r.out.rfind("Reading data...\n", 0), 0u);
  for (const char* name : {"fichpot", "fichpot.vtu", "fiche", "fiche.vtu", "p.dat", "t.dat", "u.dat"})
    EXPECT_EQ(dialogue.read(name), xml.read(name)) << name;
}

// ---- coaxial capacitor -------------------------------------------------------------------

// A quarter of the gap between radii a = 1 and b = 4, graded towards the inner
// conductor (r = a + (b - a) u^2): V on r = a (line 4), 0 on r = b (line 2), the cuts
// are symmetry lines. The largest nodal error against V ln(b/r) / ln(b/a). (A geometric
// grading would give exact nodal values: its rings are scaled copies of each other.)
double coaxial_error(int n) {
  run_case c;
  const double a = 1.0, b = 4.0, volts = 1.0;
  es_test::grid g;
  g.nx = n;
  g.ny = n;
  const auto radius = [=](double u) { return a + (b - a) * u * u; };
  const auto angle = [](double v) { return v * std::numbers::pi / 2; };
  g.x = [=](double u, double v) { return radius(u) * std::cos(angle(v)); };
  g.y = [=](double u, double v) { return radius(u) * std::sin(angle(v)); };
  c.write("coax.mfm", g.mfm());
  case_file k;
  k.mesh = "coax.mfm";
  k.dirichlet = {{"Inner", true, {4}, volts, false, {}, ""}, {"Outer", true, {2}, 0.0, false, {}, ""}};
  k.materials = {{"1", "Vacuum"}};
  c.write("case.dat.xml", k.text());
  c.write("materials.dat.xml", es_test::materials_text({two_layer_materials[0]}));
  const auto r = c.run("-xml case.dat.xml");
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  const auto pot = test_support::read_vtk(c.dir / "fichpot.vtu");
  const auto& v = pot.point_data.at("Potential (V)");
  double error = 0.0;
  for (std::size_t p = 0; p < pot.points.size(); ++p) {
    const double rad = std::hypot(pot.points[p][0], pot.points[p][1]);
    error = std::max(error, std::abs(v.values[p] - volts * std::log(b / rad) / std::log(b / a)));
  }
  return error;
}

TEST(Run, CoaxialCapacitorConvergesToTheLogarithmicPotential) {
  const double e4 = coaxial_error(4), e8 = coaxial_error(8), e16 = coaxial_error(16);
  std::cout << "largest nodal errors: " << e4 << ", " << e8 << ", " << e16 << std::endl;
  EXPECT_LT(e4, 0.02);
  // Second order in the mesh size: each halving divides the error by about four.
  EXPECT_LT(e8, e4 / 3);
  EXPECT_LT(e16, e8 / 3);
  EXPECT_LT(e16, 1e-3);
}

// ---- pure Neumann problem ----------------------------------------------------------------

// Flux eps0 in through y = 0 (line 1) and out through y = 1 (line 3), no Dirichlet
// condition: the last vertex of the mesh is fixed to 0.0, whatever the mesh format.
class NeumannOnly : public testing::TestWithParam<std::string> {};

TEST_P(NeumannOnly, BlocksTheLastVertexOfTheMeshRead) {
  run_case c;
  const std::string mesh = GetParam();
  if (mesh == "mesh.mfm") c.write(mesh, two_layer_grid().mfm());
  if (mesh == "mesh.mum") write_mum(c.dir / mesh, two_layer_grid());
  if (mesh == "two_layers.unv") std::filesystem::copy_file(data_dir / mesh, c.dir / mesh);
  case_file k;
  k.mesh = mesh;
  k.neumann = {{"In", true, {1}, eps0, false, {}, ""}, {"Out", true, {3}, -eps0, false, {}, ""}};
  k.materials = {{"1", "Vacuum"}, {"2", "Dielectric"}};
  c.write("case.dat.xml", k.text());
  c.write("materials.dat.xml", es_test::materials_text(two_layer_materials));
  const auto r = c.run("-xml case.dat.xml");
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  const auto pot = test_support::read_vtk(c.dir / "fichpot.vtu");
  const auto& v = pot.point_data.at("Potential (V)");
  const auto nver = pot.points.size();
  // A universal file is loaded between the two lines, with its own messages.
  const auto assigning = r.out.find("Neumann problem: assigning 0.0 to last vertex\n");
  const auto assigned =
      r.out.find("Neumann problem: assigned 0.0 to vertex " + std::to_string(nver) + "\n");
  ASSERT_NE(assigning, std::string::npos) << r.out;
  ASSERT_NE(assigned, std::string::npos) << r.out;
  EXPECT_LT(assigning, assigned);
  // eps dV/dy = -eps0 in each layer; 0 at the last vertex.
  const auto exact = [](double y) { return -(std::min(y, 0.5) + std::max(y - 0.5, 0.0) / 4); };
  const double level = exact(pot.points[nver - 1][1]);
  EXPECT_NEAR(v.values[nver - 1], 0.0, 1e-12);
  for (std::size_t p = 0; p < nver; ++p)
    EXPECT_NEAR(v.values[p], exact(pot.points[p][1]) - level, 1e-9) << "y = " << pot.points[p][1];
}

INSTANTIATE_TEST_SUITE_P(Meshes, NeumannOnly,
                         testing::Values("mesh.mfm", "mesh.mum", "two_layers.unv"));

// ---- data naming references the mesh lacks ---------------------------------------------

// The plate's line changed to one no edge carries, and an entry of every other kind on a
// reference the mesh lacks: one warning each, and the data that do apply are solved (the
// ground alone: zero everywhere).
TEST(Run, EntriesOnReferencesTheMeshLacksAreWarnedAndTheRestIsSolved) {
  run_case c;
  c.write("mesh.mfm", two_layer_grid().mfm());
  auto k = two_layer_case("mesh.mfm", 10.0);
  k.dirichlet[1].constant_refs = {7};
  k.dirichlet.push_back({"Edge", false, {}, 0.0, true, {8}, "User_Defined"});
  k.neumann = {{"Flux", true, {2, 9}, 0.0, false, {}, ""}};
  k.area = {{"Rho", {5}, 1e-9}};
  k.line = {{"Lambda", {6}, 1e-9}};
  k.materials.push_back({"3", "Vacuum"});
  c.write("case.dat.xml", k.text());
  c.write("materials.dat.xml", es_test::materials_text(two_layer_materials));
  const auto r = c.run("-xml case.dat.xml");
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_NE(r.out.find(
                "Loading the mesh...\n"
                "WARNING: Dirichlet B.C. by function entry 1: line reference 8 is on no edge of the mesh\n"
                "WARNING: Dirichlet B.C. by constant entry 2: line reference 7 is on no edge of the mesh\n"
                "WARNING: Neumann B.C. by constant entry 2: line reference 9 is on no edge of the mesh\n"
                "WARNING: surface source entry 1: subdomain reference 5 is on no triangle of the mesh\n"
                "WARNING: line source entry 1: line reference 6 is on no edge of the mesh\n"
                "WARNING: material entry 3: subdomain reference 3 is on no triangle of the mesh\n"
                "Computing the system matrix...\n"),
            std::string::npos)
      << r.out;
  const auto pot = test_support::read_vtk(c.dir / "fichpot.vtu");
  for (const double v : pot.point_data.at("Potential (V)").values) EXPECT_EQ(v, 0.0);
}

// Dirichlet data none of which is on the mesh leave a pure Neumann problem, handled as
// one: the last vertex is fixed at 0.0, and the flux balance decides.
TEST(Run, DirichletDataOnNoEdgeLeaveAPureNeumannProblem) {
  const std::string warnings =
      "WARNING: Dirichlet B.C. by constant entry 1: line reference 7 is on no edge of the mesh\n"
      "WARNING: no Dirichlet condition is on an edge of the mesh: the problem is a pure Neumann one\n";
  for (const bool balanced : {true, false}) {
    run_case c;
    c.write("mesh.mfm", two_layer_grid().mfm());
    case_file k;
    k.dirichlet = {{"Lost", true, {7}, 5.0, false, {}, ""}};
    k.neumann = {{"In", true, {1}, eps0, false, {}, ""}};
    if (balanced) k.neumann.push_back({"Out", true, {3}, -eps0, false, {}, ""});
    k.materials = {{"1", "Vacuum"}, {"2", "Dielectric"}};
    c.write("case.dat.xml", k.text());
    c.write("materials.dat.xml", es_test::materials_text(two_layer_materials));
    const auto r = c.run("-xml case.dat.xml");
    EXPECT_EQ(r.err, "") << balanced;
    EXPECT_NE(r.out.find(warnings), std::string::npos) << balanced << "\n" << r.out;
    if (!balanced) {
      EXPECT_EQ(r.status, 1);
      EXPECT_NE(r.out.find("     The problem has no solution\n"), std::string::npos) << r.out;
      EXPECT_FALSE(c.exists("fichpot"));
      continue;
    }
    ASSERT_EQ(r.status, 0) << r.out;
    EXPECT_NE(r.out.find("Neumann problem: assigned 0.0 to vertex 15\n"), std::string::npos) << r.out;
    // As without the lost condition: eps dV/dy = -eps0 in each layer, 0 at vertex 15 (y = 1).
    const auto pot = test_support::read_vtk(c.dir / "fichpot.vtu");
    const auto& v = pot.point_data.at("Potential (V)").values;
    const auto exact = [](double y) { return -(std::min(y, 0.5) + std::max(y - 0.5, 0.0) / 4) + 0.625; };
    for (std::size_t p = 0; p < pot.points.size(); ++p)
      EXPECT_NEAR(v[p], exact(pot.points[p][1]), 1e-9) << "y = " << pot.points[p][1];
  }
}

// ---- failures ------------------------------------------------------------------------------

TEST(Run, FailedInputCheckEndsBeforeTheMesh) {
  run_case c;
  auto k = two_layer_case("mesh.mfm", 1.0);
  k.dirichlet.push_back({"Again", true, {4, 4}, 2.0, false, {}, ""});
  c.write("case.dat.xml", k.text());
  c.write("materials.dat.xml", es_test::materials_text(two_layer_materials));
  const auto r = c.run("-xml case.dat.xml");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "Input data check failed\n");
  EXPECT_NE(r.out.find("ERROR: duplicated reference in Dirichlet B.C. by constant 4\n"),
            std::string::npos);
  EXPECT_EQ(r.out.find("Loading the mesh"), std::string::npos);
  EXPECT_FALSE(c.exists("fichpot"));
}

TEST(Run, BlockingVertexWithoutAMeshFileFails) {
  run_case c;
  case_file k;
  k.mesh = "missing.mfm";
  k.neumann = {{"Zero", true, {1}, 0.0, false, {}, ""}};
  k.materials = {{"1", "Vacuum"}};
  c.write("case.dat.xml", k.text());
  c.write("materials.dat.xml", es_test::materials_text(two_layer_materials));
  const auto r = c.run("-xml case.dat.xml");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "Error assigning blocking node\n");
  EXPECT_NE(r.out.find("Neumann problem: assigning 0.0 to last vertex\n"
                       "Neumann problem: error opening mesh file\n"),
            std::string::npos)
      << r.out;
}

// The dialogue's messages go to the screen only, as those of the data file do: a run that
// fails leaves no report file behind.
TEST(Run, DialogueErrorsLeaveNoReportFile) {
  const std::string dirichlet = "1\n0\n1\n0\n1\n1\n0.0\n0\n3\n1\n0\n0\n0\n1\n1\n2\n1.0 1.0\n";
  const struct {
    std::string input, err;
  } cases[] = {
      {"missing.mfm\nfichpot\nfiche\n" + dirichlet, "ERROR: leema/open (missing.mfm)"},
      {"mesh.mfm\nfichpot\n", "ERROR: endat/read (electric field file name), end of the data input\n"},
  };
  for (const auto& k : cases) {
    run_case c;
    const auto r = c.run("", k.input);
    EXPECT_EQ(r.status, 1) << k.input;
    EXPECT_NE(r.err.find(k.err), std::string::npos) << r.err;
    EXPECT_FALSE(c.exists("OUTPUT")) << k.input;
  }
}

TEST(Run, CommandLineOtherThanXmlIsRefused) {
  run_case c;
  auto r = c.run("-dat case.dat.xml");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err,
            "ERROR: fopen/get_command_argument, the first command argument is not recognized "
            "(must be -xml)\n");
  r = c.run("-xml a b");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "ERROR: fopen/get_command_argument, too many arguments\n");
}

TEST(Run, ErrorStopsEndWithStatusOneAndNoResults) {
  struct failure {
    std::string name;
    std::function<void(const run_case&, case_file&)> setup;
    std::string err;  // expected on standard error (contained)
    std::string out;  // expected on standard output (contained), may be empty
  };
  const std::vector<failure> cases = {
      {"mesh without extension", [](const run_case&, case_file& k) { k.mesh = "mesh"; },
       "STOP Mesh file has not extension: unable to identify mesh format\n", ""},
      {"unknown mesh extension", [](const run_case&, case_file& k) { k.mesh = "mesh.msh"; },
       "STOP Unrecognized mesh file extension \"msh\" (mesh.msh): meshes are read from .mfm, .mum or .unv files; "
       "from a mesh generator, export a universal file (.unv) and convert it with scripts/convert-unv",
       ""},
      // Without a Dirichlet condition the blocking vertex is sought first: the same stop.
      {"unknown mesh extension, no Dirichlet condition",
       [](const run_case&, case_file& k) {
         k.mesh = "mesh.msh";
         k.dirichlet.clear();
       },
       "STOP Unrecognized mesh file extension \"msh\" (mesh.msh)", "Neumann problem: assigning 0.0 to last vertex\n"},
      {"dot in a folder name", [](const run_case&, case_file& k) { k.mesh = "run.1/case"; },
       "STOP Unrecognized mesh file extension \"1/case\" (run.1/case)", ""},
      {"subdomain without material",
       [](const run_case&, case_file& k) { k.materials.pop_back(); },
       "STOP there is no permitivity assigned to the domain\n", ""},
      {"point charge outside the mesh",
       [](const run_case&, case_file& k) { k.points = {{"P", {2.0}, {2.0}, {1e-12}}}; },
       "Error in baric", "Last xp"},
      {"temperature count differs",
       [](const run_case& c, case_file& k) {
         k.materials[1].second = "Warm";
         k.temperature = "t.mff";
         c.write("t.mff", "3 1 2 3\n");
       },
       "STOP Error (temperature): nverteta /= nver\n", ""},
      {"temperature file without extension",
       [](const run_case&, case_file& k) {
         k.materials[1].second = "Warm";
         k.temperature = "temperature";
       },
       "STOP Error (temperature): file has not extension\n", ""},
      {"unknown material function",
       [](const run_case&, case_file& k) { k.materials[1].second = "Mystery"; }, "",
       "ERROR: Relative permittivity: Mystery, Function descriptor not found\n"},
      {"net charge without Dirichlet condition",
       [](const run_case&, case_file& k) {
         k.dirichlet.clear();
         k.area = {{"Rho", {1}, 1e-9}};
       },
       "", "     The problem has no solution\n"},
  };
  for (const auto& f : cases) {
    run_case c;
    c.write("mesh.mfm", two_layer_grid().mfm());
    auto k = two_layer_case("mesh.mfm", 1.0);
    f.setup(c, k);
    c.write("case.dat.xml", k.text());
    c.write("materials.dat.xml",
            es_test::materials_text({two_layer_materials[0], two_layer_materials[1],
                                     {"Warm", "A temperature dependant table", "Isotropic",
                                      {2.0, 6.0}, {}, {0.0, 100.0}},
                                     {"Mystery", "A function", "", {}, {}, {}}}));
    const auto r = c.run("-xml case.dat.xml");
    EXPECT_EQ(r.status, 1) << f.name << "\n" << r.out << r.err;
    EXPECT_NE(r.err.find(f.err), std::string::npos) << f.name << ": " << r.err;
    EXPECT_NE(r.out.find(f.out), std::string::npos) << f.name << ": " << r.out;
    EXPECT_FALSE(c.exists("fichpot")) << f.name;
    EXPECT_FALSE(c.exists("u.dat")) << f.name;
  }
}

}  // namespace
