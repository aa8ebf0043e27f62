// Charges, materials and built-in functions of electrostatic_solid, each against a
// potential that linear tetrahedra reproduce at the vertices.
#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "case_files.hpp"
#include "electrostatic_solid.hpp"
#include "functions.hpp"
#include "module_writevtu.hpp"
#include "solid_cases.hpp"
#include "test_support.hpp"

namespace {

// Vacuum permittivity in F/m; charge densities are given as multiples of it so that, with relative
// permittivity 1, the potentials come out as round numbers.
constexpr double eps0 = 8.854e-12;

// Each test gets its own scratch directory and works inside it, so data.xml and the mesh names
// resolve there. The members are built in declaration order: the directory must exist before the
// working directory moves into it, so they must not be swapped.
struct folder {
  test_support::scratch_dir dir{"es3d-charges"};
  test_support::working_dir here{dir.path()};

  void write(const std::string& name, const std::string& text) const { test_support::write_file(dir / name, text); }
  // Runs the program in-process on data.xml with an empty stream as its input; the exit status and
  // both output streams come back in the result.
  test_support::run_result run() const {
    return test_support::run_inline([&] {
      std::istringstream none;
      electrostatic_solid::run(std::vector<std::string>{"-xml", "data.xml"}, none);
    });
  }
  // The potential per vertex, from the text file: the count, then the values.
  std::vector<double> potential() const {
    // A missing or unreadable file leaves n at 0 and gives an empty vector, which the size checks
    // of the callers then catch.
    std::istringstream in(test_support::read_file(dir / "fichpot"));
    int n = 0;
    in >> n;
    std::vector<double> v(static_cast<std::size_t>(n));
    for (auto& x : v) in >> x;
    return v;
  }
};

// Both plates (z = 0 and z = 1) grounded, the plane z = 0.5 (faces 7) in between.
solid_test::box slab() {
  // Four cells along z put the plane z = 0.5 on a layer of vertices, so the sheet, wire and volume
  // tests can reach an exact vertex solution.
  solid_test::box b;
  b.nx = 2;
  b.ny = 2;
  b.nz = 4;
  b.inner_z = 0.5;
  return b;
}

// References 1 and 2 are the two plates, both held at 0 V; the mesh name defaults to the one each
// slab test writes.
solid_test::case_file grounded(const std::string& mesh = "slab.mfm") {
  solid_test::case_file c;
  c.mesh = mesh;
  c.dirichlet = {solid_test::by_constant("Plates", {1, 2}, 0.0)};
  return c;
}

// Checks the tent peak * 2 * min(z, 1 - z) at every vertex, e.g. with peak 0.5, V is 0.25 at z =
// 0.25 and 0.5 on the sheet. The values must come in the order of m.z, and an ASSERT failure here
// returns from this helper only.
void expect_tent(const folder& f, const solid_test::tet_mesh& m, double peak, double tol) {
  const auto v = f.potential();
  ASSERT_EQ(static_cast<int>(v.size()), m.nver());
  for (std::size_t i = 0; i < v.size(); ++i) {
    const double z = m.z[i][2];
    EXPECT_NEAR(v[i], peak * 2 * std::min(z, 1 - z), tol) << "z = " << z;
  }
}

// A sheet of density sigma = 2 eps0 C/m^2 between grounded plates: V = z below it and
// 1 - z above (each face of the sheet is shared by two elements and loaded once).
TEST(SolidCharges, SurfaceSheetBetweenGroundedPlates) {
  folder f;
  const auto m = slab().build();
  f.write("slab.mfm", m.mfm());
  auto c = grounded();
  // With V = z below and 1 - z above, the field is +1 and -1, a jump of 2 that equals sigma /
  // eps0, hence the peak 0.5.
  c.surface = {{"Sheet", {7}, 2 * eps0, ""}};
  f.write("data.xml", c.text());
  f.write("materials.dat.xml", solid_test::materials_text({solid_test::isotropic("Vacuum", 1.0)}));
  const auto r = f.run();
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  expect_tent(f, m, 0.5, 1e-9);
}

// The same sheet as point charges at its vertices, each carrying the sheet's charge of
// one third of its triangles there.
TEST(SolidCharges, PointChargesAtTheSheetVertices) {
  folder f;
  const auto m = slab().build();
  f.write("slab.mfm", m.mfm());
  std::map<int, double> share;
  for (std::size_t e = 0; e < m.mm.size(); ++e)
    for (int j = 0; j < 4; ++j) {
      if (m.nrc[e][static_cast<std::size_t>(j)] != 7) continue;
      std::array<int, 3> t{};
      // faces[j] gives the local vertices of face j; mm holds 1-based vertex numbers, hence the -
      // 1 when indexing z. The face lies in z = 0.5, so its area needs only the x-y cross product.
      for (int k = 0; k < 3; ++k) t[static_cast<std::size_t>(k)] = m.mm[e][static_cast<std::size_t>(solid_test::faces[j][k])];
      const auto& a = m.z[static_cast<std::size_t>(t[0] - 1)];
      const auto& b = m.z[static_cast<std::size_t>(t[1] - 1)];
      const auto& d = m.z[static_cast<std::size_t>(t[2] - 1)];
      const double area = std::abs((b[0] - a[0]) * (d[1] - a[1]) - (b[1] - a[1]) * (d[0] - a[0])) / 2;
      for (const int v : t) share[v] += 2 * eps0 * area / 3 / 2;  // each face appears in two elements
    }
  // The map yields each vertex once, in ascending number, so every point carries its whole summed
  // share.
  solid_test::point_source p{"Sheet", {}, {}, {}, {}};
  for (const auto& [v, q] : share) {
    p.x.push_back(m.z[static_cast<std::size_t>(v - 1)][0]);
    p.y.push_back(m.z[static_cast<std::size_t>(v - 1)][1]);
    p.z.push_back(m.z[static_cast<std::size_t>(v - 1)][2]);
    p.q.push_back(q);
  }
  auto c = grounded();
  c.points = {p};
  f.write("data.xml", c.text());
  f.write("materials.dat.xml", solid_test::materials_text({solid_test::isotropic("Vacuum", 1.0)}));
  const auto r = f.run();
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  expect_tent(f, m, 0.5, 1e-9);
}

// Line charges on the edges of the plane z = 0.5 equal point charges of half of each
// edge's charge at its two ends, with either edge rule.
TEST(SolidCharges, LineChargesShareEachEdgeBetweenItsEnds) {
  auto b = slab();
  // Only edges with both ends on z = 0.5 get reference 9; the exact comparison holds because
  // vertex coordinates are built, not computed.
  b.edge = [](const solid_test::point& p, const solid_test::point& q) { return p[2] == 0.5 && q[2] == 0.5 ? 9 : 0; };
  const auto m = b.build();
  const double lambda = 1e-11;
  std::map<std::pair<int, int>, double> edges;
  for (std::size_t e = 0; e < m.mm.size(); ++e)
    for (int j = 0; j < 6; ++j)
      if (m.nra[e][static_cast<std::size_t>(j)] == 9) {
        const int a = m.mm[e][static_cast<std::size_t>(solid_test::edges[j][0])];
        const int c = m.mm[e][static_cast<std::size_t>(solid_test::edges[j][1])];
        const auto& p = m.z[static_cast<std::size_t>(a - 1)];
        const auto& q = m.z[static_cast<std::size_t>(c - 1)];
        // Keying by the sorted pair stores an edge shared by several tetrahedra once; later visits
        // overwrite it with the same length.
        edges[{std::min(a, c), std::max(a, c)}] =
            std::sqrt((p[0] - q[0]) * (p[0] - q[0]) + (p[1] - q[1]) * (p[1] - q[1]) + (p[2] - q[2]) * (p[2] - q[2]));
      }
  std::map<int, double> share;
  for (const auto& [ends, length] : edges) {
    share[ends.first] += lambda * length / 2;
    share[ends.second] += lambda * length / 2;
  }
  solid_test::point_source p{"Ends", {}, {}, {}, {}};
  for (const auto& [v, q] : share) {
    p.x.push_back(m.z[static_cast<std::size_t>(v - 1)][0]);
    p.y.push_back(m.z[static_cast<std::size_t>(v - 1)][1]);
    p.z.push_back(m.z[static_cast<std::size_t>(v - 1)][2]);
    p.q.push_back(q);
  }
  std::vector<double> by_points;
  // The point run comes first, so by_points is filled before the line run is compared. The
  // tolerance is relative, with 1e-12 added for the grounded vertices where both are near zero.
  for (const bool line : {false, true}) {
    folder f;
    f.write("slab.mfm", m.mfm());
    auto c = grounded();
    if (line)
      c.line = {{"Wires", {9}, lambda, ""}};
    else
      c.points = {p};
    f.write("data.xml", c.text());
    f.write("materials.dat.xml", solid_test::materials_text({solid_test::isotropic("Vacuum", 1.0)}));
    const auto r = f.run();
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    const auto v = f.potential();
    if (!line) {
      by_points = v;
      continue;
    }
    ASSERT_EQ(v.size(), by_points.size());
    for (std::size_t i = 0; i < v.size(); ++i) EXPECT_NEAR(v[i], by_points[i], 1e-6 * std::abs(by_points[i]) + 1e-12);
  }
}

TEST(SolidCharges, PointChargeOutsideTheMeshStops) {
  folder f;
  f.write("slab.mfm", slab().build().mfm());
  auto c = grounded();
  // x = 2 lies beyond the slab, so no tetrahedron holds the point and the run stops after printing
  // it.
  c.points = {{"Far", {2.0}, {0.5}, {0.5}, {1e-12}}};
  f.write("data.xml", c.text());
  f.write("materials.dat.xml", solid_test::materials_text({solid_test::isotropic("Vacuum", 1.0)}));
  const auto r = f.run();
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.out.find("\nLast xp 2.0000000000000000 0.50000000000000000 0.50000000000000000\n"), std::string::npos)
      << r.out;
  EXPECT_EQ(r.err, "STOP Error in baric\n");
}

// A uniform volume charge rho between grounded plates: V = rho z (1 - z) / (2 eps),
// which the vertex rule on these cubes reproduces at the vertices.
TEST(SolidCharges, UniformVolumeChargeBetweenGroundedPlates) {
  folder f;
  const auto m = slab().build();
  f.write("slab.mfm", m.mfm());
  auto c = grounded();
  // rho = 8 eps0 with eps = eps0 gives V = 8 z (1 - z) / 2 = 4 z (1 - z), peaking at 1 on z = 0.5.
  c.volume = {{"Space charge", {1}, 8 * eps0, ""}};
  f.write("data.xml", c.text());
  f.write("materials.dat.xml", solid_test::materials_text({solid_test::isotropic("Vacuum", 1.0)}));
  const auto r = f.run();
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  const auto v = f.potential();
  for (std::size_t i = 0; i < v.size(); ++i) {
    const double z = m.z[i][2];
    EXPECT_NEAR(v[i], 4 * z * (1 - z), 1e-8) << "z = " << z;
  }
}

// The two-layer capacitor with its upper layer given as an orthotropic constant (only
// its z part acts) and its lower layer as a temperature table read at 25 degrees.
TEST(SolidCharges, OrthotropicAndTemperatureTableMaterials) {
  // Each format of the temperature field goes through the same case and the same refusal of a
  // field of the wrong length.
  for (const std::string field : {"teta.mff", "teta.vtu"}) {
    folder f;
    solid_test::box b;
    b.nz = 4;
    b.domain = [](const solid_test::point& g) { return g[2] < 0.5 ? 1 : 2; };
    const auto m = b.build();
    f.write("plate.mfm", m.mfm());
    solid_test::case_file c;
    c.mesh = "plate.mfm";
    c.dirichlet = {solid_test::by_constant("Ground", {1}, 0.0), solid_test::by_constant("Plate", {2}, 1.0)};
    c.materials = {{"1", "Warm"}, {"2", "Crystal"}};
    c.temperature = field;
    f.write("data.xml", c.text());
    // At 25 degrees the table gives 1.0, midway between 0.5 and 1.5, and the crystal acts with its
    // z value 4. Equal flux 1 * E1 = 4 * E2 with 0.5 E1 + 0.5 E2 = 1 gives E1 = 1.6 and E2 = 0.4,
    // the expected profile.
    solid_test::material warm{"Warm", "A temperature dependant table", "Isotropic", {0.5, 1.5}, {}, {}, {20.0, 30.0}};
    solid_test::material crystal{"Crystal", "A constant", "Orthotropic", {7.0}, {9.0}, {4.0}, {}};
    f.write("materials.dat.xml", solid_test::materials_text({warm, crystal}));
    const std::vector<double> t(static_cast<std::size_t>(m.nver()), 25.0);
    if (field.ends_with("mff")) {
      std::string text = std::to_string(m.nver()) + "\n";
      for (const double x : t) text += std::to_string(x) + "\n";
      f.write(field, text);
    } else {
      // writevtu takes 1-based arrays, vertex numbers by element and coordinates by vertex, hence
      // the shifted indices.
      fem::array2<int> mm(4, m.mm.size());
      fem::array2<double> z(3, m.z.size());
      for (std::size_t e = 0; e < m.mm.size(); ++e)
        for (std::size_t j = 0; j < 4; ++j) mm(j + 1, e + 1) = m.mm[e][j];
      for (std::size_t v = 0; v < m.z.size(); ++v)
        for (std::size_t s = 0; s < 3; ++s) z(s + 1, v + 1) = m.z[v][s];
      test_support::run_inline([&] {
        module_writevtu::writevtu(m.nel(), m.nver(), mm, z, "tetra", t, "Temperature", "scalar", "node",
                                  (f.dir / field).string());
      });
    }
    const auto r = f.run();
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    const auto v = f.potential();
    for (std::size_t i = 0; i < v.size(); ++i) {
      const double z = m.z[i][2];
      EXPECT_NEAR(v[i], z <= 0.5 ? 1.6 * z : 0.8 + 0.4 * (z - 0.5), 1e-6) << field << " z = " << z;
    }
    // A field of another length is refused.
    if (field.ends_with("mff")) {
      // A count of 3 against a mesh with many more vertices.
      f.write(field, "3\n1 2 3\n");
    } else {
      // A one-tetrahedron file of 4 vertices, fewer than the mesh's, so the same refusal is
      // reached through the VTU reader.
      const fem::array2<int> mm(4, 1, 1);
      const fem::array2<double> z(3, 4);
      test_support::run_inline([&] {
        module_writevtu::writevtu(1, 4, mm, z, "tetra", std::vector<double>(4, 25.0), "Temperature", "scalar",
                                  "node", (f.dir / field).string());
      });
    }
    const auto bad = f.run();
    EXPECT_EQ(bad.status, 1);
    EXPECT_EQ(bad.err, "STOP Error (temperature): nverteta /= nver\n") << field;
  }
}

TEST(SolidCharges, TableThatFallsBelowZeroStopsNamingTheMaterial) {
  folder f;
  solid_test::box b;
  const auto m = b.build();
  f.write("cube.mfm", m.mfm());
  solid_test::case_file c = grounded("cube.mfm");
  c.materials = {{"1", "Cooling"}};
  c.temperature = "teta.mff";
  f.write("data.xml", c.text());
  // The table falls by 0.1 per degree from 2 at 0 to 1 at 10; read at 50 it is extended to 2 - 0.1
  // * 50 = -3, the value the stop names.
  solid_test::material cooling{"Cooling", "A temperature dependant table", "Isotropic", {2.0, 1.0}, {}, {}, {0.0, 10.0}};
  f.write("materials.dat.xml", solid_test::materials_text({cooling}));
  std::string text = std::to_string(m.nver()) + "\n";
  for (int i = 0; i < m.nver(); ++i) text += "50\n";
  f.write("teta.mff", text);
  const auto r = f.run();
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err,
            "ERROR: matriz3d_orto: the relative permittivity of material Cooling (domain 1) is -3.0000000000000000 at "
            "temperature 50.000000000000000: it must be positive\n");
}

TEST(SolidCharges, BuiltInFunctionValues) {
  electrostatic_solid::input_data d;
  d.rec.dir.fun = {};
  d.rec.dir.fun.fill(4);
  // Filling the whole function array makes every reference pick the same built-in function;
  // EXPECT_EQ requires the exact doubles.
  EXPECT_EQ(bloqueo::h(d, 3, 1, 4, 1, 1), 5.647165123108201);
  d.rec.dir.fun.fill(6);
  EXPECT_EQ(bloqueo::h(d, 2, 0, 0, 1, 1), 0.8987742437988218 / 2);
  d.rec.sup.fun.fill(4);
  EXPECT_EQ(cargasup::gcs(d, 0, 0, 0, 11, 1), 1e-10);
  EXPECT_EQ(cargasup::gcs(d, 0, 0, 0, 13, 1), 0.0);
  EXPECT_EQ(cargasup::gcs(d, 0, 0, 0, 20, 1), -2.5e-11);
  d.rec.dir.common_fun = 5;
  EXPECT_EQ(electrostatic_solid::fexac(d.rec, 0, 0, 2), 4.0);
  d.rec.dir.common_fun = 6;
  EXPECT_EQ(electrostatic_solid::fexac(d.rec, 0, 0, 0), 0.0);
  d.rec.dir.common_fun = 0;
  d.rec.vol.common_fun = 2;
  EXPECT_DOUBLE_EQ(electrostatic_solid::fexac(d.rec, 0, 0, 0), 16.9414953693246);
  EXPECT_DOUBLE_EQ(electrostatic_solid::fexac(d.rec, 2, 0, 0), 11.294330246216402 / 2);
  // The full name matches despite trailing spaces, while a mere prefix gives 0, not found.
  EXPECT_EQ(derivados3d::function_number("Example 2: One uniformly charged sphere   ", derivados3d::functions), 3);
  EXPECT_EQ(derivados3d::function_number("Example 2", derivados3d::functions), 0);
  d.rec.vol.fun.fill(5);
  // Function number 5 has no volume source descriptor, so the call stops the run.
  const auto r = test_support::run_inline([&] { cargavol::f(d, 0, 0, 0, 1, 1); });
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "STOP Volumic source: Function f: Function descriptor not found\n");
}

}  // namespace
