// The initial-current terms of the right-hand side: each conductor's current spread
// uniformly over its area or length, added to what the vector already holds.
#include <gtest/gtest.h>

#include "rhs.hpp"

namespace ffv = fluxfield_flat_voltage;

namespace {

// The unit square: vertices (0,0) (1,0) (1,1) (0,1); triangles (1 2 3) in subdomain 7
// and (1 3 4) in subdomain 8.
kernel2d::malla_2dp1 unit_square() {
  kernel2d::malla_2dp1 m;
  m.nver = 4;
  m.nel = 2;
  m.mm.allocate(3, 2);
  m.nra.allocate(3, 2);
  m.nsd.allocate(2);
  m.z.allocate(2, 4);
  const int tri[2][3] = {{1, 2, 3}, {1, 3, 4}};
  for (std::size_t k = 1; k <= 2; ++k)
    for (std::size_t j = 1; j <= 3; ++j) m.mm(j, k) = tri[k - 1][j - 1];
  m.nsd(1) = 7;
  m.nsd(2) = 8;
  const double xy[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  for (std::size_t v = 1; v <= 4; ++v) {
    m.z(1, v) = xy[v - 1][0];
    m.z(2, v) = xy[v - 1][1];
  }
  return m;
}

}  // namespace

TEST(Semivar, InitialCurrentsSpreadOverTheirConductorsAndAddToTheVector) {
  const auto mesh = unit_square();
  // A domain conductor of 2 A on triangle 1 (area 0.5) and a line conductor of 3 A on
  // the top edge (length 1).
  ffv::input_data data;
  data.potencial_dat_vol.conductors.resize(1);
  data.potencial_dat_vol.conductors[0].refs = 7;
  data.potencial_dat_vol.conductors[0].initial_current = 2.0;
  data.potencial_dat_sur.conductors.resize(1);
  data.potencial_dat_sur.conductors[0].refs = 5;
  data.potencial_dat_sur.conductors[0].initial_current = 3.0;
  ffv::run_tables tab;
  tab.vol.ensdpo = {{1}};
  tab.vol.areapo = {0.5};
  tab.sur.edges.nvane = {{3, 4}};
  tab.sur.edges.nrane = {5};
  tab.sur.edges.indblone = {1};
  tab.sur.edges.xlong = {1.0};

  fem::array1<double> bvar;
  bvar.allocate(4);
  std::fill(bvar.begin(), bvar.end(), 1.0);
  ffv::semivar(mesh, data, tab, bvar);
  // (2 A / 0.5 m²) · det/6 at the vertices of triangle 1; 0.5 · 3 A/m · 1 m at both
  // ends of the edge. The terms add up to the two currents.
  const double d = 4.0 / 6.0;
  EXPECT_DOUBLE_EQ(bvar(1), 1.0 + d);
  EXPECT_DOUBLE_EQ(bvar(2), 1.0 + d);
  EXPECT_DOUBLE_EQ(bvar(3), 1.0 + d + 1.5);
  EXPECT_DOUBLE_EQ(bvar(4), 1.0 + 1.5);

  // semi1 is the source terms at ti plus the same initial-current terms.
  fem::array1<double> b;
  b.allocate(4);
  ffv::semi1(mesh, data, tab, b);
  for (std::size_t v = 1; v <= 4; ++v) EXPECT_DOUBLE_EQ(b(v), bvar(v) - 1.0) << v;

  // Without line conductors only the domain terms are added.
  data.potencial_dat_sur.conductors.clear();
  std::fill(bvar.begin(), bvar.end(), 0.0);
  ffv::semivar(mesh, data, tab, bvar);
  EXPECT_DOUBLE_EQ(bvar(3), d);
  EXPECT_DOUBLE_EQ(bvar(4), 0.0);
}
