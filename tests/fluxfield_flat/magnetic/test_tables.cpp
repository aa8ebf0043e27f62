// The tables of mesh entities that conditions and sources name: ownership and order
// rules, each entity once, lengths and areas.
#include <gtest/gtest.h>

#include "../magnetic_cases.hpp"
#include "tables.hpp"

namespace {

using magnetic_test::grid;
using magnetic_test::mesh_of;

// [0, 2] x [0, 1] in 2 x 1 cells: vertices 1 2 3 along y = 0, 4 5 6 along y = 1;
// triangles (1 2 5), (1 5 4), (2 3 6), (2 6 5); lines 1 bottom, 2 right, 3 top, 4 left.
grid two_cells() {
  grid g;
  g.nx = 2;
  g.ny = 1;
  g.lx = 2.0;
  g.ly = 1.0;
  return g;
}

TEST(Tables, DirichletVertexOnceOwnedByFirstCondition) {
  const auto mesh = mesh_of(two_cells());
  const std::vector<int> refs{4, 1};  // left, then bottom: vertex 1 is on both
  const auto t = magnetic2d::tabbloq(mesh, refs);
  EXPECT_EQ(t.nvd, (std::vector<int>{4, 1, 2, 3}));
  EXPECT_EQ(t.nrvd, (std::vector<int>{4, 4, 1, 1}));
  EXPECT_EQ(t.indblo, (std::vector<int>{1, 1, 2, 2}));
  EXPECT_EQ(magnetic2d::tabbloq(mesh, std::vector<int>{}).nvdi(), 0);
  EXPECT_EQ(magnetic2d::tabbloq(mesh, std::vector<int>{9}).nvdi(), 0);
}

TEST(Tables, EdgeOnceWithItsLengthAndFirstEntry) {
  auto mesh = mesh_of(two_cells());
  // The interior edge 2-5 carries reference 7 in both of its triangles.
  mesh.nra(2, 1) = 7;
  mesh.nra(3, 4) = 7;
  const std::vector<int> refs{7, 3, 3};
  const auto t = magnetic2d::tabnesu(mesh, refs);
  EXPECT_EQ(t.nvane, (std::vector<std::array<int, 2>>{{2, 5}, {5, 4}, {6, 5}}));
  EXPECT_EQ(t.nrane, (std::vector<int>{7, 3, 3}));
  EXPECT_EQ(t.indblone, (std::vector<int>{1, 2, 2}));
  EXPECT_EQ(t.xlong, (std::vector<double>{1.0, 2.0, 0.0}));
}

TEST(Tables, NeumannAndSurfaceSourceOnOneLineEachGetTheEdges) {
  const auto mesh = mesh_of(two_cells());
  derivados::bc_block dir, neu;
  derivados::source_block vol, sur;
  neu.append(std::vector<int>{3}, 2, 1.0, "", "Neumann", "test");
  sur.append(1, std::vector<int>{3}, 2, 1.0, "", "surface", "test");
  const auto t = magnetic2d::punteros(mesh, dir, neu, vol, sur);
  EXPECT_EQ(t.neumann.ntane(), 2);
  EXPECT_EQ(t.sourcesurface, t.neumann);
  EXPECT_EQ(t.dirichlet.nvdi(), 0);
  EXPECT_TRUE(t.sourcevolumic.ensd.empty());
}

TEST(Tables, VolumeSourceTakesTrianglesOfFirstSourceOnly) {
  auto g = two_cells();
  g.subdomain = [](double x, double) { return x < 1 ? 1 : 2; };
  const auto mesh = mesh_of(g);
  const std::vector<int> refs{2, 1, 2};
  const auto s = magnetic2d::tabvol(mesh, refs);
  EXPECT_EQ(s.ensd, (std::vector<std::vector<int>>{{3, 4}, {1, 2}, {}}));
  EXPECT_EQ(s.area, (std::vector<double>{1.0, 1.0, 0.0}));
  EXPECT_EQ(s.nelem(3), 0);

  // The lists alone: the same triangles, no areas; no sources, no lists.
  const auto lists = magnetic2d::refsourcevol(mesh, refs);
  EXPECT_EQ(lists.ensd, s.ensd);
  EXPECT_TRUE(lists.area.empty());
  EXPECT_TRUE(magnetic2d::refsourcevol(mesh, std::vector<int>{}).ensd.empty());
}

TEST(Records, FullRecordEndsTheRunNamingIt) {
  derivados::bc_block b;
  const std::vector<int> refs(100, 1);
  b.append(refs, 2, 0.0, "", "Dirichlet B.C.", "readxml");
  const auto r = test_support::run_inline([&] { b.append(std::vector<int>{1}, 2, 0.0, "", "Dirichlet B.C.", "readxml"); });
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("readxml: too many entries in Dirichlet B.C. (101, at most 100)"), std::string::npos) << r.err;
  EXPECT_EQ(b.numero(), 100);
}

}  // namespace
