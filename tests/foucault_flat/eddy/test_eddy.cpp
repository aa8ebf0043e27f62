// The eddy-current library routine by routine: loads, the dense complex LU, fields,
// the report number form, the data file reader and the set-up checks.
#include <gtest/gtest.h>

#include <complex>
#include <vector>

#include "../eddy_cases.hpp"
#include "eddy.hpp"
#include "readers.hpp"
#include "results.hpp"
#include "test_support.hpp"

namespace {

using eddy_test::complex;

kernel2d::malla_2dp1 mesh_of(const eddy_test::mesh_text& m) {
  test_support::scratch_dir dir("eddy-mesh");
  test_support::write_file(dir / "mesh.mfm", m.mfm());
  kernel2d::malla_2dp1 mesh;
  kernel2d::leema(mesh, (dir / "mesh.mfm").string(), 1, kernel2d::mesh_header::nel_nver);
  return mesh;
}

// One material (μr = 1, σ = 0) per domain 1..n.
eddy::input_data materials(int n) {
  eddy::input_data d;
  for (int r = 1; r <= n; ++r) {
    d.rec.permagrel.entries.push_back({r, derivados::constant, 1.0});
    d.rec.conduc.entries.push_back({r, derivados::constant, 0.0, {}, {}});
  }
  d.opt.iopf = 1;
  return d;
}

// Six loads are built, two source kinds times the three area rules iop = 1, 2, 3. Every one is
// compared with the same expected vector, so any rule or kind that scales or signs the load
// differently shows up as a failing case index.
TEST(Loads, TheThreeAreaRulesAndBothSourceKindsGiveTheSameLoad) {
  // A clockwise triangle among them: its det is negative and so is its share.
  auto m = eddy_test::strip(3, 2, 0.3, 0.2);
  // Swapping the second and third vertices of triangle index 4 reverses its orientation. The
  // expected load below also uses the signed det, so the test checks that semi keeps that sign
  // rather than taking the area's absolute value.
  std::swap(m.t[4].v[1], m.t[4].v[2]);
  const auto mesh = mesh_of(m);
  const double rms = 2.0e6, phase = 90.0;
  std::vector<fem::array1<complex>> loads;
  for (const int kind : {1, 2})
    for (const int iop : {1, 2, 3}) {
      auto d = materials(1);
      d.opt.iop = iop;
      eddy::tables tb;
      // The third field is the domain reference. The Punteros test below fills the same position
      // with the references it expects to be refused.
      d.rec.sourcevol.entries.push_back({kind, derivados::constant, 1, rms, phase, {}});
      eddy::punteros(mesh, d, tb);
      // A total current I spread over the area S is the density I/S.
      if (kind == 2) d.rec.sourcevol.entries[0].rms = rms * tb.sources.area[0];
      fem::array1<complex> b(static_cast<std::size_t>(mesh.nver));
      eddy::semi(mesh, d, tb, b);
      loads.push_back(b);
    }
  // √2·J·det/6 per triangle at each of its vertices.
  fem::array1<complex> expected(static_cast<std::size_t>(mesh.nver));
  // The expected load uses the same phasor that semi must use, giving each vertex a third of det/2
  // times j.
  const complex j = eddy::peak_phasor(rms, phase);
  for (int k = 1; k <= mesh.nel; ++k) {
    const auto t = eddy::geometry(mesh, k);
    for (const int v : t.v) expected(static_cast<std::size_t>(v)) += j * t.det / 6.0;
  }
  for (std::size_t c = 0; c < loads.size(); ++c)
    for (std::size_t v = 1; v <= expected.size(); ++v) {
      // The tolerance is relative to |j|. With |j| = √2·2e6 ≈ 2.83e6 it comes to about 2.8e-5, far
      // below a single triangle's share.
      EXPECT_NEAR(loads[c](v).real(), expected(v).real(), 1e-9 * std::abs(j) * 0.01) << "case " << c << " vertex " << v;
      EXPECT_NEAR(loads[c](v).imag(), expected(v).imag(), 1e-9 * std::abs(j) * 0.01) << "case " << c << " vertex " << v;
    }
}

TEST(Loads, NeumannValuesTakeNoRootTwoAndSplitTheEdgeLength) {
  const auto mesh = mesh_of(eddy_test::strip(2, 1, 2.0, 1.0));  // bottom edges of length 1
  for (const int iopf : {1, 2}) {
    auto d = materials(1);
    d.opt.iop = 3;
    d.opt.iopf = iopf;
    d.rec.neumann_bc.entries.push_back({derivados::constant, 1, complex(1.0, 0.5), {}});
    eddy::tables tb;
    eddy::punteros(mesh, d, tb);
    fem::array1<complex> b(static_cast<std::size_t>(mesh.nver));
    eddy::semi(mesh, d, tb, b);
    EXPECT_NEAR(std::abs(b(1) - complex(0.5, 0.25)), 0.0, 1e-15);
    EXPECT_NEAR(std::abs(b(2) - complex(1.0, 0.5)), 0.0, 1e-15);
    EXPECT_NEAR(std::abs(b(3) - complex(0.5, 0.25)), 0.0, 1e-15);
  }
}

// The matrix is stored column by column (entry r + 3c), and b is built as A·x. The largest
// modulus, |9 + i| ≈ 9.06, sits in row 1, column 2 (1-based), so complete pivoting must pick it
// first. That is why ip[0] = 1 and iq[0] = 2.
TEST(DenseLu, CompletePivotingSolvesInTheUnpermutedOrder) {
  // Largest entry off the diagonal; x = (1, i, 2 − i).
  const std::vector<std::vector<complex>> a = {{{1, 0}, {9, 1}, {0, 2}}, {{3, 0}, {1, 1}, {2, 0}}, {{0, 1}, {1, 0}, {4, 0}}};
  const std::vector<complex> x = {{1, 0}, {0, 1}, {2, -1}};
  std::vector<complex> m(9), b(3), w(3);
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) {
      m[static_cast<std::size_t>(r + 3 * c)] = a[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)];
      b[static_cast<std::size_t>(r)] += a[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)] * x[static_cast<std::size_t>(c)];
    }
  std::vector<int> ip(3), iq(3);
  eddy::lupt(3, 3, ip, iq, m);
  EXPECT_EQ(ip[0], 1);
  EXPECT_EQ(iq[0], 2);
  // After sistluc, b holds the solution, and it is compared with x in the original column order,
  // not the pivoted one.
  eddy::sistluc(3, 3, ip, iq, m, b, w);
  for (std::size_t i = 0; i < 3; ++i) EXPECT_NEAR(std::abs(b[i] - x[i]), 0.0, 1e-14) << i;

  // Stored column by column, this is [[1, 2], [2, 4]], whose determinant is 4 − 4 = 0. lupt must
  // end the run with status 1, which run_inline captures together with the printed message.
  std::vector<complex> singular = {{1, 0}, {2, 0}, {2, 0}, {4, 0}};
  const auto r = test_support::run_inline([&] { eddy::lupt(2, 2, ip, iq, singular); });
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.out.find("pivote nulo"), std::string::npos) << r.out;
}

// For A = a0 + bx·x + cy·y, the curl (∂A/∂y, −∂A/∂x) is (cy, −bx) on every triangle of either
// orientation. calcampomag then divides by μ0·μr, with μr = 2 taken from the later permeability
// entry, so H_x = cy/(2μ0).
TEST(Fields, ALinearPotentialGivesItsExactFluxDensityAndField) {
  auto m = eddy_test::strip(3, 2, 0.3, 0.2);
  std::swap(m.t[2].v[1], m.t[2].v[2]);  // either orientation
  const auto mesh = mesh_of(m);
  auto d = materials(1);
  d.rec.permagrel.entries.push_back({1, derivados::constant, 2.0});  // the last entry counts
  const complex a0(1, 2), bx(3, -1), cy(-2, 5);
  eddy::solver s;
  eddy::alloc_after_mesh(mesh, s);
  for (int v = 1; v <= mesh.nver; ++v)
    s.sol(static_cast<std::size_t>(v)) = a0 + bx * mesh.z(1, static_cast<std::size_t>(v)) + cy * mesh.z(2, static_cast<std::size_t>(v));
  eddy::calrot(mesh, s);
  eddy::calcampomag(mesh, d, s);
  for (std::size_t k = 1; k <= static_cast<std::size_t>(mesh.nel); ++k) {
    EXPECT_NEAR(std::abs(s.rotu(1, k) - cy), 0.0, 1e-12);
    EXPECT_NEAR(std::abs(s.rotu(2, k) + bx), 0.0, 1e-12);
    // H is of order 1/μ0, so the tolerance is scaled by the same factor to stay relative.
    EXPECT_NEAR(std::abs(s.rotuh(1, k) - cy / (2 * eddy::mu0)), 0.0, 1e-12 / eddy::mu0);
  }
  // ∫ 1 over the mesh is its area, ∫ x its first moment.
  std::vector<complex> one(static_cast<std::size_t>(mesh.nver), 1.0), x(one.size());
  for (int v = 1; v <= mesh.nver; ++v) x[static_cast<std::size_t>(v) - 1] = mesh.z(1, static_cast<std::size_t>(v));
  // integraj gets a copy of the connectivity in which clockwise triangles are reordered. With
  // positive dets, ∫1 is the area 0.3·0.2 = 0.06 and ∫x is 0.06 times the centroid abscissa 0.15.
  auto mm = mesh.mm;
  for (std::size_t k = 1; k <= mm.extent2(); ++k)  // make every triangle counter-clockwise
    if (eddy::geometry(mesh, static_cast<int>(k)).det < 0) std::swap(mm(2, k), mm(3, k));
  EXPECT_NEAR(eddy::integraj(mesh.nel, mesh.z, mm, one).real(), 0.06, 1e-15);
  EXPECT_NEAR(eddy::integraj(mesh.nel, mesh.z, mm, x).real(), 0.06 * 0.15, 1e-15);
}

// Each case is a 13-character text with seven significant digits. Values from 0.1 up to below 1e7
// keep the fixed form, padded with trailing blanks, while 0.01 and 1e7 take the exponent form.
// 9999999.6 rounds up to 1e7 and so switches to the exponent form, and a negative value below 1 in
// size drops its leading zero, as in −.5000000.
TEST(ReportNumbers, FollowTheFormG13Point7) {
  const std::vector<std::pair<double, std::string>> cases = {
      {0.0, " 0.000000    "},       {5.504045, " 5.504045    "},  {-50.738, "-50.73800    "},
      {0.01, "0.1000000E-01"},      {-0.5, "-.5000000    "},    {0.1, "0.1000000    "},
      {1e7, "0.1000000E+08"},       {-1234567.8, "-1234568.    "}, {-2.5e-5, "-.2500000E-04"},
      {9999999.6, "0.1000000E+08"}, {180.0, " 180.0000    "}};
  for (const auto& [value, text] : cases) EXPECT_EQ(eddy::g13_7(value), text) << value;
}

TEST(Readxml, EveryFunctionSourceKeepsItsOwnNameAndConditionsKeepTheirOrder) {
  test_support::scratch_dir dir("eddy-xml");
  // readxml is given no path, so the working directory is switched to the scratch directory where
  // local.dat.xml and materials.dat.xml are written.
  test_support::working_dir here(dir.path());
  using flat_test::ints;
  using flat_test::leaf;
  using flat_test::node;
  using flat_test::reals;
  eddy_test::case_file c;
  c.dirichlet = {{"outer", {4, 2}, -0.5}};
  c.materials = {{"1", "copper"}};
  std::string text = c.text();
  // Two function sources after the constant one.
  const std::string functions =
      node("struct", "f1", node("struct", "A function", ints("Domain references", {1}) + leaf("Function name", std::string("user")))) +
      node("struct", "f2",
           node("struct", "A function", ints("Domain references", {1, 1}) + leaf("Function name", std::string("userfunction2"))));
  const std::string anchor = "<struct name=\"Sources\">\n";
  // The two function sources are inserted right after the first "Sources" opening tag found in the
  // generated text.
  text.insert(text.find(anchor) + anchor.size(), functions);
  test_support::write_file(dir / "local.dat.xml", text);
  test_support::write_file(dir / "materials.dat.xml", eddy_test::materials_text({{"copper", {1.0, 5.8e7}}}));
  eddy::input_data d;
  const auto r = test_support::run_inline([&] { eddy::readxml(d); });
  ASSERT_EQ(r.status, 0) << r.err;
  ASSERT_EQ(d.rec.sourcevol.numero(), 3);
  EXPECT_EQ(d.rec.sourcevol(1).fname, "user");
  EXPECT_EQ(d.rec.sourcevol(2).fname, "userfunct");  // cut to 9 characters
  EXPECT_EQ(d.rec.dirichlet_bc.numero(), 2);
  EXPECT_EQ(d.rec.dirichlet_bc(2).refs, 2);
  EXPECT_EQ(d.rec.dirichlet_bc(2).valor, complex(-0.5, 0.0));
  EXPECT_EQ(d.rec.conduc(1).valor, 5.8e7);
  EXPECT_EQ(d.opt.iop, 3);
  EXPECT_EQ(d.files.fichjoule, "out_joule");
  EXPECT_NE(r.out.find(" idme "), std::string::npos);
  // The second name is refused when the data are checked: only "user" has a value.
  const auto checked = test_support::run_inline([&] { eddy::check_data(d); });
  EXPECT_EQ(checked.status, 1);
  EXPECT_NE(checked.err.find("userfunct"), std::string::npos) << checked.err;
}

TEST(Punteros, DomainReferencesOutsideTheMaterialsAreRefusedAndMissingOnesWarned) {
  const auto mesh = mesh_of(eddy_test::strip(2, 1, 2.0, 1.0));
  struct bad_case {
    int source_ref;
    std::string message;
  };
  for (const auto& [ref, message] : std::vector<bad_case>{{0, "reference 0, outside 1..2"}, {3, "reference 3, outside 1..2"}}) {
    auto d = materials(2);
    d.rec.sourcevol.entries.push_back({1, derivados::constant, ref, 1.0, 0.0, {}});
    eddy::tables tb;
    const auto r = test_support::run_inline([&] { eddy::punteros(mesh, d, tb); });
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find(message), std::string::npos) << r.err;
  }
  auto d = materials(2);
  // This is a solid conductor named "bar" on domain 2, which no triangle carries. Its element list
  // in tb.voltage must therefore stay empty.
  d.rec.inputsv.push_back({{2}, 1.0, 0.0, "bar"});
  d.rec.dirichlet_bc.entries.push_back({derivados::constant, 9, {}, {}});
  eddy::tables tb;
  const auto r = test_support::run_inline([&] { eddy::punteros(mesh, d, tb); });
  EXPECT_EQ(r.status, 0);
  EXPECT_NE(r.out.find("WARNING: solid conductor bar entry 1: subdomain reference 2 is on no triangle of the mesh"),
            std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("WARNING: Dirichlet condition entry 1: line reference 9 is on no edge of the mesh"),
            std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("WARNING: material entry 2: subdomain reference 2"), std::string::npos) << r.out;
  EXPECT_TRUE(tb.voltage[0].elements.empty());
}

}  // namespace
