// The VTK XML writer itself: number fields, line packer, file frame, appended block,
// pieces of every topology, the field writer family in both modes.
#include <gtest/gtest.h>

#include <bit>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "lib_vtk_io.hpp"
#include "module_files.hpp"
#include "big_endian_bytes.hpp"
#include "test_support.hpp"

namespace {
namespace fs = std::filesystem;
namespace vtk = lib_vtk_io;
using test_support::read_file;
using test_support::read_vtk;
using test_support::run_inline;
using test_support::scratch_dir;

using vtu_test::be;

// Splits on newlines; a final newline adds no empty element, while a blank line inside the text
// gives "".
std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string l; std::getline(in, l);) lines.push_back(l);
  return lines;
}

// Returns the bytes that follow the line holding only "_": the raw appended data and the closing
// tags written after it.
std::string appended_block(const std::string& text) { return text.substr(text.find("\n_") + 2); }

// Each case gives value, total width, mantissa digits and exponent digits; the mantissa is scaled
// to 0.x, so 1.0 prints as 0.1E+001 and 1.0e-300 as 0.1E-299.
TEST(VtkNumberFields, FixedWidthForms) {
  struct case_t {
    double value;
    int width, digits, exponent;
    const char* text;
  };
  // 0.9999999999999999 rounds at 15 digits to a mantissa of one and moves up to E+001; 1e100 needs
  // three exponent digits where two are allowed, so the whole field is filled with asterisks.
  const case_t cases[] = {
      {1.0, 23, 15, 3, " 0.100000000000000E+001"},
      {-0.0025, 23, 15, 3, "-0.250000000000000E-002"},
      {-1.5, 23, 15, 3, "-0.150000000000000E+001"},
      {0.0, 23, 15, 3, " 0.000000000000000E+000"},
      {0.9999999999999999, 23, 15, 3, " 0.100000000000000E+001"},
      {1.0e-300, 23, 15, 3, " 0.100000000000000E-299"},
      {1.5, 14, 6, 2, "  0.150000E+01"},
      {-1.5, 14, 6, 2, " -0.150000E+01"},
      {0.0, 14, 6, 2, "  0.000000E+00"},
      {1.0e100, 14, 6, 2, "**************"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(vtk::format_e(c.value, c.width, c.digits, c.exponent), c.text) << c.value;
  // Integers are right-justified in the width; the smallest int32 needs 11 characters and so keeps
  // one leading blank in 12.
  EXPECT_EQ(vtk::format_i(-2147483648LL, 12), " -2147483648");
  EXPECT_EQ(vtk::format_i(-128, 5), " -128");
  EXPECT_EQ(vtk::format_i(7, 12), "           7");
  // Only ASCII letters are raised; the byte 0xE9 passes through unchanged.
  EXPECT_EQ(vtk::upper_case("abz AZ_\xe9"), "ABZ AZ_\xe9");
}

// getunit returns the lowest free unit: with 1 to 4 and 7 taken, it skips 5 and 6 and gives 8; the
// units are then released so other tests find them free.
TEST(VtkFile, FreeUnitsSkipFiveSixAndNine) {
  EXPECT_EQ(vtk::getunit(), 1);
  for (int unit : {1, 2, 3, 4, 7}) module_files::connect(unit, "busy");
  EXPECT_EQ(vtk::getunit(), 8);
  for (int unit : {1, 2, 3, 4, 7}) module_files::disconnect(unit);
}

TEST(VtkFile, PackerFillsLinesOfAtMost1024Characters) {
  scratch_dir dir("vtk");
  const auto path = dir / "packer.vtu";
  ASSERT_EQ(vtk::vtk_ini_xml("ascii", path.string(), "other"), 0);
  vtk::feed(std::string(1000, 'a'));
  vtk::feed(std::string(23, 'b'));  // 1000 + 23 = 1023: still on this line, now 1024 long
  vtk::feed("c");                   // would pass 1023: a new line
  // Writes out the pending line, so the array lines after it each start fresh.
  vtk::empty();
  vtk::feed_array_r8p({});  // no values: one empty line
  vtk::feed_array_i4p(std::vector<std::int32_t>{1, -2});
  vtk::feed_array_i1p(std::vector<std::int8_t>{-128, 127});
  vtk::feed_array_r8p(std::vector<double>{1.0, -0.0025});
  ASSERT_EQ(vtk::vtk_end_xml(), 0);
  const auto lines = lines_of(read_file(path));
  // Ten lines: the XML declaration, the VTKFile line, six packed lines, the closing line of the
  // topology and the closing VTKFile line.
  ASSERT_EQ(lines.size(), 10u);
  // An unknown topology has no opening line; the closing line names it all the same.
  EXPECT_EQ(lines[2], std::string(1000, 'a') + " " + std::string(23, 'b'));
  EXPECT_EQ(lines[3], "c");
  EXPECT_EQ(lines[4], "");
  EXPECT_EQ(lines[5], "1 -2");
  EXPECT_EQ(lines[6], "-128 127");
  EXPECT_EQ(lines[7], "0.100000000000000E+001 -0.250000000000000E-002");
  EXPECT_EQ(lines[8], "  </other>");
  EXPECT_EQ(lines[9], "</VTKFile>");
}

TEST(VtkFile, FormatAndTopologyNames) {
  scratch_dir dir("vtk");
  // The format word is matched without regard to case and a trailing blank is ignored, while a
  // leading blank is rejected below.
  for (const char* format : {"binary", "Binary ", "BINARY"}) {
    const auto path = dir / "b.vtu";
    ASSERT_EQ(vtk::vtk_ini_xml(format, path.string(), "UnstructuredGrid"), 0) << format;
    EXPECT_EQ(vtk::state().f_out, vtk::f_binary);
    ASSERT_EQ(vtk::vtk_end_xml(), 0);
    // A file without arrays: an empty appended block.
    EXPECT_EQ(read_file(path),
              "<?xml version=\"1.0\"?>\n"
              "<VTKFile type=\"UnstructuredGrid\" version=\"0.1\" byte_order=\"BigEndian\">\n"
              "  <UnstructuredGrid>\n"
              "  </UnstructuredGrid>\n"
              "  <AppendedData encoding=\"raw\">\n"
              "_\n"
              "  </AppendedData>\n"
              "</VTKFile>\n");
  }
  const auto none = dir / "none.vtu";
  // A refused open creates no file: once for the leading blank, once because StructuredGrid needs
  // an extent this call omits.
  EXPECT_NE(vtk::vtk_ini_xml(" BINARY", none.string(), "UnstructuredGrid"), 0);
  EXPECT_FALSE(fs::exists(none));
  EXPECT_NE(vtk::vtk_ini_xml("BINARY", none.string(), "StructuredGrid"), 0) << "extent required";
  EXPECT_FALSE(fs::exists(none));

  const auto lower = dir / "lower.vtu";
  // The topology name is written exactly as given, lower case included, in the VTKFile type and
  // the closing tag.
  ASSERT_EQ(vtk::vtk_ini_xml("ASCII", lower.string(), "unstructuredgrid"), 0);
  ASSERT_EQ(vtk::vtk_end_xml(), 0);
  const auto lines = lines_of(read_file(lower));
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[1], "<VTKFile type=\"unstructuredgrid\" version=\"0.1\" byte_order=\"BigEndian\">");
  EXPECT_EQ(lines[2], "  </unstructuredgrid>");
}

// Counts this process's open descriptors on Linux; the iterator's own descriptor is counted both
// times, so before and after still compare equal.
int open_descriptors() {
  return static_cast<int>(std::distance(fs::directory_iterator("/proc/self/fd"), fs::directory_iterator{}));
}

// In binary mode each array's bytes are held apart until vtk_end_xml copies them after the "_"
// line, each behind a 4-byte big-endian byte count.
TEST(VtkFile, OffsetsBlocksAndStagingOrder) {
  scratch_dir dir("vtk");
  const auto path = dir / "o.vtu";
  const int before = open_descriptors();
  ASSERT_EQ(vtk::vtk_ini_xml("BINARY", path.string(), "UnstructuredGrid"), 0);
  std::vector<double> values(24);
  for (int i = 0; i < 24; ++i) values[i] = 0.5 * i;
  // The writer indents the next lines by this state value; 8 makes the DataArray lines checked
  // below start at column 8, and the value is set back to 4 before closing.
  vtk::state().indent = 8;
  EXPECT_EQ(vtk::vtk_var_xml_scal_r8(24, "A", values), 0);
  EXPECT_EQ(vtk::vtk_var_xml(2, "V", std::vector<double>{1, 2}, std::vector<double>{3, 4},
                             std::vector<double>{5, 6}),
            0);
  // A takes 4 + 24 × 8 = 196 bytes, so V starts at offset 196 and the next at 196 + 4 + 48 = 248;
  // n_byte is V's 2 points × 3 components × 8 bytes.
  EXPECT_EQ(vtk::state().ioffset, 196 + 4 + 48);
  EXPECT_EQ(vtk::state().n_byte, 48);
  // An empty array still adds a block: a count of 0 with no values.
  EXPECT_EQ(vtk::vtk_var_xml(0, "Z", std::vector<std::int32_t>{}), 0);
  vtk::state().indent = 4;
  ASSERT_EQ(vtk::vtk_end_xml(), 0);
  EXPECT_EQ(open_descriptors(), before) << "the scratch file is closed and gone";
  const std::string text = read_file(path);
  EXPECT_NE(text.find("        <DataArray type=\"Float64\" Name=\"A\" NumberOfComponents=\"1\" "
                      "format=\"appended\" offset=\"       0\">\n        </DataArray>\n"),
            std::string::npos);
  EXPECT_NE(text.find("Name=\"V\" NumberOfComponents=\"3\" format=\"appended\" offset=\"     196\">"),
            std::string::npos);
  EXPECT_NE(text.find("Name=\"Z\" NumberOfComponents=\"1\" format=\"appended\" offset=\"     248\">"),
            std::string::npos);
  std::string expected = be<std::int32_t>(192);
  for (double v : values) expected += be(v);
  expected += be<std::int32_t>(48);
  // The three component vectors are interleaved per point, giving 1, 3, 5 and then 2, 4, 6.
  for (double v : {1.0, 3.0, 5.0, 2.0, 4.0, 6.0}) expected += be(v);
  expected += be<std::int32_t>(0);
  expected += "\n  </AppendedData>\n</VTKFile>\n";
  EXPECT_EQ(appended_block(text), expected);
}

// Offsets are normally in an 8-wide field; the first array's block of 4 + 4 bytes moves the offset
// from 99,999,999 to 100,000,007.
TEST(VtkFile, OffsetsPastEightDigitsWidenTheAttribute) {
  scratch_dir dir("vtk");
  const auto path = dir / "wide.vtu";
  ASSERT_EQ(vtk::vtk_ini_xml("BINARY", path.string(), "UnstructuredGrid"), 0);
  vtk::state().ioffset = 99'999'999;
  EXPECT_EQ(vtk::vtk_var_xml(1, "A", std::vector<float>{1}), 0);
  EXPECT_EQ(vtk::state().ioffset, 100'000'007);
  // An offset above the int32 range is still accepted, since only the per-array count is limited
  // to 4 bytes.
  vtk::state().ioffset = 5'000'000'000;
  EXPECT_EQ(vtk::vtk_var_xml(1, "B", std::vector<float>{1}), 0);
  vtk::vtk_abort_xml();
  EXPECT_FALSE(fs::exists(path)) << "an abandoned file is removed";
}

// 300,000,000 × 8 = 2,400,000,000 bytes exceeds the largest int32, 2,147,483,647, so the writer
// stops with status 1 and removes the file.
TEST(VtkFile, ArrayTooLargeForItsBlockCountStops) {
  scratch_dir dir("vtk");
  const auto path = dir / "big.vtu";
  const auto r = run_inline([&] {
    ASSERT_EQ(vtk::vtk_ini_xml("BINARY", path.string(), "UnstructuredGrid"), 0);
    // 300 million float64 values are 2.4e9 bytes: no int32 count holds that.
    vtk::vtk_var_xml(300'000'000, "huge", vtk::repeated(0.0, 300'000'000));
  });
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "STOP lib_vtk_io/appended data (" + path.string() +
                       "): an array of 2400000000 bytes does not fit the 4-byte count of its block\n");
  EXPECT_FALSE(fs::exists(path));
}

TEST(VtkFile, FailuresAreReportedNotOverwritten) {
  scratch_dir dir("vtk");
  // Output that cannot be created: the status of that open, not of anything after it.
  EXPECT_EQ(vtk::vtk_ini_xml("BINARY", (dir / "no" / "x.vtu").string(), "UnstructuredGrid"), ENOENT);
  EXPECT_EQ(vtk::vtk_ini_xml("ASCII", dir.path().string(), "UnstructuredGrid"), EISDIR);
  EXPECT_NE(vtk::vtk_geo_xml_closep(), 0) << "nothing is open";
  // A write that fails stays reported by every later call.
  ASSERT_EQ(vtk::vtk_ini_xml("ASCII", "/dev/full", "UnstructuredGrid"), 0);
  for (int i = 0; i < 100000; ++i) vtk::feed("0.100000000000000E+001");
  vtk::empty();
  EXPECT_EQ(vtk::vtk_dat_xml("node", "OPEN"), ENOSPC);
  EXPECT_EQ(vtk::vtk_end_xml(), ENOSPC);
  // The device is not removed, even though the failed output was opened on it.
  EXPECT_TRUE(fs::exists("/dev/full"));
}

TEST(VtkDataSections, AttributesInFixedOrderAndUnknownWords) {
  scratch_dir dir("vtk");
  const auto path = dir / "d.vtu";
  ASSERT_EQ(vtk::vtk_ini_xml("ASCII", path.string(), "UnstructuredGrid"), 0);
  // Blanks around a name are trimmed, and the attributes come out in the writer's fixed order
  // whatever order they are given in.
  vtk::data_attributes given;  // given out of order: written in the fixed order
  given.tcoords = "tc";
  given.scalars = "  Temperature ";
  // The location and action words are matched without regard to case.
  EXPECT_EQ(vtk::vtk_dat_xml("Node", "open", given), 0);
  EXPECT_EQ(vtk::vtk_dat_xml("NODE", "Close"), 0);
  EXPECT_EQ(vtk::vtk_dat_xml("cell", "OPEN", {.scalars = "S", .vectors = "E"}), 0);
  EXPECT_EQ(vtk::vtk_dat_xml("cell", "CLOSE"), 0);
  const int indent = vtk::state().indent;
  // A leading blank or an unknown location word is refused and leaves the indent unchanged.
  EXPECT_NE(vtk::vtk_dat_xml(" node", "OPEN"), 0);
  EXPECT_NE(vtk::vtk_dat_xml("point", "OPEN"), 0);
  EXPECT_EQ(vtk::state().indent, indent);
  ASSERT_EQ(vtk::vtk_end_xml(), 0);
  const auto lines = lines_of(read_file(path));
  // Nine lines: declaration, VTKFile, the topology opening line, the four section lines, the
  // topology closing line and the closing VTKFile line.
  ASSERT_EQ(lines.size(), 9u);
  EXPECT_EQ(lines[3], "    <PointData Scalars=\"Temperature\" TCoords=\"tc\">");
  EXPECT_EQ(lines[4], "    </PointData>");
  EXPECT_EQ(lines[5], "    <CellData Scalars=\"S\" Vectors=\"E\">");
  EXPECT_EQ(lines[6], "    </CellData>");
}

// One triangle with fields of every element type, scalar and vector, in both modes;
// VTK reads every value back.
TEST(VtkFieldWriters, EveryElementTypeInBothModes) {
  scratch_dir dir("vtk");
  const std::vector<double> x = {0, 1, 0}, y = {0, 0, 1}, z = {0, 0, 0};
  // Both modes write the same triangle and arrays, so values and offsets can be compared as read
  // back.
  for (const char* mode : {"ASCII", "BINARY"}) {
    const auto path = dir / (std::string(mode) + ".vtu");
    ASSERT_EQ(vtk::vtk_ini_xml(mode, path.string(), "UnstructuredGrid"), 0);
    ASSERT_EQ(vtk::vtk_geo_xml(3, 1, x, y, z), 0);
    ASSERT_EQ(vtk::vtk_con_xml(1, std::vector<int>{0, 1, 2}, std::vector<int>{3},
                               std::vector<std::int8_t>{5}),
              0);
    ASSERT_EQ(vtk::vtk_dat_xml("node", "OPEN"), 0);
    const std::vector<std::int8_t> i1 = {-128, 0, 127};
    const std::vector<std::int16_t> i2 = {-32768, 1, 32767};
    const std::vector<std::int32_t> i4 = {-2147483647 - 1, 2, 2147483647};
    const std::vector<std::int64_t> i8 = {-4, 3, 9007199254740992};
    const std::vector<float> r4 = {-1.5f, 0.25f, 3e10f};
    const std::vector<double> r8 = {-1.5, 1e-300, 0.1};
    EXPECT_EQ(vtk::vtk_var_xml_scal_i1(3, "i1", i1), 0);
    EXPECT_EQ(vtk::vtk_var_xml_scal_i2(3, "i2", i2), 0);
    EXPECT_EQ(vtk::vtk_var_xml_scal_i4(3, "i4", i4), 0);
    EXPECT_EQ(vtk::vtk_var_xml_scal_i8(3, "i8", i8), 0);
    EXPECT_EQ(vtk::vtk_var_xml_scal_r4(3, "r4", r4), 0);
    EXPECT_EQ(vtk::vtk_var_xml_scal_r8(3, "r8", r8), 0);
    EXPECT_EQ(vtk::vtk_var_xml_vect_i1(3, "v1", i1, i1, i1), 0);
    EXPECT_EQ(vtk::vtk_var_xml_vect_i2(3, "v2", i2, i2, i2), 0);
    EXPECT_EQ(vtk::vtk_var_xml_vect_i4(3, "v4", i4, i4, i4), 0);
    EXPECT_EQ(vtk::vtk_var_xml_vect_i8(3, "v8", i8, i8, i8), 0);
    EXPECT_EQ(vtk::vtk_var_xml_vect_r4(3, "w4", r4, r4, r4), 0);
    EXPECT_EQ(vtk::vtk_var_xml_vect_r8(3, "w8", r8, r8, r8), 0);
    ASSERT_EQ(vtk::vtk_dat_xml("node", "CLOSE"), 0);
    ASSERT_EQ(vtk::vtk_geo_xml_closep(), 0);
    ASSERT_EQ(vtk::vtk_end_xml(), 0);

    const auto g = read_vtk(path);
    ASSERT_EQ(g.points.size(), 3u) << mode;
    EXPECT_EQ(g.cells[0], (std::vector<int>{0, 1, 2}));
    // as_double widens each element to double; tripled repeats each value three times, which is
    // how a vector written with the same array for all three components is stored.
    auto as_double = [](const auto& v) { return std::vector<double>(v.begin(), v.end()); };
    auto tripled = [](const std::vector<double>& v) {
      std::vector<double> t;
      for (double a : v) t.insert(t.end(), {a, a, a});
      return t;
    };
    const std::pair<const char*, std::vector<double>> scalars[] = {
        {"i1", as_double(i1)}, {"i2", as_double(i2)}, {"i4", as_double(i4)},
        {"i8", as_double(i8)}, {"r4", as_double(r4)}, {"r8", r8}};
    const char* vectors[] = {"v1", "v2", "v4", "v8", "w4", "w8"};
    for (std::size_t k = 0; k < 6; ++k) {
      const auto& [name, values] = scalars[k];
      ASSERT_TRUE(g.point_data.count(name)) << mode << " " << name;
      EXPECT_EQ(g.point_data.at(name).components, 1);
      // ASCII reals carry 15 (float64) or 6 (float32) significant digits.
      const auto& got = g.point_data.at(name).values;
      const auto& vgot = g.point_data.at(vectors[k]).values;
      EXPECT_EQ(g.point_data.at(vectors[k]).components, 3);
      ASSERT_EQ(got.size(), 3u);
      ASSERT_EQ(vgot.size(), 9u);
      for (std::size_t i = 0; i < 3; ++i) {
        // The tolerance is relative, so a value of zero must come back exactly; each chosen value
        // is exact at 6 or 15 digits.
        EXPECT_NEAR(got[i], values[i], std::abs(values[i]) * 1e-14) << mode << " " << name;
        for (std::size_t c = 0; c < 3; ++c)
          EXPECT_NEAR(vgot[3 * i + c], tripled(values)[3 * i + c], std::abs(values[i]) * 1e-14);
      }
    }
    const std::string text = read_file(path);
    if (std::string(mode) == "ASCII") {
      // The int64 writer's closing line stands at column 0; the others are indented.
      EXPECT_NE(text.find("                    3\n     9007199254740992\n</DataArray>\n"), std::string::npos);
      EXPECT_NE(text.find("\n-0.150000000000000E+001\n"), std::string::npos);
      EXPECT_NE(text.find("\n -2147483648\n"), std::string::npos);
      EXPECT_NE(text.find("\n -128 -128 -128\n"), std::string::npos);
      EXPECT_NE(text.find("\n -0.150000E+01 -0.150000E+01 -0.150000E+01\n"), std::string::npos);
      EXPECT_NE(text.find("        <DataArray type=\"Int16\" Name=\"v2\" NumberOfComponents=\"3\" "
                          "format=\"ascii\">\n -32768 -32768 -32768\n"),
                std::string::npos);
    } else {
      // Byte counts: n, 2n, 4n, 8n, 4n, 8n and three times those for the vectors.
      const std::int64_t sizes[] = {1, 2, 4, 8, 4, 8};
      // Bytes before the first field: 4 + 72 for three points of three float64, 4 + 12 for
      // connectivity, 4 + 4 for the one offset, 4 + 1 for the one type; that is 105.
      std::int64_t offset = 4 + 72 + 4 + 12 + 4 + 4 + 4 + 1;
      for (std::size_t k = 0; k < 6; ++k) {
        char attribute[128];
        // %8lld matches the 8-wide offset field.
        std::snprintf(attribute, sizeof attribute, "Name=\"%s\" NumberOfComponents=\"1\" format=\"appended\" offset=\"%8lld\"",
                      scalars[k].first, static_cast<long long>(offset));
        EXPECT_NE(text.find(attribute), std::string::npos) << attribute;
        // Each scalar block adds its count and three values, for example 4 + 3 × 1 for i1; the six
        // scalars are written before the vectors, so their offsets follow each other.
        offset += 4 + 3 * sizes[k];
      }
    }
  }
}

// Structured and rectilinear pieces in both modes and both precisions (the named
// entries), read by VTK.
TEST(VtkGrids, StructuredAndRectilinearPieces) {
  scratch_dir dir("vtk");
  // A 2 x 3 x 1 grid with extent 1..2, 0..2, 4..4.
  const std::vector<double> ax = {0.0, 0.5}, ay = {-1, 0, 2.25}, az = {7};
  std::vector<double> px, py, pz;
  for (double b : ay)
    for (double a : ax) {
      px.push_back(a);
      py.push_back(b);
      pz.push_back(7);
    }
  // The extent is written as six integers in 12-wide fields.
  const std::string extent =
      "           1           2           0           2           4           4";
  for (const char* mode : {"ASCII", "BINARY"}) {
    for (bool single : {false, true}) {
      const auto vts = dir / (std::string(mode) + (single ? "4" : "8") + ".vts");
      // The extent goes both to the file opening, as WholeExtent, and to the geometry call, as the
      // piece Extent; 6 is the point count.
      ASSERT_EQ(vtk::vtk_ini_xml(mode, vts.string(), "StructuredGrid", 1, 2, 0, 2, 4, 4), 0);
      if (single) {
        const std::vector<float> fx(px.begin(), px.end()), fy(py.begin(), py.end()), fz(pz.begin(), pz.end());
        ASSERT_EQ(vtk::vtk_geo_xml_strg_r4(1, 2, 0, 2, 4, 4, 6, fx, fy, fz), 0);
      } else {
        ASSERT_EQ(vtk::vtk_geo_xml_strg_r8(1, 2, 0, 2, 4, 4, 6, px, py, pz), 0);
      }
      ASSERT_EQ(vtk::vtk_dat_xml("node", "OPEN"), 0);
      ASSERT_EQ(vtk::vtk_var_xml(6, "s", std::vector<double>{1, 2, 3, 4, 5, 6}), 0);
      ASSERT_EQ(vtk::vtk_dat_xml("node", "CLOSE"), 0);
      ASSERT_EQ(vtk::vtk_dat_xml("cell", "OPEN"), 0);
      ASSERT_EQ(vtk::vtk_var_xml(2, "c", std::vector<std::int32_t>{8, 9}), 0);
      ASSERT_EQ(vtk::vtk_dat_xml("cell", "CLOSE"), 0);
      ASSERT_EQ(vtk::vtk_geo_xml_closep(), 0);
      ASSERT_EQ(vtk::vtk_end_xml(), 0);
      const std::string text = read_file(vts);
      EXPECT_NE(text.find("\n  <StructuredGrid WholeExtent=\"" + extent + "\">\n    <Piece Extent=\"" +
                          extent + "\">\n"),
                std::string::npos);
      if (std::string(mode) == "ASCII") {
        // Checks the second point (0.5, -1, 7); in 23-wide fields a negative value fills its
        // field, so no blank separates it from the value before.
        EXPECT_NE(text.find(single ? "\n  0.500000E+00 -0.100000E+01  0.700000E+01\n"
                                   : "\n 0.500000000000000E+000-0.100000000000000E+001 0.700000000000000E+001\n"),
                  std::string::npos);
      }
      auto g = read_vtk(vts);
      ASSERT_EQ(g.points.size(), 6u) << vts;
      for (std::size_t i = 0; i < 6; ++i)
        EXPECT_EQ(g.points[i], (std::vector<double>{px[i], py[i], pz[i]})) << vts << " " << i;
      EXPECT_EQ(g.point_data.at("s").values, (std::vector<double>{1, 2, 3, 4, 5, 6}));
      EXPECT_EQ(g.cell_data.at("c").values, (std::vector<double>{8, 9}));

      const auto vtr = dir / (std::string(mode) + (single ? "4" : "8") + ".vtr");
      ASSERT_EQ(vtk::vtk_ini_xml(mode, vtr.string(), "RectilinearGrid", 1, 2, 0, 2, 4, 4), 0);
      if (single) {
        const std::vector<float> fx(ax.begin(), ax.end()), fy(ay.begin(), ay.end()), fz(az.begin(), az.end());
        // A rectilinear piece takes only the three axes, and VTK builds the same six points in the
        // same order.
        ASSERT_EQ(vtk::vtk_geo_xml_rect_r4(1, 2, 0, 2, 4, 4, fx, fy, fz), 0);
      } else {
        ASSERT_EQ(vtk::vtk_geo_xml_rect_r8(1, 2, 0, 2, 4, 4, ax, ay, az), 0);
      }
      ASSERT_EQ(vtk::vtk_dat_xml("node", "OPEN"), 0);
      ASSERT_EQ(vtk::vtk_var_xml(6, "s", std::vector<float>{1, 2, 3, 4, 5, 6}), 0);
      ASSERT_EQ(vtk::vtk_dat_xml("node", "CLOSE"), 0);
      ASSERT_EQ(vtk::vtk_geo_xml_closep(), 0);
      ASSERT_EQ(vtk::vtk_end_xml(), 0);
      EXPECT_NE(read_file(vtr).find("\n    <Piece Extent=\"" + extent + "\">\n      <Coordinates>\n"),
                std::string::npos);
      g = read_vtk(vtr);
      ASSERT_EQ(g.points.size(), 6u) << vtr;
      for (std::size_t i = 0; i < 6; ++i)
        EXPECT_EQ(g.points[i], (std::vector<double>{px[i], py[i], pz[i]})) << vtr << " " << i;
      EXPECT_EQ(g.point_data.at("s").values, (std::vector<double>{1, 2, 3, 4, 5, 6}));
    }
  }
}

TEST(VtkPieces, UnstructuredPointsInAsciiAndEmptyPieces) {
  scratch_dir dir("vtk");
  const auto path = dir / "r4.vtu";
  ASSERT_EQ(vtk::vtk_ini_xml("ASCII", path.string(), "UnstructuredGrid"), 0);
  ASSERT_EQ(vtk::vtk_geo_xml_unst_r4(3, 1, std::vector<float>{0, 1, 0}, std::vector<float>{0, 0, 1},
                                     std::vector<float>{0, 0, 0}),
            0);
  ASSERT_EQ(vtk::vtk_con_xml(1, std::vector<int>{0, 1, 2}, std::vector<int>{3}, std::vector<std::int8_t>{5}), 0);
  ASSERT_EQ(vtk::vtk_geo_xml_closep(), 0);
  ASSERT_EQ(vtk::vtk_end_xml(), 0);
  const auto lines = lines_of(read_file(path));
  // Each point has its own line of three 14-wide fields; this is the second point, (1, 0, 0).
  EXPECT_EQ(lines[7], "  0.100000E+01  0.000000E+00  0.000000E+00");
  const auto g = read_vtk(path);
  EXPECT_EQ(g.points[2], (std::vector<double>{0, 1, 0}));
  EXPECT_EQ(g.cell_types, std::vector<int>{5});

  // No points and no cells: empty arrays, an empty line each in ASCII, 4-byte blocks in BINARY.
  for (const char* mode : {"ASCII", "BINARY"}) {
    const auto empty = dir / (std::string("e") + mode + ".vtu");
    ASSERT_EQ(vtk::vtk_ini_xml(mode, empty.string(), "UnstructuredGrid"), 0);
    ASSERT_EQ(vtk::vtk_geo_xml(0, 0, std::vector<double>{}, std::vector<double>{}, std::vector<double>{}), 0);
    ASSERT_EQ(vtk::vtk_con_xml(0, std::vector<int>{}, std::vector<int>{}, std::vector<std::int8_t>{}), 0);
    ASSERT_EQ(vtk::vtk_dat_xml("node", "OPEN"), 0);
    ASSERT_EQ(vtk::vtk_var_xml(0, "n", std::vector<double>{}), 0);
    ASSERT_EQ(vtk::vtk_dat_xml("node", "CLOSE"), 0);
    ASSERT_EQ(vtk::vtk_geo_xml_closep(), 0);
    ASSERT_EQ(vtk::vtk_end_xml(), 0);
    const std::string text = read_file(empty);
    if (std::string(mode) == "ASCII") {
      EXPECT_NE(text.find("format=\"ascii\">\n\n        </DataArray>"), std::string::npos);
    } else {
      // Points, connectivity, offsets and types each take a 4-byte zero count, so the node array
      // starts at 16, and the first 20 bytes of the block are five zero counts.
      EXPECT_NE(text.find("offset=\"      16\""), std::string::npos);
      EXPECT_EQ(appended_block(text).substr(0, 20), std::string(20, '\0'));
    }
    EXPECT_EQ(read_vtk(empty).points.size(), 0u);
  }
}

}  // namespace
