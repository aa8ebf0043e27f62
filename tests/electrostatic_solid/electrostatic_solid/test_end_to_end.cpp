// Runs of the program itself on cases with known solutions, read back from the result
// files: a plate capacitor with two dielectric layers (exact for linear elements), a
// spherical capacitor refined towards its capacitance, and the mesh cache.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <sstream>

#include "bloqueo.hpp"
#include "case_files.hpp"
#include "elements3d.hpp"
#include "kernel/kernel_fixtures.hpp"
#include "morse_solver.hpp"
#include "solid_cases.hpp"
#include "sparse_direct.hpp"
#include "test_support.hpp"

namespace {

namespace fs = std::filesystem;
const std::string program = ELECTROSTATIC_SOLID_PROGRAM;
constexpr double eps0 = 8.854e-12;

struct run_case {
  test_support::scratch_dir dir{"es3d-run"};

  void write(const std::string& name, const std::string& text) const { test_support::write_file(dir / name, text); }
  test_support::run_result run(const std::string& args = "-xml data.xml", const std::string& input = {}) const {
    return test_support::run(program + (args.empty() ? "" : " " + args), dir.path(), input);
  }
  std::string read(const std::string& name) const { return test_support::read_file(dir / name); }
};

// The per-element field file: the count, then three components per element.
std::vector<std::array<double, 3>> element_field(const std::string& text) {
  std::istringstream in(text);
  int n = 0;
  in >> n;
  std::vector<std::array<double, 3>> e(static_cast<std::size_t>(n));
  for (auto& v : e) in >> v[0] >> v[1] >> v[2];
  return e;
}

// ---- two-layer plate capacitor -------------------------------------------------------

// Ground on z = 0 (faces 1), `volts` on z = 1 (faces 2); relative permittivity 1 below
// z = 0.5 (domain 1) and 4 above (domain 2). The potential is piecewise linear: 0.8 of
// the voltage at the interface, fields -1.6 and -0.4 V/m per volt.
solid_test::box two_layer_box() {
  solid_test::box b;
  b.nx = 2;
  b.ny = 2;
  b.nz = 4;
  b.domain = [](const solid_test::point& g) { return g[2] < 0.5 ? 1 : 2; };
  return b;
}

void write_two_layer(const run_case& c, const std::string& mesh, double volts) {
  solid_test::case_file f;
  f.mesh = mesh;
  f.dirichlet = {solid_test::by_constant("Ground", {1}, 0.0), solid_test::by_constant("Plate", {2}, volts)};
  f.materials = {{"1", "Vacuum"}, {"2", "Dielectric"}};
  c.write("data.xml", f.text());
  c.write("materials.dat.xml", solid_test::materials_text({solid_test::isotropic("Vacuum", 1.0), solid_test::isotropic("Dielectric", 4.0)}));
}

void expect_two_layer(const run_case& c, const solid_test::tet_mesh& m, double volts) {
  const auto pot = test_support::read_vtk(c.dir / "fichpot.vtu");
  const auto& v = pot.point_data.at("Potential (V)");
  ASSERT_EQ(v.tuples, m.nver());
  for (std::size_t p = 0; p < pot.points.size(); ++p) {
    const double z = pot.points[p][2];
    const double exact = z <= 0.5 ? 1.6 * volts * z : volts * (0.8 + 0.4 * (z - 0.5));
    EXPECT_NEAR(v.values[p], exact, 1e-9 * volts) << "z = " << z;
  }
  // The field is constant in each layer (single precision in the file).
  const auto e = element_field(c.read("fichgradpot"));
  ASSERT_EQ(static_cast<int>(e.size()), m.nel());
  for (int k = 0; k < m.nel(); ++k) {
    const double ez = m.nsd[static_cast<std::size_t>(k)] == 1 ? -1.6 * volts : -0.4 * volts;
    EXPECT_NEAR(e[static_cast<std::size_t>(k)][0], 0.0, 1e-5 * volts);
    EXPECT_NEAR(e[static_cast<std::size_t>(k)][1], 0.0, 1e-5 * volts);
    EXPECT_NEAR(e[static_cast<std::size_t>(k)][2], ez, 1e-5 * volts) << "element " << k + 1;
  }
  const auto field = test_support::read_vtk(c.dir / "fichgradpot.vtu");
  EXPECT_EQ(field.point_data.at("Electric field (V/m)").components, 3);
  // One record each: the count, then the values on the same line.
  EXPECT_EQ(c.read("fichpot").substr(0, std::to_string(m.nver()).size() + 1), std::to_string(m.nver()) + " ");
  const std::string gradient = c.read("fichgradpot");
  EXPECT_EQ(gradient.find('\n'), gradient.size() - 1);
}

TEST(SolidEndToEnd, TwoLayerPlateCapacitorIsExactOnTextAndBinaryMeshes) {
  const auto m = two_layer_box().build();
  std::string text_potential;
  for (const std::string mesh : {"plate.mfm", "plate.mum"}) {
    run_case c;
    if (mesh.ends_with("mfm"))
      c.write(mesh, m.mfm());
    else
      ASSERT_TRUE(m.write_mum(c.dir / mesh));
    write_two_layer(c, mesh, 10.0);
    const auto r = c.run();
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("Number of mesh elements      : 96\n"), std::string::npos);
    EXPECT_NE(r.out.find("Number of degrees of freedom : 45\n"), std::string::npos);
    EXPECT_NE(r.out.find("Euclidean norm of the error = "), std::string::npos);
    EXPECT_EQ(r.err, "End of the execution\n");
    // The result files read back by VTK once; the binary mesh gives the same numbers.
    if (text_potential.empty()) {
      expect_two_layer(c, m, 10.0);
      text_potential = c.read("fichpot");
    } else {
      EXPECT_EQ(c.read("fichpot"), text_potential);
    }
  }
}

// ---- spherical capacitor -------------------------------------------------------------

// The capacitance of the shell 1 <= r <= 2 from the field energy of one octant:
// C = 8 * 2 W / V^2, W = 1/2 sum eps |E|^2 volume.
double octant_capacitance(int n) {
  const auto m = solid_test::shell_octant(1.0, 2.0, n, n);
  run_case c;
  c.write("shell.mfm", m.mfm());
  solid_test::case_file f;
  f.mesh = "shell.mfm";
  f.dirichlet = {solid_test::by_constant("Inner", {1}, 1.0), solid_test::by_constant("Outer", {2}, 0.0)};
  c.write("data.xml", f.text());
  c.write("materials.dat.xml", solid_test::materials_text({solid_test::isotropic("Vacuum", 2.0)}));
  const auto r = c.run();
  EXPECT_EQ(r.status, 0) << r.out << r.err;
  const auto e = element_field(c.read("fichgradpot"));
  double energy2 = 0.0;
  for (int k = 0; k < m.nel(); ++k) {
    const auto& v = e[static_cast<std::size_t>(k)];
    energy2 += 2.0 * eps0 * (v[0] * v[0] + v[1] * v[1] + v[2] * v[2]) * m.volume(k);
  }
  return 8 * energy2;
}

// A potential beyond single precision: the run stops naming the file and the value
// instead of writing Infinity into its single-precision files.
TEST(SolidEndToEnd, APotentialBeyondSinglePrecisionStopsTheRun) {
  const auto m = two_layer_box().build();
  run_case c;
  c.write("plate.mfm", m.mfm());
  write_two_layer(c, "plate.mfm", 1e40);
  const auto r = c.run();
  EXPECT_EQ(r.status, 1) << r.out;
  EXPECT_NE(r.err.find("beyond single precision"), std::string::npos) << r.err;
  EXPECT_FALSE(std::filesystem::exists(c.dir / "fichpot"));
}

TEST(SolidEndToEnd, SphericalCapacitorConvergesToItsCapacitance) {
  const double exact = 4 * std::numbers::pi * 2.0 * eps0 * 1.0 * 2.0 / (2.0 - 1.0);
  double previous = 0.0;
  for (const int n : {2, 4, 8}) {
    const double error = std::abs(octant_capacitance(n) / exact - 1);
    if (previous > 0) {
      EXPECT_LT(error, previous / 2.5) << "n = " << n;
    }
    previous = error;
  }
  EXPECT_LT(previous, 0.02);
}

// ---- a strong dielectric contrast ----------------------------------------------------

// The unit cube of 20^3 cubes between 0 V (z = 0) and 100 V (z = 1) with a sphere of
// radius 0.3 and relative permittivity 1000 at its centre: the data file's solver
// settings (tolerance 1e-50, 1000 iterations) give the potential of a direct solve of
// the same linear-element system.
TEST(SolidEndToEnd, HighPermittivitySphereMatchesADirectSolve) {
  solid_test::box box;
  box.nx = box.ny = box.nz = 20;
  box.domain = [](const solid_test::point& g) {
    const double r2 = (g[0] - 0.5) * (g[0] - 0.5) + (g[1] - 0.5) * (g[1] - 0.5) + (g[2] - 0.5) * (g[2] - 0.5);
    return r2 < 0.09 ? 2 : 1;
  };
  const auto m = box.build();
  run_case c;
  c.write("cube.mfm", m.mfm());
  solid_test::case_file f;
  f.mesh = "cube.mfm";
  f.dirichlet = {solid_test::by_constant("Ground", {1}, 0.0), solid_test::by_constant("Top", {2}, 100.0)};
  f.materials = {{"1", "Air"}, {"2", "Sphere"}};
  c.write("data.xml", f.text());
  c.write("materials.dat.xml",
          solid_test::materials_text({solid_test::isotropic("Air", 1.0), solid_test::isotropic("Sphere", 1000.0)}));
  const auto r = c.run();
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  const auto line = r.out.find("Euclidean norm of the error = ");
  ASSERT_NE(line, std::string::npos) << r.out;
  const auto after = r.out.find(" after ", line);
  ASSERT_NE(after, std::string::npos) << r.out;
  EXPECT_LT(std::stoi(r.out.substr(after + 7)), 1000) << r.out.substr(line, 80);

  // The same system assembled here and solved by the sparse LDLt.
  const auto mesh = solid_test::prepared(m);
  const auto n = static_cast<std::size_t>(mesh.nver);
  std::vector<double> a(static_cast<std::size_t>(mesh.nemm), 0.0);
  for (int e = 1; e <= mesh.nel; ++e) {
    const double eps = eps0 * (mesh.nsd(static_cast<std::size_t>(e)) == 2 ? 1000.0 : 1.0);
    kernel3d::ensacmor(kernel3d::matlap_orto(mesh, e, 0.0, {eps, eps, eps}), mesh.ib, mesh.jb,
                       {mesh.mm(1, e), mesh.mm(2, e), mesh.mm(3, e), mesh.mm(4, e)}, a);
  }
  fem::array1<int> nrvg(n, 0);
  for (std::size_t v = 1; v <= n; ++v) {
    if (mesh.z(3, v) == 0.0) nrvg(v) = 1;
    if (mesh.z(3, v) == 1.0) nrvg(v) = 2;
  }
  const std::vector<int> refs{1, 2};
  const std::vector<double> values{0.0, 100.0};
  const auto lists = bloqueo::calprebloqueo(mesh, nrvg, refs);
  std::vector<double> b(n, 0.0);
  bloqueo::blomamorc(a, mesh, nrvg, refs, values, lists, b);
  bloqueo::bloseg3dc(b, values, lists);
  std::vector<std::int64_t> start{0};
  std::vector<int> columns;
  std::vector<double> lower;
  for (std::size_t i = 1; i <= n; ++i) {
    for (int q = mesh.ib(i); q < mesh.ib(i + 1); ++q)
      if (const int col = mesh.jb(static_cast<std::size_t>(q) + 1); col <= static_cast<int>(i)) {
        columns.push_back(col);
        lower.push_back(a[static_cast<std::size_t>(q)]);
      }
    start.push_back(static_cast<std::int64_t>(columns.size()));
  }
  kernel2d::sparse_ldlt<double> direct;
  const auto outcome = direct.factorize(static_cast<int>(n), start, columns, lower, 1e-12);
  ASSERT_EQ(outcome.null_row, 0);
  direct.solve(b);

  const auto pot = test_support::read_vtk(c.dir / "fichpot.vtu");
  const auto& v = pot.point_data.at("Potential (V)");
  ASSERT_EQ(v.values.size(), n);
  double largest = 0.0;
  for (std::size_t i = 0; i < n; ++i) largest = std::max(largest, std::abs(v.values[i] - b[i]));
  EXPECT_LT(largest, 1e-6 * 100.0);
  // Not a problem the uniform field solves: the sphere bends the potential.
  EXPECT_GT(std::abs(b[static_cast<std::size_t>(box.id(10, 10, 5)) - 1] - 25.0), 1.0);
}

// ---- the mesh cache -----------------------------------------------------------------

TEST(SolidEndToEnd, SecondRunReadsTheCacheAndChangesNothing) {
  const auto m = two_layer_box().build();
  for (const std::string mesh : {"plate.mfm", "plate.mum"}) {
    run_case c;
    if (mesh.ends_with("mfm"))
      c.write(mesh, m.mfm());
    else
      ASSERT_TRUE(m.write_mum(c.dir / mesh));
    const std::string original = c.read(mesh);
    write_two_layer(c, mesh, 10.0);
    auto r = c.run();
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("nemm "), std::string::npos);
    const std::string cached = c.read(mesh);
    ASSERT_GT(cached.size(), original.size());
    EXPECT_EQ(cached.substr(0, original.size()), original);  // the mesh itself is kept
    const std::string first = c.read("fichpot");

    r = c.run();
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_EQ(r.out.find("nemm "), std::string::npos) << mesh;
    EXPECT_EQ(c.read(mesh), cached) << mesh;
    EXPECT_EQ(c.read("fichpot"), first) << mesh;
    // A read-only mesh with its cache works.
    fs::permissions(c.dir / mesh, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    r = c.run();
    EXPECT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_EQ(c.read("fichpot"), first) << mesh;
  }
}

// A case folder that links a shared mesh: the preprocessing goes into the shared file,
// the link stays, and the next run reads it through the link.
TEST(SolidEndToEnd, LinkedMeshKeepsItsLinkAndItsFileGetsThePreprocessing) {
  const auto m = two_layer_box().build();
  test_support::scratch_dir shared("es3d-shared");
  test_support::write_file(shared / "plate.mfm", m.mfm());
  run_case c;
  fs::create_symlink(shared / "plate.mfm", c.dir / "plate.mfm");
  write_two_layer(c, "plate.mfm", 10.0);
  auto r = c.run();
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_EQ(r.out.find("cannot be stored"), std::string::npos) << r.out;
  EXPECT_TRUE(fs::is_symlink(c.dir / "plate.mfm"));
  const std::string cached = test_support::read_file(shared / "plate.mfm");
  EXPECT_GT(cached.size(), m.mfm().size());
  EXPECT_EQ(cached.substr(0, m.mfm().size()), m.mfm());
  r = c.run();
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_EQ(r.out.find("nemm "), std::string::npos) << r.out;
  EXPECT_EQ(test_support::read_file(shared / "plate.mfm"), cached);
  expect_two_layer(c, m, 10.0);
}

TEST(SolidEndToEnd, DamagedCacheIsComputedAgain) {
  const auto m = two_layer_box().build();
  run_case c;
  c.write("plate.mfm", m.mfm());
  write_two_layer(c, "plate.mfm", 10.0);
  ASSERT_EQ(c.run().status, 0);
  const std::string cached = c.read("plate.mfm");
  const std::string first = c.read("fichpot");
  // Cut inside the data record, or write a pattern that names a vertex past the mesh.
  const auto body = m.mfm().size();
  for (const std::string& damaged : {cached.substr(0, cached.size() - 40), cached.substr(0, body) + "16\n1 2 3\n",
                                     m.mfm() + "garbage\n"}) {
    c.write("plate.mfm", damaged);
    const auto r = c.run();
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_NE(r.out.find("the stored preprocessing is not valid"), std::string::npos) << r.out;
    EXPECT_EQ(c.read("plate.mfm"), cached);
    EXPECT_EQ(c.read("fichpot"), first);
  }
}

// The same cache with the determinant of one element edited: it is no longer that of
// the mesh, and the solution computed from it would be wrong.
TEST(SolidEndToEnd, CacheThatIsNotThatOfTheMeshIsComputedAgain) {
  const auto m = two_layer_box().build();
  run_case c;
  c.write("plate.mfm", m.mfm());
  write_two_layer(c, "plate.mfm", 10.0);
  ASSERT_EQ(c.run().status, 0);
  const std::string cached = c.read("plate.mfm");
  const std::string first = c.read("fichpot");
  const auto body = m.mfm().size();
  const auto det = cached.find('\n', body) + 1;  // the line after nemm: det(1) ...
  c.write("plate.mfm", cached.substr(0, det) + "3" + cached.substr(cached.find(' ', det)));
  const auto r = c.run();
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_NE(r.out.find("the stored preprocessing is not valid (the determinant of element 1 is not that of the mesh)"),
            std::string::npos)
      << r.out;
  EXPECT_EQ(c.read("plate.mfm"), cached);
  EXPECT_EQ(c.read("fichpot"), first);
}

// A run that ends on an error leaves its mesh file byte for byte, whether it computed
// the preprocessing (no cache yet) or could not read the stored one: a subdomain record
// one value short takes the cache's entry count for the last element's reference, and
// the stop on that reference says that the records may be short.
TEST(SolidEndToEnd, RunThatStopsOnItsDataLeavesTheMeshFileAsItWas) {
  const auto m = two_layer_box().build();
  std::string cached;
  {
    run_case c;
    c.write("plate.mfm", m.mfm());
    write_two_layer(c, "plate.mfm", 10.0);
    ASSERT_EQ(c.run().status, 0);
    cached = c.read("plate.mfm");
  }
  const auto body = m.mfm().size();
  const auto last_reference = m.mfm().rfind('\n', body - 2) + 1;
  const std::string nemm = cached.substr(body, cached.find('\n', body) - body);
  auto third_domain = two_layer_box();
  third_domain.domain = [](const solid_test::point& g) { return g[2] < 0.5 ? 1 : 3; };
  const std::string note = "Mesh file plate.mfm: what follows its subdomain references could not be read as a stored "
                           "preprocessing; its records may be short";
  const struct {
    const char* what;
    std::string mesh;
    std::string domain;
    bool note;
  } cases[] = {
      {"subdomain record one value short, with its cache",
       cached.substr(0, last_reference) + cached.substr(body), nemm, true},
      {"a domain without material, no cache yet", third_domain.build().mfm(), "3", false},
  };
  for (const auto& k : cases) {
    run_case c;
    c.write("plate.mfm", k.mesh);
    write_two_layer(c, "plate.mfm", 10.0);
    const auto r = c.run();
    EXPECT_EQ(r.status, 1) << k.what;
    EXPECT_NE(r.out.find("There is no permitivity assigned to the domain " + k.domain + "\n"), std::string::npos)
        << k.what << "\n" << r.out;
    EXPECT_EQ(r.out.find(note) != std::string::npos, k.note) << k.what << "\n" << r.out;
    EXPECT_EQ(c.read("plate.mfm"), k.mesh) << k.what;
    EXPECT_EQ(std::distance(fs::directory_iterator(c.dir.path()), fs::directory_iterator()), 3) << k.what;
  }
}

// A mesh not read whole, or of another kind, stops the run before anything is stored
// in it: the file stays byte for byte as it was.
TEST(SolidEndToEnd, MeshNotReadWholeOrOfAnotherKindStopsAndIsLeftAlone) {
  const auto m = two_layer_box().build();
  std::string slashed = m.mfm();
  // A slash among the subdomain references (lines 431 to 526: 96 elements, 45 vertices).
  std::size_t at = 0;
  for (int line = 1; line < 433; ++line) at = slashed.find('\n', at) + 1;
  slashed.replace(at, slashed.find('\n', at) - at, "/");
  const std::string triangles = "2 4 4 2 3 3 3 0\n1 2 3 1 3 4\n1 0 2 0 3 4\n1 1 1 1 1 1\n0 0 1 0 1 1 0 1\n1 1\n";
  std::string edges = m.mfm();
  edges.replace(0, edges.find('\n'), "96 130 45 3 6 4 6 4");
  const struct {
    const char* what;
    std::string mesh;
    std::string message;
  } cases[] = {
      {"slash", slashed,
       "ERROR: leema3d/read (plate.mfm), subdomain references, values left unset by a slash or an empty value on line "
       "433\n"},
      {"triangles", triangles,
       "ERROR: leema3d/read (plate.mfm), header: the file holds a mesh of triangles (dimension 2, 3 vertices per "
       "element, 4 nodes for 4 vertices); this program reads a mesh of tetrahedra (dimension 3, 4 vertices per "
       "element, nodes = vertices)\n"},
      {"edges", edges,
       "ERROR: leema3d/read (plate.mfm), header: the file holds a mesh of tetrahedra whose nodes are not their "
       "vertices (dimension 3, 4 vertices per element, 130 nodes for 45 vertices); this program reads a mesh of tetrahedra (dimension 3, 4 vertices per "
       "element, nodes = vertices)\n"},
  };
  for (const auto& k : cases) {
    run_case c;
    c.write("plate.mfm", k.mesh);
    write_two_layer(c, "plate.mfm", 10.0);
    const auto r = c.run();
    EXPECT_EQ(r.status, 1) << k.what;
    EXPECT_NE(r.err.find(k.message), std::string::npos) << k.what << "\n" << r.err;
    EXPECT_EQ(c.read("plate.mfm"), k.mesh) << k.what;
    EXPECT_FALSE(fs::exists(c.dir / "fichpot")) << k.what;
  }
}

TEST(SolidEndToEnd, InvertedTetrahedronStopsAndLeavesTheMeshAlone) {
  auto m = two_layer_box().build();
  std::swap(m.mm[5][0], m.mm[5][1]);
  run_case c;
  c.write("plate.mfm", m.mfm());
  write_two_layer(c, "plate.mfm", 10.0);
  const auto r = c.run();
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.out.find("El elemento 6 tiene volumen negativo = "), std::string::npos) << r.out;
  EXPECT_EQ(r.err, "STOP malla mal construida(por volumen negativo o nulo)\n");
  EXPECT_EQ(c.read("plate.mfm"), m.mfm());
  EXPECT_FALSE(fs::exists(c.dir / "fichpot"));
}

}  // namespace
