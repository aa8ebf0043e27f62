/*
 * Tests of the universal file mesh reader readunv and its parts. Builders write node (2411),
 * element (2412) and group (2467) datasets in their fixed columns. The UnvTest fixture writes that
 * text to a scratch file and reads it in-process through run_inline, so each test sees the
 * returned arrays together with the status, printed output and error line. The tests cover array
 * layout, element orientation, group references, label numbering and the message each faulty file
 * stops with. They then check node reordering, fixed-column fields, the mesh file writer and the
 * group table on their own.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "module_cells.hpp"
#include "module_dataset.hpp"
#include "module_dataset_2412.hpp"
#include "module_groups.hpp"
#include "module_mesh.hpp"
#include "module_readunv.hpp"
#include "test_support.hpp"

namespace {

using module_readunv::unv_arrays;
using test_support::run_inline;

// Directory of the shipped test meshes, fixed at build time by FEM_TEST_DATA.
const std::filesystem::path data_dir = FEM_TEST_DATA;

// Builders for universal-file text in its fixed columns.
std::string i10(std::initializer_list<int> values) {
  std::string s;
  char buf[32];
  for (const int v : values) {
    // Each value is right-aligned in ten columns on a shared line: i10({1, 2}) gives nine blanks,
    // 1, nine blanks, 2, then a newline.
    std::snprintf(buf, sizeof buf, "%10d", v);
    s += buf;
  }
  return s + "\n";
}
std::string e25(double x, double y, double z) {
  char buf[96];
  // Three coordinates of 25 columns each, in E notation with 16 digits after the point.
  std::snprintf(buf, sizeof buf, "%25.16E%25.16E%25.16E\n", x, y, z);
  return buf;
}
std::string dataset(int number, const std::string& body) {
  char head[32];
  // Opening -1 line, then the dataset number in six columns; a closing -1 line follows the body.
  std::snprintf(head, sizeof head, "    -1\n%6d\n", number);
  return head + body + "    -1\n";
}
struct node {
  int label;
  double x, y, z;
};
std::string nodes(const std::vector<node>& list) {
  std::string s;
  // Each node takes a record line of its label and three fixed integers, then a line with its
  // three coordinates.
  for (const auto& n : list) s += i10({n.label, 1, 1, 11}) + e25(n.x, n.y, n.z);
  return dataset(2411, s);
}
struct element {
  int label, id;
  std::vector<int> nodes;
};
std::string elements(const std::vector<element>& list) {
  std::string s;
  for (const auto& e : list) {
    // Record line: label, type code, three fixed integers, then the node count.
    s += i10({e.label, e.id, 2, 1, 7, static_cast<int>(e.nodes.size())});
    // Type codes 11 and 22, the line elements, carry one more line before their nodes.
    if (e.id == 11 || e.id == 22) s += i10({0, 1, 1});
    // Nodes go eight to a line; i10 ends each value with a newline, which is removed so that the
    // eight share one line.
    for (std::size_t k = 0; k < e.nodes.size(); k += 8) {
      std::string line;
      for (std::size_t j = k; j < std::min(k + 8, e.nodes.size()); ++j) line += i10({e.nodes[j]});
      std::erase(line, '\n');
      s += line + "\n";
    }
  }
  return dataset(2412, s);
}
struct group {
  int number;
  std::string name;
  std::vector<std::pair<int, int>> entities;  // type code, tag
};
std::string groups(const std::vector<group>& list) {
  std::string s;
  for (const auto& g : list) {
    // Header: group number, six zero fields and entity count, followed by the name on its own
    // line.
    s += i10({g.number, 0, 0, 0, 0, 0, 0, static_cast<int>(g.entities.size())}) + g.name + "\n";
    // A group without entities still gets one blank line where its entities would be.
    if (g.entities.empty()) s += "\n";
    // Entities go two to a line as type code, tag and two zeros; the tests use code 7 for a node
    // and 8 for an element.
    for (std::size_t k = 0; k < g.entities.size(); k += 2) {
      std::string line;
      for (std::size_t j = k; j < std::min(k + 2, g.entities.size()); ++j)
        line += i10({g.entities[j].first, g.entities[j].second, 0, 0});
      std::erase(line, '\n');
      s += line + "\n";
    }
  }
  return dataset(2467, s);
}

std::vector<int> flat(const fem::array2<int>& a) { return a.vec(); }
std::vector<int> flat(const fem::array1<int>& a) { return a.vec(); }

class UnvTest : public testing::Test {
 protected:
  test_support::scratch_dir dir{"unv"};
  // Reads the text as a universal file in-process: the arrays, the status and the output.
  test_support::run_result read(const std::string& text, unv_arrays& out) {
    // Every call overwrites the same mesh.unv, so one test can read several texts in turn.
    const auto file = dir / "mesh.unv";
    test_support::write_file(file, text);
    return run_inline([&] { out = module_readunv::readunv(file.string()); });
  }
  // Reads an existing file, such as a shipped mesh, without writing anything first.
  test_support::run_result read_file(const std::filesystem::path& file, unv_arrays& out) {
    return run_inline([&] { out = module_readunv::readunv(file.string()); });
  }
};

// ---------------------------------------------------------------------------------------
// A small hand-written file: two triangles (the second clockwise), two rods that only
// carry edge groups, node groups, element groups, an empty group and an entity of
// another type, behind a dataset that is passed over.

void expect_two_triangles(const unv_arrays& r) {
  EXPECT_EQ(r.nel, 2);
  EXPECT_EQ(r.nnod, 4);
  EXPECT_EQ(r.nver, 4);
  EXPECT_EQ(r.dim, 2);
  // Triangles have three nodes, three vertices and three edges per element, and no faces in two
  // dimensions.
  EXPECT_EQ(r.lnn, 3);
  EXPECT_EQ(r.lnv, 3);
  EXPECT_EQ(r.lne, 3);
  EXPECT_EQ(r.lnf, 0);
  // The clockwise triangle (1, 4, 3) is turned to (1, 3, 4).
  EXPECT_EQ(flat(r.nn), (std::vector<int>{1, 2, 3, 1, 3, 4}));
  // The labels 1 to 4 are already vertex numbers 1 to 4, so mm equals nn here.
  EXPECT_EQ(flat(r.mm), (std::vector<int>{1, 2, 3, 1, 3, 4}));
  // Node 3 is in group 9; node 4 in groups 9 and 12 takes the largest.
  EXPECT_EQ(flat(r.nrv), (std::vector<int>{0, 0, 9, 0, 9, 12}));
  // Rod 1-2 ("bottom", 5) and rod 4-1 ("left", 6), whatever the edge direction.
  EXPECT_EQ(flat(r.nra), (std::vector<int>{5, 0, 0, 0, 0, 6}));
  // There are no faces in two dimensions, yet nrc is allocated with zero rows and one column per
  // element.
  EXPECT_TRUE(r.nrc.allocated());
  EXPECT_EQ(r.nrc.extent1(), 0u);
  EXPECT_EQ(r.nrc.extent2(), 2u);
  // Both in "plate" (2); the second also in "patch" (7), which wins.
  EXPECT_EQ(flat(r.nsd), (std::vector<int>{2, 7}));
  ASSERT_EQ(r.z.extent1(), 2u);
  // Row 1 is x and row 2 is y; a flat mesh keeps no z row.
  EXPECT_EQ(r.z.vec(), (std::vector<double>{0, 0, 1, 0, 1, 1, 0, 1}));
}

// Groups are reported in the order the dataset lists them, the empty group included.
const char* const two_triangles_output =
    "Detected FE of higher dimension: Plane Stress Linear Triangle\n"
    "Reference number         9, associated with group named \"corner\"\n"
    "Reference number        12, associated with group named \"top left\"\n"
    "Reference number         4, associated with group named \"nothing\"\n"
    "Reference number         5, associated with group named \"bottom\"\n"
    "Reference number         6, associated with group named \"left\"\n"
    "Reference number         2, associated with group named \"plate\"\n"
    "Reference number         7, associated with group named \"patch\"\n"
    "Maximum detected dimension: 2\n";

TEST_F(UnvTest, TwoTrianglesGiveArraysOrientationAndReferences) {
  unv_arrays r;
  const auto run = read_file(data_dir / "two_triangles.unv", r);
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, two_triangles_output);
  EXPECT_EQ(run.err, "");
  expect_two_triangles(r);
}

TEST_F(UnvTest, CallersArraysAreFilledAndMustBeUnallocated) {
  int nel = 0, nnod = 0, nver = 0, dim = 0, lnn = 0, lnv = 0, lne = 0, lnf = 0;
  fem::array2<int> nn, mm, nrc, nra, nrv;
  fem::array2<double> z;
  fem::array1<int> nsd;
  // Trailing blanks of the file name must be ignored.
  const auto file = (data_dir / "two_triangles.unv").string() + "   ";
  auto call = [&] {
    module_readunv::readunv(file, nel, nnod, nver, dim, lnn, lnv, lne, lnf, nn, mm, nrc, nra, nrv,
                            z, nsd);
  };
  const auto run = run_inline(call);
  ASSERT_EQ(run.status, 0) << run.err;
  unv_arrays r{nel, nnod, nver, dim, lnn, lnv, lne, lnf, nn, mm, nrc, nra, nrv, z, nsd};
  expect_two_triangles(r);

  fem::array2<double> z2;
  fem::array1<int> nsd2;
  // nra is released and four arrays are replaced by empty ones, but z and nsd keep the first
  // result. The second call must therefore stop on z before printing anything, as the empty output
  // shows.
  nra.deallocate();
  nn = {}, mm = {}, nrc = {}, nrv = {};
  const auto again = run_inline(call);  // nra is free again, but z and nsd are not
  EXPECT_EQ(again.status, 1);
  EXPECT_EQ(again.err, "ERROR: readunv/allocate (z), array already allocated\n");
  EXPECT_EQ(again.out, "");
}

// The same content with the datasets in other orders, other datasets between them,
// and Windows line ends, reads the same.
TEST_F(UnvTest, DatasetsInAnyOrderReadTheSame) {
  const std::string n = nodes({{1, 0, 0, 0}, {2, 1, 0, 0}, {3, 1, 1, 0}, {4, 0, 1, 0}});
  // Rods 20 and 21 only carry edge groups and are not counted as elements; triangle 11 is listed
  // clockwise.
  const std::string e = elements({{20, 11, {1, 2}}, {21, 11, {4, 1}}, {10, 41, {1, 2, 3}},
                                  {11, 41, {1, 4, 3}}});
  const std::string g = groups({{9, "corner", {{7, 3}, {7, 4}}},
                                {12, "top left", {{7, 4}}},
                                {4, "nothing", {}},
                                {5, "bottom", {{8, 20}}},
                                {6, "left", {{8, 21}, {5, 1}}},
                                {2, "plate", {{8, 10}, {8, 11}}},
                                {7, "patch", {{8, 11}}}});
  // The reader does not use this dataset; its free text must be passed over up to the closing
  // delimiter.
  const std::string other = dataset(151, "mesh\nwritten by hand\n -1.5 text\n\n");
  std::string crlf;
  // The same three datasets with every line ending in a carriage return and a newline.
  for (const char c : n + e + g) {
    if (c == '\n') crlf += '\r';
    crlf += c;
  }
  for (const auto& text : {g + e + n, e + other + g + other + n, other + n + other + e + g, crlf}) {
    unv_arrays r;
    const auto run = read(text, r);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, two_triangles_output);
    expect_two_triangles(r);
  }
}

// ---------------------------------------------------------------------------------------
// Quadratic elements

TEST_F(UnvTest, QuadraticTrianglesPutVerticesFirstAndNumberThemByLabel) {
  // Corners 1, 3, 5, 7 of a square of side 2; mid-edge nodes 2, 4, 6, 8, 9.
  const std::string text =
      nodes({{1, 0, 0, 0}, {2, 1, 0, 0}, {3, 2, 0, 0}, {4, 2, 1, 0}, {5, 2, 2, 0},
             {6, 1, 1, 0}, {7, 0, 2, 0}, {8, 1, 2, 0}, {9, 0, 1, 0}}) +
      elements({{1, 42, {1, 2, 3, 4, 5, 6}},     // corner, mid, corner, mid, corner, mid
                {2, 42, {1, 9, 7, 8, 5, 6}}}) +  // the same, clockwise
      groups({{3, "mid", {{7, 2}}}, {4, "corner", {{7, 3}}}});
  unv_arrays r;
  const auto run = read(text, r);
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out,
            "Detected FE of higher dimension: Plane Stress Parabolic Triangle\n"
            "Reference number         3, associated with group named \"mid\"\n"
            "Reference number         4, associated with group named \"corner\"\n"
            "Maximum detected dimension: 2\n");
  EXPECT_EQ(r.lnn, 6);
  EXPECT_EQ(r.lnv, 3);
  EXPECT_EQ(r.nnod, 9);
  EXPECT_EQ(r.nver, 4);
  // Corners come first, then mid-edge nodes in edge order. Element 2 (1, 9, 7, 8, 5, 6) is turned
  // to corners (1, 5, 7), whose edges 1-5, 5-7, 7-1 carry 6, 8, 9.
  EXPECT_EQ(flat(r.nn), (std::vector<int>{1, 3, 5, 2, 4, 6, 1, 5, 7, 6, 8, 9}));
  // Corner labels 1, 3, 5, 7 become vertices 1, 2, 3, 4 by ascending label; the mid-edge nodes get
  // no vertex number.
  EXPECT_EQ(flat(r.mm), (std::vector<int>{1, 2, 3, 1, 3, 4}));
  // A mid-edge node in a group sets nothing.
  EXPECT_EQ(flat(r.nrv), (std::vector<int>{0, 4, 0, 0, 0, 0}));
  // Only the four corners have coordinates in z.
  EXPECT_EQ(r.z.vec(), (std::vector<double>{0, 0, 2, 0, 2, 2, 0, 2}));
}

TEST_F(UnvTest, TenNodeTetrahedraReorderTheirMidEdgeNodes) {
  // Corners 11..14 of the unit tetrahedron, mid-edge nodes 21..26 in local edge order.
  const std::string text =
      nodes({{11, 0, 0, 0}, {12, 1, 0, 0}, {13, 0, 1, 0}, {14, 0, 0, 1}, {21, .5, 0, 0},
             {22, .5, .5, 0}, {23, 0, .5, 0}, {24, 0, 0, .5}, {25, .5, 0, .5}, {26, 0, .5, .5}}) +
      elements({{1, 118, {11, 21, 12, 22, 13, 23, 24, 25, 26, 14}},
                {2, 118, {11, 23, 13, 22, 12, 21, 24, 26, 25, 14}}});  // negative orientation
  unv_arrays r;
  const auto run = read(text, r);
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out,
            "Detected FE of higher dimension: Solid Parabolic Tetrahedron\n"
            "INFO: unv/read, dataset 2467 (gropus) not found\n"
            "Maximum detected dimension: 3\n");
  const std::vector<int> ordered{11, 12, 13, 14, 21, 22, 23, 24, 25, 26};
  std::vector<int> both = ordered;
  both.insert(both.end(), ordered.begin(), ordered.end());
  // Both elements come out as corners 11 to 14 and then mid-edge nodes 21 to 26; the second one
  // only after its orientation is reversed.
  EXPECT_EQ(flat(r.nn), both);
  EXPECT_EQ(flat(r.mm), (std::vector<int>{1, 2, 3, 4, 1, 2, 3, 4}));
  EXPECT_EQ(r.nver, 4);
  // nnod is 26, the largest node label, though only ten nodes are defined.
  EXPECT_EQ(r.nnod, 26);
  EXPECT_EQ(r.dim, 3);
  EXPECT_EQ(r.z.vec(), (std::vector<double>{0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1}));
  // Tetrahedra have four faces, so nrc has four rows; without a group dataset every reference
  // stays 0.
  EXPECT_EQ(r.nrc.extent1(), 4u);
  EXPECT_EQ(flat(r.nsd), (std::vector<int>{0, 0}));
}

TEST(UnvReorder, LinearTetrahedronWithNegativeVolumeSwapsNodesTwoAndThree) {
  module_mesh::unv_mesh nodes_mesh;
  nodes_mesh.node_coords.allocate(3, 4);
  // Columns are nodes. Node 2 at (0, 1, 0) and node 3 at (1, 0, 0) give edge vectors e2, e1, e3
  // from node 1, whose determinant is -1; swapping nodes 2 and 3 makes it +1.
  const double p[] = {0, 0, 0, 0, 1, 0, 1, 0, 0, 0, 0, 1};
  std::copy(std::begin(p), std::end(p), nodes_mesh.node_coords.data());
  module_mesh::unv_mesh tets;
  tets.dim = 3;
  tets.lnn = tets.lnv = tets.lnf = 4;
  tets.lne = 6;
  std::vector<int> labels{1, 2, 3, 4};
  // The first mesh supplies node coordinates and the second the counts of a linear tetrahedron;
  // the labels are reordered in place and the call reports success.
  ASSERT_TRUE(module_dataset_2412::reorder_nodes(nodes_mesh, tets, labels));
  EXPECT_EQ(labels, (std::vector<int>{1, 3, 2, 4}));
}

// ---------------------------------------------------------------------------------------
// Groups in three dimensions, and several groups on one entity

TEST_F(UnvTest, TrianglesAndSegmentsGiveFaceAndEdgeReferencesOfTetrahedra) {
  const std::string text =
      nodes({{1, 0, 0, 0}, {2, 1, 0, 0}, {3, 0, 1, 0}, {4, 0, 0, 1}}) +
      elements({{1, 111, {1, 2, 3, 4}}, {2, 41, {4, 2, 3}}, {3, 41, {1, 2, 3}}, {4, 11, {4, 1}}}) +
      groups({{8, "slope", {{8, 2}}}, {3, "floor", {{8, 3}}}, {2, "floor too", {{8, 3}}},
              {6, "edge", {{8, 4}}}, {1, "solid", {{8, 1}}}});
  unv_arrays r;
  const auto run = read(text, r);
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out.substr(0, run.out.find('\n')),
            "Detected FE of higher dimension: Solid Linear Tetrahedron");
  // In three dimensions the triangles and the rod are not elements; only the tetrahedron counts,
  // and they just set its face and edge references.
  EXPECT_EQ(r.nel, 1);
  EXPECT_EQ(r.dim, 3);
  EXPECT_EQ(flat(r.nn), (std::vector<int>{1, 2, 3, 4}));
  // Faces (1,3,2) (1,4,3) (1,2,4) (2,3,4); the floor is in groups 2 and 3 and takes 3.
  EXPECT_EQ(flat(r.nrc), (std::vector<int>{3, 0, 0, 8}));
  // Edges (1,2) (2,3) (3,1) (1,4) (2,4) (3,4).
  EXPECT_EQ(flat(r.nra), (std::vector<int>{0, 0, 0, 6, 0, 0}));
  EXPECT_EQ(flat(r.nsd), (std::vector<int>{1}));
}

// The entity whose key is the last of its table gets the largest group number too.
TEST_F(UnvTest, SeveralGroupsOnAVertexOrEdgeGiveTheLargestNumber) {
  const std::string text =
      nodes({{1, 0, 0, 0}, {2, 1, 0, 0}, {3, 0, 1, 0}}) +
      elements({{1, 41, {1, 2, 3}}, {2, 11, {1, 2}}, {3, 11, {3, 1}}}) +
      groups({{6, "a", {{8, 3}, {7, 3}, {7, 1}}}, {3, "b", {{8, 3}, {7, 3}, {7, 1}}},
              {4, "c", {{8, 2}}}, {9, "d", {{8, 2}}}, {5, "e", {{8, 1}}}, {1, "f", {{8, 1}}}});
  unv_arrays r;
  const auto run = read(text, r);
  ASSERT_EQ(run.status, 0) << run.err;
  // Vertices 1 and 3 are in a (6) and b (3) and keep 6. Edge (1, 2) is rod 2, in c (4) and d (9),
  // and keeps 9. Edge (3, 1) is rod 3 and gets 6.
  EXPECT_EQ(flat(r.nrv), (std::vector<int>{6, 0, 6}));
  EXPECT_EQ(flat(r.nra), (std::vector<int>{9, 0, 6}));
  // The triangle is in e (5) and f (1) and keeps 5.
  EXPECT_EQ(flat(r.nsd), (std::vector<int>{5}));
}

// A group name is kept with its first 40 characters (leading blanks included); a group
// dataset without groups prints nothing and leaves every reference 0.
TEST_F(UnvTest, LongGroupNamesAreCutAndAnEmptyGroupDatasetSetsNothing) {
  const std::string mesh =
      nodes({{1, 0, 0, 0}, {2, 1, 0, 0}, {3, 0, 1, 0}}) + elements({{1, 41, {1, 2, 3}}});
  const std::string fifty = "  a name of fifty characters, cut after_forty: xyz";
  ASSERT_EQ(fifty.size(), 50u);
  unv_arrays r;
  auto run = read(mesh + groups({{3, fifty, {{8, 1}, {7, 2}}}}), r);
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out,
            "Detected FE of higher dimension: Plane Stress Linear Triangle\n"
            "Reference number         3, associated with group named \"" + fifty.substr(0, 40) +
                "\"\n"
                "Maximum detected dimension: 2\n");
  EXPECT_EQ(flat(r.nsd), (std::vector<int>{3}));
  // Node 2 is local vertex 2 of the triangle, so only that position takes group 3.
  EXPECT_EQ(flat(r.nrv), (std::vector<int>{0, 3, 0}));

  // A group dataset with no groups prints no not-found line, unlike a file without dataset 2467.
  run = read(mesh + dataset(2467, ""), r);
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out,
            "Detected FE of higher dimension: Plane Stress Linear Triangle\n"
            "Maximum detected dimension: 2\n");
  EXPECT_EQ(flat(r.nsd), (std::vector<int>{0}));
  EXPECT_EQ(flat(r.nrv), (std::vector<int>{0, 0, 0}));
  EXPECT_EQ(flat(r.nra), (std::vector<int>{0, 0, 0}));
  EXPECT_EQ(r.nrc.extent1(), 0u);
}

// ---------------------------------------------------------------------------------------
// Geometry and numbering

TEST_F(UnvTest, NodeOffThePlaneGivesDimensionThreeAndWarns) {
  const std::string text =
      nodes({{1, 0, 0, 0}, {2, 1, 0, 0}, {5, 0, 1, 1}}) + elements({{1, 41, {1, 2, 5}}});
  unv_arrays r;
  const auto run = read(text, r);
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out,
            "Detected FE of higher dimension: Plane Stress Linear Triangle\n"
            "INFO: unv/read, dataset 2467 (gropus) not found\n"
            "Maximum detected dimension: 3\n"
            "INFO: Triangles does not belong to XY plane: counter-clockwise orientation may not "
            "be ensured.\n");
  EXPECT_EQ(r.dim, 3);
  // Labels 3 and 4 have no node: vertices with coordinates 0.
  EXPECT_EQ(r.nver, 5);
  EXPECT_EQ(r.nnod, 5);
  // z has three rows: columns 3 and 4, the labels with no node, are zero, and column 5 holds (0,
  // 1, 1).
  EXPECT_EQ(r.z.vec(), (std::vector<double>{0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1}));
  EXPECT_EQ(flat(r.nrv), (std::vector<int>{0, 0, 0}));
  EXPECT_EQ(flat(r.nra), (std::vector<int>{0, 0, 0}));
  EXPECT_EQ(r.nrc.extent1(), 0u);
}

TEST_F(UnvTest, ExponentsWithDAndShortLinesAreRead) {
  // Node 1 uses a D exponent and gives two coordinates. Node 2's record line holds only its label.
  // No line gives a third coordinate, so the mesh is flat and z has two rows.
  const std::string text =
      "    -1\n  2411\n"
      "         1         1         1        11\n"
      "   1.5000000000000000D+00  -2.5D-01\n"
      "         2\n"
      "                    2.5E0      0.0\n"
      "         3         1         1        11\n"
      "                 -0.5D+00   1.0000000000000000E+00\n"
      "    -1\n" +
      elements({{1, 41, {1, 2, 3}}});
  unv_arrays r;
  const auto run = read(text, r);
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(r.z.vec(), (std::vector<double>{1.5, -0.25, 2.5, 0, -0.5, 1}));
}

// ---------------------------------------------------------------------------------------
// Files that stop the run

struct bad_file {
  const char* what;
  std::string text;
  std::string message;
};

// Each faulty file with the message it must stop with; square holds three nodes and tri one
// triangle on them.
std::vector<bad_file> bad_files() {
  const std::string square = nodes({{1, 0, 0, 0}, {2, 1, 0, 0}, {3, 1, 1, 0}});
  const std::string tri = elements({{10, 41, {1, 2, 3}}});
  return {
      // A code the table lacks names the element and its line, and says how to come in:
      // a mesh generator's line and triangle codes through scripts/convert-unv.
      {"element type 44", square + elements({{10, 44, {1, 2, 3}}}),
       "dataset_2412/read, fe descriptor id 44 not implemented (element label 10 on line 12): the reader takes 11, "
       "22 (lines), 41, 42 (triangles), 111, 118 (tetrahedra) (docs/formats.md, \"Universal file (.unv)\")"},
      {"element type 300", square + elements({{10, 41, {1, 2, 3}}, {11, 300, {1, 2, 3}}}),
       "dataset_2412/read, fe descriptor id 300 not implemented (element label 11 on line 14): the reader takes 11, "
       "22 (lines), 41, 42 (triangles), 111, 118 (tetrahedra) (docs/formats.md, \"Universal file (.unv)\")"},
      {"a mesh generator's line", square + elements({{7, 21, {1, 2}}}),
       "dataset_2412/read, fe descriptor id 21 not implemented (element label 7 on line 12): a mesh generator's "
       "code; convert the file with scripts/convert-unv (docs/formats.md, \"Universal file (.unv)\")"},
      {"a mesh generator's triangle", square + elements({{10, 91, {1, 2, 3}}}),
       "dataset_2412/read, fe descriptor id 91 not implemented (element label 10 on line 12): a mesh generator's "
       "code; convert the file with scripts/convert-unv (docs/formats.md, \"Universal file (.unv)\")"},
      {"no dataset 2411", tri, "unv/read, dataset 2411 not found"},
      {"no dataset 2412", square, "unv/read, dataset 2412 not found"},
      {"dataset 2412 without elements", square + dataset(2412, ""),
       "unv/read, dataset 2412 holds no elements"},
      {"node label 0", nodes({{1, 0, 0, 0}, {0, 1, 0, 0}}) + tri,
       "dataset_2411/read (node label 0), labels must be positive"},
      {"element label -3", square + elements({{-3, 41, {1, 2, 3}}}),
       "dataset_2412/read (element label -3), labels must be positive"},
      {"node label beyond dataset 2411", square + elements({{10, 41, {1, 2, 9}}}),
       "dataset_2412/read (element label 10), node label 9 not defined in dataset 2411"},
      {"node label in a gap of dataset 2411",
       nodes({{1, 0, 0, 0}, {3, 1, 0, 0}, {4, 1, 1, 0}}) + elements({{10, 41, {1, 2, 3}}}),
       "dataset_2412/read (element label 10), node label 2 not defined in dataset 2411"},
      {"node label 0 in an element", square + elements({{10, 41, {1, 0, 3}}}),
       "dataset_2412/read (element label 10), node label 0 not defined in dataset 2411"},
      {"group naming no element", square + tri + groups({{5, "x", {{8, 10}, {8, 99}}}}),
       "dataset_2467/read (group 5), element label 99 not defined in dataset 2412"},
      {"group naming node 0", square + tri + groups({{5, "x", {{7, 0}}}}),
       "dataset_2467/read (group 5), node label 0 is not positive"},
      {"mid-edge node off its edge",
       nodes({{1, 0, 0, 0}, {2, 1, 0, 0}, {3, 0, 1, 0}, {4, .5, 0, 0}, {5, .5, .5, 0},
              {6, 0, .4, 0}}) +
           elements({{7, 42, {1, 2, 3, 4, 5, 6}}}),
       "dataset_2412/read (element label 7), mid-edge nodes do not lie on the midpoints of the "
       "element edges"},
      {"two mid-edge nodes on one edge",
       nodes({{1, 0, 0, 0}, {2, 1, 0, 0}, {3, 0, 1, 0}, {4, .5, 0, 0}, {5, .5, .5, 0}}) +
           elements({{7, 42, {1, 2, 3, 4, 5, 4}}}),
       "dataset_2412/read (element label 7), mid-edge nodes do not lie on the midpoints of the "
       "element edges"},
      {"linear and quadratic triangles",
       nodes({{1, 0, 0, 0}, {2, 1, 0, 0}, {3, 0, 1, 0}, {4, .5, 0, 0}, {5, .5, .5, 0},
              {6, 0, .5, 0}}) +
           elements({{1, 41, {1, 2, 3}}, {2, 42, {1, 2, 3, 4, 5, 6}}}),
       "dataset_2412/read/check_and_set, LNN mesh differs from Field6"},
      {"node record cut short", "    -1\n  2411\n         1         1         1        11\n",
       "dataset_2411/read, #-1"},
      {"dataset without its closing line", "    -1\n  2411\n" + i10({1, 1, 1, 11}) + e25(0, 0, 0),
       "dataset/is_dataset_delimiter/read, #-1"},
      {"coordinate that is no number", "    -1\n  2411\n" + i10({1, 1, 1, 11}) + "   zero\n    -1\n",
       "dataset_2411/read, #5010"},
      {"element record that is no number", square + dataset(2412, "        10       4x1\n"),
       "dataset_2412/read, #5010"},
      {"file ending after a delimiter", square + "    -1\n", "unv/search_datast_type, #-1"},
      {"coordinate out of range", "    -1\n  2411\n" + i10({1, 1, 1, 11}) + e25(0, 0, 0) + i10({2, 1, 1, 11}) +
                                      "   1.0D+999\n    -1\n",
       "dataset_2411/read, not a finite number on line 6"},
      // The count is believed only as far as the file bears it out: no room is made for it.
      {"group count the file does not hold",
       square + tri + "    -1\n  2467\n" + i10({5, 0, 0, 0, 0, 0, 0, 1000000000}) + "x\n" + i10({8, 10, 0, 0}) +
           "    -1\n",
       "dataset_2467/read, #-1"},
  };
}

TEST_F(UnvTest, FaultyFilesStopWithTheirMessageAndStatusOne) {
  for (const auto& bad : bad_files()) {
    SCOPED_TRACE(bad.what);
    unv_arrays r;
    const auto run = read(bad.text, r);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "ERROR: " + bad.message + "\n");
    // After any of these failures the returned arrays stay unallocated.
    EXPECT_FALSE(r.mm.allocated());
  }
}

// Labels up to 2^31 - 1 among few nodes and elements are mapped, not used as table
// indices: the vertices are numbered by ascending label.
TEST_F(UnvTest, LargestLabelsAreMappedWhenOutOfProportion) {
  const int top = 2147483647;
  const std::string text = nodes({{top, 0, 0, 0}, {1, 1, 0, 0}, {7, 1, 1, 0}}) +
                           elements({{top, 41, {top, 1, 7}}}) +
                           groups({{3, "corner", {{7, top}}}, {4, "plate", {{8, top}}}});
  unv_arrays r;
  const auto run = read(text, r);
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(r.nnod, 3);
  EXPECT_EQ(r.nver, 3);
  // Ascending labels give 1 → 1, 7 → 2 and 2^31 - 1 → 3, so the triangle (top, 1, 7) reads (3, 1,
  // 2).
  EXPECT_EQ(flat(r.mm), (std::vector<int>{3, 1, 2}));  // labels 2^31 - 1, 1, 7
  // Vertex 1 (label 1) is at (1, 0), vertex 2 (label 7) at (1, 1), and vertex 3 (the top label) at
  // (0, 0).
  EXPECT_EQ(r.z.vec(), (std::vector<double>{1, 0, 1, 1, 0, 0}));  // by ascending label
  // The corner group names the top label, which is the triangle's first local vertex.
  EXPECT_EQ(flat(r.nrv), (std::vector<int>{3, 0, 0}));
  EXPECT_EQ(flat(r.nsd), (std::vector<int>{4}));
}

TEST_F(UnvTest, MissingFileStops) {
  unv_arrays r;
  const auto run = read_file(dir / "absent.unv", r);
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "ERROR: unv/open, #2\n");
}

// A group of a later file cannot reach an element label that only an earlier file used.
TEST_F(UnvTest, ElementLabelsOfAnEarlierFileAreForgotten) {
  unv_arrays first;
  // two_triangles.unv defines element label 20 as a rod; the next read must not find it.
  ASSERT_EQ(read_file(data_dir / "two_triangles.unv", first).status, 0);
  const std::string text = nodes({{1, 0, 0, 0}, {2, 1, 0, 0}, {3, 1, 1, 0}}) +
                           elements({{1, 41, {1, 2, 3}}}) + groups({{5, "x", {{8, 20}}}});
  unv_arrays r;
  const auto run = read(text, r);
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "ERROR: dataset_2467/read (group 5), element label 20 not defined in dataset 2412\n");
}

// ---------------------------------------------------------------------------------------
// A file written by a common mesh generator: D exponents, 24 linear tetrahedra, its
// groups in dataset 2477, which this reader passes over.

TEST_F(UnvTest, MeshGeneratorFileOfTetrahedra) {
  unv_arrays r;
  const auto run = read_file(data_dir / "gmsh_tetrahedra.unv", r);
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out,
            "Detected FE of higher dimension: Solid Linear Tetrahedron\n"
            "INFO: unv/read, dataset 2467 (gropus) not found\n"
            "Maximum detected dimension: 3\n");
  EXPECT_EQ(r.nel, 24);
  EXPECT_EQ(r.nnod, 14);
  EXPECT_EQ(r.nver, 14);
  ASSERT_EQ(r.z.extent1(), 3u);
  double volume = 0.0;
  // Edge vectors from vertex 1 to vertices 2, 3 and 4 have a determinant of six times the signed
  // volume, so each must be positive after reading, and the volumes must sum to the unit cube's 1.
  for (std::size_t e = 1; e <= 24; ++e) {
    double v[3][3];
    for (int k = 0; k < 3; ++k)
      for (int c = 0; c < 3; ++c)
        v[k][c] = r.z(static_cast<std::size_t>(c + 1), static_cast<std::size_t>(r.mm(k + 2, e))) -
                  r.z(static_cast<std::size_t>(c + 1), static_cast<std::size_t>(r.mm(1, e)));
    const double det = v[0][0] * (v[1][1] * v[2][2] - v[1][2] * v[2][1]) -
                       v[0][1] * (v[1][0] * v[2][2] - v[1][2] * v[2][0]) +
                       v[0][2] * (v[1][0] * v[2][1] - v[1][1] * v[2][0]);
    EXPECT_GT(det, 0.0) << "element " << e;
    volume += det / 6.0;
  }
  EXPECT_NEAR(volume, 1.0, 1e-12);  // the unit cube
}

// ---------------------------------------------------------------------------------------
// Fixed columns

TEST(UnvFields, FixedColumnFieldsIgnoreBlanksAndTakeEOrDExponents) {
  int i = 7;
  double x = 7;
  // int_field takes the ten-column field of that 0-based index and returns 0 on success.
  EXPECT_EQ(module_dataset::int_field("        -1", 0, i), 0);
  EXPECT_EQ(i, -1);
  // Field 1 here is "       2 3", read as 23 with the inner blank ignored.
  EXPECT_EQ(module_dataset::int_field("         1       2 3", 1, i), 0);
  EXPECT_EQ(i, 23);
  // A field past the end of the line reads as 0.
  EXPECT_EQ(module_dataset::int_field("         1", 3, i), 0);
  EXPECT_EQ(i, 0);
  // A decimal point gives a nonzero return.
  EXPECT_NE(module_dataset::int_field("       1.5", 0, i), 0);
  // Real fields are 25 columns wide unless a width is given, as 10 in the next call.
  EXPECT_EQ(module_dataset::real_field("   1.0000000000000000D+01", 0, x), 0);
  EXPECT_EQ(x, 10.0);
  EXPECT_EQ(module_dataset::real_field("         0  -1.25E-2", 1, x, 10), 0);
  EXPECT_EQ(x, -0.0125);
  // An exponent without a letter, as in 2.5-1, is read too: 0.25.
  EXPECT_EQ(module_dataset::real_field("  +2.5-1", 0, x), 0);
  EXPECT_EQ(x, 0.25);
  // Trailing text inside the field gives a nonzero return.
  EXPECT_NE(module_dataset::real_field("   1.0E+00x", 0, x), 0);
}

// ---------------------------------------------------------------------------------------
// mfm text writer

TEST(UnvMeshWriter, WritesTheMeshFileLayout) {
  test_support::scratch_dir dir{"unvmfm"};
  module_mesh::unv_mesh m;
  m.dim = 2;
  m.lnn = m.lnv = m.lne = 3;
  m.nel = 1;
  m.nnod = m.nver = 3;
  // nn has 1000 columns, but only the columns of the nel elements are written.
  m.nn.allocate(3, 1000);
  m.mm = fem::array2<int>(3, 1);
  for (std::size_t k = 1; k <= 3; ++k) m.nn(k, 1) = m.mm(k, 1) = static_cast<int>(k);
  m.nra = fem::array2<int>(3, 1, 5);
  m.nrv = fem::array2<int>(3, 1, 0);
  m.z = fem::array2<double>(2, 3);
  m.z(1, 2) = 1.0;
  m.z(2, 3) = 0.5;
  m.nsd = fem::array1<int>(1, 4);
  const auto file = (dir / "out.mfm").string();
  // open_mesh ties the file to m before write_mesh, which takes no path.
  module_mesh::open_mesh(m, file);
  module_mesh::write_mesh(m);
  // The first line holds 1, 3, 3, 2, 3, 3, 3, 0, matching nel, nnod, nver, dim, lnn, lnv, lne and
  // lnf in that order. The second holds the element's nodes, its references 5 and 0, and the x, y
  // pairs of its three vertices. The last holds the material, 4.
  EXPECT_EQ(test_support::read_file(file),
            " 1 3 3 2 3 3 3 0\n"
            " 1 2 3 5 5 5 0 0 0 0.0000000000000000 0.0000000000000000 1.0000000000000000 "
            "0.0000000000000000 0.0000000000000000 0.50000000000000000\n"
            " 4\n");
}

TEST(UnvGroups, InsertPrvPutsARowAtItsPositionAndRefusesOthers) {
  const struct {
    int position;
    std::vector<std::array<int, 3>> rows;
  } cases[] = {
      {1, {{9, 9, 9}, {1, 2, 5}, {3, 4, 6}}},
      {2, {{1, 2, 5}, {9, 9, 9}, {3, 4, 6}}},
      {3, {{1, 2, 5}, {3, 4, 6}, {9, 9, 9}}},
  };
  for (const auto& c : cases) {
    module_groups::group_table g;
    module_groups::insert_prv(g, std::vector<int>{1, 2, 5}, 1);
    module_groups::insert_prv(g, std::vector<int>{3, 4, 6}, 2);
    // Position 1 puts the row first, 2 between the existing rows, and 3 after them.
    module_groups::insert_prv(g, std::vector<int>{9, 9, 9}, c.position);
    ASSERT_EQ(g.nrows(), 3) << c.position;
    EXPECT_EQ(g.columns, 3u);
    for (std::size_t r = 0; r < 3; ++r)
      EXPECT_TRUE(std::equal(c.rows[r].begin(), c.rows[r].end(), g.rows[r].begin())) << c.position << " " << r;
  }
  module_groups::group_table g;
  module_groups::insert_prv(g, std::vector<int>{1, 2}, 1);
  // A table of one row takes positions 1 and 2 only, so position 3 stops with status 1.
  const auto r = run_inline([&] { module_groups::insert_prv(g, std::vector<int>{3, 4}, 3); });
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "ERROR: insert_prv, a row of 2 columns at position 3 of a table of 1 rows of 2 columns\n");
}

}  // namespace
