// Legacy VTK files: the exact lines of both modes, binary blocks, and files that
// VTK's own legacy reader reads back.
#include <gtest/gtest.h>

#include <bit>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "lib_vtk_io_legacy.hpp"
#include "big_endian_bytes.hpp"
#include "test_support.hpp"

namespace {

using namespace lib_vtk_io;  // NOLINT: the module under test

using vtu_test::be;

// Each test writes into a scratch directory named "legacy". path names a file there for the
// writer, and read returns that file's whole text for byte-exact checks.
class Legacy : public testing::Test {
 protected:
  test_support::scratch_dir dir{"legacy"};
  std::string path(const std::string& name) const { return (dir / name).string(); }
  std::string read(const std::string& name) const { return test_support::read_file(dir / name); }
};

// Trailing blanks of the format, title and dataset name are dropped. The format is matched without
// regard to case and written in capitals. The dataset name keeps its case ("Structured_Points"),
// and an empty title leaves an empty second line.
TEST_F(Legacy, HeaderLines) {
  ASSERT_EQ(vtk_ini("ascii ", path("a.vtk"), "Temperature field  ", "UNSTRUCTURED_GRID  "), 0);
  ASSERT_EQ(vtk_end(), 0);
  EXPECT_EQ(read("a.vtk"), "# vtk DataFile Version 3.0\nTemperature field\nASCII\nDATASET UNSTRUCTURED_GRID\n");
  ASSERT_EQ(vtk_ini("binary", path("b.vtk"), "", "Structured_Points"), 0);
  ASSERT_EQ(vtk_end(), 0);
  EXPECT_EQ(read("b.vtk"), "# vtk DataFile Version 3.0\n\nBINARY\nDATASET Structured_Points\n");
  // Neither format: no file, nothing written.
  EXPECT_EQ(vtk_ini(" BINARY", path("c.vtk"), "t", "UNSTRUCTURED_GRID"), EINVAL);
  // A leading blank is not dropped the way trailing ones are, so " BINARY" matches neither format
  // and the refused call leaves no file.
  EXPECT_FALSE(std::filesystem::exists(dir / "c.vtk"));
}

// Each ASCII double takes 23 characters: a blank or minus sign, then 0. with fifteen digits and a
// signed three-digit exponent. Nothing separates the fields, so 1.5 is " 0.150000000000000E+001"
// and -2.5 runs straight into the field before it. Integers fill twelve-character right-aligned
// fields.
TEST_F(Legacy, AsciiSectionsAndNumberForms) {
  const std::string header = "# vtk DataFile Version 3.0\nt\nASCII\nDATASET UNSTRUCTURED_GRID\n";
  ASSERT_EQ(vtk_ini("ASCII", path("u.vtk"), "t", "UNSTRUCTURED_GRID"), 0);
  const std::vector<double> x = {0.0, 1.5, 0.0}, y = {0.0, 0.0, -2.5}, z = {0.0, 0.0, 0.0};
  EXPECT_EQ(vtk_geo_unst_r8(3, x, y, z), 0);
  // Connectivity puts a count before each cell's ids, so {3, 0, 1, 2} is one triangle. CELLS
  // reports 1 cell and 4 entries, each entry on its own line, followed by one type per cell.
  EXPECT_EQ(vtk_con(1, std::vector<std::int32_t>{3, 0, 1, 2}, std::vector<std::int32_t>{5}), 0);
  // Locations are matched without regard to case ("node", "Cell") and become POINT_DATA or
  // CELL_DATA with their count.
  EXPECT_EQ(vtk_dat(3, "node"), 0);
  // The name is written as "T", with its trailing blanks dropped.
  EXPECT_EQ(vtk_var_scal_r8(3, "T  ", std::vector<double>{20.5, -1.0, 0.0}), 0);
  EXPECT_EQ(vtk_var_scal_i4(3, "id", std::vector<std::int32_t>{1, -2, 3}), 0);
  EXPECT_EQ(vtk_dat(1, "Cell"), 0);
  // Single-precision reals take fourteen characters, with six digits and a two-digit exponent. The
  // "norm" kind writes a NORMALS section.
  EXPECT_EQ(vtk_var_vect_r4("norm", 1, "n", std::vector<float>{0.0f}, std::vector<float>{0.0f},
                            std::vector<float>{1.0f}),
            0);
  // What the format would not accept writes nothing.
  EXPECT_EQ(vtk_dat(1, "point"), EINVAL);
  EXPECT_EQ(vtk_var_vect_r4("arrow", 1, "v", std::vector<float>{0.0f}, std::vector<float>{0.0f},
                            std::vector<float>{1.0f}),
            EINVAL);
  EXPECT_EQ(vtk_var_scal_r8(4, "short", std::vector<double>{1.0}), EINVAL);
  ASSERT_EQ(vtk_end(), 0);
  // The refused calls left no line in the file, and the sections follow the order of the calls.
  EXPECT_EQ(read("u.vtk"),
            header +
                "POINTS            3 double\n"
                " 0.000000000000000E+000 0.000000000000000E+000 0.000000000000000E+000\n"
                " 0.150000000000000E+001 0.000000000000000E+000 0.000000000000000E+000\n"
                " 0.000000000000000E+000-0.250000000000000E+001 0.000000000000000E+000\n"
                "CELLS            1           4\n"
                "           3\n           0\n           1\n           2\n"
                "CELL_TYPES            1\n"
                "           5\n"
                "POINT_DATA            3\n"
                "SCALARS T double 1\nLOOKUP_TABLE default\n"
                " 0.205000000000000E+002\n-0.100000000000000E+001\n 0.000000000000000E+000\n"
                "SCALARS id int 1\nLOOKUP_TABLE default\n"
                "           1\n          -2\n           3\n"
                "CELL_DATA            1\n"
                "NORMALS n float\n"
                "  0.000000E+00  0.000000E+00  0.100000E+01\n");
  // VTK's legacy reader parses the text back, and fifteen digits recover these values exactly.
  const auto grid = test_support::read_vtk(dir / "u.vtk");
  ASSERT_EQ(grid.points.size(), 3u);
  EXPECT_EQ(grid.points[2], (std::vector<double>{0.0, -2.5, 0.0}));
  EXPECT_EQ(grid.point_data.at("T").values, (std::vector<double>{20.5, -1.0, 0.0}));
}

TEST_F(Legacy, AsciiStructuredPointsAndTextureCoordinates) {
  ASSERT_EQ(vtk_ini("ASCII", path("s.vtk"), "t", "STRUCTURED_POINTS"), 0);
  // The arguments are counts, then origin, then spacing, giving DIMENSIONS 2 1 1, ORIGIN (1, -2,
  // 0) and SPACING (0.5, 1, 1).
  EXPECT_EQ(vtk_geo_strp_r8(2, 1, 1, 1.0, -2.0, 0.0, 0.5, 1.0, 1.0), 0);
  EXPECT_EQ(vtk_dat(2, "NODE"), 0);
  // tc has one row per point and one column per coordinate, indexed from 1, so tc(1, 2) is the
  // first point's second coordinate.
  fem::array2<double> tc(2, 2);
  tc(1, 1) = 1.5;
  // 1e150 needs a three-digit exponent that the fourteen-character form lacks, so its whole field
  // is written as asterisks.
  tc(1, 2) = 1e150;
  tc(2, 1) = -0.25;
  tc(2, 2) = 0.0;
  EXPECT_EQ(vtk_var_text_r8(2, 2, "tc", tc), 0);
  ASSERT_EQ(vtk_end(), 0);
  EXPECT_EQ(read("s.vtk"),
            "# vtk DataFile Version 3.0\nt\nASCII\nDATASET STRUCTURED_POINTS\n"
            "DIMENSIONS            2           1           1\n"
            "ORIGIN  0.100000000000000E+001-0.200000000000000E+001 0.000000000000000E+000\n"
            "SPACING  0.500000000000000E+000 0.100000000000000E+001 0.100000000000000E+001\n"
            "POINT_DATA            2\n"
            "TEXTURE_COORDINATES tc            2  double\n"
            "  0.150000E+01**************\n"
            " -0.250000E+00  0.000000E+00\n");
}

// Each binary block follows its text line as raw big-endian values and ends in one LF. Points go
// point by point, so x = {1, 4}, y = {2, 5}, z = {3, 6} give the values 1 2 3 4 5 6.
TEST_F(Legacy, BinaryBlocksAreBigEndianFollowedByLf) {
  ASSERT_EQ(vtk_ini("BINARY", path("p.vtk"), "t", "UNSTRUCTURED_GRID"), 0);
  EXPECT_EQ(vtk_geo_unst_r4(2, std::vector<float>{1.0f, 4.0f}, std::vector<float>{2.0f, 5.0f},
                            std::vector<float>{3.0f, 6.0f}),
            0);
  // Zero points leave an empty block plus its LF, hence the double LF after "POINTS 0 double".
  EXPECT_EQ(vtk_geo_unst_r8(0, std::vector<double>{}, std::vector<double>{}, std::vector<double>{}), 0);
  EXPECT_EQ(vtk_con(1, std::vector<std::int32_t>{1, 0}, std::vector<std::int32_t>{1}), 0);
  ASSERT_EQ(vtk_end(), 0);
  EXPECT_EQ(read("p.vtk"), "# vtk DataFile Version 3.0\nt\nBINARY\nDATASET UNSTRUCTURED_GRID\n"
                           "POINTS            2 float\n" +
                               be<float>({1, 2, 3, 4, 5, 6}) + "\n" +
                               "POINTS            0 double\n\n"
                               "CELLS            1           2\n" +
                               be<std::int32_t>({1, 0}) + "\nCELL_TYPES            1\n" +
                               be<std::int32_t>({1}) + "\n");
}

// Two triangles with point and cell data, in BINARY mode, read back by VTK (whose
// legacy reader keeps one SCALARS section per point or cell data).
TEST_F(Legacy, BinaryUnstructuredGridReadByVtk) {
  // Values such as -273.15, 1e-300 and 0.1 must come back from VTK exactly, so the binary doubles
  // have to pass unchanged.
  const std::vector<double> x = {0, 1, 1, 0}, y = {0, 0, 1, 1}, z = {0, 0, 0, 0.25};
  const std::vector<double> temperature = {20.5, -273.15, 1e-300, 0.1};
  ASSERT_EQ(vtk_ini("BINARY", path("g.vtk"), "two triangles", "UNSTRUCTURED_GRID"), 0);
  EXPECT_EQ(vtk_geo_unst_r8(4, x, y, z), 0);
  // VTK returns the second cell without its count, as {0, 2, 3}.
  EXPECT_EQ(vtk_con(2, std::vector<std::int32_t>{3, 0, 1, 2, 3, 0, 2, 3}, std::vector<std::int32_t>{5, 5}), 0);
  EXPECT_EQ(vtk_dat(4, "node"), 0);
  EXPECT_EQ(vtk_var_scal_r8(4, "Temperature", temperature), 0);
  // The coordinates serve as a three-component vector stored point by point, so values[11] below
  // is point 3's z, 0.25.
  EXPECT_EQ(vtk_var_vect_r8("vect", 4, "E", x, y, z), 0);
  EXPECT_EQ(vtk_dat(2, "cell"), 0);
  EXPECT_EQ(vtk_var_scal_i4(2, "material", std::vector<std::int32_t>{7, 8}), 0);
  // The per-cell normals come back as doubles interleaved by cell, so z = {1, -1} lands at indices
  // 2 and 5.
  EXPECT_EQ(vtk_var_vect_r4("Norm", 2, "normal", std::vector<float>{0, 0}, std::vector<float>{0, 0},
                            std::vector<float>{1, -1}),
            0);
  ASSERT_EQ(vtk_end(), 0);

  const auto grid = test_support::read_vtk(dir / "g.vtk");
  ASSERT_EQ(grid.points.size(), 4u);
  EXPECT_EQ(grid.points[3], (std::vector<double>{0, 1, 0.25}));
  EXPECT_EQ(grid.cell_types, (std::vector<int>{5, 5}));
  EXPECT_EQ(grid.cells[1], (std::vector<int>{0, 2, 3}));
  EXPECT_EQ(grid.point_data.at("Temperature").values, temperature);
  EXPECT_EQ(grid.point_data.at("E").components, 3);
  EXPECT_EQ(grid.point_data.at("E").values[11], 0.25);
  EXPECT_EQ(grid.cell_data.at("material").values, (std::vector<double>{7, 8}));
  EXPECT_EQ(grid.cell_data.at("normal").values, (std::vector<double>{0, 0, 1, 0, 0, -1}));
}

// The other dataset kinds in BINARY mode, each read back by VTK.
TEST_F(Legacy, BinaryStructuredKindsReadByVtk) {
  const std::vector<float> axis = {0.0f, 0.5f, 2.0f};
  ASSERT_EQ(vtk_ini("BINARY", path("r.vtk"), "t", "RECTILINEAR_GRID"), 0);
  // The points are the product of the three axes, so point 2 is (2, 1, 2). Each file is closed
  // with vtk_end before the next vtk_ini.
  EXPECT_EQ(vtk_geo_rect_r4(3, 1, 1, axis, std::vector<float>{1.0f}, std::vector<float>{2.0f}), 0);
  EXPECT_EQ(vtk_dat(3, "node"), 0);
  EXPECT_EQ(vtk_var_scal_r4(3, "f", axis), 0);
  ASSERT_EQ(vtk_end(), 0);
  auto grid = test_support::read_vtk(dir / "r.vtk");
  ASSERT_EQ(grid.points.size(), 3u);
  EXPECT_EQ(grid.points[2], (std::vector<double>{2.0, 1.0, 2.0}));

  ASSERT_EQ(vtk_ini("BINARY", path("sg.vtk"), "t", "STRUCTURED_GRID"), 0);
  EXPECT_EQ(vtk_geo_strg_r8(2, 1, 1, 2, std::vector<double>{0, 3}, std::vector<double>{1, 4},
                            std::vector<double>{2, 5}),
            0);
  ASSERT_EQ(vtk_end(), 0);
  grid = test_support::read_vtk(dir / "sg.vtk");
  ASSERT_EQ(grid.points.size(), 2u);
  EXPECT_EQ(grid.points[1], (std::vector<double>{3, 4, 5}));

  ASSERT_EQ(vtk_ini("BINARY", path("sp.vtk"), "t", "STRUCTURED_POINTS"), 0);
  // x runs fastest, so with spacing (1, 2, 1) point 3 is i = 1, j = 1, at (1, 2, 0).
  EXPECT_EQ(vtk_geo_strp_r4(2, 2, 1, 0.0f, 0.0f, 0.0f, 1.0f, 2.0f, 1.0f), 0);
  ASSERT_EQ(vtk_end(), 0);
  grid = test_support::read_vtk(dir / "sp.vtk");
  ASSERT_EQ(grid.points.size(), 4u);
  EXPECT_EQ(grid.points[3], (std::vector<double>{1, 2, 0}));
}

// The no/dir path does not exist, so opening fails. With no file open, vtk_dat also returns
// nonzero, and vtk_end is still called with its status unchecked.
TEST_F(Legacy, FailedWriteIsReportedAndLeavesNoFile) {
  // Writing to a file that cannot be created.
  EXPECT_NE(vtk_ini("ASCII", path("no/dir/x.vtk"), "t", "UNSTRUCTURED_GRID"), 0);
  EXPECT_NE(vtk_dat(1, "node"), 0);
  vtk_end();
}

}  // namespace
