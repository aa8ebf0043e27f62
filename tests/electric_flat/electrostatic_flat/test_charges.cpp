// The right-hand side of electrostatic_flat (charges and Neumann values) and the
// program's material and boundary functions, in-process on small meshes.
#include <gtest/gtest.h>

#include <cmath>
#include <numeric>

#include "case_files.hpp"
#include "electrostatica.hpp"
#include "functions.hpp"
#include "malla_2dp1.hpp"
#include "test_support.hpp"

namespace {

using electrostatic_flat::input_data;

// The unit square on a 2 x 2 grid; line 5 is the bottom edge (y = 0) and the inner line
// y = 0.5 alike, so its edges are partly on the boundary, partly interior.
kernel2d::malla_2dp1 square_mesh() {
  es_test::grid g;
  g.nx = 2;
  g.ny = 2;
  g.edge_ref = [](double, double v1, double, double v2) {
    return (v1 == 0 && v2 == 0) || (v1 == 0.5 && v2 == 0.5) ? 5 : 0;
  };
  test_support::scratch_dir dir("es-rhs");
  test_support::write_file(dir / "square.mfm", g.mfm());
  kernel2d::malla_2dp1 mesh;
  const auto r = test_support::run_inline([&] {
    kernel2d::leema(mesh, (dir / "square.mfm").string(), 1, kernel2d::mesh_header::nel_nnod_nver);
  });
  EXPECT_EQ(r.status, 0) << r.err;
  return mesh;
}

fem::array1<double> rhs(const input_data& data, const kernel2d::malla_2dp1& mesh) {
  fem::array1<double> b(static_cast<std::size_t>(mesh.nver));
  const cargacur::interior_edges interior(mesh, data.rec.carcur);
  electrostatic_flat::semi(data, mesh, interior, b);
  return b;
}
double total(const fem::array1<double>& b) { return std::accumulate(b.begin(), b.end(), 0.0); }

// Vertex at (i/2, j/2).
std::size_t vertex(int i, int j) { return static_cast<std::size_t>(1 + i + 3 * j); }

TEST(RightHandSide, LineChargeIsHalvedOnlyOnInteriorEdges) {
  const auto mesh = square_mesh();
  for (const int iopf : {1, 2, 3}) {
    input_data d;
    d.opt.iopf = iopf;
    d.opt.iopcur = 1;
    d.opt.iopincur = 2;
    d.rec.carcur.append(5, 2.0, "", "");
    const auto b = rhs(d, mesh);
    // One metre of boundary and one of interior line, 2 C/m each.
    EXPECT_NEAR(total(b), 4.0, 1e-14) << iopf;
    // Ends of each line get a quarter metre's charge, inner vertices half a metre's.
    EXPECT_NEAR(b(vertex(0, 0)), 0.5, 1e-14);
    EXPECT_NEAR(b(vertex(1, 0)), 1.0, 1e-14);
    EXPECT_NEAR(b(vertex(0, 1)), 0.5, 1e-14);
    EXPECT_NEAR(b(vertex(1, 1)), 1.0, 1e-14);
    EXPECT_EQ(b(vertex(1, 2)), 0.0);
  }
}

TEST(RightHandSide, AreaChargeIntegratesExactlyForEveryRule) {
  const auto mesh = square_mesh();
  for (const int iop : {1, 2, 3}) {
    input_data d;
    d.opt.iop = iop;
    d.opt.iopvol = 1;
    d.opt.iopinvol = 2;
    d.rec.carvol.append(1, 3.0, "", "");
    const auto b = rhs(d, mesh);
    EXPECT_NEAR(total(b), 3.0, 1e-14) << iop;
    // The centre vertex carries a third of the area of its six triangles.
    EXPECT_NEAR(b(vertex(1, 1)), 3.0 * 6 * 0.125 / 3, 1e-14) << iop;
  }
}

TEST(RightHandSide, NeumannValuesAndPointCharges) {
  const auto mesh = square_mesh();
  input_data d;
  d.opt.iopf = 1;
  d.opt.iopneu = 1;
  d.opt.iopinneu2 = 1;
  d.rec.neuman.append(5, -1.5, "", "");
  d.opt.ioppun = 1;
  d.pun.xcarpun = {0.5, 0.25};
  d.pun.ycarpun = {1.0, 0.75};
  d.pun.carpun = {7.0, 3.0};
  const auto b = rhs(d, mesh);
  // The Neumann value on both metres of line 5 (interior edges are met twice and are
  // not halved: it is a flux through each side), plus the point charges.
  EXPECT_NEAR(total(b), -1.5 * 3 + 10.0, 1e-13);
  // A charge on a vertex goes to that vertex alone.
  EXPECT_NEAR(b(vertex(1, 2)), 7.0 + 3.0 / 2, 1e-13);
}

TEST(RightHandSide, PointChargeOutsideTheMeshEndsTheRun) {
  const auto mesh = square_mesh();
  input_data d;
  d.opt.ioppun = 1;
  d.pun.xcarpun = {1.5};
  d.pun.ycarpun = {0.5};
  d.pun.carpun = {1.0};
  const auto r = test_support::run_inline([&] { rhs(d, mesh); });
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.out.find("Last xp"), std::string::npos);
  EXPECT_NE(r.err.find("Error in baric"), std::string::npos);
}

TEST(Functions, MaterialsChargesAndBoundaryValues) {
  derivados::property_table t;
  t.entries.push_back({1, 2, {}, 2.0, 3.0, ""});
  t.entries.push_back({2, 1, {}, 0, 0, "  Material name"});
  t.entries.push_back({1, 2, {}, 5.0, 6.0, ""});  // the last entry of a subdomain wins
  EXPECT_EQ(permitividad::permir(t, 0, 0, 1, 1), 5.0);
  EXPECT_EQ(permitividad::permir(t, 0, 0, 1, 2), 6.0);
  EXPECT_EQ(permitividad::permir(t, 0, 0, 2, 1), 1.0);
  EXPECT_EQ(permitividad::permi(t, 0, 0, 1, 2), 6.0 * 8.85399999844827e-12);
  auto r = test_support::run_inline([&] { permitividad::permir(t, 0, 0, 9, 1); });
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "STOP Dominio sin asignar permitividad\n");
  t.entries[1].fun = "Glass";
  r = test_support::run_inline([&] { permitividad::permir(t, 0, 0, 2, 1); });
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "ERROR: Relative permittivity: Glass, Function descriptor not found\n");

  derivados::const_block c;
  c.append(4, 1.0, "", "");
  c.append(4, 2.0, "", "");
  EXPECT_EQ(cargavol::fc(c, 4), 2.0);
  EXPECT_EQ(cargavol::fc(c, 5), 0.0);
  EXPECT_EQ(cargacur::gcct(c, 4), 2.0);
  EXPECT_EQ(cargacur::gcc(), 0.0);

  const double q = static_cast<double>(1e-10f), e0 = 8.85399999844827e-12;
  EXPECT_DOUBLE_EQ(bloqueo::h("Example_1", 0.5, 0.0, 1), q / (2 * 3.141592653589793 * e0) * std::log(2.0));
  EXPECT_DOUBLE_EQ(bloqueo::h("Example_2", 0.1, 0.0, 1), q * 0.5 / e0 * std::log(2.0));
  EXPECT_EQ(bloqueo::h("User_Defined", 1, 1, 1), 0.0);
  EXPECT_EQ(neumann::g("Example_1", 1, 1, 1), static_cast<double>(-7.957747e-12f));
  EXPECT_DOUBLE_EQ(neumann::g("Example_2", 0.0, 2.0, 1), -q * 0.5 / 2.0);
  electros_2d::flags o;
  o.dirbc_func = "Example_3";
  EXPECT_EQ(electrostatic_flat::f(o, 0, 0, 2), q);
  EXPECT_EQ(electrostatic_flat::f(o, 0, 0, 1), 0.0);
  o.neubc_func = "Example_1";
  EXPECT_EQ(electrostatic_flat::f(o, 0, 0, 2), 0.0);
}

}  // namespace
