// Tables of a tetrahedral mesh record: reading, vertex elements, vertex references,
// faces and neighbours, and the sorts.
#include <gtest/gtest.h>

#include <array>
#include <tuple>
#include <vector>

#include "module_conver3d_source.hpp"
#include "test_support.hpp"

namespace {

namespace src = module_conver3d_source;

// Two tetrahedra sharing the face (2, 3, 4) and a vertex (6) in no element. Vertex
// references: 1 carries 10, 4 carries 20 (in both elements), 5 carries 30.
constexpr const char* two_tetrahedra =
    "2 6 6 3 4 4 6 4\n"
    "1 2 3 4\n"
    "2 3 4 5\n"
    "1 2 3 0\n"
    "0 4 5 6\n"
    "0 0 0 0 0 0\n"
    "0 0 0 0 0 0\n"
    "10 0 0 20\n"
    "0 0 20 30\n"
    "0 0 0\n1 0 0\n0 1 0\n0 0 1\n1 1 1\n5 5 5\n"
    "1 2\n";

// Writes the text to a scratch file, reads it with lee under run_inline and returns the record.
// When asked, it also hands back the run's status and output.
mesh::mfm_mesh read(const std::string& text, test_support::run_result* result = nullptr) {
  test_support::scratch_dir dir("conver3d");
  test_support::write_file(dir / "m.mfm", text);
  mesh::mfm_mesh m;
  const auto r = test_support::run_inline([&] { src::lee((dir / "m.mfm").string(), m); });
  if (result) *result = r;
  return m;
}

TEST(MeshTables, LeeReadsTheTextMeshIntoTheRecord) {
  test_support::run_result r;
  const auto m = read(two_tetrahedra, &r);
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(m.nel, 2);
  EXPECT_EQ(m.nver, 6);
  // Connectivity is stored four values per element, one element after another.
  EXPECT_EQ(m.mm.vec(), (std::vector<int>{1, 2, 3, 4, 2, 3, 4, 5}));
  EXPECT_EQ(m.nrc.vec(), (std::vector<int>{1, 2, 3, 0, 0, 4, 5, 6}));
  EXPECT_EQ(m.nrv.vec(), (std::vector<int>{10, 0, 0, 20, 0, 0, 20, 30}));
  EXPECT_EQ(m.z(3, 5), 1.0);
  // nsd holds one value per element, taken from the file's last line.
  EXPECT_EQ(m.nsd.vec(), (std::vector<int>{1, 2}));
}

TEST(MeshTables, LeeRefusesWhatIsNotATetrahedralTextMesh) {
  const struct {
    const char* what;
    std::string text;
    const char* message;
  } cases[] = {
      {"a triangle", "1 3 3 2 3 3 3 0\n1 2 3\n0 0 0\n0 0 0\n0 0\n1 0\n0 1\n1\n",
       "is not a mesh of linear tetrahedra: dimension 2, 3 vertices and 0 faces per element, 3 nodes for 3 "
       "vertices"},
      {"a short body", "2 6 6 3 4 4 6 4\n1 2 3 4\n", "#3: error reading mesh file body"},
  };
  for (const auto& c : cases) {
    test_support::run_result r;
    read(c.text, &r);
    EXPECT_EQ(r.status, 1) << c.what;
    // Every refusal starts with the routine name, names the file and carries the specific reason.
    EXPECT_EQ(r.err.rfind("ERROR: lee, ", 0), 0u) << c.what << ": " << r.err;
    EXPECT_NE(r.err.find("m.mfm"), std::string::npos) << c.what << ": " << r.err;
    EXPECT_NE(r.err.find(c.message), std::string::npos) << c.what << ": " << r.err;
  }
}

TEST(MeshTables, CalitGivesTheFirstElementOfEveryVertex) {
  const auto m = read(two_tetrahedra);
  // Vertex 5 first appears in element 2 at local place 4. Vertex 6 is in no element, so it gets 0
  // in both tables.
  const auto t = src::calit(m);
  EXPECT_EQ(t.element.vec(), (std::vector<int>{1, 1, 1, 1, 2, 0}));
  EXPECT_EQ(t.local.vec(), (std::vector<int>{1, 2, 3, 4, 4, 0}));
}

TEST(MeshTables, CalivrefFindsAVertexOfEachReference) {
  const auto m = read(two_tetrahedra);
  // 0 is no reference; 99 is on no vertex.
  const std::vector<int> refs{20, 30, 10, 99, 0};
  // Results follow the order of refs. 20 is found at vertex 4 (on that vertex in both elements),
  // 30 at 5 and 10 at 1, while 99 and 0 give 0.
  EXPECT_EQ(src::calivref(m, refs).vec(), (std::vector<int>{4, 5, 1, 0, 0}));
}

TEST(MeshTables, FacesAreNumberedOnceAndNeighboursMeetAcrossThem) {
  const auto m = read(two_tetrahedra);
  const auto t = src::ct3fac(m);
  // Element 2's local face 1 (2, 4, 3) is element 1's local face 4 (2, 3, 4).
  EXPECT_EQ(t.nfac, 7);
  // Each element's four faces are numbered in turn, and a face already met keeps its number. The 8
  // local faces therefore make 7, with element 2's faces numbered 4, 5, 6 and 7.
  EXPECT_EQ(t.faces.vec(), (std::vector<int>{1, 2, 3, 4, 4, 5, 6, 7}));
  EXPECT_EQ(t.vertices.vec(), (std::vector<int>{1, 3, 2, 1, 4, 3, 1, 2, 4, 2, 3, 4, 2, 5, 4, 2, 3, 5, 3, 4, 5}));
  // Each face lists two elements, with 0 where the face lies on the boundary; only face 4 has both
  // 1 and 2.
  EXPECT_EQ(t.elements.vec(), (std::vector<int>{1, 0, 1, 0, 1, 0, 1, 2, 2, 0, 2, 0, 2, 0}));
  // For each element and local face, this gives the element across it: element 1's face 4 sees 2,
  // and element 2's face 1 sees 1.
  const std::vector<int> across{0, 0, 0, 2, 1, 0, 0, 0};
  EXPECT_EQ(src::ct3nua(m, t).vec(), across);

  std::vector<int> nua;
  // nelad3 gives the same table in one call and prints the face count.
  const auto r = test_support::run_inline([&] { nua = src::nelad3(m).vec(); });
  EXPECT_EQ(r.out, "nfac 7\n");
  EXPECT_EQ(nua, across);
}

TEST(MeshTables, AFaceOfThreeElementsIsRefused) {
  auto m = read(two_tetrahedra);
  // A third element on the face (2, 3, 4), vertex 6 across it.
  m.nel = 3;
  m.mm.resize(4, 3);
  const int third[] = {2, 3, 4, 6};
  for (std::size_t j = 1; j <= 4; ++j) m.mm(j, 3) = third[j - 1];
  // The third element's face 1 is the face already shared by two elements, which is where ct3fac
  // stops.
  const auto r = test_support::run_inline([&] { src::ct3fac(m); });
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "ERROR: ct3fac, face (2, 4, 3) of element 3 is already a face of elements 1 and 2\n");
}

TEST(MeshTables, RecordsThatAreNotOfTetrahedraAreRefused) {
  auto m = read(two_tetrahedra);
  m.mm(2, 2) = 7;
  auto r = test_support::run_inline([&] { src::calit(m); });
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "ERROR: calit, element 2 names vertex 7 (local vertex 2), outside 1..6\n");
  // Three rows of connectivity for two elements cannot hold tetrahedra, and the check reports that
  // shape.
  m.mm.allocate(3, 2);
  r = test_support::run_inline([&] { src::nelad3(m); });
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "ERROR: ct3fac, the mesh is not of tetrahedra: mm holds 3 x 2 values for 2 elements\n");
}

TEST(MeshTables, CmallaMergesCoordinateValuesWithin1mm) {
  fem::array2<double> z(3, 5);
  const double points[5][3] = {{1, 0, 0}, {0.0005, 2, 0}, {0.9995, 2.0005, 0}, {2, 0, 0}, {0, 0, -1}};
  for (std::size_t p = 1; p <= 5; ++p)
    for (std::size_t c = 1; c <= 3; ++c) z(c, p) = points[p - 1][c - 1];
  // For each axis, the coordinate values are sorted and values within the tolerance collapse to
  // the smallest. For example, the x values 1, 0.0005, 0.9995, 2, 0 give 0, 0.9995, 2.
  const auto v = src::cmalla(z, 5);
  EXPECT_EQ(v.x, (std::vector<double>{0, 0.9995, 2}));
  EXPECT_EQ(v.y, (std::vector<double>{0, 2}));
  EXPECT_EQ(v.z, (std::vector<double>{-1, 0}));
  // Only the first n points count.
  EXPECT_EQ(src::cmalla(z, 1).x, (std::vector<double>{1}));
}

TEST(MeshTables, SortsAscending) {
  std::vector<double> r{3.5, -1, 2, -1, 0};
  // Sorting happens in place and keeps duplicates.
  src::ordena(r);
  EXPECT_EQ(r, (std::vector<double>{-1, -1, 0, 2, 3.5}));
  std::vector<int> i{4, 1, 3, 1, -2};
  src::ordenae(i);
  EXPECT_EQ(i, (std::vector<int>{-2, 1, 1, 3, 4}));
}

TEST(MeshTables, Ordsg3SortsDescendingWithTheSignOfThePermutation) {
  const struct {
    std::array<int, 3> in;
    int sign;
  } cases[] = {{{3, 2, 1}, 1}, {{1, 3, 2}, 1},  {{2, 1, 3}, 1},  {{2, 3, 1}, -1},
               {{3, 1, 2}, -1}, {{1, 2, 3}, -1}, {{2, 2, 1}, 1}, {{5, 5, 5}, 1}};
  for (const auto& c : cases) {
    auto v = c.in;
    // ordsg3 sorts its three arguments descending in place and returns +1 for an even permutation
    // and -1 for an odd one. (1, 2, 3) needs one swap to become (3, 2, 1) and so gives -1; the
    // tied cases give +1.
    const int sign = src::ordsg3(v[0], v[1], v[2]);
    auto sorted = c.in;
    std::sort(sorted.begin(), sorted.end(), std::greater<>());
    EXPECT_EQ(v, sorted) << c.in[0] << c.in[1] << c.in[2];
    EXPECT_EQ(sign, c.sign) << c.in[0] << c.in[1] << c.in[2];
  }
}

}  // namespace
