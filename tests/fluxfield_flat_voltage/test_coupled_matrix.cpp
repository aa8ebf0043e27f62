// The dense profile of the conductors and the coupling terms of a time step.
#include <gtest/gtest.h>

#include "conductors.hpp"
#include "skyline.hpp"
#include "test_support.hpp"

namespace ffv = fluxfield_flat_voltage;

namespace {

// Triangles given by their vertices on a mesh of nver vertices at made-up coordinates
// (the profile depends on the numbering only); subdomain references per triangle.
kernel2d::malla_2dp1 mesh_of(int nver, const std::vector<std::array<int, 3>>& triangles, const std::vector<int>& nsd) {
  kernel2d::malla_2dp1 m;
  m.nver = nver;
  m.nel = static_cast<int>(triangles.size());
  m.mm.allocate(3, triangles.size());
  m.nra.allocate(3, triangles.size());
  m.nsd.allocate(triangles.size());
  m.z.allocate(2, static_cast<std::size_t>(nver));
  for (std::size_t k = 0; k < triangles.size(); ++k) {
    for (int j = 0; j < 3; ++j) m.mm(static_cast<std::size_t>(j) + 1, k + 1) = triangles[k][static_cast<std::size_t>(j)];
    m.nsd(k + 1) = nsd[k];
  }
  return m;
}

derivados::potential_drop_table domain_table(std::vector<int> refs, double sigma) {
  derivados::potential_drop_table t;
  for (const int r : refs) {
    derivados::potential_drop_table::conductor c;
    c.refs = r;
    c.sigma_modo = 2;
    c.sigma_valor = sigma;
    t.conductors.push_back(c);
  }
  return t;
}

// First column of row r.
std::int64_t first_column(const kernel2d::skyline_system& s, int r) {
  return r - (s.mua(static_cast<std::size_t>(r) + 1) - s.mua(static_cast<std::size_t>(r))) + 1;
}

}  // namespace

TEST(Cmua2, ConductorRowsReachTheirConductorsLeastVertexOthersAsCmua) {
  // Conductor (ref 7): triangles (10, 11, 12) and (12, 13, 40); a triangle (5, 6, 7) of
  // ref 8; the rest joins the numbering up. Vertex 41 touches the conductor.
  const auto mesh = mesh_of(41, {{10, 11, 12}, {12, 13, 40}, {5, 6, 7}, {1, 2, 3}, {3, 4, 5}, {7, 8, 9}, {9, 10, 14},
                                 {13, 40, 41}, {14, 15, 16}, {16, 17, 20}},
                            {7, 7, 8, 1, 1, 1, 1, 1, 1, 1});
  auto table = domain_table({7, 8}, 1.0);
  potenciales_vol::tables vol;
  ffv::domain_conductor_lists(mesh, table, vol);
  potenciales_sur::tables sur;
  derivados::potential_drop_table none;

  kernel2d::skyline_system plain, single, coupled;
  kernel2d::build_profile(plain, mesh, kernel2d::ordering::mesh);
  kernel2d::build_profile(single, mesh, kernel2d::ordering::mesh, ffv::cmua2_blocks(domain_table({7}, 1.0), vol, mesh, none, sur));
  EXPECT_EQ(first_column(plain, 40), 12);
  EXPECT_EQ(first_column(single, 40), 10);
  for (int r = 1; r <= mesh.nver; ++r) {
    if (r == 40 || r == 13 || r == 12 || r == 11) continue;
    EXPECT_EQ(first_column(single, r), first_column(plain, r)) << r;
  }
  EXPECT_EQ(first_column(single, 13), 10);

  // As the first member of a couple with the triangle (5, 6, 7).
  table.couples = {{1, 2, 2, 1.0, ""}};
  kernel2d::build_profile(coupled, mesh, kernel2d::ordering::mesh, ffv::cmua2_blocks(table, vol, mesh, none, sur));
  for (const int r : {6, 7, 10, 11, 12, 13, 40}) EXPECT_EQ(first_column(coupled, r), 5) << r;
  EXPECT_EQ(first_column(coupled, 41), first_column(plain, 41));
}

TEST(Matelmasa, OneTriangleBlockAndTheCoupleFactor) {
  // Two triangles of area 2 (det 4), far apart: conductors 1 and 2 of σ = 3, Δt = 0.5.
  auto mesh = mesh_of(6, {{1, 2, 3}, {4, 5, 6}}, {1, 2});
  const double xy[6][2] = {{0, 0}, {2, 0}, {0, 2}, {10, 0}, {12, 0}, {10, 2}};
  for (std::size_t v = 1; v <= 6; ++v) {
    mesh.z(1, v) = xy[v - 1][0];
    mesh.z(2, v) = xy[v - 1][1];
  }
  auto table = domain_table({1, 2}, 3.0);
  potenciales_vol::tables vol;
  ffv::domain_conductor_lists(mesh, table, vol);
  ffv::integra(mesh, table, vol);
  EXPECT_DOUBLE_EQ(vol.areapo[0], 2.0);
  EXPECT_DOUBLE_EQ(vol.xintsvol[0], 6.0);
  potenciales_sur::tables sur;
  derivados::potential_drop_table none;
  const double dt = 0.5, single = 3.0 * 2.0 / (9 * dt);  // σ A / (9 Δt)

  const auto assembled = [&](const derivados::potential_drop_table& t) {
    kernel2d::skyline_system s;
    kernel2d::build_profile(s, mesh, kernel2d::ordering::mesh, ffv::cmua2_blocks(t, vol, mesh, none, sur));
    kernel2d::alloc_matrix(s);
    ffv::matelmasa(s, mesh, dt, t, vol, none, sur);
    return s;
  };
  auto s = assembled(table);
  for (int r = 1; r <= 3; ++r)
    for (int c = 1; c <= r; ++c) EXPECT_NEAR(s.c(static_cast<std::size_t>(s.mua(r + 1) - r + c)), single, 1e-12);

  // Coupled with equal conductances: each block halves, and the cross block is
  // -σA/(9Δt)/2 as well (symmetric: rows 4..6 against columns 1..3).
  table.couples = {{1, 2, 2, 0.0, ""}};
  s = assembled(table);
  for (int r = 1; r <= 6; ++r)
    for (int c = 1; c <= r; ++c) {
      const bool same = (r <= 3) == (c <= 3);
      EXPECT_NEAR(s.c(static_cast<std::size_t>(s.mua(r + 1) - r + c)), same ? single / 2 : -single / 2, 1e-12)
          << r << ", " << c;
    }
}

TEST(Matelmasa, DomainCoupleMembersThatTouchStopTheRun) {
  auto mesh = mesh_of(4, {{1, 2, 3}, {2, 4, 3}}, {1, 2});
  const double xy[4][2] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
  for (std::size_t v = 1; v <= 4; ++v) {
    mesh.z(1, v) = xy[v - 1][0];
    mesh.z(2, v) = xy[v - 1][1];
  }
  auto table = domain_table({1, 2}, 1.0);
  table.couples = {{1, 2, 2, 0.0, ""}};
  potenciales_vol::tables vol;
  ffv::domain_conductor_lists(mesh, table, vol);
  ffv::integra(mesh, table, vol);
  potenciales_sur::tables sur;
  derivados::potential_drop_table none;
  kernel2d::skyline_system s;
  kernel2d::build_profile(s, mesh, kernel2d::ordering::mesh, ffv::cmua2_blocks(table, vol, mesh, none, sur));
  kernel2d::alloc_matrix(s);
  const auto r = test_support::run_inline([&] { ffv::matelmasa(s, mesh, 1.0, table, vol, none, sur); });
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "error in matelmasa\n");
}
