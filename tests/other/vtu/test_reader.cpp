// The VTU reader on files made by hand (every variant of the appended form, and the
// forms it must refuse) and on files written by VTK itself.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "lib_vtk_io_read.hpp"
#include "test_support.hpp"

namespace {

using namespace lib_vtk_io_read;  // NOLINT: the module under test

// ---- a VTU file made by hand -----------------------------------------------------

struct array_spec {
  // craft writes out only "PointData" and "CellData"; an array with any other section is left out
  // of the file.
  std::string section;  // "PointData", "CellData"
  std::string name;
  std::vector<double> values;
  int ncomp = 1;
  // The type sets both the byte size, through type_size, and the encoding in put_block. A type not
  // listed there gets size 1 and no values.
  std::string type = "Float64";  // Float64, Float32, Int32, Int64, Int8, UInt8
  // Any format other than "appended" puts the values inline as text after the DataArray tag,
  // whatever the format attribute says.
  std::string format = "appended";
  // This changes only the count written before the block, not the values. For example, -8 on six
  // Float64 values announces 40 bytes while 48 follow.
  long long count_delta = 0;  // added to the block's byte count
};

// npoints and ncells set the Piece attributes and decide how many points and triangles are
// generated.
struct piece_spec {
  int npoints = 0;
  int ncells = 0;
  std::vector<array_spec> arrays;
};

// grid_type only fills the VTKFile type attribute. The inner element is always UnstructuredGrid,
// so another value exercises the reader's check of that attribute.
struct file_spec {
  std::string grid_type = "UnstructuredGrid";
  // This text is pasted verbatim after the version, declaring byte order, header type or
  // compressor independently of big_endian. big_endian alone decides the order in which the bytes
  // are actually written.
  std::string vtkfile_attrs = R"( byte_order="BigEndian")";
  bool big_endian = true;
  // A value of 8 writes each block count as a 64-bit integer; any other value writes 32 bits.
  int header_bytes = 4;
  std::string appended_line = R"(  <AppendedData encoding="raw">)";
  std::string before_marker;  // bytes between the AppendedData line's LF and "_"
  std::vector<piece_spec> pieces;
};

// Copies the value's bytes and reverses them when the wanted order differs from the machine's. A
// 32-bit 48 written big-endian therefore begins with its zero high bytes.
template <class T>
void put(std::string& out, T value, bool big) {
  char bytes[sizeof(T)];
  std::memcpy(bytes, &value, sizeof(T));
  if (big != (std::endian::native == std::endian::big))
    for (std::size_t a = 0, b = sizeof(T) - 1; a < b; ++a, --b) std::swap(bytes[a], bytes[b]);
  out.append(bytes, sizeof(T));
}

// Types not named here, Int8 and UInt8 among them, count one byte.
std::size_t type_size(const std::string& type) {
  if (type == "Float64" || type == "Int64") return 8;
  if (type == "Float32" || type == "Int32") return 4;
  return 1;
}

// Values of the array in the file's form; the block's byte count first.
void put_block(std::string& block, const file_spec& f, const std::string& type,
               const std::vector<double>& values, long long delta = 0) {
  // Six Float64 values give 48 bytes; with a delta of -8 the header says 40 while all 48 bytes
  // still follow.
  const long long bytes = static_cast<long long>(values.size() * type_size(type)) + delta;
  if (f.header_bytes == 8)
    put<std::uint64_t>(block, static_cast<std::uint64_t>(bytes), f.big_endian);
  else
    put<std::uint32_t>(block, static_cast<std::uint32_t>(bytes), f.big_endian);
  // Each value is cast to the array type, so the integer types truncate.
  for (const double v : values) {
    if (type == "Float64") put<double>(block, v, f.big_endian);
    if (type == "Float32") put<float>(block, static_cast<float>(v), f.big_endian);
    if (type == "Int32") put<std::int32_t>(block, static_cast<std::int32_t>(v), f.big_endian);
    if (type == "Int64") put<std::int64_t>(block, static_cast<std::int64_t>(v), f.big_endian);
    if (type == "Int8") put<std::int8_t>(block, static_cast<std::int8_t>(v), f.big_endian);
    if (type == "UInt8") put<std::uint8_t>(block, static_cast<std::uint8_t>(v), f.big_endian);
  }
}

// Point i of a piece: (i, 2i, 3i) shifted by the piece number; cells are triangles
// (0, 1, 2) repeated.
std::vector<double> piece_points(int piece, int n) {
  // For the second piece (piece = 1), point 2 is (2 + 0.5, 4 + 0.5, 6 + 0.5) = (2.5, 4.5, 6.5),
  // the values the geometry read checks.
  std::vector<double> xyz;
  for (int i = 0; i < n; ++i)
    for (int k = 1; k <= 3; ++k) xyz.push_back(k * i + 0.5 * piece);
  return xyz;
}

// Builds the XML text and the raw block side by side. Each appended DataArray gets as its offset
// the block's size before its own count and values are added, so offsets are byte positions in
// call order. The block is placed after the AppendedData line, before_marker and the "_" marker.
std::string craft(const file_spec& f) {
  std::string xml = "<?xml version=\"1.0\"?>\n<VTKFile type=\"" + f.grid_type + "\" version=\"0.1\"" +
                    f.vtkfile_attrs + ">\n  <UnstructuredGrid>\n";
  std::string block;
  auto data_array = [&](const std::string& head, const std::string& type,
                        const std::vector<double>& values, const std::string& format,
                        long long delta) {
    xml += "        <DataArray type=\"" + type + "\"" + head + " format=\"" + format + "\"";
    if (format == "appended") {
      xml += " offset=\"" + std::to_string(block.size()) + "\">\n";
      put_block(block, f, type, values, delta);
    } else {
      xml += ">\n";
      for (const double v : values) xml += std::to_string(v) + " ";
      xml += "\n";
    }
    xml += "        </DataArray>\n";
  };
  for (std::size_t p = 0; p < f.pieces.size(); ++p) {
    const auto& piece = f.pieces[p];
    xml += "    <Piece NumberOfPoints=\"" + std::to_string(piece.npoints) +
           "\" NumberOfCells=\"" + std::to_string(piece.ncells) + "\">\n      <Points>\n";
    data_array(" NumberOfComponents=\"3\" Name=\"Point\"", "Float64",
               piece_points(static_cast<int>(p), piece.npoints), "appended", 0);
    xml += "      </Points>\n      <Cells>\n";
    std::vector<double> connect, offsets, types;
    // Every cell is the triangle (0, 1, 2) with type 5. Offset c counts the ids up to the end of
    // cell c: 3, 6, and so on.
    for (int c = 0; c < piece.ncells; ++c) {
      connect.insert(connect.end(), {0.0, 1.0, 2.0});
      offsets.push_back(3.0 * (c + 1));
      types.push_back(5);
    }
    data_array(" Name=\"connectivity\"", "Int32", connect, "appended", 0);
    data_array(" Name=\"offsets\"", "Int32", offsets, "appended", 0);
    data_array(" Name=\"types\"", "Int8", types, "appended", 0);
    xml += "      </Cells>\n";
    // PointData arrays are written before CellData arrays whatever their order in piece.arrays. So
    // the second piece's Power, listed first, still follows its Temperature in the block.
    for (const std::string section : {"PointData", "CellData"}) {
      std::string inner;
      for (const auto& a : piece.arrays) {
        if (a.section != section) continue;
        // data_array appends to xml, so xml is saved and cleared to catch just this element for
        // inner, then restored. The block keeps growing in call order.
        const std::string before = xml;
        xml.clear();
        data_array(" Name=\"" + a.name + "\" NumberOfComponents=\"" + std::to_string(a.ncomp) + "\"",
                   a.type, a.values, a.format, a.count_delta);
        inner += xml;
        xml = before;
      }
      if (!inner.empty()) xml += "      <" + section + ">\n" + inner + "      </" + section + ">\n";
    }
    xml += "    </Piece>\n";
  }
  // An LF and the closing tags follow the block, which is exactly the tail the cut-short test
  // removes before cutting into the values.
  xml += "  </UnstructuredGrid>\n" + f.appended_line + "\n" + f.before_marker + "_" + block +
         "\n  </AppendedData>\n</VTKFile>\n";
  return xml;
}

// Values that show any byte out of place, and that are not exact in 32 bits.
const std::vector<double> temperatures = {20.5, -273.15, 1.0e-300, std::nextafter(1.0, 2.0),
                                          std::numeric_limits<double>::denorm_min(), 0.1};

// Temperature appears in both locations of piece 1 and as point data of piece 2, so the reader
// must select by location and piece, not by name alone. E has 6 points × 3 components = 18 values.
file_spec two_pieces() {
  file_spec f;
  piece_spec first{6, 2, {}};
  first.arrays.push_back({"PointData", "Temperature", temperatures});
  first.arrays.push_back({"PointData", "E", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18}, 3});
  first.arrays.push_back({"CellData", "Temperature", {7.5, 8.5}});
  piece_spec second{3, 1, {}};
  second.arrays.push_back({"CellData", "Power", {42.0}});
  second.arrays.push_back({"PointData", "Temperature", {-1.0, -2.0, -3.0}});
  f.pieces = {first, second};
  return f;
}

// Compares the stored bytes, so a last-bit difference or the sign of a zero counts as a mismatch.
bool same_bits(const std::vector<double>& a, const std::vector<double>& b) {
  return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(double)) == 0;
}

class Reader : public testing::Test {
 protected:
  test_support::scratch_dir dir{"vtu-read"};
  // Writes content into the scratch directory and returns the full path.
  std::string write(const std::string& name, const std::string& content) {
    const auto path = (dir / name).string();
    test_support::write_file(path, content);
    return path;
  }
  // The program's road: open, one point array, close.
  static std::vector<double> read_temperature(const std::string& path, int& npieces,
                                              int npiece = 1, const char* name = "Temperature") {
    // Opens with "Binary" and UnstructuredGrid, reads the named node array of piece npiece
    // (counted from 1), then closes. It checks that points times components equals the number of
    // values returned; npieces receives the piece count found at open.
    int nc_nn = 0, ncomp = 0;
    fem::array1<double> var;
    EXPECT_EQ(vtk_ini_xml_read("Binary", path, "UnstructuredGrid", npieces), 0);
    EXPECT_EQ(vtk_var_xml_r8_read("node", nc_nn, ncomp, name, var, npiece), 0);
    EXPECT_EQ(vtk_end_xml_read(), 0);
    EXPECT_EQ(static_cast<std::size_t>(nc_nn) * static_cast<std::size_t>(ncomp), var.size());
    return var.vec();
  }
};

// VTK counts 9 point tuples, the 6 and 3 points of both pieces joined, while the reader takes one
// piece at a time.
TEST_F(Reader, ReadsEachPieceBitForBit) {
  const auto path = write("two.vtu", craft(two_pieces()));
  // The hand-made form is one VTK reads too.
  EXPECT_EQ(test_support::read_vtk(path).point_data.at("Temperature").tuples, 9);
  int npieces = 0, nc_nn = 0, ncomp = 0;
  EXPECT_TRUE(same_bits(read_temperature(path, npieces), temperatures));
  EXPECT_EQ(npieces, 2);
  // Piece 2 holds its own Temperature, so asking for piece 2 must not return piece 1's values.
  EXPECT_TRUE(same_bits(read_temperature(path, npieces, 2), {-1.0, -2.0, -3.0}));

  fem::array1<double> var;
  // The format name is matched without regard to case, here "BINARY".
  ASSERT_EQ(vtk_ini_xml_read("BINARY", path, "UnstructuredGrid", npieces), 0);
  // Names and locations ignore letter case; three components come point by point.
  ASSERT_EQ(vtk_var_xml_r8_read("NoDe", nc_nn, ncomp, "e", var), 0);
  // nc_nn is the count of points; the 18 values come point by point and are indexed from 1.
  EXPECT_EQ(nc_nn, 6);
  EXPECT_EQ(ncomp, 3);
  EXPECT_EQ(var.size(), 18u);
  EXPECT_EQ(var(1), 1.0);
  EXPECT_EQ(var(18), 18.0);
  // With "cell", piece 1's cell Temperature is taken, not the point array of the same name.
  ASSERT_EQ(vtk_var_xml_r8_read("cell", nc_nn, ncomp, "TEMPERATURE", var), 0);
  EXPECT_EQ(nc_nn, 2);
  EXPECT_TRUE(same_bits(var.vec(), {7.5, 8.5}));
  ASSERT_EQ(vtk_var_xml_r8_read("Cell", nc_nn, ncomp, "Power", var, 2), 0);
  EXPECT_EQ(nc_nn, 1);
  EXPECT_EQ(var(1), 42.0);

  int nn = 0, nc = 0;
  fem::array1<double> x, y, z;
  // Points of piece 2: x(3) is point 2 shifted by 0.5, as piece_points makes them.
  ASSERT_EQ(vtk_geo_xml_unst_r8_read(nn, nc, x, y, z, 2), 0);
  EXPECT_EQ(nn, 3);
  EXPECT_EQ(nc, 1);
  EXPECT_EQ(x(3), 2.5);
  EXPECT_EQ(y(3), 4.5);
  EXPECT_EQ(z(3), 6.5);
  fem::array1<int> connect, offset;
  fem::array1<std::int8_t> types;
  // With no piece given, the cells are piece 1's two triangles, even though the geometry just read
  // was piece 2's. nc is replaced by 2.
  ASSERT_EQ(vtk_con_xml_read(nc, connect, offset, types), 0);
  EXPECT_EQ(nc, 2);
  EXPECT_EQ(offset.vec(), (std::vector<int>{3, 6}));
  EXPECT_EQ(connect.vec(), (std::vector<int>{0, 1, 2, 0, 1, 2}));
  EXPECT_EQ(types.vec(), (std::vector<std::int8_t>{5, 5}));
  EXPECT_EQ(vtk_end_xml_read(), 0);
}

// One row of the form table holds the declared attributes, the byte order and header size actually
// written, and the blanks placed before "_".
struct form_case {
  const char* label;
  bool big_endian;
  int header_bytes;
  const char* attrs;
  const char* before_marker;
};

// Prints the label as the parameter's name in test output.
void PrintTo(const form_case& c, std::ostream* os) { *os << c.label; }

class ReaderForms : public Reader, public testing::WithParamInterface<form_case> {};

// Byte orders, header sizes and the place of the marker that the reader accepts.
TEST_P(ReaderForms, ReadTheSameValues) {
  const auto& c = GetParam();
  file_spec f = two_pieces();
  // The bytes follow big_endian, while attrs only declares. The NoByteOrder row writes big-endian
  // with no byte_order, which the reader must take as big-endian to pass.
  f.big_endian = c.big_endian;
  f.header_bytes = c.header_bytes;
  f.vtkfile_attrs = c.attrs;
  f.before_marker = c.before_marker;
  const auto path = write("form.vtu", craft(f));
  int npieces = 0;
  EXPECT_TRUE(same_bits(read_temperature(path, npieces), temperatures));
  EXPECT_TRUE(same_bits(read_temperature(path, npieces, 2), {-1.0, -2.0, -3.0}));
}

// Each row is one accepted form. For example, EmptyCompressor has an empty compressor attribute,
// IndentedMarker three blanks before "_", and UInt64 eight-byte little-endian counts.
INSTANTIATE_TEST_SUITE_P(
    Table, ReaderForms,
    testing::Values(
        form_case{"BigEndian", true, 4, R"( byte_order="BigEndian")", ""},
        form_case{"NoByteOrder", true, 4, "", ""},
        form_case{"LittleEndian", false, 4, R"( byte_order="LittleEndian")", ""},
        form_case{"UInt32", true, 4, R"( byte_order="BigEndian" header_type="UInt32")", ""},
        form_case{"UInt64", false, 8, R"( byte_order="LittleEndian" header_type="UInt64")", ""},
        form_case{"EmptyCompressor", true, 4, R"( byte_order="BigEndian" compressor="")", ""},
        form_case{"IndentedMarker", true, 4, R"( byte_order="BigEndian")", "   "}),
    [](const auto& info) { return std::string(info.param.label); });

// The array name holds underscores, so the search for the "_" that starts the raw block must not
// stop inside the DataArray lines. The name is also asked for in another letter case.
TEST_F(Reader, UnderscoreInANameIsNotTheMarker) {
  file_spec f;
  f.pieces = {{2, 0, {{"PointData", "_Temperature_", {1.5, 2.5}}}}};
  const auto path = write("u.vtu", craft(f));
  int npieces = 0;
  EXPECT_TRUE(same_bits(read_temperature(path, npieces, 1, "_temperature_"), {1.5, 2.5}));
}

// A missing file makes open return a nonzero status instead of stopping, so this runs outside
// run_inline.
TEST_F(Reader, MissingFileGivesAStatus) {
  int npieces = 0;
  EXPECT_NE(vtk_ini_xml_read("Binary", (dir / "none.vtu").string(), "UnstructuredGrid", npieces), 0);
}

TEST_F(Reader, FileCutShortInsideTheBlockGivesAStatus) {
  // Temperature is the last block: cut the file one value before its end.
  file_spec f;
  // With no cells, the connectivity, offsets and types blocks hold only their counts, so
  // Temperature's block is the last.
  f.pieces = {{6, 0, {{"PointData", "Temperature", temperatures}}}};
  std::string text = craft(f);
  // Removes the closing text after the block plus 8 bytes, the last double, leaving 5 of 6 values.
  // Opening still succeeds, reading fails with a status, and closing returns 0.
  text.resize(text.size() - std::string("\n  </AppendedData>\n</VTKFile>\n").size() - 8);
  const auto path = write("cut.vtu", text);
  int npieces = 0, nc_nn = 0, ncomp = 0;
  fem::array1<double> var;
  ASSERT_EQ(vtk_ini_xml_read("Binary", path, "UnstructuredGrid", npieces), 0);
  EXPECT_NE(vtk_var_xml_r8_read("node", nc_nn, ncomp, "Temperature", var), 0);
  EXPECT_EQ(vtk_end_xml_read(), 0);
}

// ---- what the reader refuses -------------------------------------------------------

struct refusal {
  const char* label;
  // Edits the two_pieces spec before craft writes it. Rows with an empty change keep the valid
  // file and vary the call instead.
  std::function<void(file_spec&)> change;
  const char* message;  // the whole standard-error output
  const char* location = "node";
  // The piece asked of vtk_var_xml_r8_read; 0 and 3 lie outside the two pieces.
  int npiece = 1;
};

void PrintTo(const refusal& r, std::ostream* os) { *os << r.label; }

class ReaderRefuses : public Reader, public testing::WithParamInterface<refusal> {};

TEST_P(ReaderRefuses, StopsWithItsMessage) {
  const auto& c = GetParam();
  file_spec f = two_pieces();
  c.change(f);
  const auto path = write("bad.vtu", craft(f));
  // run_inline runs the calls and reports an exit status and the standard-error text. A refusal is
  // expected as a STOP with status 1, and an open that returns a nonzero status skips the array
  // read.
  const auto r = test_support::run_inline([&] {
    int npieces = 0, nc_nn = 0, ncomp = 0;
    fem::array1<double> var;
    if (vtk_ini_xml_read("Binary", path, "UnstructuredGrid", npieces) != 0) return;
    vtk_var_xml_r8_read(c.location, nc_nn, ncomp, "Temperature", var, c.npiece);
    vtk_end_xml_read();
  });
  EXPECT_EQ(r.status, 1);
  std::string expected = c.message;
  const auto at = expected.find("%F");
  // Only the first %F is replaced by the file's path.
  if (at != std::string::npos) expected.replace(at, 2, path);
  EXPECT_EQ(r.err, expected + "\n");
}

// In the ByteCount rows, 6 Float64 values need 48 bytes and 8 fewer gives 40; piece 2's
// Temperature, arrays[1], needs 24 and 4 more gives 28. MissingArray renames only piece 1's point
// Temperature; the cell array of that name does not match a node read.
INSTANTIATE_TEST_SUITE_P(
    Table, ReaderRefuses,
    testing::Values(
        refusal{"MissingArray", [](file_spec& f) { f.pieces[0].arrays[0].name = "Heat"; },
                "STOP Mark not found or attribute does not match"},
        // Piece 1 without point data must not borrow the point data of piece 2.
        refusal{"NoSectionInPiece", [](file_spec& f) { f.pieces[0].arrays = {}; },
                "STOP Mark not found or attribute does not match"},
        refusal{"AsciiArray", [](file_spec& f) { f.pieces[0].arrays[0].format = "ascii"; },
                "STOP Format not implemented"},
        refusal{"BinaryInlineArray", [](file_spec& f) { f.pieces[0].arrays[0].format = "binary"; },
                "STOP Format not implemented"},
        refusal{"Float32Array", [](file_spec& f) { f.pieces[0].arrays[0].type = "Float32"; },
                "STOP vtk_var_xml_r8_read/type (file \"%F\", piece 1, array \"Temperature\"): "
                "type \"Float32\" found, \"Float64\" expected"},
        refusal{"IntegerArray", [](file_spec& f) { f.pieces[0].arrays[0].type = "Int64"; },
                "STOP vtk_var_xml_r8_read/type (file \"%F\", piece 1, array \"Temperature\"): "
                "type \"Int64\" found, \"Float64\" expected"},
        refusal{"ByteCountTooSmall", [](file_spec& f) { f.pieces[0].arrays[0].count_delta = -8; },
                "STOP vtk_var_xml_r8_read/read (file \"%F\", piece 1, array \"Temperature\"): "
                "block of 40 bytes, 48 expected for 6 values of Float64"},
        refusal{"ByteCountTooLarge", [](file_spec& f) { f.pieces[1].arrays[1].count_delta = 4; },
                "STOP vtk_var_xml_r8_read/read (file \"%F\", piece 2, array \"Temperature\"): "
                "block of 28 bytes, 24 expected for 3 values of Float64",
                "node", 2},
        refusal{"ByteOrder", [](file_spec& f) { f.vtkfile_attrs = R"( byte_order="VAXOrder")"; },
                "STOP vtk_ini_xml_read/byte_order (file \"%F\"): \"VAXOrder\" found, "
                "\"BigEndian\" or \"LittleEndian\" expected"},
        refusal{"HeaderType",
                [](file_spec& f) { f.vtkfile_attrs = R"( byte_order="BigEndian" header_type="UInt16")"; },
                "STOP vtk_ini_xml_read/header_type (file \"%F\"): \"UInt16\" found, "
                "\"UInt32\" or \"UInt64\" expected"},
        refusal{"Compressor",
                [](file_spec& f) {
                  // Any named compressor is refused; only an empty compressor attribute passes, as
                  // in the forms table.
                  f.vtkfile_attrs = R"( byte_order="BigEndian" compressor="vtkZLibDataCompressor")";
                },
                "STOP vtk_ini_xml_read/compressor (file \"%F\"): \"vtkZLibDataCompressor\" found, "
                "uncompressed data expected"},
        refusal{"Base64",
                [](file_spec& f) { f.appended_line = R"(  <AppendedData encoding="base64">)"; },
                "STOP vtk_ini_xml_read/encoding (file \"%F\"): \"base64\" found, \"raw\" expected"},
        refusal{"NoMarker", [](file_spec& f) { f.before_marker = "x"; },
                "STOP vtk_ini_xml_read/read (file \"%F\"): no \"_\" after <AppendedData>"},
        refusal{"OtherGrid",
                [](file_spec& f) { f.grid_type = "PolyData"; },
                "STOP vtk_ini_xml_read/type (file \"%F\"): \"PolyData\" found, \"UnstructuredGrid\" expected"},
        refusal{"TooFewPieces", [](file_spec&) {}, "STOP Too few marks inside", "node", 3},
        refusal{"PieceZero", [](file_spec&) {}, "STOP Too few marks inside", "node", 0},
        refusal{"OtherLocation", [](file_spec&) {}, "STOP Attrib not found", "point"},
        // Leading blanks of the location count: " node" is no location.
        refusal{"LocationWithLeadingBlank", [](file_spec&) {}, "STOP Attrib not found", " node"}),
    [](const auto& info) { return std::string(info.param.label); });

// Only Binary with UnstructuredGrid is implemented. The ASCII format and the other grid types stop
// with "Not implemented" even though the file itself is valid.
TEST_F(Reader, RefusesWhatItDoesNotImplement) {
  const auto path = write("ok.vtu", craft(two_pieces()));
  for (const auto& [format, topology] :
       {std::pair{"ASCII", "UnstructuredGrid"}, std::pair{"Binary", "StructuredGrid"},
        std::pair{"Binary", "RectilinearGrid"}}) {
    const auto r = test_support::run_inline([&] {
      int npieces = 0;
      vtk_ini_xml_read(format, path, topology, npieces);
    });
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "STOP Not implemented\n");
  }
}

TEST_F(Reader, NotAVtkFileStopsNamingIt) {
  // This is plain text with no XML at all. The open stops because no </UnstructuredGrid> line is
  // found, and the message names the file.
  const auto path = write("t.mff", "3\n1.0 2.0 3.0\n");
  const auto r = test_support::run_inline([&] {
    int npieces = 0;
    vtk_ini_xml_read("Binary", path, "UnstructuredGrid", npieces);
  });
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "STOP vtk_ini_xml_read/read (file \"" + path +
                       "\"): no </UnstructuredGrid> line: not an unstructured grid file\n");
}

// ---- files written by VTK itself -----------------------------------------------------

// A tetrahedron with a point field "Temperature", written by VTK's own XML writer in
// appended raw form with the byte order and block header asked for.
const char* vtk_script = R"(import sys, vtk
pts = vtk.vtkPoints(); pts.SetDataTypeToDouble()
for p in [(0, 0, 0), (1, 0, 0), (0, 1, 0), (0, 0, 1)]: pts.InsertNextPoint(p)
g = vtk.vtkUnstructuredGrid(); g.SetPoints(pts)
ids = vtk.vtkIdList()
for i in range(4): ids.InsertNextId(i)
g.InsertNextCell(vtk.VTK_TETRA, ids)
t = vtk.vtkDoubleArray(); t.SetName("Temperature")
for v in [20.5, 21.25, -3.0, 1e-300]: t.InsertNextValue(v)
g.GetPointData().AddArray(t)
w = vtk.vtkXMLUnstructuredGridWriter(); w.SetFileName(sys.argv[1]); w.SetInputData(g)
w.SetDataModeToAppended(); w.EncodeAppendedDataOff(); w.SetCompressor(None)
if sys.argv[2] == "big": w.SetByteOrderToBigEndian()
else: w.SetByteOrderToLittleEndian()
if sys.argv[3] == "32": w.SetHeaderTypeToUInt32()
else: w.SetHeaderTypeToUInt64()
sys.exit(0 if w.Write() == 1 else 1)
)";

// This test needs /usr/bin/python3 with VTK. The script writes four files, each byte order with
// each header size, and the reader must get the same four doubles from every one.
TEST_F(Reader, ReadsTemperatureWrittenByVtk) {
  test_support::write_file(dir / "write.py", vtk_script);
  for (const auto& [order, header] : {std::pair{"big", "32"}, std::pair{"little", "32"},
                                      std::pair{"big", "64"}, std::pair{"little", "64"}}) {
    SCOPED_TRACE(std::string(order) + " " + header);
    const std::string name = std::string("vtk_") + order + header + ".vtu";
    // Runs in the scratch directory so the relative script and output names resolve there; on
    // failure the script's standard error is shown.
    const auto r = test_support::run(
        std::string("/usr/bin/python3 write.py ") + name + " " + order + " " + header, dir.path());
    ASSERT_EQ(r.status, 0) << r.err;
    int npieces = 0;
    EXPECT_TRUE(same_bits(read_temperature((dir / name).string(), npieces),
                          {20.5, 21.25, -3.0, 1e-300}));
    EXPECT_EQ(npieces, 1);

    // VTK's points, 64-bit cells and unsigned types read as well.
    int nn = 0, nc = 0;
    fem::array1<double> x, y, z;
    fem::array1<int> connect, offset;
    fem::array1<std::int8_t> types;
    ASSERT_EQ(vtk_ini_xml_read("Binary", (dir / name).string(), "UnstructuredGrid", npieces), 0);
    // With no piece given, the file's only piece is read; y is not checked.
    ASSERT_EQ(vtk_geo_xml_unst_r8_read(nn, nc, x, y, z), 0);
    EXPECT_EQ(nn, 4);
    EXPECT_EQ(x.vec(), (std::vector<double>{0, 1, 0, 0}));
    EXPECT_EQ(z.vec(), (std::vector<double>{0, 0, 0, 1}));
    // The tetrahedron comes back as ids 0 to 3, offset 4 and type 10, converted to int and int8
    // for the caller.
    ASSERT_EQ(vtk_con_xml_read(nc, connect, offset, types), 0);
    EXPECT_EQ(nc, 1);
    EXPECT_EQ(connect.vec(), (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(offset.vec(), (std::vector<int>{4}));
    EXPECT_EQ(types.vec(), (std::vector<std::int8_t>{10}));
    EXPECT_EQ(vtk_end_xml_read(), 0);
  }
}

}  // namespace
