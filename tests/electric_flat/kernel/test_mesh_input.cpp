// The mesh and temperature readers that both 2D electric programs call: the format by
// extension, the temperature count, and the faults of the files.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "kernel_fixtures.hpp"
#include "mesh_input.hpp"
#include "module_writevtu.hpp"
#include "sequential_records.hpp"
#include "test_support.hpp"

namespace {

using kernel2d::mesh_header;

// A 2 x 1 rectangle (6 vertices) written as mfm text.
std::string small_mfm() {
  // Writes the 2 x 1 rectangle as mfm text: a header line of nel and nver only, then three lines
  // of four triangles each (vertices, side references, zeros), six coordinate lines and the
  // subdomains, so 19 lines for this mesh.
  const auto m = kernel_fixtures::rectangle(2, 1, 2.0, 1.0);
  std::string t = std::to_string(m.nel) + " " + std::to_string(m.nver) + "\n";
  for (std::size_t k = 1; k <= static_cast<std::size_t>(m.nel); ++k)
    t += std::to_string(m.mm(1, k)) + " " + std::to_string(m.mm(2, k)) + " " + std::to_string(m.mm(3, k)) + "\n";
  for (std::size_t k = 1; k <= static_cast<std::size_t>(m.nel); ++k)
    t += std::to_string(m.nra(1, k)) + " " + std::to_string(m.nra(2, k)) + " " + std::to_string(m.nra(3, k)) + "\n";
  for (std::size_t k = 1; k <= static_cast<std::size_t>(m.nel); ++k) t += "0 0 0\n";
  for (std::size_t v = 1; v <= static_cast<std::size_t>(m.nver); ++v)
    t += std::to_string(m.z(1, v)) + " " + std::to_string(m.z(2, v)) + "\n";
  for (std::size_t k = 1; k <= static_cast<std::size_t>(m.nel); ++k) t += std::to_string(m.nsd(k)) + "\n";
  return t;
}

// The point data "Temperature" of the rectangle, with `components` values per vertex.
void write_temperature_vtu(const std::filesystem::path& file, int components, double value = 20.0) {
  // The same 6-vertex, 4-triangle rectangle as small_mfm, so a temperature count of 6 matches it.
  const auto m = kernel_fixtures::rectangle(2, 1, 2.0, 1.0);
  // The writer refuses a value that is not finite: such a file is written with a
  // stand-in whose raw bytes are then replaced.
  const double stand_in = 7.25;
  const bool finite = std::isfinite(value);
  // nver × components values, all equal, so the vtu test can check any vertex against `value`.
  const std::vector<double> t(static_cast<std::size_t>(m.nver * components), finite ? value : stand_in);
  module_writevtu::writevtu(m.nel, m.nver, m.mm, m.z, "triangle", t, "Temperature",
                            components == 1 ? "scalar" : "vector", "node", file.string());
  // A finite value is already in the file as written; only the non-finite case goes on to patch
  // bytes.
  if (finite) return;
  std::string bytes = test_support::read_file(file);
  // the writer's files are big-endian
  std::string from(reinterpret_cast<const char*>(&stand_in), sizeof stand_in);
  std::string to(reinterpret_cast<const char*>(&value), sizeof value);
  std::reverse(from.begin(), from.end());
  std::reverse(to.begin(), to.end());
  for (auto at = bytes.find(from); at != std::string::npos; at = bytes.find(from, at + to.size()))
    bytes.replace(at, from.size(), to);
  test_support::write_file(file, bytes);
}

// The name has an upper-case extension and trailing blanks; the reader still picks the mfm reader
// and gets the 4 triangles and 6 vertices.
TEST(ReadMesh, TheLowerCasedExtensionChoosesTheReader) {
  test_support::scratch_dir dir;
  test_support::write_file(dir / "grid.MFM", small_mfm());
  kernel2d::malla_2dp1 m;
  const auto r = test_support::run_inline(
      [&] { kernel2d::read_mesh((dir / "grid.MFM").string() + "  ", m, mesh_header::nel_nver); });
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(m.nel, 4);
  EXPECT_EQ(m.nver, 6);
}

// An unknown extension names what was found and how a mesh generator's mesh comes in.
std::string unrecognized(const std::string& extension, const std::string& file) {
  // The full message an unknown extension must produce, with the extension as found and the file
  // name as given.
  return "STOP Unrecognized mesh file extension \"" + extension + "\" (" + file +
         "): meshes are read from .mfm, .mum or .unv files; from a mesh generator, export a universal file (.unv) "
         "and convert it with scripts/convert-unv (docs/formats.md, \"Mesh files\")\n";
}

// A name with no dot gets its own message; "mesh." has an empty extension, and "run.1/case" shows
// that the extension is taken after the last dot even across a folder separator.
TEST(ReadMesh, NamesWithoutAKnownExtensionStop) {
  const struct {
    const char* file;
    std::string err;
  } cases[] = {
      {"mesh", "STOP Mesh file has not extension: unable to identify mesh format\n"},
      {"mesh.msh", unrecognized("msh", "mesh.msh")},
      {"mesh.", unrecognized("", "mesh.")},
      {"run.1/case", unrecognized("1/case", "run.1/case")},
  };
  for (const auto& c : cases) {
    kernel2d::malla_2dp1 m;
    const auto r = test_support::run_inline([&] { kernel2d::read_mesh(c.file, m, mesh_header::nel_nver); });
    EXPECT_EQ(r.status, 1) << c.file;
    EXPECT_EQ(r.err, c.err) << c.file;
  }
}

TEST(ReadMesh, NonFiniteCoordinatesAreRefusedAndEmptyRecordsRead) {
  test_support::scratch_dir dir;
  std::string text = small_mfm();
  text.replace(text.find("2.000000 1.000000"), 8, "1d400");
  test_support::write_file(dir / "inf.mfm", text);
  // Writes a three-record mum file: the header, then 9 integers per triangle followed by the
  // coordinates, then one subdomain per triangle.
  auto write_mum = [&](const std::string& name, std::vector<int> header, std::vector<double> z) {
    sequential_records::output out(dir / name);
    sequential_records::record r;
    r.put(header);
    ASSERT_TRUE(out.write(r));
    r.clear();
    r.put(std::vector<int>(9 * static_cast<std::size_t>(header[0]), 1));
    r.put(z);
    ASSERT_TRUE(out.write(r));
    r.clear();
    r.put(std::vector<int>(static_cast<std::size_t>(header[0]), 1));
    ASSERT_TRUE(out.write(r));
    ASSERT_TRUE(out.close());
  };
  // One triangle on 3 vertices at (0, 0), (1, 0), (0, NaN): coordinate 2 of vertex 3 is the NaN
  // the message names.
  write_mum("nan.mum", {1, 3}, {0, 0, 1, 0, 0, std::nan("")});
  // Zero triangles and zero vertices: the records are empty and the read must succeed.
  write_mum("empty.mum", {0, 0}, {});
  const struct {
    std::string file;
    int status;
    std::string err;
  } cases[] = {
      {"inf.mfm", 1, "inf.mfm), mesh body, not a finite number on line 19\n"},
      {"nan.mum", 1, "nan.mum: coordinate 2 of vertex 3 is not a finite number\n"},
      {"empty.mum", 0, ""},
  };
  for (const auto& c : cases) {
    kernel2d::malla_2dp1 m;
    const auto r = test_support::run_inline(
        [&] { kernel2d::read_mesh((dir / c.file).string(), m, mesh_header::nel_nver); });
    EXPECT_EQ(r.status, c.status) << c.file << ": " << r.err;
    // The messages are matched at their end because the reader puts the path in front of them.
    EXPECT_TRUE(r.err.ends_with(c.err)) << c.file << ": " << r.err;
  }
}

TEST(ReadTemperature, ReadsAMatchingMffFileAndAVtuPointField) {
  test_support::scratch_dir dir;
  // Count 6 first, then the six values; 6.5 is the last one.
  test_support::write_file(dir / "t.mff", "6 1 2 3 4 5 6.5\n");
  write_temperature_vtu(dir / "t.vtu", 1);
  fem::array1<double> teta;
  auto r = test_support::run_inline([&] { kernel2d::read_temperature((dir / "t.mff").string(), 6, teta); });
  ASSERT_EQ(r.status, 0) << r.err;
  ASSERT_EQ(teta.size(), 6u);
  EXPECT_EQ(teta(6), 6.5);
  r = test_support::run_inline([&] { kernel2d::read_temperature((dir / "t.vtu").string(), 6, teta); });
  ASSERT_EQ(r.status, 0) << r.err;
  // The vtu path announces itself on standard output.
  EXPECT_EQ(r.out, "Reading a VTU binary file for temperature...\n");
  ASSERT_EQ(teta.size(), 6u);
  EXPECT_EQ(teta(1), 20.0);
}

// Every layout must yield the same three values; in the last one the extra 99 after the count is
// satisfied is not read.
TEST(ReadTemperature, AnMffFileMayLayItsValuesOutInAnyFreeForm) {
  // One record, a value per line (files of earlier runs), blank lines, commas, tabs.
  const char* layouts[] = {"3 1.5 -2 40\n", "3\n1.5\n-2\n40\n", "\n\n  3\n1.5 -2\n\n40", "3,1.5,-2,40\n",
                           "\t3\t1.5 , -2 40 99\n"};
  test_support::scratch_dir dir;
  for (const char* text : layouts) {
    test_support::write_file(dir / "t.mff", text);
    fem::array1<double> teta;
    const auto r = test_support::run_inline([&] { kernel2d::read_temperature((dir / "t.mff").string(), 3, teta); });
    ASSERT_EQ(r.status, 0) << text << r.err;
    EXPECT_EQ(teta.vec(), (std::vector<double>{1.5, -2, 40})) << text;
  }
  // The count must be the first value, and a number.
  for (const char* text : {"", "\n\n", "x 1 2 3\n", ",3 1 2 3\n"}) {
    test_support::write_file(dir / "t.mff", text);
    fem::array1<double> teta;
    const auto r = test_support::run_inline([&] { kernel2d::read_temperature((dir / "t.mff").string(), 3, teta); });
    EXPECT_EQ(r.status, 1) << text;
  }
}

// Each failing read is followed by a good vtu read, so no failure may leave the VTU reader open.
TEST(ReadTemperature, FaultyFilesStopAndLeaveTheVtuReaderClosed) {
  test_support::scratch_dir dir;
  test_support::write_file(dir / "short.mff", "3 1 2 3\n");
  test_support::write_file(dir / "inf.mff", "6\n1 2 3\n4 1e999 6\n");
  // The count claims 402440240 values while only one follows; the run must stop before room for
  // that many is made.
  test_support::write_file(dir / "huge.mff", "402440240\n 68");
  write_temperature_vtu(dir / "t.vtu", 1);
  write_temperature_vtu(dir / "nan.vtu", 1, std::nan(""));
  // Two components per vertex, which the temperature reader refuses for a scalar field.
  write_temperature_vtu(dir / "vector.vtu", 2);
  const struct {
    std::string file;
    int nver;
    std::string err;  // contained in standard error
  } cases[] = {
      {"temperature", 6, "STOP Error (temperature): file has not extension\n"},
      {"t.dat", 6, "STOP Unrecognized temp. file extension\n"},
      {(dir / "short.mff").string(), 6, "STOP Error (temperature): nverteta /= nver\n"},
      {(dir / "none.mff").string(), 6, "the temperature file cannot be opened"},
      {(dir / "none.vtu").string(), 6, "STOP Error (temperature): unable open vtu file\n"},
      {(dir / "t.vtu").string(), 5, "STOP Error (temperature): nverteta /= nver\n"},
      {(dir / "vector.vtu").string(), 6, "the point data Temperature has"},
      {(dir / "inf.mff").string(), 6, "inf.mff), values, not a finite number on line 3\n"},
      // A count the file cannot hold ends before room is made for it.
      {(dir / "huge.mff").string(), 402440240, "huge.mff), values, #-1\n"},
      {(dir / "nan.vtu").string(), 6, "nan.vtu), point data Temperature, the value at vertex 1 is not a finite number\n"},
  };
  // Each case must end with status 1 and standard error containing the expected text, and must
  // still allow the good t.vtu read after it.
  for (const auto& c : cases) {
    fem::array1<double> teta;
    const auto r = test_support::run_inline([&] { kernel2d::read_temperature(c.file, c.nver, teta); });
    EXPECT_EQ(r.status, 1) << c.file;
    EXPECT_NE(r.err.find(c.err), std::string::npos) << c.file << ": " << r.err;
    // A later read opens the VTU reader again.
    const auto again = test_support::run_inline(
        [&] { kernel2d::read_temperature((dir / "t.vtu").string(), 6, teta); });
    EXPECT_EQ(again.status, 0) << c.file << ": " << again.err;
  }
}

}  // namespace
