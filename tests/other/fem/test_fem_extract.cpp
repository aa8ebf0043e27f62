/*
 * Tests of the mesh and field restriction routines. extract_mesh keeps the elements whose material
 * is in a reference list and renumbers their vertices. extract_field_real and
 * extract_field_complex restrict node or cell values to that submesh through its map and mapel
 * arrays. cell2node_real and cell2node_complex average per-element values onto vertices. A
 * three-triangle mesh of two materials is shared by the tests, and cut runs extract_mesh on it.
 * The last test chains the three steps in the order they depend on each other: the submesh maps
 * must exist before a field is restricted and averaged.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <vector>

#include "module_fem_extract_complex.hpp"
#include "module_fem_extract_real.hpp"
#include "test_support.hpp"

namespace {

namespace fr = module_fem_extract_real;
namespace fc = module_fem_extract_complex;
using cplx = std::complex<double>;

// Copies the array's values into a std::vector so that EXPECT_EQ can compare and print them.
std::vector<int> v(const fem::array1<int>& a) { return a.vec(); }

// Nine vertices, three triangles of two materials: element 1 (4, 9, 2) and element 3
// (2, 7, 9) of material 5, element 2 (1, 3, 5) of material 3. Coordinate x of vertex
// i is i, y is 10 i.
struct two_materials {
  int nver = 9;
  // One column per element, three vertex numbers each; the flat assignment below fills column 1
  // first, which yields the triples listed above.
  fem::array2<int> mm{3, 3};
  // Row 1 holds x and row 2 holds y, so vertex 4 sits at (4, 40).
  fem::array2<double> z{2, 9};
  // Material of each element in element order: only 5 and 3 occur, so references 7 and 8 in the
  // tests match nothing.
  std::vector<int> nsd{5, 3, 5};
  two_materials() {
    mm.vec() = {4, 9, 2, 1, 3, 5, 2, 7, 9};
    for (int i = 1; i <= 9; ++i) {
      z(1, i) = i;
      z(2, i) = 10.0 * i;
    }
  }
};

// Outputs of extract_mesh. map gives the whole-mesh vertex of each new vertex, and mapel gives the
// whole-mesh element of each new element.
struct submesh {
  fem::array2<int> mm_new;
  fem::array2<double> z_new;
  fem::array1<int> map, mapel;
};

// Returns a fresh submesh, so every call starts from unallocated outputs.
submesh cut(const two_materials& m, const std::vector<int>& refs) {
  submesh s;
  fr::extract_mesh(m.nver, m.mm, m.z, m.nsd, refs, s.mm_new, s.z_new, s.map, s.mapel);
  return s;
}

TEST(ExtractMesh, OneMaterialGivesAscendingMapsAndRenumberedConnectivity) {
  const two_materials m;
  const submesh s = cut(m, {5});
  // Elements 1 and 3 carry material 5; their vertices 4, 9, 2 and 2, 7, 9 give the sorted list 2,
  // 4, 7, 9 without repeats.
  EXPECT_EQ(v(s.mapel), (std::vector<int>{1, 3}));
  EXPECT_EQ(v(s.map), (std::vector<int>{2, 4, 7, 9}));
  ASSERT_EQ(s.mm_new.extent1(), 3u);
  ASSERT_EQ(s.mm_new.extent2(), 2u);
  // Element (4, 9, 2) becomes (2, 4, 1) and element (2, 7, 9) becomes (1, 3, 4), because map lists
  // 2, 4, 7, 9 in that order.
  EXPECT_EQ(s.mm_new.vec(), (std::vector<int>{2, 4, 1, 1, 3, 4}));  // local order kept
  ASSERT_EQ(s.z_new.extent2(), 4u);
  // Coordinates follow map: new vertex 2 is old vertex 4, so its column holds (4, 40).
  for (std::size_t i = 1; i <= 4; ++i) {
    EXPECT_EQ(s.z_new(1, i), s.map(i));
    EXPECT_EQ(s.z_new(2, i), 10.0 * s.map(i));
  }
  // Each submesh element is its whole-mesh element in new numbers.
  for (std::size_t e = 1; e <= 2; ++e)
    for (std::size_t k = 1; k <= 3; ++k)
      EXPECT_EQ(s.map(static_cast<std::size_t>(s.mm_new(k, e))), m.mm(k, s.mapel(e)));
}

TEST(ExtractMesh, ReferenceListsSelectTheSameSubmeshWhateverTheirOrder) {
  const two_materials m;
  struct row {
    std::vector<int> refs;
    std::vector<int> mapel;
    std::vector<int> map;
  };
  // Repeats and order of references change nothing, a reference no element carries is skipped, and
  // no match at all gives empty maps.
  const row rows[] = {
      {{5}, {1, 3}, {2, 4, 7, 9}},
      {{5, 5}, {1, 3}, {2, 4, 7, 9}},
      {{3}, {2}, {1, 3, 5}},
      {{3, 5}, {1, 2, 3}, {1, 2, 3, 4, 5, 7, 9}},
      {{5, 3}, {1, 2, 3}, {1, 2, 3, 4, 5, 7, 9}},
      {{8, 3, 3}, {2}, {1, 3, 5}},
      {{}, {}, {}},
      {{8}, {}, {}},
  };
  for (const auto& r : rows) {
    const submesh s = cut(m, r.refs);
    EXPECT_EQ(v(s.mapel), r.mapel) << testing::PrintToString(r.refs);
    EXPECT_EQ(v(s.map), r.map) << testing::PrintToString(r.refs);
    // An empty selection keeps the first extents, three vertices and two coordinates, with a
    // second extent of zero.
    EXPECT_EQ(s.mm_new.extent1(), 3u);
    EXPECT_EQ(s.mm_new.extent2(), r.mapel.size());
    EXPECT_EQ(s.z_new.extent1(), 2u);
    EXPECT_EQ(s.z_new.extent2(), r.map.size());
  }
}

TEST(ExtractMesh, OutputsHeldBeforeAreReplaced) {
  const two_materials m;
  // The second call writes into arrays holding the seven-vertex result of references 3 and 5; they
  // come back sized for material 3 alone, with element (1, 3, 5) renumbered (1, 2, 3).
  submesh s = cut(m, {3, 5});
  fr::extract_mesh(m.nver, m.mm, m.z, m.nsd, std::vector<int>{3}, s.mm_new, s.z_new, s.map,
                   s.mapel);
  EXPECT_EQ(v(s.map), (std::vector<int>{1, 3, 5}));
  EXPECT_EQ(s.mm_new.vec(), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(s.z_new.extent2(), 3u);
}

TEST(ExtractField, RestrictsNodeAndCellFieldsByType) {
  const two_materials m;
  const submesh s = cut(m, {5});
  // Node field: 10 v; cell field with two components: (e, -e).
  std::vector<double> node(9), cell;
  // Vertex i holds 10 i, so submesh vertices 2, 4, 7, 9 give 20, 40, 70, 90.
  for (int i = 1; i <= 9; ++i) node[static_cast<std::size_t>(i - 1)] = 10.0 * i;
  for (int e = 1; e <= 3; ++e) cell.insert(cell.end(), {double(e), double(-e)});
  fem::array1<double> f_new;
  fr::extract_field_real(s.map, s.mapel, node, f_new, "node");  // one value per entity
  EXPECT_EQ(f_new.vec(), (std::vector<double>{20, 40, 70, 90}));
  // With two components per element, elements 1 and 3 keep their pairs (1, -1) and (3, -3); the
  // next call shows that blanks around the type name are ignored.
  fr::extract_field_real(s.map, s.mapel, cell, f_new, "cell", 2);
  EXPECT_EQ(f_new.vec(), (std::vector<double>{1, -1, 3, -3}));
  fr::extract_field_real(s.map, s.mapel, cell, f_new, "  cell  ", 2);
  EXPECT_EQ(f_new.vec(), (std::vector<double>{1, -1, 3, -3}));

  const submesh none = cut(m, {});
  fr::extract_field_real(none.map, none.mapel, cell, f_new, "cell", 2);
  EXPECT_TRUE(f_new.allocated());
  EXPECT_EQ(f_new.size(), 0u);

  const std::vector<cplx> cnode{{1, -1}, {2, -2}, {3, -3}, {4, -4}, {5, -5},
                                {6, -6}, {7, -7}, {8, -8}, {9, -9}};
  fem::array1<cplx> c_new;
  fc::extract_field_complex(s.map, s.mapel, cnode, c_new, "node");
  EXPECT_EQ(c_new.vec(), (std::vector<cplx>{{2, -2}, {4, -4}, {7, -7}, {9, -9}}));
  // Read as a cell field of three components, cnode holds three values per element, so elements 1
  // and 3 keep entries 1 to 3 and 7 to 9.
  fc::extract_field_complex(s.map, s.mapel, cnode, c_new, "cell", 3);
  EXPECT_EQ(c_new.vec(), (std::vector<cplx>{{1, -1}, {2, -2}, {3, -3}, {7, -7}, {8, -8}, {9, -9}}));
}

TEST(ExtractField, AnotherFieldTypeStopsTheRunWithStatusOne) {
  const two_materials m;
  const submesh s = cut(m, {5});
  const std::vector<double> cell{1, 2, 3};
  const std::vector<cplx> ccell{1, 2, 3};
  struct row {
    const char* type;
    const char* printed;
    bool complex;
  };
  // Matching is case sensitive, so Cell is refused. The printed name keeps its leading blanks but
  // drops trailing ones. Each refusal must end with status 1, which run_inline reports together
  // with the captured output and error text.
  for (const row& r : {row{"Cell", " (extract_field) field type: Cell\n", false},
                       row{"  Node  ", " (extract_field) field type:   Node\n", false},
                       row{"point", " (extract_field) field type: point\n", true}}) {
    const auto result = test_support::run_inline([&] {
      if (r.complex) {
        fem::array1<cplx> f_new;
        fc::extract_field_complex(s.map, s.mapel, ccell, f_new, r.type);
      } else {
        fem::array1<double> f_new;
        fr::extract_field_real(s.map, s.mapel, cell, f_new, r.type);
      }
    });
    EXPECT_EQ(result.status, 1) << r.type;
    EXPECT_EQ(result.out, r.printed);
    EXPECT_EQ(result.err, "STOP Not implemented\n");
  }
}

TEST(CellToNode, AVertexGetsThePlainMeanOfItsElementsWhateverTheirSizes) {
  // Vertex 1 is shared by three triangles of very different areas.
  fem::array2<int> mm(3, 3);
  mm.vec() = {1, 2, 3, 1, 3, 4, 1, 4, 5};
  // Element size plays no part. Vertex 1, in all three elements, gets (3 + 6 + 30) / 3 = 13.
  // Vertex 3 gets (3 + 6) / 2 = 4.5. Vertex 5, only in the third element, gets 30.
  const std::vector<double> f{3.0, 6.0, 30.0};
  fem::array1<double> vn;
  fr::cell2node_real(5, mm, f, vn);
  EXPECT_EQ(vn.vec(), (std::vector<double>{13.0, 3.0, 4.5, 18.0, 30.0}));
}

TEST(CellToNode, ComponentsStayTogetherPerVertex) {
  fem::array2<int> mm(3, 2);
  mm.vec() = {1, 2, 3, 2, 4, 3};
  const std::vector<double> f{1, 10, 3, 30};  // element 1: (1, 10), element 2: (3, 30)
  fem::array1<double> vn;
  fr::cell2node_real(4, mm, f, vn);
  // Four values for two elements are read as two components each; vertices 2 and 3, shared by both
  // elements, get the componentwise mean (2, 20).
  EXPECT_EQ(vn.vec(), (std::vector<double>{1, 10, 2, 20, 2, 20, 3, 30}));
}

TEST(CellToNode, AVertexListedTwiceInAnElementCountsTwice) {
  fem::array2<int> mm(3, 2);
  mm.vec() = {1, 1, 2, 1, 2, 3};
  const std::vector<double> f{4, 1};
  fem::array1<double> vn;
  fr::cell2node_real(3, mm, f, vn);
  EXPECT_EQ(vn(1), 3.0);  // (4 + 4 + 1) / 3
  // Vertex 2 appears once in each element: (4 + 1) / 2.
  EXPECT_EQ(vn(2), 2.5);
}

TEST(CellToNode, NoElementsGiveAnEmptyFieldAndUnusedVerticesZero) {
  const two_materials m;
  const submesh none = cut(m, {7});  // a material that no element carries
  fem::array1<double> vn(4, 1.0);
  // With no elements the result is allocated with size zero whatever vertex count is passed (0
  // here, 9 below), and the four values vn held before are dropped.
  fr::cell2node_real(static_cast<int>(none.map.size()), none.mm_new, std::vector<double>{}, vn);
  EXPECT_TRUE(vn.allocated());
  EXPECT_EQ(vn.size(), 0u);
  fem::array1<cplx> cvn(4);
  fc::cell2node_complex(9, none.mm_new, std::vector<cplx>{}, cvn);
  EXPECT_TRUE(cvn.allocated());
  EXPECT_EQ(cvn.size(), 0u);

  // The whole mesh leaves vertices 6 and 8 unused: they get 0, not NaN.
  fr::cell2node_real(9, m.mm, std::vector<double>{2.0, 8.0, 4.0}, vn);
  // Values 2, 8, 4 on (4, 9, 2), (1, 3, 5), (2, 7, 9): vertices 2 and 9 lie in elements 1 and 3
  // and get (2 + 4) / 2 = 3; vertices 1, 3 and 5 lie only in element 2 and get 8.
  EXPECT_EQ(vn.vec(), (std::vector<double>{8, 3, 8, 2, 8, 0, 4, 0, 3}));
  for (const double x : vn) EXPECT_FALSE(std::isnan(x));
}

TEST(CellToNode, ComplexValuesAverageBothParts) {
  fem::array2<int> mm(3, 2);
  mm.vec() = {1, 2, 3, 2, 4, 3};
  const std::vector<cplx> f{{1, -2}, {3, 5}};
  fem::array1<cplx> vn;
  fc::cell2node_complex(5, mm, f, vn);
  // Vertices 2 and 3 lie in both elements and get ((1 + 3) / 2, (-2 + 5) / 2) = (2, 1.5); vertex 5
  // lies in no element and gets zero.
  EXPECT_EQ(vn.vec(), (std::vector<cplx>{{1, -2}, {2, 1.5}, {2, 1.5}, {3, 5}, {0, 0}}));
}

TEST(CellToNode, SubmeshOfTwoMaterialsPipeline) {
  // As a per-material writer does: cut, restrict a cell field, average on the submesh.
  const two_materials m;
  const submesh s = cut(m, {5});
  const std::vector<double> cell{1, 100, 2, 200, 5, 500};
  fem::array1<double> f_new, vn;
  fr::extract_field_real(s.map, s.mapel, cell, f_new, "cell", 2);
  // The vertex count is the submesh's own, 4, and the connectivity is mm_new, so averaging runs in
  // new numbers; f_new holds (1, 100) for element 1 and (5, 500) for element 3.
  fr::cell2node_real(static_cast<int>(s.map.size()), s.mm_new, f_new.span(), vn);
  // Submesh vertices 2, 4, 7, 9: vertex 2 and 9 in both elements, 4 in the first, 7 in the second.
  EXPECT_EQ(vn.vec(), (std::vector<double>{3, 300, 1, 100, 5, 500, 3, 300}));
}

}  // namespace
