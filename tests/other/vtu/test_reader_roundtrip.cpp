// Files written by the suite's VTU writers read back by the VTU reader, bit for bit,
// and the arrays of those files that the reader must refuse.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "lib_vtk_io.hpp"
#include "lib_vtk_io_read.hpp"
#include "module_writevtu.hpp"
#include "test_support.hpp"

namespace {

using namespace lib_vtk_io_read;  // NOLINT: the module under test

// Checks size first so memcmp never reads past the shorter vector, then compares raw bytes, so
// -0.0 and 0.0 count as different and a value that merely compares equal does not pass.
bool same_bits(const std::vector<double>& a, const std::vector<double>& b) {
  return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(double)) == 0;
}

// Two triangles on four nodes of the plane.
struct square {
  // mm holds three node numbers per column, one column per triangle, and z holds the x and y of
  // each node per column; both are indexed from 1, as the constructor's loops fill them.
  fem::array2<int> mm{3, 2};
  fem::array2<double> z{2, 4};
  square() {
    // Node numbers here start at 1, while the reader returns them from 0: triangle {1, 3, 4} comes
    // back as 0, 2, 3 in the connectivity checked below.
    const int cells[2][3] = {{1, 2, 3}, {1, 3, 4}};
    for (int e = 0; e < 2; ++e)
      for (int k = 0; k < 3; ++k) mm(k + 1, e + 1) = cells[e][k];
    const double xy[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1.5}};
    for (int n = 0; n < 4; ++n) {
      z(1, n + 1) = xy[n][0];
      z(2, n + 1) = xy[n][1];
    }
  }
};

// nextafter(0.1, 1.0) is one step above 0.1 and differs from it only past the 15th significant
// digit, so a 15-digit text form would not return it; only an exact binary round trip passes
// same_bits.
const std::vector<double> temperature = {20.5, -273.15, std::numeric_limits<double>::denorm_min(),
                                         std::nextafter(0.1, 1.0)};

class RoundTrip : public testing::Test {
 protected:
  // Each test gets its own scratch directory; path() turns a bare file name into a path inside it.
  test_support::scratch_dir dir{"vtu-roundtrip"};
  std::string path(const std::string& name) const { return (dir / name).string(); }
};

TEST_F(RoundTrip, WritevtuNodalTemperatureReadBitForBit) {
  square m;
  // Swallows what the writer prints; GetCapturedStdout must follow to end the capture, and its
  // text is dropped.
  testing::internal::CaptureStdout();
  module_writevtu::writevtu(2, 4, m.mm, m.z, "triangle", temperature, "Temperature", "scalar",
                            "node", path("t.vtu"));
  testing::internal::GetCapturedStdout();

  // The reader keeps state: vtk_ini_xml_read opens the file and sets npieces, the later reads work
  // on that file, and vtk_end_xml_read ends it; each returns 0 on success.
  int npieces = 0, nc_nn = 0, ncomp = 0;
  fem::array1<double> var;
  ASSERT_EQ(vtk_ini_xml_read("Binary", path("t.vtu"), "UnstructuredGrid", npieces), 0);
  EXPECT_EQ(npieces, 1);
  ASSERT_EQ(vtk_var_xml_r8_read("node", nc_nn, ncomp, "Temperature", var), 0);
  EXPECT_EQ(nc_nn, 4);
  EXPECT_EQ(ncomp, 1);
  EXPECT_TRUE(same_bits(var.vec(), temperature));

  int nn = 0, nc = 0;
  fem::array1<double> x, y, zc;
  // Geometry is read after the field array, so the reader does not require reads in the order the
  // file stores them.
  ASSERT_EQ(vtk_geo_xml_unst_r8_read(nn, nc, x, y, zc), 0);
  EXPECT_EQ(nn, 4);
  EXPECT_EQ(nc, 2);
  EXPECT_EQ(y.vec(), (std::vector<double>{0, 0, 1, 1.5}));
  EXPECT_EQ(zc.vec(), (std::vector<double>{0, 0, 0, 0}));
  fem::array1<int> connect, offset;
  fem::array1<std::int8_t> types;
  ASSERT_EQ(vtk_con_xml_read(nc, connect, offset, types), 0);
  // Offsets are cumulative ends of each cell's node list, 3 and then 3 + 3 = 6; type 5 is the VTK
  // triangle.
  EXPECT_EQ(connect.vec(), (std::vector<int>{0, 1, 2, 0, 2, 3}));
  EXPECT_EQ(offset.vec(), (std::vector<int>{3, 6}));
  EXPECT_EQ(types.vec(), (std::vector<std::int8_t>{5, 5}));
  EXPECT_EQ(vtk_end_xml_read(), 0);
}

// The incremental writer needs this order: open, mesh, a point-data bracket, a cell-data bracket,
// close.
TEST_F(RoundTrip, IncrementalFileWithSeveralFields) {
  square m;
  const std::vector<double> vectors = {1, 2, 3, 4, 5, 6, 7, 8};  // two components per node
  const std::vector<double> power = {0.25, 0.75};
  testing::internal::CaptureStdout();
  module_writevtu::vtu_open(path("i.vtu"));
  module_writevtu::vtu_write_mesh(2, 4, m.mm, m.z, "triangle");
  module_writevtu::vtu_begin_pointdata();
  module_writevtu::vtu_write_pointdata(temperature, "Temperature", "scalar");
  module_writevtu::vtu_write_pointdata(vectors, "E", "vector");
  module_writevtu::vtu_end_pointdata();
  module_writevtu::vtu_begin_celldata();
  module_writevtu::vtu_write_celldata(power, "Power", "scalar");
  module_writevtu::vtu_end_celldata();
  module_writevtu::vtu_close();
  testing::internal::GetCapturedStdout();

  int npieces = 0, nc_nn = 0, ncomp = 0;
  fem::array1<double> var;
  ASSERT_EQ(vtk_ini_xml_read("Binary", path("i.vtu"), "UnstructuredGrid", npieces), 0);
  // Names and locations are matched without regard to case: "e" finds the array written as "E",
  // and "CELL", "Node" and "TEMPERATURE" work below too.
  ASSERT_EQ(vtk_var_xml_r8_read("node", nc_nn, ncomp, "e", var), 0);
  // test_support::read_vtk gives an independent reading of the same file, so the component count
  // and the interleaved values are checked against it.
  const auto vtk = test_support::read_vtk(dir / "i.vtu");
  EXPECT_EQ(ncomp, vtk.point_data.at("E").components);
  EXPECT_EQ(var.vec(), vtk.point_data.at("E").values);
  // The reader switches from node to cell arrays and back to an earlier node array within one open
  // file.
  ASSERT_EQ(vtk_var_xml_r8_read("CELL", nc_nn, ncomp, "Power", var), 0);
  EXPECT_EQ(nc_nn, 2);
  EXPECT_TRUE(same_bits(var.vec(), power));
  ASSERT_EQ(vtk_var_xml_r8_read("node", nc_nn, ncomp, "Temperature", var), 0);
  EXPECT_TRUE(same_bits(var.vec(), temperature));
  EXPECT_EQ(vtk_end_xml_read(), 0);
}

// A file of two pieces written with the VTK XML writer's own calls.
TEST_F(RoundTrip, TwoPieceFileReadPieceByPiece) {
  namespace w = lib_vtk_io;
  // One triangle is written as two pieces that differ only in their Temperature values.
  const std::vector<double> x = {0, 1, 0}, y = {0, 0, 1}, z = {0, 0, 0};
  const std::vector<std::int32_t> connect = {0, 1, 2}, offsets = {3};
  const std::vector<std::int8_t> types = {5};
  // The second field holds a subnormal, a large value and negative zero, which same_bits tells
  // from positive zero.
  const std::vector<std::vector<double>> fields = {{1.5, 2.5, 3.5}, {-1.0e-310, 6.02e23, -0.0}};
  ASSERT_EQ(w::vtk_ini_xml("BINARY", path("two.vtu"), "UnstructuredGrid"), 0);
  for (const auto& field : fields) {
    ASSERT_EQ(w::vtk_geo_xml_unst_r8(3, 1, x, y, z), 0);
    ASSERT_EQ(w::vtk_con_xml(1, connect, offsets, types), 0);
    ASSERT_EQ(w::vtk_dat_xml("node", "OPEN"), 0);
    ASSERT_EQ(w::vtk_var_xml_scal_r8(3, "Temperature", field), 0);
    ASSERT_EQ(w::vtk_dat_xml("node", "CLOSE"), 0);
    ASSERT_EQ(w::vtk_geo_xml_closep(), 0);
  }
  ASSERT_EQ(w::vtk_end_xml(), 0);

  int npieces = 0, nc_nn = 0, ncomp = 0;
  fem::array1<double> var;
  ASSERT_EQ(vtk_ini_xml_read("BINARY", path("two.vtu"), "UnstructuredGrid", npieces), 0);
  EXPECT_EQ(npieces, 2);
  // Reads the pieces in reverse through the optional piece argument, so piece 2 must match
  // fields[1] and piece 1 must match fields[0].
  for (int piece = 2; piece >= 1; --piece) {
    ASSERT_EQ(vtk_var_xml_r8_read("Node", nc_nn, ncomp, "TEMPERATURE", var, piece), 0);
    EXPECT_EQ(nc_nn, 3);
    EXPECT_TRUE(same_bits(var.vec(), fields[static_cast<std::size_t>(piece - 1)]));
  }
  EXPECT_EQ(vtk_end_xml_read(), 0);
}

// writevtu4 stores Float32; the r4 reader returns each value equal to its double cast to float,
// and the r8 reader must stop.
TEST_F(RoundTrip, Float32FileReadByTheMatchingReaderOnly) {
  square m;
  testing::internal::CaptureStdout();
  module_writevtu::writevtu4(2, 4, m.mm, m.z, "triangle", temperature, "Temperature", "scalar",
                             "node", path("f.vtu"));
  testing::internal::GetCapturedStdout();
  int npieces = 0, nc_nn = 0, ncomp = 0;
  fem::array1<float> var4;
  ASSERT_EQ(vtk_ini_xml_read("Binary", path("f.vtu"), "UnstructuredGrid", npieces), 0);
  ASSERT_EQ(vtk_var_xml_r4_read("node", nc_nn, ncomp, "Temperature", var4), 0);
  ASSERT_EQ(var4.size(), 4u);
  for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(var4(i + 1), static_cast<float>(temperature[i]));
  EXPECT_EQ(vtk_end_xml_read(), 0);

  // run_inline runs the lambda and reports its exit status and what it wrote to stderr; the open
  // must succeed for the type check to run.
  const auto r = test_support::run_inline([&] {
    fem::array1<double> var;
    if (vtk_ini_xml_read("Binary", path("f.vtu"), "UnstructuredGrid", npieces) != 0) return;
    vtk_var_xml_r8_read("node", nc_nn, ncomp, "Temperature", var);
  });
  EXPECT_EQ(r.status, 1);
  // The type error names file, piece, array, the type found and the type expected.
  EXPECT_EQ(r.err, "STOP vtk_var_xml_r8_read/type (file \"" + path("f.vtu") +
                       "\", piece 1, array \"Temperature\"): type \"Float32\" found, \"Float64\" expected\n");
}

// What the programs meet: a temperature file without the array, or with it in ASCII.
TEST_F(RoundTrip, MissingAndAsciiArraysStop) {
  // The array is written as "Potential", so a lookup of "Temperature" in v.vtu finds no matching
  // mark.
  square m;
  testing::internal::CaptureStdout();
  module_writevtu::writevtu(2, 4, m.mm, m.z, "triangle", temperature, "Potential", "scalar",
                            "node", path("v.vtu"));
  testing::internal::GetCapturedStdout();

  namespace w = lib_vtk_io;
  const std::vector<double> x = {0, 1, 0}, y = {0, 0, 1}, z = {0, 0, 0};
  // a.vtu holds a correct Temperature array, but in ASCII, which the reader refuses even when
  // opened with "Binary".
  ASSERT_EQ(w::vtk_ini_xml("ASCII", path("a.vtu"), "UnstructuredGrid"), 0);
  ASSERT_EQ(w::vtk_geo_xml_unst_r8(3, 1, x, y, z), 0);
  ASSERT_EQ(w::vtk_con_xml(1, std::vector<std::int32_t>{0, 1, 2}, std::vector<std::int32_t>{3},
                           std::vector<std::int8_t>{5}),
            0);
  ASSERT_EQ(w::vtk_dat_xml("node", "OPEN"), 0);
  ASSERT_EQ(w::vtk_var_xml_scal_r8(3, "Temperature", std::vector<double>{1, 2, 3}), 0);
  ASSERT_EQ(w::vtk_dat_xml("node", "CLOSE"), 0);
  ASSERT_EQ(w::vtk_geo_xml_closep(), 0);
  ASSERT_EQ(w::vtk_end_xml(), 0);

  // Unlike the type error, these two messages carry no file or array name.
  for (const auto& [file, message] :
       {std::pair{"v.vtu", "STOP Mark not found or attribute does not match\n"},
        std::pair{"a.vtu", "STOP Format not implemented\n"}}) {
    const auto r = test_support::run_inline([&] {
      int npieces = 0, nc_nn = 0, ncomp = 0;
      fem::array1<double> var;
      if (vtk_ini_xml_read("Binary", path(file), "UnstructuredGrid", npieces) != 0) return;
      vtk_var_xml_r8_read("node", nc_nn, ncomp, "Temperature", var);
    });
    EXPECT_EQ(r.status, 1) << file;
    EXPECT_EQ(r.err, message);
  }
}

}  // namespace
