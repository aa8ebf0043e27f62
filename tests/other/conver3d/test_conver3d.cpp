// The mesh preprocessing: determinants, inverse Jacobians and the Morse pattern.
#include <gtest/gtest.h>

#include <set>

#include "module_conver3d.hpp"
#include "solid_cases.hpp"
#include "test_support.hpp"

namespace {

// Holds the outputs of conver3d: the matrix entry count, one determinant per element, the inverse
// Jacobian entries of each element and the Morse pattern in ib and jb.
struct prepared {
  int nemm = 0;
  fem::array1<double> det;
  fem::array2<double> binv;
  fem::array1<int> ib, jb;
};

// Turns the test mesh into the 4 x nel, 1-based connectivity array, one column per element.
fem::array2<int> elements(const solid_test::tet_mesh& m) {
  fem::array2<int> mm(4, m.mm.size());
  for (std::size_t e = 0; e < m.mm.size(); ++e)
    for (std::size_t j = 0; j < 4; ++j) mm(j + 1, e + 1) = m.mm[e][j];
  return mm;
}
// Likewise builds the 3 x nver coordinates, one column per vertex.
fem::array2<double> coordinates(const solid_test::tet_mesh& m) {
  fem::array2<double> z(3, m.z.size());
  for (std::size_t v = 0; v < m.z.size(); ++v)
    for (std::size_t s = 0; s < 3; ++s) z(s + 1, v + 1) = m.z[v][s];
  return z;
}

// Runs conver3d inside run_inline, so a stop comes back as a status and captured output instead of
// ending the test.
test_support::run_result prepare(int nel, int nver, const fem::array2<int>& mm, const fem::array2<double>& z,
                                 prepared& p) {
  return test_support::run_inline(
      [&] { module_conver3d::conver3d(nel, nver, mm, z, p.nemm, p.det, p.binv, p.ib, p.jb); });
}

solid_test::tet_mesh unit_tetrahedron() {
  solid_test::tet_mesh m;
  m.z = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  m.mm = {{1, 2, 3, 4}};
  return m;
}

TEST(Conver3d, UnitTetrahedronGivesItsGradientsAndAFullPattern) {
  const auto m = unit_tetrahedron();
  prepared p;
  const auto r = prepare(1, 4, elements(m), coordinates(m), p);
  ASSERT_EQ(r.status, 0) << r.err;
  // The pattern size is printed on standard output as soon as it is found.
  EXPECT_EQ(r.out, "nemm 16\n");
  // det is six times the signed volume: 6 * 1/6 = 1.
  EXPECT_DOUBLE_EQ(p.det(1), 1.0);
  // Rows j: the gradients of lambda1 = 1 - x - y - z, lambda2 = x, lambda3 = y.
  const double expected[3][3] = {{-1, -1, -1}, {1, 0, 0}, {0, 1, 0}};
  for (std::size_t j = 1; j <= 3; ++j)
    for (std::size_t c = 1; c <= 3; ++c) EXPECT_DOUBLE_EQ(p.binv(j + 3 * (c - 1), 1), expected[j - 1][c - 1]);
  EXPECT_EQ(p.nemm, 16);
  // ib holds 0-based row offsets, 4 entries per vertex since all four vertices touch. Each row in
  // jb lists the neighbours and ends with the vertex itself.
  EXPECT_EQ(p.ib.vec(), (std::vector<int>{0, 4, 8, 12, 16}));
  EXPECT_EQ(p.jb.vec(), (std::vector<int>{2, 3, 4, 1, 1, 3, 4, 2, 1, 2, 4, 3, 1, 2, 3, 4}));
}

TEST(Conver3d, InvertedOrFlatElementStopsNamingIt) {
  auto m = unit_tetrahedron();
  m.mm = {{2, 1, 3, 4}};
  prepared p;
  // Swapping the first two vertices makes the volume -1/6, which is printed before the stop.
  auto r = prepare(1, 4, elements(m), coordinates(m), p);
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "El elemento 1 tiene volumen negativo = -0.16666666666666666\n");
  EXPECT_EQ(r.err, "STOP malla mal construida(por volumen negativo o nulo)\n");
  m = unit_tetrahedron();
  m.z[3] = {1, 1, 0};  // all four in the plane z = 0
  r = prepare(1, 4, elements(m), coordinates(m), p);
  EXPECT_EQ(r.status, 1);
  // A flat element has zero volume and is refused with the same message.
  EXPECT_NE(r.out.find("El elemento 1 tiene volumen negativo = "), std::string::npos);
}

TEST(Conver3d, TwoTetrahedraSharingAFaceAndAnUnusedVertex) {
  solid_test::tet_mesh m;
  m.z = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 1, 1}, {5, 5, 5}};
  m.mm = {{1, 2, 3, 4}, {2, 3, 4, 5}};
  // Second element oriented positively.
  if (solid_test::tet_mesh::signed_volume(m.z[1], m.z[2], m.z[3], m.z[4]) < 0) m.mm[1] = {3, 2, 4, 5};
  prepared p;
  const auto r = prepare(2, 6, elements(m), coordinates(m), p);
  ASSERT_EQ(r.status, 0) << r.err;
  // Row i of the pattern is the stretch of jb between offsets ib(i) and ib(i + 1).
  const auto row = [&](std::size_t i) {
    return std::vector<int>(p.jb.vec().begin() + p.ib(i), p.jb.vec().begin() + p.ib(i + 1));
  };
  EXPECT_EQ(row(1), (std::vector<int>{2, 3, 4, 1}));     // 1 and 5 are not neighbours
  EXPECT_EQ(row(2), (std::vector<int>{1, 3, 4, 5, 2}));
  EXPECT_EQ(row(5), (std::vector<int>{2, 3, 4, 5}));
  EXPECT_EQ(row(6), (std::vector<int>{6}));              // in no element: the diagonal alone
  // Vertices 2, 3 and 4 lie in both elements, so each sees all five used vertices.
  EXPECT_EQ(p.nemm, 4 + 5 + 5 + 5 + 4 + 1);
}

TEST(Conver3d, BoxVolumeAndSymmetricPattern) {
  solid_test::box b;
  b.nx = 3;
  b.ny = 2;
  b.nz = 2;
  b.lx = 3;
  b.ly = 0.5;
  b.lz = 2;
  const auto m = b.build();
  prepared p;
  const auto r = prepare(m.nel(), m.nver(), elements(m), coordinates(m), p);
  ASSERT_EQ(r.status, 0) << r.err;
  double volume = 0;
  // Summing det / 6 gives the total volume, 3 * 0.5 * 2 = 3.
  for (const double d : p.det.vec()) volume += d / 6;
  EXPECT_NEAR(volume, 3.0, 1e-12);
  std::set<std::pair<int, int>> entries;
  for (int i = 1; i <= m.nver(); ++i)
    for (int q = p.ib(static_cast<std::size_t>(i)) + 1; q <= p.ib(static_cast<std::size_t>(i) + 1); ++q)
      entries.insert({i, p.jb(static_cast<std::size_t>(q))});
  for (const auto& [i, j] : entries) EXPECT_TRUE(entries.contains({j, i})) << i << ' ' << j;
  // Equal counts mean no vertex pair appears twice in the pattern.
  EXPECT_EQ(static_cast<int>(entries.size()), p.nemm);
}

// What every capacity stop says after its fixed lines, between the count found and the
// way out.
const std::string limits =
    "; electrostatic_solid and conduction_solid take at most 400000 tetrahedra, 80000 vertices, 4000000 matrix "
    "entries and 400 neighbours of a vertex: ";

TEST(Conver3d, CapacitiesStopBeforeAnythingIsBuilt) {
  // The mesh has one tetrahedron more than mnel (400000).
  const int nel = module_conver3d::mnel + 1;
  const fem::array2<int> mm(4, static_cast<std::size_t>(nel), 1);
  const fem::array2<double> z(3, 4);
  prepared p;
  auto r = prepare(nel, 4, mm, z, p);
  EXPECT_EQ(r.status, 1);
  // Both limits are printed whichever one fails, followed by an error naming the failing count.
  EXPECT_EQ(r.out, "Dimensiones de fcommon incorrectas\nnel < mnel => 400001 400000\nnver < mnver => 4 80000\n");
  EXPECT_EQ(r.err, "ERROR: the mesh has 400001 tetrahedra" + limits + "use a coarser mesh\n");
  EXPECT_FALSE(p.det.allocated());
  // The same check, this time with one vertex more than mnver (80000).
  r = prepare(1, module_conver3d::mnver + 1, fem::array2<int>(4, 1, 1), fem::array2<double>(3, 80001), p);
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "Dimensiones de fcommon incorrectas\nnel < mnel => 1 400000\nnver < mnver => 80001 80000\n");
  EXPECT_EQ(r.err, "ERROR: the mesh has 80001 vertices" + limits + "use a coarser mesh\n");
}

TEST(Conver3d, AVertexWithMoreThan400NeighboursStops) {
  // A fan of 134 tetrahedra around vertex 1, each with three vertices of its own.
  solid_test::tet_mesh m;
  m.z.push_back({0, 0, 0});
  for (int k = 0; k < 134; ++k) {
    const double x = 10.0 * k;
    m.z.push_back({x + 1, 0, 0});
    m.z.push_back({x, 1, 0});
    m.z.push_back({x, 0, 1});
    // Each element joins vertex 1 with three new vertices, so vertex 1 gains 3 neighbours per
    // element: 3 * 134 = 402.
    const int first = 2 + 3 * k;
    m.add({1, first, first + 1, first + 2}, 1);
  }
  prepared p;
  const auto r = prepare(m.nel(), m.nver(), elements(m), coordinates(m), p);
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "Dimensiones de fcommon incorrectas\nvertex 1 has 402 neighbours, at most 400\n");
  EXPECT_EQ(r.err, "ERROR: vertex 1 of the mesh has 402 neighbours" + limits +
                       "mesh again with fewer elements around that vertex\n");
  EXPECT_FALSE(p.jb.allocated());
}

TEST(Conver3d, MoreThan4000000MatrixEntriesStopBeforeThePatternIsFilled) {
  // 80000 vertices on a ring and five families of elements {i, i+d, i+3d, i+7d}, d = 8^f:
  // their edge lengths 1..7 times d are all different, so no edge is shared, every
  // vertex has 60 neighbours and the pattern 80000 * 61 entries.
  const int nver = module_conver3d::mnver, families = 5;
  // There are 80000 elements per family, 400000 in all, so the element limit is reached but not
  // exceeded.
  fem::array2<int> mm(4, static_cast<std::size_t>(nver * families));
  std::size_t k = 0;
  for (int f = 0, d = 1; f < families; ++f, d *= 8)
    for (int i = 0; i < nver; ++i) {
      ++k;
      // The modulo wraps around the ring, and the + 1 gives 1-based vertex numbers.
      for (std::size_t j = 1; const int step : {0, 1, 3, 7}) mm(j++, k) = (i + step * d) % nver + 1;
    }
  prepared p;
  // puntmorse2 builds the pattern directly. Each vertex has 60 neighbours, under 400, so only the
  // entry count of 4880000 against mbm's 4000000 stops it.
  const auto r = test_support::run_inline([&] { module_conver3d::puntmorse2(nver * families, nver, mm, p.ib, p.jb); });
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.out, "nemm 4880000\nDimensiones de fcommon incorrectas\nnemm < mbm => 4880000 4000000\n");
  EXPECT_EQ(r.err, "ERROR: the mesh's matrix has 4880000 entries" + limits + "use a coarser mesh\n");
  EXPECT_FALSE(p.jb.allocated());
}

TEST(Conver3d, VertexNumbersOutsideTheMeshAreRefused) {
  auto m = unit_tetrahedron();
  m.mm = {{1, 2, 3, 7}};
  prepared p;
  const auto r = prepare(1, 4, elements(m), coordinates(m), p);
  EXPECT_EQ(r.status, 1);
  // The range check names the element, the vertex and its local position.
  EXPECT_EQ(r.err, "ERROR: conver3d, element 1 names vertex 7 (local vertex 4), outside 1..4\n");
}

}  // namespace
