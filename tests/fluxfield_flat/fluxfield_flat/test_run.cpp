// fluxfield_flat end to end: the program run on small cases in a scratch folder, its
// result files read back through VTK and compared with exact solutions.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "../../electric_flat/kernel/kernel_fixtures.hpp"
#include "../unset_hb_lists.hpp"
#include "flux_cases.hpp"
#include "magnetostatics.hpp"
#include "test_support.hpp"

namespace {

using flux_test::case_file;
using flux_test::material;
using magnetic2d::mu0;
using magnetic_test::grid;

const std::string program = FLUXFIELD_FLAT_PROGRAM;

struct run_case {
  test_support::scratch_dir dir{"flux-run"};
  test_support::run_result result;

  // `files`: further files of the case (name, text), such as a GR2 curve.
  run_case(const case_file& c, const std::vector<material>& mats, const grid& g, const std::string& args = "-xml",
           const std::string& qa = {}, const std::vector<std::pair<std::string, std::string>>& files = {}) {
    test_support::write_file(dir / "mesh.mfm", g.mfm());
    test_support::write_file(dir / "local.dat.xml", c.text());
    test_support::write_file(dir / "materials.dat.xml", flux_test::materials_text(mats));
    if (!qa.empty()) test_support::write_file(dir / "case.dat", qa);
    for (const auto& [name, text] : files) test_support::write_file(dir / name, text);
    result = test_support::run(program + (args.empty() ? "" : " " + args), dir.path());
  }
  test_support::vtk_grid vtk(const std::string& name) const { return test_support::read_vtk(dir / name); }
  std::string file(const std::string& name) const { return test_support::read_file(dir / name); }
};

// The slab [0, 0.1] x [0, 0.02] between A = 0 walls carrying J = 1e6 A/m², in two
// materials of mu_r = 2 (subdomain 1 left of x = 0.05, 3 right of it).
constexpr double w = 0.1, J = 1e6, mur = 2.0;
grid slab_grid() {
  grid g;
  g.nx = 8;
  g.ny = 2;
  g.lx = w;
  g.ly = 0.02;
  g.subdomain = [](double x, double) { return x < w / 2 ? 1 : 3; };
  return g;
}
case_file slab_case() {
  case_file c;
  c.dirichlet = {{"walls", {flux_test::constant({4, 2}, 0.0)}}};
  c.volume_density = {{"left", {flux_test::constant({1}, J)}}};
  c.volume_currents = {{"right", {3}, J * w / 2 * 0.02}};
  c.materials = {{"1", "core"}, {"3", "core"}};
  return c;
}
const std::vector<material> core{{"core", {mur}, {}, {}, {}}};

// The same case as a question-answer file.
const std::string answers_head =
    "mesh.mfm\nout_solution_J\nout_density_J\nout_magfield_J\nout_induc_J\n"
    "2\n4 2\n0.0\n2 2\n0.0\n"            // Dirichlet: lines 4 and 2 at 0
    "0\n"                                 // Neumann
    "2\n1\n1 2\n1e6\n2\n3 2\n1000\n"  // a density on 1, a current on 3
    "0\n";                                // surface sources
const std::string slab_answers = answers_head +
                                 "2\n0\n"  // two domains, all linear
                                 "1\n1\n2\n2 2\n3\n1\n2\n2 2\n"
                                 "3\n1\n";

double exact(double x) { return mu0 * mur * J * x * (w - x) / 2; }

TEST(FluxfieldFlatRun, SlabGivesTheExactPotentialAndPerMaterialFields) {
  const run_case r(slab_case(), core, slab_grid());
  ASSERT_EQ(r.result.status, 0) << r.result.err;
  EXPECT_NE(r.result.out.find("the linear system has been solved\n" + std::string(54, '-') + "\n"), std::string::npos);
  EXPECT_EQ(r.result.out.substr(r.result.out.size() - 19), "END OF THE PROGRAM\n");

  const auto a = r.vtk("out_solution_J.vtu");
  const auto& pot = a.point_data.at("Magnetic vector potential (Wb/m)");
  ASSERT_EQ(pot.tuples, 27);
  for (std::size_t p = 0; p < a.points.size(); ++p)
    EXPECT_NEAR(pot.values[p], exact(a.points[p][0]), 1e-12 * exact(w / 2)) << "x " << a.points[p][0];

  // One file of each field (VTK reads are slow): B of material 1 and H of material 3.
  const auto bfile = r.vtk("out_induc_J1.vtu");
  const auto hfile = r.vtk("out_magfield_J3.vtu");
  EXPECT_EQ(bfile.cells.size(), 16u);
  EXPECT_EQ(bfile.points.size(), 15u);  // five columns of three vertices
  const auto& b = bfile.point_data.at("Magnetic flux density (T)");
  const auto& h = hfile.point_data.at("Magnetic field (A/m)");
  ASSERT_EQ(b.components, 3);
  ASSERT_EQ(h.components, 3);
  // B_y is linear in x and a vertex of the middle row has three triangles on each side
  // in its own material, so the mean there is exact; H = B / (mu0 mur).
  for (std::size_t p = 0; p < bfile.points.size(); ++p) {
    const double x = bfile.points[p][0], xh = hfile.points[p][0];
    if (std::abs(bfile.points[p][1] - 0.01) > 1e-9 || std::abs(x - 0.025) > 1e-9) continue;
    EXPECT_NEAR(b.values[3 * p + 1], mu0 * mur * J * (x - w / 2), 1e-12);
    EXPECT_EQ(b.values[3 * p + 2], 0.0);
    ASSERT_NEAR(xh, 0.075, 1e-9);  // the submeshes list their vertices alike
    EXPECT_NEAR(h.values[3 * p + 1], J * (xh - w / 2), 1e-6);
  }
  const auto pvd = r.vtk("out_induc_J.pvd");
  ASSERT_EQ(pvd.datasets.size(), 2u);
  EXPECT_EQ(pvd.datasets[0].second, "out_induc_J1.vtu");
  EXPECT_EQ(pvd.datasets[1].second, "out_induc_J3.vtu");

  // .mff: the count, then the values; B and H hold two values per vertex.
  for (const auto& [name, count] : std::vector<std::pair<std::string, int>>{
           {"out_solution_J.mff", 27}, {"out_induc_J.mff", 54}, {"out_magfield_J.mff", 54}}) {
    std::istringstream in(r.file(name));
    int n = 0;
    in >> n;
    EXPECT_EQ(n, count) << name;
    int values = 0;
    double v = 0;
    while (in >> v) ++values;
    EXPECT_EQ(values, count) << name;
  }
}

TEST(FluxfieldFlatRun, QuestionAnswerTwinWritesTheSameFiles) {
  const run_case xml(slab_case(), core, slab_grid(), "-xml ignored.xml");
  ASSERT_EQ(xml.result.status, 0) << xml.result.err;
  const run_case qa(slab_case(), core, slab_grid(), "case.dat", slab_answers);
  ASSERT_EQ(qa.result.status, 0) << qa.result.err << qa.result.out;
  EXPECT_NE(qa.result.out.find("File containing the mesh?\nFile for the solution?\n"), std::string::npos);
  EXPECT_NE(qa.result.out.find("\n\n" + std::string(58, '-') + "\nthe data has been read\n"), std::string::npos);
  for (const std::string name : {"out_solution_J.mff", "out_induc_J.mff", "out_magfield_J.mff"})
    EXPECT_EQ(qa.file(name), xml.file(name)) << name;
}

// A curve B = mu0 mur H is a linear material: the iteration converges at once and the
// potential is the linear run's.
TEST(FluxfieldFlatRun, StraightCurveGivesTheLinearPotential) {
  const std::vector<double> h{0, 1e4, 2e4, 1e5};
  std::vector<double> b;
  for (const double v : h) b.push_back(mu0 * mur * v);
  const std::vector<material> mats{{"core", {mur}, {}, {}, {}}, {"iron", {}, h, b, {}}};
  auto c = slab_case();
  c.materials = {{"1", "iron"}, {"3", "core"}};
  c.tolerance = 1e-3;
  const run_case r(c, mats, slab_grid());
  ASSERT_EQ(r.result.status, 0) << r.result.err;
  EXPECT_NE(r.result.out.find("starting iterations\n"), std::string::npos);
  EXPECT_NE(r.result.out.find("\n" + std::string(52, '-') + "\nconvergence at iteration: 1\n"), std::string::npos);
  const auto a = r.vtk("out_solution_J.vtu");
  const auto& pot = a.point_data.at("Magnetic vector potential (Wb/m)");
  for (std::size_t p = 0; p < a.points.size(); ++p)
    EXPECT_NEAR(pot.values[p], exact(a.points[p][0]), 1e-9 * exact(w / 2));
}

// A saturating iron that three iterations cannot settle: the run still writes the last
// iterate's results and ends normally, and its last line says they are not converged
// and what to change. With iterations enough, no such line.
TEST(FluxfieldFlatRun, AnUnconvergedIterationEndsTheRunWithAWarning) {
  const std::vector<double> h{0, 100, 200, 1000, 10000, 100000}, b{0, 1.0, 1.4, 1.7, 1.9, 2.0};
  const std::vector<material> mats{{"core", {mur}, {}, {}, {}}, {"iron", {}, h, b, {}}};
  auto c = slab_case();
  c.materials = {{"1", "iron"}, {"3", "core"}};
  c.iterations = 3;
  const run_case r(c, mats, slab_grid());
  ASSERT_EQ(r.result.status, 0) << r.result.err;
  const std::string& out = r.result.out;
  EXPECT_NE(out.find("\nno convergence in 3 iterations\n"), std::string::npos);
  const std::string warning =
      "WARNING: the B-H iteration did not converge in 3 iterations (relative change ";
  const auto at = out.rfind(warning);
  ASSERT_NE(at, std::string::npos) << out.substr(out.size() - std::min<std::size_t>(out.size(), 600));
  const std::string last = out.substr(at);
  EXPECT_EQ(std::count(last.begin(), last.end(), '\n'), 1) << "not the last line:\n" << last;
  EXPECT_NE(last.find(", tolerance 1.00E-04): the results written are those of the last iterate, not converged; "
                      "allow more iterations, loosen the tolerance or check the first points of the H-B curves "
                      "(docs/fluxfield_flat.md, \"B-H iteration\")\n"),
            std::string::npos)
      << last;
  EXPECT_LT(out.rfind("END OF THE PROGRAM\n"), at);
  // The last iterate's results are all there: A grows from the walls, B in the iron.
  const auto a = r.vtk("out_solution_J.vtu").point_data.at("Magnetic vector potential (Wb/m)");
  EXPECT_GT(*std::max_element(a.values.begin(), a.values.end()), 0.0);
  EXPECT_FALSE(r.vtk("out_induc_J1.vtu").cells.empty());
  for (const std::string name : {"out_solution_J.mff", "out_induc_J.mff", "out_magfield_J.mff", "out_induc_J.pvd"})
    EXPECT_FALSE(r.file(name).empty()) << name;

  c.iterations = 2000;
  const run_case settled(c, mats, slab_grid());
  ASSERT_EQ(settled.result.status, 0) << settled.result.err;
  EXPECT_NE(settled.result.out.find("convergence at iteration: "), std::string::npos);
  EXPECT_EQ(settled.result.out.find("WARNING"), std::string::npos);
  EXPECT_TRUE(settled.result.out.ends_with("END OF THE PROGRAM\n"));
}

// The slab in one material read from an mfm, a mum and a universal file: the same A.
TEST(FluxfieldFlatRun, MeshFormatsGiveTheSamePotential) {
  grid g = slab_grid();
  g.subdomain = [](double, double) { return 1; };
  case_file c = slab_case();
  c.volume_density = {{"all", {flux_test::constant({1}, J)}}};
  c.volume_currents.clear();
  c.materials = {{"1", "core"}};
  std::vector<std::string> potentials;
  for (const std::string ext : {"mfm", "mum", "unv"}) {
    c.mesh = "slab." + ext;
    test_support::scratch_dir dir("flux-formats");
    test_support::write_file(dir / "local.dat.xml", c.text());
    test_support::write_file(dir / "materials.dat.xml", flux_test::materials_text(core));
    if (ext == "unv") {
      test_support::write_file(dir / c.mesh, g.unv());
    } else {
      const auto mesh = magnetic_test::mesh_of(g);
      if (ext == "mfm") kernel_fixtures::write_mfm(dir / c.mesh, mesh);
      else kernel_fixtures::write_mum(dir / c.mesh, mesh);
    }
    const auto r = test_support::run(program + " -xml", dir.path());
    ASSERT_EQ(r.status, 0) << ext << "\n" << r.err;
    std::istringstream in(test_support::read_file(dir / "out_solution_J.mff"));
    int n = 0;
    in >> n;
    ASSERT_EQ(n, 27) << ext;
    for (int v = 1; v <= n; ++v) {
      float a = 0;
      in >> a;
      const int i = (v - 1) % (g.nx + 1);
      EXPECT_NEAR(a, exact(i * w / g.nx), 1e-6 * exact(w / 2)) << ext << " vertex " << v;
    }
  }
}

// References the mesh lacks: one warning line per entry, the run goes on; a material
// whose subdomain has no triangle writes files without cells.
TEST(FluxfieldFlatRun, MaterialWithoutTrianglesWritesEmptyFiles) {
  auto c = slab_case();
  c.materials.push_back({"9", "core"});
  c.dirichlet[0].parts[0].refs.push_back(12);
  c.surface_density = {{"sheet", {flux_test::constant({13}, 1.0)}}};
  const run_case r(c, core, slab_grid());
  ASSERT_EQ(r.result.status, 0) << r.result.err;
  const std::string all = r.result.out + r.result.err;
  EXPECT_NE(all.find("WARNING: Dirichlet B.C. entry 3: line reference 12 is on no edge of the mesh"), std::string::npos)
      << all;
  EXPECT_NE(all.find("WARNING: surface current source entry 1: line reference 13 is on no edge of the mesh"),
            std::string::npos);
  EXPECT_NE(all.find("WARNING: material entry 3: subdomain reference 9 is on no triangle of the mesh"),
            std::string::npos);
  const auto b = r.vtk("out_induc_J9.vtu");
  EXPECT_TRUE(b.cells.empty());
  EXPECT_TRUE(b.points.empty());
  EXPECT_EQ(r.vtk("out_magfield_J.pvd").datasets.size(), 3u);
}

TEST(FluxfieldFlatRun, FailuresEndWithAMessageAndStatusOne) {
  struct bad {
    std::string what;
    case_file c;
    std::string args, qa, message;
  };
  auto no_dirichlet = slab_case();
  no_dirichlet.dirichlet.clear();
  auto twice = slab_case();
  twice.dirichlet.push_back({"again", {flux_test::constant({2}, 1.0)}});
  auto both = slab_case();
  both.neumann = {{"top", {flux_test::constant({4}, 1.0)}}};
  auto one_point = slab_case();
  one_point.materials = {{"1", "point"}, {"3", "core"}};
  auto negative = slab_case();
  negative.materials = {{"1", "core"}, {"3", "negative"}};
  auto named = slab_case();
  named.dirichlet = {{"walls", {flux_test::constant({4}, 0.0), flux_test::function({2})}}};
  named.dirichlet[0].parts[1].name = "Example_1";
  auto nowhere = slab_case();
  nowhere.dirichlet = {{"walls", {flux_test::constant({14}, 0.0)}}};
  auto extension = slab_case();
  extension.mesh = "mesh.dat";
  auto no_iterations = slab_case();
  no_iterations.materials = {{"1", "iron"}, {"3", "core"}};
  no_iterations.iterations = 0.5;
  // "No nonlinear materials", then domain 1 answered nonlinear.
  const std::string linear_declared = answers_head + "2\n0\n1\n0\n3\n0 100 200\n0 1 1.5\n3\n1\n2\n2 2\n3\n1\n";
  for (const auto& [what, c, args, qa, message] : std::vector<bad>{
           {"no argument", slab_case(), "", "", "ERROR: at least one Dirichlet B.C. reference must exist"},
           {"no Dirichlet", no_dirichlet, "-xml", "", "input data checking failed"},
           {"duplicated", twice, "-xml", "", "ERROR: duplicated Dirichlet reference 2"},
           {"both kinds", both, "-xml", "", "ERROR: the same reference is used in Neumann and Dirichlet B.C. 4"},
           {"extension", extension, "-xml", "", "Unrecognized mesh file extension"},
           {"unknown function", named, "-xml", "",
            "Dirichlet condition entry 2 (reference 2) names the function \"Example_1\"; the one function known is "
            "User_Defined"},
           {"line rule", slab_case(), "case.dat", answers_head + "2\n0\n1\n1\n2\n2 2\n3\n1\n2\n2 2\n3\n3\n",
            "the line quadrature option is 3 (1 two-point Gauss, 2 end points)"},
           {"Dirichlet nowhere", nowhere, "-xml", "",
            "no Dirichlet line reference of the data is on an edge of the mesh mesh.mfm: A is fixed nowhere"},
           {"missing data file", slab_case(), "nothing.dat", "", "datafile cannot be open"},
           {"one point", one_point, "-xml", "",
            "the H-B curve of the material of subdomain 1 has 1 points; at least two are needed"},
           {"negative", negative, "-xml", "",
            "the relative magnetic permeability of the material of subdomain 3 is -3.0000000000000000; it must be "
            "positive"},
           {"no iterations", no_iterations, "-xml", "", "the maximum number of nonlinear iterations is 0"},
           {"linear declared", slab_case(), "case.dat", linear_declared,
            "the data declare no nonlinear materials, but 1 domain(s) have an H-B curve (the first is domain 1)"},
       }) {
    const std::vector<material> mats{{"core", {mur}, {}, {}, {}},
                                     {"iron", {}, {0, 100, 200}, {0, 1, 1.5}, {}},
                                     {"point", {}, {0}, {0}, {}},
                                     {"negative", {-3.0}, {}, {}, {}}};
    const run_case r(c, mats, slab_grid(), args, qa);
    EXPECT_EQ(r.result.status, 1) << what;
    EXPECT_NE((r.result.out + r.result.err).find(message), std::string::npos)
        << what << "\n" << r.result.out << r.result.err;
  }
}

}  // namespace

// An H-B list with a value left unset would put a point at 0 that nobody wrote: the
// run is refused, naming the GR2 file or the answer and the line, before any result.
TEST(FluxfieldFlatRun, HBListsWithAValueLeftUnsetAreRefusedNamingTheLine) {
  auto c = slab_case();
  c.materials = {{"1", "iron"}, {"3", "core"}};
  const std::vector<material> mats{{"core", {mur}, {}, {}, {}}, {"iron", {}, {}, {}, "iron.gr2"}};
  // Domain 1 nonlinear, its point count on the line after qa_head.
  const std::string qa_head = answers_head + "2\n1\n1e-4\n500\n1\n0\n";
  const int count_line = static_cast<int>(std::count(qa_head.begin(), qa_head.end(), '\n')) + 1;
  const auto written = [](const run_case& r) {
    std::vector<std::string> out;
    for (const auto& e : std::filesystem::directory_iterator(r.dir.path()))
      if (e.path().filename().string().starts_with("out_")) out.push_back(e.path().filename().string());
    return out;
  };
  for (const auto& row : magnetic_test::unset_hb_lists()) {
    const run_case xml(c, mats, slab_grid(), "-xml", {}, {{"iron.gr2", row.gr2}});
    EXPECT_EQ(xml.result.status, 1) << row.what;
    EXPECT_NE(xml.result.err.find("ERROR: /H-B table/From file: GR2 file format failure: " + magnetic_test::gr2_error(row)),
              std::string::npos)
        << row.what << "\n" << xml.result.err;
    EXPECT_TRUE(written(xml).empty()) << row.what;

    const std::string qa = qa_head + row.gr2.substr(row.gr2.find('\n') + 1) + "3\n1\n2\n2 2\n3\n1\n";
    const run_case answers(c, mats, slab_grid(), "case.dat", qa);
    EXPECT_EQ(answers.result.status, 1) << row.what;
    EXPECT_NE(answers.result.err.find("ERROR: " + magnetic_test::qa_error(row, count_line)), std::string::npos)
        << row.what << "\n" << answers.result.err;
    EXPECT_TRUE(written(answers).empty()) << row.what;
  }
}
