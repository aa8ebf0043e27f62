// The programs' result files: one-call and incremental VTU writers, byte for byte,
// read back by VTK, and every way they stop.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <functional>
#include <limits>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "module_writevtu.hpp"
#include "big_endian_bytes.hpp"
#include "test_support.hpp"

namespace {
namespace fs = std::filesystem;
using test_support::read_file;
using test_support::read_vtk;
using test_support::run_inline;
using test_support::scratch_dir;

using vtu_test::be;
// Builds one raw appended block the way the writer lays it out: a big-endian Int32 byte count,
// then each value in big-endian order. For the twelve tetrahedron coordinates that is 4 + 12*8 =
// 100 bytes, which is why the connectivity offset defaults to 100.
template <class T>
std::string block(const std::vector<T>& values) {
  std::string bytes = be(static_cast<std::int32_t>(values.size() * sizeof(T)));
  for (const T v : values) bytes += be(v);
  return bytes;
}

// Builds a rows-by-n array from a flat list whose size must be a multiple of rows. The values fill
// vec() in order, and the expected points in the tests show column j holding node j, so each
// node's coordinates are listed together.
fem::array2<double> coordinates(std::size_t rows, const std::vector<double>& values) {
  fem::array2<double> z(rows, values.size() / rows);
  std::copy(values.begin(), values.end(), z.vec().begin());
  return z;
}
// Same layout for connectivity: one column per cell, holding 1-based node numbers that come back
// from VTK 0-based.
fem::array2<int> cells(std::size_t rows, const std::vector<int>& values) {
  fem::array2<int> mm(rows, values.size() / rows);
  std::copy(values.begin(), values.end(), mm.vec().begin());
  return mm;
}

// One tetrahedron on 4 nodes.
const auto tetra_z = coordinates(3, {0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1});
// The single cell lists nodes 1 to 4, and the file holds them as 0 to 3.
const auto tetra_mm = cells(4, {1, 2, 3, 4});
// The same coordinates as tetra_z, node after node, in the order the Points block stores them.
const std::vector<double> tetra_points = {0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1};

// Expected text up to the end of the Cells section. Offsets are right-justified in eight columns
// and the counts in twelve. The defaults are the Float64 positions, each one the previous offset
// plus the size of the previous block: 100 + (4 + 4*4) = 120 for the offsets array and 120 + (4 +
// 4) = 128 for the types.
std::string header_through_cells(const char* real = "Float64", const char* o = "       0",
                                 const char* c = "     100", const char* f = "     120",
                                 const char* t = "     128") {
  return std::string("<?xml version=\"1.0\"?>\n"
                     "<VTKFile type=\"UnstructuredGrid\" version=\"0.1\" byte_order=\"BigEndian\">\n"
                     "  <UnstructuredGrid>\n"
                     "    <Piece NumberOfPoints=\"           4\" NumberOfCells=\"           1\">\n"
                     "      <Points>\n"
                     "        <DataArray type=\"") +
         real + "\" NumberOfComponents=\"3\" Name=\"Point\" format=\"appended\" offset=\"" + o +
         "\">\n"
         "        </DataArray>\n"
         "      </Points>\n"
         "      <Cells>\n"
         "        <DataArray type=\"Int32\" Name=\"connectivity\" format=\"appended\" offset=\"" + c +
         "\">\n"
         "        </DataArray>\n"
         "        <DataArray type=\"Int32\" Name=\"offsets\" format=\"appended\" offset=\"" + f + "\">\n"
         "        </DataArray>\n"
         "        <DataArray type=\"Int8\" Name=\"types\" format=\"appended\" offset=\"" + t + "\">\n"
         "        </DataArray>\n"
         "      </Cells>\n";
}
// The appended bytes begin directly after the underscore, so offset 0 is the byte that follows it.
const std::string file_end =
    "    </Piece>\n"
    "  </UnstructuredGrid>\n"
    "  <AppendedData encoding=\"raw\">\n"
    "_";
// The last block is followed straight away by this newline, with no separator.
const std::string after_block = "\n  </AppendedData>\n</VTKFile>\n";

// Mesh part of the appended data: 100 + 20 + 8 + 5 = 133 bytes, so in these Float64 files the
// first field starts at offset 133. The single offsets entry, 4, is the end of the only cell, and
// the type 10 is the tetrahedron.
std::string tetra_mesh_block() {
  return block(tetra_points) + block(std::vector<std::int32_t>{0, 1, 2, 3}) +
         block(std::vector<std::int32_t>{4}) + block(std::vector<std::int8_t>{10});
}

TEST(WriteVtu, OneTetrahedronWithAScalarPointFieldByteForByte) {
  scratch_dir dir("vtu");
  const auto path = dir / "potential.vtu";
  const std::vector<double> field = {10, 20, 30.5, -40};
  // The name and the path both carry trailing blanks. The file is still created at the trimmed
  // path, and the array is named Potential.
  const auto r = run_inline([&] {
    module_writevtu::writevtu(1, 4, tetra_mm, tetra_z, "tetra", field, "Potential   ", "scalar",
                              "node", path.string() + "   ");
  });
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out,
            " Writing a VTU binary file...\n Saving mesh data...\n Saving field data...\n"
            " Saving appended data...\n Done!\n");
  // The field block is 4 + 4*8 = 36 bytes; after the 133 bytes of the mesh that gives 169.
  const std::string appended = tetra_mesh_block() + block(field);
  EXPECT_EQ(appended.size(), 169u);
  const std::string expected =
      header_through_cells() +
      "      <PointData>\n"
      "        <DataArray type=\"Float64\" Name=\"Potential\" NumberOfComponents=\"1\" "
      "format=\"appended\" offset=\"     133\">\n"
      "        </DataArray>\n"
      "      </PointData>\n" +
      file_end + appended + after_block;
  EXPECT_EQ(read_file(path), expected);

  // VTK reads the same bytes back, so the layout is checked against a real reader as well as
  // against the expected text.
  const auto g = read_vtk(path);
  ASSERT_EQ(g.points.size(), 4u);
  EXPECT_EQ(g.points[3], (std::vector<double>{0, 0, 1}));
  EXPECT_EQ(g.cell_types, std::vector<int>{10});
  EXPECT_EQ(g.cells[0], (std::vector<int>{0, 1, 2, 3}));
  EXPECT_EQ(g.point_data.at("Potential").values, field);
}

// writevtu4 stores reals as Float32, so the Points block shrinks to 4 + 12*4 = 52 bytes and every
// later offset moves: 52 + 20 = 72, 72 + 8 = 80, and the field at 80 + 5 = 85.
TEST(WriteVtu, Float32TwinMovesTheOffsets) {
  scratch_dir dir("vtu");
  const auto path = dir / "f.vtu";
  const std::vector<double> field = {1.5, 2, 3, 4};
  const auto r = run_inline([&] {
    module_writevtu::writevtu4(1, 4, tetra_mm, tetra_z, "tetra", field, "T", "scalar", "node",
                               path.string());
  });
  ASSERT_EQ(r.status, 0) << r.err;
  const std::string text = read_file(path);
  EXPECT_EQ(text.substr(0, header_through_cells("Float32", "       0", "      52", "      72", "      80").size()),
            header_through_cells("Float32", "       0", "      52", "      72", "      80"));
  EXPECT_NE(text.find("<DataArray type=\"Float32\" Name=\"T\" NumberOfComponents=\"1\" "
                      "format=\"appended\" offset=\"      85\">"),
            std::string::npos);
  const auto g = read_vtk(path);
  // 1.5, 2, 3 and 4 are exact in single precision, so the values read back equal the doubles.
  EXPECT_EQ(g.point_data.at("T").values, field);
}

// Fields of every location and kind, read back by VTK.
TEST(WriteVtu, FieldsOnNodesAndCellsReadBackByVtk) {
  scratch_dir dir("vtu");
  // Two triangles on four nodes; z has a third row that a flat cell does not use.
  const auto z = coordinates(3, {0, 0, 9, 1, 0, 9, 1, 1, 9, 0, 1, 9});
  // Three rows and two cells; cell 2 uses nodes 1, 3 and 4, which read back 0-based as 0, 2 and 3.
  const auto mm = cells(3, {1, 2, 3, 1, 3, 4});
  struct case_t {
    const char* location;
    const char* kind;
    std::vector<double> field;
    std::vector<double> stored;
    int components;
  };
  // Each case gives the field as it is passed and as VTK returns it. Location and kind match
  // regardless of case and trailing blanks. On these two-dimensional cells a vector has two values
  // per entry and gets a zero third component, so 8 node values become 12. A cell field takes only
  // one entry per cell, so the 99 is left out.
  const case_t cases[] = {
      {"node", "scalar", {1, 2, 3, 4}, {1, 2, 3, 4}, 1},
      {"NODE", "VECTOR", {1, 2, 3, 4, 5, 6, 7, 8}, {1, 2, 0, 3, 4, 0, 5, 6, 0, 7, 8, 0}, 3},
      {"cell", "scalar", {-1.25, 2.5, 99}, {-1.25, 2.5}, 1},
      {"Cell  ", "vector", {1, 2, 3, 4}, {1, 2, 0, 3, 4, 0}, 3},
  };
  for (const auto& c : cases) {
    const auto path = dir / "f.vtu";
    const auto r = run_inline([&] {
      // The cell name carries leading and trailing blanks, and cell_type accepts them.
      module_writevtu::writevtu(2, 4, mm, z, "  Triangle ", c.field, "F", c.kind, c.location,
                                path.string());
    });
    ASSERT_EQ(r.status, 0) << r.err;
    const auto g = read_vtk(path);
    ASSERT_EQ(g.points.size(), 4u);
    for (const auto& p : g.points) EXPECT_EQ(p[2], 0.0) << "flat cells are written flat";
    EXPECT_EQ(g.cells[1], (std::vector<int>{0, 2, 3}));
    EXPECT_EQ(g.cell_types, (std::vector<int>{5, 5}));
    // Locations that begin with c or C go to cell data; all others go to point data.
    const auto& data = std::string(c.location).starts_with("c") || std::string(c.location).starts_with("C")
                           ? g.cell_data
                           : g.point_data;
    ASSERT_TRUE(data.count("F")) << c.location << " " << c.kind;
    EXPECT_EQ(data.at("F").components, c.components);
    EXPECT_EQ(data.at("F").values, c.stored);
  }
}

// cell_type finds the name regardless of case and surrounding blanks, and fills in the dimension,
// the counts and the VTK cell type id. The quadratic names keep the first count of their linear
// cell (4 and 3) but raise the second (10 and 6).
TEST(WriteVtu, CellTable) {
  struct row_t {
    const char* name;
    std::int32_t dim, lnv, lnn, lne, lnf;
    int ctype;
  };
  const row_t rows[] = {{"hexahedron", 3, 8, 8, 12, 6, 12}, {"line", 1, 2, 2, 1, 0, 3},
                        {"pyramid", 3, 5, 5, 8, 5, 14},     {"quad", 2, 4, 4, 4, 1, 9},
                        {"TETRA", 3, 4, 4, 6, 4, 10},       {"  tetra2  ", 3, 4, 10, 6, 4, 24},
                        {"triangle", 2, 3, 3, 3, 1, 5},     {"Triangle2", 2, 3, 6, 3, 1, 22},
                        {"wedge", 3, 6, 6, 9, 5, 13}};
  for (const auto& row : rows) {
    std::int32_t dim = 0, lnv = 0, lnn = 0, lne = 0, lnf = 0;
    std::int8_t ctype = 0;
    ASSERT_EQ(module_writevtu::cell_type(row.name, dim, lnv, lnn, lne, lnf, ctype), 0) << row.name;
    EXPECT_EQ((std::vector<int>{dim, lnv, lnn, lne, lnf, ctype}),
              (std::vector<int>{row.dim, row.lnv, row.lnn, row.lne, row.lnf, row.ctype}));
  }
  // Each output starts at 7, so the sum shows that a failed lookup leaves all six of them alone:
  // 6*7 = 42.
  std::int32_t dim = 7, lnv = 7, lnn = 7, lne = 7, lnf = 7;
  std::int8_t ctype = 7;
  EXPECT_EQ(module_writevtu::cell_type("tet", dim, lnv, lnn, lne, lnf, ctype), -1);
  EXPECT_EQ(dim + lnv + lnn + lne + lnf + ctype, 42) << "outputs untouched";
  // lcase lowers the letters only and keeps every blank.
  EXPECT_EQ(module_writevtu::lcase("AbC Z  "), "abc z  ");
}

TEST(WriteVtu, QuadMeshOffsetsAndTypes) {
  scratch_dir dir("vtu");
  const auto path = dir / "q.vtu";
  // Six nodes on a 3 by 2 grid given with two coordinate rows, and two quads of four nodes each.
  const auto z = coordinates(2, {0, 0, 1, 0, 2, 0, 0, 1, 1, 1, 2, 1});
  const auto mm = cells(4, {1, 2, 5, 4, 2, 3, 6, 5});
  const std::vector<double> field = {7, 8};
  ASSERT_EQ(run_inline([&] {
              module_writevtu::writevtu(2, 6, mm, z, "quad", field, "Q", "scalar", "cell", path.string());
            }).status,
            0);
  const auto g = read_vtk(path);
  EXPECT_EQ(g.cell_types, (std::vector<int>{9, 9}));
  EXPECT_EQ(g.cells[1], (std::vector<int>{1, 2, 5, 4}));
  EXPECT_EQ(g.cell_data.at("Q").values, field);
  // The offsets array is 4, 8.
  const std::string text = read_file(path);
  // Skip the newline and the underscore, then the points block. That block holds three components
  // per node even though z has two rows: 4 + 6*3*8 = 148 bytes. Then skip the connectivity block,
  // 4 + 8*4 = 36 bytes. The offsets block is 4 + 2*4 = 12 bytes, and each entry is the running end
  // of a cell.
  const auto at = text.find("\n_") + 2 + (4 + 6 * 24) + (4 + 8 * 4);
  EXPECT_EQ(text.substr(at, 12), block(std::vector<std::int32_t>{4, 8}));
}

TEST(WriteVtu, NameWithBlanksAndSectionAttributes) {
  scratch_dir dir("vtu");
  const auto path = dir / "p.vtu";
  const std::vector<double> field = {1, 2, 3, 4};
  ASSERT_EQ(run_inline([&] {
              // Trailing blanks are cut from the name but the blanks inside it are kept. The
              // section attributes are trimmed as well, so " T " becomes T.
              module_writevtu::writevtu(1, 4, tetra_mm, tetra_z, "tetra", field, "Potential (V)   ",
                                        "scalar", "node", path.string(),
                                        {.scalars = "Potential (V)", .tcoords = " T "});
            }).status,
            0);
  const std::string text = read_file(path);
  EXPECT_NE(text.find("      <PointData Scalars=\"Potential (V)\" TCoords=\"T\">\n"), std::string::npos);
  EXPECT_NE(text.find("Name=\"Potential (V)\" NumberOfComponents=\"1\""), std::string::npos);
}

// Every stop: message, status 1, and no unfinished file left.
TEST(WriteVtu, StopsEndWithStatusOneAndLeaveNoFile) {
  scratch_dir dir("vtu");
  const auto line_z = coordinates(3, {0, 0, 0, 1, 0, 0});
  const auto line_mm = cells(2, {1, 2});
  const std::vector<double> field = {1, 2, 3, 4};
  struct case_t {
    const char* what;
    std::function<void(const std::string&)> call;
    std::string message;
    std::string out;
  };
  // Standard output for a stop that comes after the mesh is written; three adds the start of the
  // field stage.
  const std::string two = " Writing a VTU binary file...\n Saving mesh data...\n";
  const std::string three = two + " Saving field data...\n";
  const case_t cases[] = {
      {"unknown cell", [&](const std::string& f) {
         // An unknown cell name stops before anything is printed.
         module_writevtu::writevtu(1, 4, tetra_mm, tetra_z, "tet", field, "F", "scalar", "node", f);
       }, "STOP writeVTU: cell_type error\n", ""},
      {"location with a leading blank", [&](const std::string& f) {
         // Only trailing blanks are trimmed from location and kind, so a leading blank makes the
         // value unknown.
         module_writevtu::writevtu(1, 4, tetra_mm, tetra_z, "tetra", field, "F", "scalar", " node", f);
       }, "STOP Not implemented (close)\n", three},
      {"kind with a leading blank", [&](const std::string& f) {
         module_writevtu::writevtu(1, 4, tetra_mm, tetra_z, "tetra", field, "F", " vector", "node", f);
       }, "STOP Not implemented (node)\n", three},
      {"vector on lines", [&](const std::string& f) {
         // A vector field on line cells stops in the cell branch.
         module_writevtu::writevtu(1, 2, line_mm, line_z, "line", field, "F", "vector", "cell", f);
       }, "STOP Not implemented (cell)\n", three},
      {"float32 twin", [&](const std::string& f) {
         // writevtu4 has no tensor kind, and its message names no location.
         module_writevtu::writevtu4(1, 4, tetra_mm, tetra_z, "tetra", field, "F", "tensor", "node", f);
       }, "STOP Not implemented\n", three},
      // a field value that is not finite is never written
      {"infinite value", [&](const std::string& f) {
         // Value numbers in the message count from 1, so bad[2] is value 3.
         const std::vector<double> bad = {1, 2, std::numeric_limits<double>::infinity(), 4};
         module_writevtu::writevtu(1, 4, tetra_mm, tetra_z, "tetra", bad, "Power", "scalar", "node", f);
       }, "STOP writeVTU/field (" + (dir / "stop.vtu").string() + "): Power value 3 is Infinity, not a finite number\n", three},
      {"NaN in a vector", [&](const std::string& f) {
         // Four nodes with three values each; bad[7] is flat value 8.
         std::vector<double> bad(12, 1.0);
         bad[7] = std::nan("");
         module_writevtu::writevtu(1, 4, tetra_mm, tetra_z, "tetra", bad, "E", "vector", "node", f);
       }, "STOP writeVTU/field (" + (dir / "stop.vtu").string() + "): E value 8 is NaN, not a finite number\n", three},
      {"beyond single precision", [&](const std::string& f) {
         // The magnitude 1e39 is beyond the largest finite float, so writevtu4 stops; the message
         // prints the double with a three-digit exponent.
         const std::vector<double> big = {1, -1e39, 3, 4};
         module_writevtu::writevtu4(1, 4, tetra_mm, tetra_z, "tetra", big, "V", "scalar", "node", f);
       }, "STOP writeVTU4/field (" + (dir / "stop.vtu").string() + "): V value 2 is -9.9999999999999994E+038, beyond "
          "single precision\n", three},
  };
  // Every case reuses one path, and the last check shows that each stop removed its partial file,
  // so no case can see a leftover from the one before.
  for (const auto& c : cases) {
    const auto path = (dir / "stop.vtu").string();
    const auto r = run_inline([&] { c.call(path); });
    EXPECT_EQ(r.status, 1) << c.what;
    EXPECT_EQ(r.err, c.message) << c.what;
    EXPECT_EQ(r.out, c.out) << c.what;
    EXPECT_FALSE(fs::exists(path)) << c.what;
  }
}

TEST(WriteVtu, ArraysSmallerThanTheCountsStop) {
  scratch_dir dir("vtu");
  const auto path = (dir / "short.vtu").string();
  const std::vector<double> three_values = {1, 2, 3};
  auto r = run_inline([&] {
    // Three values for four nodes fails the size check in the field stage.
    module_writevtu::writevtu(1, 4, tetra_mm, tetra_z, "tetra", three_values, "F", "scalar", "node", path);
  });
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "STOP writeVTU/field (" + path + "): F has 3 values; 4 are needed\n");
  EXPECT_FALSE(fs::exists(path));
  // A tetrahedron passed to writevtu needs three coordinate rows. This z has two, and the check
  // comes before any progress line, so standard output stays empty.
  const auto flat = coordinates(2, {0, 0, 1, 0, 0, 1, 1, 1});
  r = run_inline([&] {
    module_writevtu::writevtu(1, 4, tetra_mm, flat, "tetra", three_values, "F", "scalar", "node", path);
  });
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "STOP writeVTU/mesh (" + path +
                       "): z has 2 rows and 4 columns; 3 rows and 4 columns are needed\n");
  EXPECT_EQ(r.out, "");
}

TEST(WriteVtu, OutputThatCannotBeCreatedIsAnError) {
  scratch_dir dir("vtu");
  const std::vector<double> field = {1, 2, 3, 4};
  // A file inside a folder that does not exist, and a path that is itself a folder. Both fail to
  // open, and the two progress lines show that the open comes after the mesh message.
  for (const auto& path : {(dir / "missing" / "r.vtu").string(), dir.path().string()}) {
    const auto r = run_inline([&] {
      module_writevtu::writevtu(1, 4, tetra_mm, tetra_z, "tetra", field, "F", "scalar", "node", path);
    });
    EXPECT_EQ(r.status, 1) << path;
    EXPECT_EQ(r.err, "STOP writeVTU: vtk_ini_xml error\n");
    EXPECT_EQ(r.out, " Writing a VTU binary file...\n Saving mesh data...\n");
  }
  // The failed open creates no folder.
  EXPECT_FALSE(fs::exists(dir / "missing"));
}

TEST(WriteVtu, AFailedWriteIsReported) {
  // /dev/full accepts the open and fails every write that reaches it.
  const std::vector<double> field = {1, 2, 3, 4};
  const auto r = run_inline([&] {
    module_writevtu::writevtu(1, 4, tetra_mm, tetra_z, "tetra", field, "F", "scalar", "node", "/dev/full");
  });
  EXPECT_EQ(r.status, 1);
  // The failure is reported by vtk_end_xml with errno 28, the no-space code that /dev/full gives,
  // and no Done! line follows.
  EXPECT_EQ(r.err, "STOP writeVTU/vtk_end_xml (/dev/full), #28\n");
  EXPECT_EQ(r.out.find(" Done!"), std::string::npos);
  // The stop's removal of an unfinished file leaves the device in place.
  EXPECT_TRUE(fs::exists("/dev/full"));
}

// ---------------------------------------------------------------------------------
TEST(IncrementalVtu, TwoVectorFieldsOverOneMeshByteForByte) {
  scratch_dir dir("vtu");
  const auto path = (dir / "fields.vtu").string();
  const std::vector<double> e = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
  const std::vector<double> h = {-1, -2, -3, -4, -5, -6, -7, -8, -9, -10, -11, -12};
  // The calls go in this order: open, mesh, the point-data section with its fields, the end of the
  // section, then close. The appended data and the Done! line are printed only by close.
  const auto r = run_inline([&] {
    // Trailing blanks are cut from the path, and the first progress line quotes the trimmed path.
    module_writevtu::vtu_open(path + "  ");
    module_writevtu::vtu_write_mesh(1, 4, tetra_mm, tetra_z, "tetra");
    module_writevtu::vtu_begin_pointdata();
    // Names and kinds are trimmed, and the kind is matched regardless of case. Each block is 4 +
    // 12*8 = 100 bytes, so E starts at 133 and H at 233, ending at 333.
    module_writevtu::vtu_write_pointdata(e, "E  ", "vector");
    module_writevtu::vtu_write_pointdata(h, "H", "Vector ");
    module_writevtu::vtu_end_pointdata();
    module_writevtu::vtu_close();
  });
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out, " Writing a VTU binary file " + path +
                       "...\n Saving mesh data...\n Saving pointdata field E...\n"
                       " Saving pointdata field H...\n Saving appended data...\n Done!\n");
  const std::string appended = tetra_mesh_block() + block(e) + block(h);
  EXPECT_EQ(appended.size(), 333u);
  const std::string expected =
      header_through_cells() +
      "      <PointData>\n"
      "        <DataArray type=\"Float64\" Name=\"E\" NumberOfComponents=\"3\" "
      "format=\"appended\" offset=\"     133\">\n"
      "        </DataArray>\n"
      "        <DataArray type=\"Float64\" Name=\"H\" NumberOfComponents=\"3\" "
      "format=\"appended\" offset=\"     233\">\n"
      "        </DataArray>\n"
      "      </PointData>\n" +
      file_end + appended + after_block;
  EXPECT_EQ(read_file(path), expected);
  const auto g = read_vtk(path);
  EXPECT_EQ(g.point_data.at("E").values, e);
  EXPECT_EQ(g.point_data.at("H").values, h);
  EXPECT_EQ(g.cells[0], (std::vector<int>{0, 1, 2, 3}));
}

TEST(IncrementalVtu, RowsOfZDecideFlatPointsAndComponents) {
  scratch_dir dir("vtu");
  const auto path = (dir / "rows.vtu").string();
  // A tetrahedron given only two coordinate rows: flat points, 2 values per node.
  const auto flat = coordinates(2, {0, 0, 1, 0, 0, 1, 1, 1});
  const std::vector<double> two = {1, 2, 3, 4, 5, 6, 7, 8};
  auto r = run_inline([&] {
    module_writevtu::vtu_open(path);
    module_writevtu::vtu_write_mesh(1, 4, tetra_mm, flat, "tetra");
    // The Vectors attribute names V as the section's active vector array.
    module_writevtu::vtu_begin_pointdata({.vectors = "V"});
    module_writevtu::vtu_write_pointdata(two, "V", "vector");
    module_writevtu::vtu_end_pointdata();
    module_writevtu::vtu_close();
  });
  ASSERT_EQ(r.status, 0) << r.err;
  auto g = read_vtk(path);
  EXPECT_EQ(g.points[3], (std::vector<double>{1, 1, 0}));
  EXPECT_EQ(g.point_data.at("V").values, (std::vector<double>{1, 2, 0, 3, 4, 0, 5, 6, 0, 7, 8, 0}));

  // Triangles with three rows keep row 3 and take 3 values per node; point and cell
  // sections follow one mesh.
  const auto z = coordinates(3, {0, 0, 1, 1, 0, 2, 1, 1, 3, 0, 1, 4});
  // With three rows, row 3 is kept even for flat triangles, and a vector takes three values per
  // node.
  const auto mm = cells(3, {1, 2, 3, 1, 3, 4});
  const std::vector<double> three = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
  const std::vector<double> per_cell = {0.5, -0.5};
  r = run_inline([&] {
    module_writevtu::vtu_open(path);
    module_writevtu::vtu_write_mesh(2, 4, mm, z, "triangle");
    module_writevtu::vtu_begin_pointdata();
    module_writevtu::vtu_write_pointdata(three, "B", "vector");
    module_writevtu::vtu_write_pointdata(std::vector<double>{1, 2, 3, 4}, "A", "Scalar");
    module_writevtu::vtu_end_pointdata();
    // The cell section follows the point section over the same mesh and needs one entry per cell,
    // with three values for a vector.
    module_writevtu::vtu_begin_celldata();
    module_writevtu::vtu_write_celldata(per_cell, "J", "scalar");
    module_writevtu::vtu_write_celldata(std::vector<double>{1, 2, 3, 4, 5, 6}, "F", "vector");
    module_writevtu::vtu_end_celldata();
    module_writevtu::vtu_close();
  });
  ASSERT_EQ(r.status, 0) << r.err;
  g = read_vtk(path);
  EXPECT_EQ(g.points[3], (std::vector<double>{0, 1, 4}));
  EXPECT_EQ(g.point_data.at("B").values, three);
  EXPECT_EQ(g.point_data.at("A").values, (std::vector<double>{1, 2, 3, 4}));
  EXPECT_EQ(g.cell_data.at("J").values, per_cell);
  EXPECT_EQ(g.cell_data.at("F").values, (std::vector<double>{1, 2, 3, 4, 5, 6}));
}

TEST(IncrementalVtu, Stops) {
  scratch_dir dir("vtu");
  const auto path = (dir / "stop.vtu").string();
  auto r = run_inline([&] {
    module_writevtu::vtu_open(path);
    module_writevtu::vtu_write_mesh(1, 4, tetra_mm, tetra_z, "tetra");
    module_writevtu::vtu_begin_pointdata();
    // 36 = 4 nodes × 9 values. The tensor kind is not implemented, and the stop removes the file
    // already opened.
    module_writevtu::vtu_write_pointdata(std::vector<double>(36), "S", "tensor");
  });
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "STOP Not implemented\n");
  EXPECT_TRUE(r.out.ends_with(" Saving pointdata field S...\n")) << r.out;
  EXPECT_FALSE(fs::exists(path));

  r = run_inline([&] {
    module_writevtu::vtu_open(path);
    // The cell name is checked before the mesh progress line is printed, and the file opened just
    // before is removed.
    module_writevtu::vtu_write_mesh(1, 4, tetra_mm, tetra_z, "tet");
  });
  EXPECT_EQ(r.err, "STOP writeVTU: cell_type error\n");
  EXPECT_EQ(r.out.find("Saving mesh data"), std::string::npos);
  EXPECT_FALSE(fs::exists(path));

  // A failed open prints nothing: the progress line that names the path comes only after a
  // successful open.
  r = run_inline([&] { module_writevtu::vtu_open((dir / "missing" / "x.vtu").string()); });
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "STOP writeVTU: vtk_ini_xml error\n");
  EXPECT_EQ(r.out, "");
}

}  // namespace
