// The axisymmetric side of the eddy-current library: the curl of A_θ, the ring integral,
// the element matrices with their weight 1/r_b and the radial division.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>

#include "../eddy_cases.hpp"
#include "eddy.hpp"
#include "test_support.hpp"

namespace {

using eddy_test::complex;
using eddy_test::pi;

// The meridian rectangle [0, 0.3] x [0, 0.2] in 3 x 2 cells: triangles on the axis too.
kernel2d::malla_2dp1 meridian_mesh() {
  test_support::scratch_dir dir("axi-mesh");
  test_support::write_file(dir / "mesh.mfm", eddy_test::strip(3, 2, 0.3, 0.2).mfm());
  kernel2d::malla_2dp1 mesh;
  kernel2d::leema(mesh, (dir / "mesh.mfm").string(), 1, kernel2d::mesh_header::nel_nver);
  return mesh;
}

eddy::solver with_potential(const kernel2d::malla_2dp1& mesh, complex (*a)(double r, double z)) {
  eddy::solver s;
  eddy::alloc_after_mesh(mesh, s);
  for (int v = 1; v <= mesh.nver; ++v) {
    const auto vv = static_cast<std::size_t>(v);
    s.sol(vv) = a(mesh.z(1, vv), mesh.z(2, vv));
  }
  return s;
}

TEST(AxisymmetricFields, AUniformAxialFieldAndAnAxialVariation) {
  const auto mesh = meridian_mesh();
  // A_θ = c·r: B = (0, 2c) on every triangle, those touching the axis included.
  const complex c(0.3, -0.1);
  auto s = with_potential(mesh, [](double r, double) { return complex(0.3, -0.1) * r; });
  eddy::calrota(mesh, s);
  for (int k = 1; k <= mesh.nel; ++k) {
    EXPECT_NEAR(std::abs(s.rotu(1, static_cast<std::size_t>(k))), 0.0, 1e-14);
    EXPECT_NEAR(std::abs(s.rotu(2, static_cast<std::size_t>(k)) - 2.0 * c), 0.0, 1e-14);
  }
  // A_θ = a·z: B_r = −a, B_z = a·(z1 + z2 + z3)/(r1 + r2 + r3) (the A/r part).
  s = with_potential(mesh, [](double, double z) { return complex(2.0 * z, 0.0); });
  eddy::calrota(mesh, s);
  for (int k = 1; k <= mesh.nel; ++k) {
    const auto t = kernel2d::geometry(mesh, k);
    double rs = 0, zs = 0;
    for (const int v : t.v) {
      rs += mesh.z(1, static_cast<std::size_t>(v));
      zs += mesh.z(2, static_cast<std::size_t>(v));
    }
    EXPECT_NEAR(s.rotu(1, static_cast<std::size_t>(k)).real(), -2.0, 1e-12);
    EXPECT_NEAR(s.rotu(2, static_cast<std::size_t>(k)).real(), 2.0 * zs / rs, 1e-12);
  }
}

TEST(AxisymmetricFields, TheRingIntegralFollowsPappus) {
  const auto mesh = meridian_mesh();
  std::vector<complex> one(static_cast<std::size_t>(mesh.nver), 1.0), r(one.size());
  for (std::size_t v = 1; v <= r.size(); ++v) r[v - 1] = mesh.z(1, v);
  // The volume of the cylinder r <= 0.3, 0 <= z <= 0.2.
  EXPECT_NEAR(eddy::integrajou(mesh.nel, mesh.z, mesh.mm, one).real(), pi * 0.09 * 0.2, 1e-14);
  // f = r: 2π·(det/6)·(r1² + r2² + r3²) per triangle.
  double expected = 0;
  for (int k = 1; k <= mesh.nel; ++k) {
    const auto t = kernel2d::geometry(mesh, k);
    double sq = 0;
    for (const int v : t.v) sq += std::pow(mesh.z(1, static_cast<std::size_t>(v)), 2);
    expected += 2 * pi * t.det / 6 * sq;
  }
  EXPECT_NEAR(eddy::integrajou(mesh.nel, mesh.z, mesh.mm, r).real(), expected, 1e-15);
}

TEST(AxisymmetricElements, TheWeightIsTheBarycentreRadiusAndTheAxisDividesToZero) {
  const auto mesh = meridian_mesh();
  eddy::input_data d;
  d.rec.permagrel.entries.push_back({1, derivados::constant, 1.0});
  d.rec.conduc.entries.push_back({1, derivados::constant, 1e6, {}, {}});
  d.opt.axisymmetric = true;
  eddy::tables tb;
  eddy::punteros(mesh, d, tb);
  eddy::solver s;
  eddy::preveddy(mesh, d, tb, s);
  for (int k = 1; k <= mesh.nel; ++k) {
    const auto t = kernel2d::geometry(mesh, k);
    const double rb = eddy::barycentre_radius(mesh, t);
    kernel2d::element_matrix plain1, plain2, axi1, axi2;
    eddy::matel1(1, t, 1, d, plain1);
    eddy::matel2(1, t, 100.0, 1, d, tb, plain2);
    eddy::matel1a(t, rb, 1, d, axi1);
    eddy::matel2a(t, rb, 100.0, 1, d, tb, axi2);
    for (int i = 1; i <= 3; ++i)
      for (int j = 1; j <= 3; ++j) {
        EXPECT_DOUBLE_EQ(axi1(i, j), plain1(i, j) / rb);
        EXPECT_DOUBLE_EQ(axi2(i, j), 1e6 * 100.0 * t.det / (18 * rb));
      }
  }
  // u = r·A_θ back to A_θ: 0 on the axis and within 1e-6 of it.
  EXPECT_EQ(eddy::radial(complex(3.0, 1.0), 0.0), complex{});
  EXPECT_EQ(eddy::radial(complex(3.0, 1.0), 9e-7), complex{});
  EXPECT_EQ(eddy::radial(complex(3.0, 1.0), 0.5), complex(6.0, 2.0));
}

}  // namespace
