/*
 * Checks the mesh module, which reads and writes meshes as free-format text (.mfm) and as
 * sequential records (.mum) into the mfm_mesh record. square() builds by hand the record that
 * square_mfm should yield. The MeshFile fixture gives each test a scratch folder and a read
 * wrapper that keeps what mesh_read prints. Tests cover the order of the body arrays in one, two
 * and three dimensions, the status codes and their texts, truncated and hostile files, a bit-exact
 * text round trip, header-only reading, and releasing or clearing a record.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>
#include <string>
#include <vector>

#include "mesh.hpp"
#include "sequential_records.hpp"
#include "test_support.hpp"

namespace {

using test_support::write_file;

// Two triangles on the unit square: vertices 1..4, elements (1,2,3) and (1,3,4).
const char* const square_mfm =
    "2 4 4 2 3 3 3 0\n"
    "1 2 3  1 3 4\n"        // mm
    "1 0 2  0 3 4\n"        // nra
    "1 1 1  1 1 1\n"        // nrv
    "0 0 1 0 1 1 0 1.5\n"   // z
    "5 7\n";                // nsd

// Header counts, in order: nel, nnod, nver, dim, lnn, lnv, lne, lnf. Arrays take the local count
// first and the element count second, and z takes dim by nver. nn and nrc get a zero first extent,
// since nnod equals nver and the mesh is two-dimensional.
mesh::mfm_mesh square() {
  mesh::mfm_mesh m;
  m.nel = 2, m.nnod = 4, m.nver = 4, m.dim = 2, m.lnn = 3, m.lnv = 3, m.lne = 3, m.lnf = 0;
  m.nn.allocate(0, 2);
  m.mm.allocate(3, 2);
  m.mm.vec() = {1, 2, 3, 1, 3, 4};
  m.nra.allocate(3, 2);
  m.nra.vec() = {1, 0, 2, 0, 3, 4};
  m.nrc.allocate(0, 2);
  // The third argument fills nrv with 1, matching the all-ones nrv line of square_mfm.
  m.nrv.allocate(3, 2, 1);
  m.z.allocate(2, 4);
  m.z.vec() = {0, 0, 1, 0, 1, 1, 0, 1.5};
  m.nsd.allocate(2);
  m.nsd.vec() = {5, 7};
  return m;
}

class MeshFile : public testing::Test {
 protected:
  test_support::scratch_dir dir{"mesh"};
  // Joins the scratch folder and a file name into a full path.
  std::string path(const std::string& name) const { return (dir / name).string(); }
  // Reads quietly (mesh_read prints the header).
  int read(const std::string& name, mesh::mfm_mesh& m, std::string* message = nullptr) {
    testing::internal::CaptureStdout();
    const int status = mesh::mesh_read(path(name), m, message);
    // printed is kept so that tests can compare the header text, or what the .mum reader prints.
    printed = testing::internal::GetCapturedStdout();
    return status;
  }
  std::string printed;
};

TEST_F(MeshFile, ReadsATwoDimensionalMeshIntoTheRecordAndPrintsItsHeader) {
  write_file(dir / "sq.mfm", square_mfm);
  mesh::mfm_mesh m;
  ASSERT_EQ(read("sq.mfm", m), 0);
  EXPECT_EQ(m, square());
  // Indexing is 1-based (local vertex, element). The third vertex of element 2 in 1 2 3  1 3 4 is
  // 4.
  EXPECT_EQ(m.mm(3, 2), 4);
  EXPECT_EQ(m.nn.extent1(), 0u);  // nnod == nver: no nn in the file
  EXPECT_EQ(m.nrc.extent1(), 0u);  // dim 2: no nrc
  // The header comes back as the eight counts, each right-aligned in 12 columns.
  EXPECT_EQ(printed, "           2           4           4           2           3"
                     "           3           3           0\n");
}

struct status_case {
  const char* what;
  std::string text;  // empty: no file at all
  int status;
  const char* status_text;
};

// Reuses MeshFile's folder and read wrapper with a table of status cases.
class MeshReadStatus : public MeshFile, public testing::WithParamInterface<status_case> {};

TEST_P(MeshReadStatus, GivesTheStatusAndItsText) {
  const auto& c = GetParam();
  if (!c.text.empty()) write_file(dir / "m.mfm", c.text);
  mesh::mfm_mesh m;
  std::string message;
  const int status = read("m.mfm", m, &message);
  EXPECT_EQ(status, c.status);
  EXPECT_EQ(mesh::mesh_error_string(status), c.status_text);
  if (status == 0) {
    EXPECT_EQ(m, square());
    EXPECT_EQ(message, "");
  } else {
    // On any failure the message names the file's full path.
    EXPECT_NE(message.find(path("m.mfm")), std::string::npos) << message;
  }
  if (status == 3 || status == 4) {  // header and arrays kept with what was read
    EXPECT_EQ(m.nel, 2);
    EXPECT_TRUE(m.mm.allocated());
    EXPECT_EQ(m.mm(1, 1), 1);
    EXPECT_TRUE(m.nsd.allocated());
  }
}

// The cases show the body read in two groups: every array but nsd, then nsd, each group dropping
// the rest of its last line. So words after the header and after z are ignored. Status 3 means the
// first group ended early, and 4 means nsd is missing. Vertex numbers 0 and 5 both fall outside
// 1..nver = 4.
INSTANTIATE_TEST_SUITE_P(
    EdgeCases, MeshReadStatus,
    testing::Values(
        status_case{"whole", square_mfm, 0, "no error"},
        status_case{"header over two lines",
                    "2 4 4 2\n3 3 3 0\n1 2 3 1 3 4\n1 0 2 0 3 4\n1 1 1 1 1 1\n"
                    "0 0 1 0 1 1 0 1.5\n5 7\n",
                    0, "no error"},
        status_case{"extra header values ignored",
                    "2 4 4 2 3 3 3 0 99 98 mesh made by hand\n1 2 3 1 3 4 1 0 2 0 3 4\n"
                    "1 1 1 1 1 1 0 0 1 0 1 1 0 1.5 whatever\n5,7\n",
                    0, "no error"},
        status_case{"body ending early", "2 4 4 2 3 3 3 0\n1 2 3 1 3 4\n1 0 2 0 3 4\n", 3,
                    "error reading mesh file body (1)"},
        status_case{"missing nsd line",
                    "2 4 4 2 3 3 3 0\n1 2 3 1 3 4 1 0 2 0 3 4 1 1 1 1 1 1 0 0 1 0 1 1 0 1.5\n",
                    4, "error reading mesh file body (2)"},
        status_case{"missing file", "", 1, "error opening mesh file"},
        status_case{"header of words", "two four\n", 2, "error reading mesh file header"},
        status_case{"short header", "2 4 4 2 3\n", 2, "error reading mesh file header"},
        status_case{"vertex number beyond nver",
                    "2 4 4 2 3 3 3 0\n1 2 3 1 3 5\n1 0 2 0 3 4\n1 1 1 1 1 1\n"
                    "0 0 1 0 1 1 0 1.5\n5 7\n",
                    11, "vertex number out of range in mesh file"},
        status_case{"vertex number 0",
                    "2 4 4 2 3 3 3 0\n1 0 3 1 3 4\n1 0 2 0 3 4\n1 1 1 1 1 1\n"
                    "0 0 1 0 1 1 0 1.5\n5 7\n",
                    11, "vertex number out of range in mesh file"}),
    [](const auto& info) {
      // Google Test parameter names may hold only letters, digits and underscores, so every other
      // character becomes '_'.
      std::string name = info.param.what;
      for (char& ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
      return name;
    });

TEST_F(MeshFile, AVertexNumberOutOfRangeIsNamedWithItsFileAndElement) {
  write_file(dir / "bad.mfm",
             "2 4 4 2 3 3 3 0\n1 2 3 1 3 5\n1 0 2 0 3 4\n1 1 1 1 1 1\n0 0 1 0 1 1 0 1.5\n5 7\n");
  mesh::mfm_mesh m;
  std::string message;
  ASSERT_EQ(read("bad.mfm", m, &message), mesh::vertex_out_of_range);
  // The message names element 2, local vertex 3, its number 5 and the range 1..nver.
  EXPECT_EQ(message, "mesh_read: mesh file " + path("bad.mfm") +
                         ": element 2, local vertex 3: vertex number 5 is outside 1..4");
  // check_vertex_numbers returns empty text when every number is inside 1..limit. With a limit of
  // 3, the 4 in element 2 is reported.
  EXPECT_EQ(mesh::check_vertex_numbers("x.mfm", square().mm, 4), "");
  EXPECT_EQ(mesh::check_vertex_numbers("x.mfm", square().mm, 3),
            "mesh file x.mfm: element 2, local vertex 3: vertex number 4 is outside 1..3");
}

TEST_F(MeshFile, BodyArraysFollowTheFileOrderForEachDimension) {
  // 3D, nnod != nver: nn, mm, nrc, nra, nrv, z. Every array holds its own range of
  // values so that a slip in the order shows.
  std::string text = "1 5 4 3 5 4 6 4\n";
  text += "11 12 13 14 15\n";              // nn
  text += "1 2 3 4\n";                     // mm
  text += "31 32 33 34\n";                 // nrc
  text += "21 22 23 24 25 26\n";           // nra
  text += "41 42 43 44\n";                 // nrv
  text += "0 0 0 1 0 0 0 1 0 0 0 1\n";     // z
  text += "9\n";
  write_file(dir / "tet.mfm", text);
  mesh::mfm_mesh m;
  ASSERT_EQ(read("tet.mfm", m), 0);
  EXPECT_EQ(m.nn.vec(), (std::vector<int>{11, 12, 13, 14, 15}));
  EXPECT_EQ(m.mm.vec(), (std::vector<int>{1, 2, 3, 4}));
  EXPECT_EQ(m.nrc.vec(), (std::vector<int>{31, 32, 33, 34}));
  EXPECT_EQ(m.nra.vec(), (std::vector<int>{21, 22, 23, 24, 25, 26}));
  EXPECT_EQ(m.nrv.vec(), (std::vector<int>{41, 42, 43, 44}));
  // Third coordinate of vertex 4, the last value of z.
  EXPECT_EQ(m.z(3, 4), 1.0);
  EXPECT_EQ(m.nsd(1), 9);

  // 1D: neither nrc nor nra.
  write_file(dir / "line.mfm", "2 3 3 1 2 2 0 0\n1 2 2 3\n7 0 0 8\n0 0.5 1\n1 1\n");
  ASSERT_EQ(read("line.mfm", m), 0);
  EXPECT_EQ(m.nra.extent1(), 0u);
  EXPECT_EQ(m.nrc.extent1(), 0u);
  EXPECT_EQ(m.nrv.vec(), (std::vector<int>{7, 0, 0, 8}));
  EXPECT_EQ(m.z(1, 2), 0.5);
}

TEST_F(MeshFile, ANegativeCountGivesAnEmptyExtent) {
  // nel is 0 and nnod and nver are -1. The negative counts become empty extents, and the blank
  // body lines give nothing to read.
  write_file(dir / "neg.mfm", "0 -1 -1 2 3 3 3 0\n\n\n");
  mesh::mfm_mesh m;
  ASSERT_EQ(read("neg.mfm", m), 0);
  EXPECT_TRUE(m.z.allocated());
  EXPECT_EQ(m.z.extent2(), 0u);
  EXPECT_EQ(m.nsd.size(), 0u);
}

// The record of the mum file comes from the test's own record writer, not from the
// mesh module, so the two readers are checked against the layout, not each other.
void write_mum(const std::string& file, const mesh::mfm_mesh& m, bool trailing_record) {
  namespace sr = sequential_records;
  // Writes three records, or four: the eight counts as 32-bit integers, then the body arrays one
  // after another in file order, then nsd.
  sr::output out(file);
  sr::record r;
  for (const int v : {m.nel, m.nnod, m.nver, m.dim, m.lnn, m.lnv, m.lne, m.lnf})
    r.put(std::int32_t{v});
  ASSERT_TRUE(out.write(r));
  r.clear();
  r.put(m.nn.vec());
  r.put(m.mm.vec());
  r.put(m.nrc.vec());
  r.put(m.nra.vec());
  r.put(m.nrv.vec());
  r.put(m.z.vec());
  ASSERT_TRUE(out.write(r));
  r.clear();
  r.put(m.nsd.vec());
  ASSERT_TRUE(out.write(r));
  if (trailing_record) {  // as the 3D programs append their preprocessing
    r.clear();
    r.put(std::int32_t{123});
    ASSERT_TRUE(out.write(r));
  }
  ASSERT_TRUE(out.close());
}

TEST_F(MeshFile, MumFileAndItsMfmTwinGiveIdenticalRecords) {
  write_file(dir / "sq.mfm", square_mfm);
  write_mum(path("sq.mum"), square(), true);
  mesh::mfm_mesh from_text, from_records;
  ASSERT_EQ(read("sq.mfm", from_text), 0);
  testing::internal::CaptureStdout();
  ASSERT_EQ(mesh::mesh_read_unformatted(path("sq.mum"), from_records), 0);
  // The .mum reader prints the same header as the text reader.
  EXPECT_EQ(testing::internal::GetCapturedStdout(), printed);
  EXPECT_EQ(from_records, from_text);

  int text_header[8] = {}, record_header[8] = {};
  // The array readers return the first k header values, here in both forms; with k = 3 the third
  // value, nver, is still 4.
  ASSERT_EQ(mesh::mesh_read_array_formatted(path("sq.mfm"), 8, text_header), 0);
  ASSERT_EQ(mesh::mesh_read_array_unformatted(path("sq.mum"), 8, record_header), 0);
  EXPECT_EQ(std::vector<int>(text_header, text_header + 8),
            std::vector<int>(record_header, record_header + 8));
  EXPECT_EQ(record_header[2], 4);  // nver
  int three[3] = {};
  EXPECT_EQ(mesh::mesh_read_array_unformatted(path("sq.mum"), 3, three), 0);
  EXPECT_EQ(three[2], 4);
}

TEST_F(MeshFile, MumFileEndingEarlyGivesTheStatusOfItsGroup) {
  namespace sr = sequential_records;
  const mesh::mfm_mesh m = square();
  write_mum(path("full.mum"), m, false);
  const std::string full = test_support::read_file(dir / "full.mum");
  // Offsets, counting 8 bytes of framing per record as the test does. The header ends at 8 + 8 × 4
  // = 40. The body holds 18 integers (mm, nra and nrv, 6 each; nn and nrc are empty) and 8
  // doubles, so it ends at 40 + 8 + 72 + 64 = 184.
  const std::size_t header_end = 8 + 32, body_end = header_end + 8 + 4 * 18 + 8 * 8;
  struct cut {
    std::size_t bytes;
    int status;
  };
  // A cut inside the header gives 2, a cut at the start of the body or inside it gives 3, a cut
  // before nsd gives 4, and the whole file gives 0.
  for (const cut& c : {cut{header_end - 8, 2}, cut{header_end, 3}, cut{body_end - 9, 3},
                       cut{body_end, 4}, cut{full.size(), 0}}) {
    write_file(dir / "cut.mum", full.substr(0, c.bytes));
    mesh::mfm_mesh r;
    testing::internal::CaptureStdout();
    EXPECT_EQ(mesh::mesh_read_unformatted(path("cut.mum"), r), c.status) << c.bytes;
    testing::internal::GetCapturedStdout();
  }
  mesh::mfm_mesh bad = square();
  // Vertex 2 of element 1 becomes -3, outside 1..4, giving status 11 and a message naming that
  // element and local vertex.
  bad.mm(2, 1) = -3;
  write_mum(path("bad.mum"), bad, false);
  mesh::mfm_mesh r;
  std::string message;
  testing::internal::CaptureStdout();
  EXPECT_EQ(mesh::mesh_read_unformatted(path("bad.mum"), r, &message), 11);
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(message, "mesh_read_unformatted: mesh file " + path("bad.mum") +
                         ": element 1, local vertex 2: vertex number -3 is outside 1..4");
  EXPECT_EQ(mesh::mesh_read_unformatted(path("none.mum"), r), 1);
}

// Damaged and hostile files: each refused with its code and a message naming its fault,
// without allocating what the file cannot hold.
TEST_F(MeshFile, NonFiniteCoordinatesAndUnbackedHeadersAreRefused) {
  write_file(dir / "inf.mfm",
             "2 4 4 2 3 3 3 0\n1 2 3  1 3 4\n1 0 2  0 3 4\n1 1 1  1 1 1\n0 0 1 0 1e309 1 0 1.5\n5 7\n");
  // huge.mfm is exactly 40 bytes, yet its header claims 2000000000 elements and vertices. It is
  // refused before z is allocated.
  write_file(dir / "huge.mfm", "2000000000 4 2000000000 2 3 3 3 0\n1 2 3\n");
  write_file(dir / "empty.mfm", "0 0 0 2 3 3 3 0\n1 2 3\n\n");  // reads with no targets
  // A slash or an empty value would leave values as they were: the file is not read whole.
  write_file(dir / "slash.mfm", "2 4 4 2 3 3 3 0\n1 2 3  1 3 4\n1 0 2  0 3 4\n1 1 1  1 1 1\n0 0 1 0 1 /\n5 7\n");
  write_file(dir / "null.mfm", "2 4 4 2 3 3 3 0\n1 2 3  1 3 4\n1 0 2  0 3 4\n1 1 1  1 1 1\n0 0 1 0 1 1 0 1.5\n5,,7\n");
  write_file(dir / "head.mfm", "2 4 /\n");
  write_file(dir / "word.mfm", "2 4 4 2 3 3 3 0\n1 2 3  1 3 4\n1 0 2  0 3 x\n1 1 1  1 1 1\n0 0 1 0 1 1 0 1\n5 7\n");
  // Coordinate 2 of vertex 3 is set to minus infinity in the record file.
  mesh::mfm_mesh inf = square();
  inf.z(2, 3) = -std::numeric_limits<double>::infinity();
  write_mum(path("inf.mum"), inf, false);
  mesh::mfm_mesh empty;  // every count 0: empty records, nothing to copy
  write_mum(path("empty.mum"), empty, false);
  struct hostile_case {
    std::string file;
    int status;
    std::string message_end;
  };
  // Text files report the line of the fault: 5 for z, 6 for nsd, 3 for nra and 1 for the header.
  const hostile_case cases[] = {
      {"inf.mfm", 3, ": not a finite number on line 5"},
      {"huge.mfm", 3, ": the header announces more values than the file's 40 bytes can hold"},
      {"inf.mum", 3, ": mesh file " + path("inf.mum") + ": coordinate 2 of vertex 3 is not a finite number"},
      {"empty.mum", 0, ""},
      {"empty.mfm", 0, ""},
      {"slash.mfm", 3, ": values left unset by a slash or an empty value on line 5"},
      {"null.mfm", 4, ": values left unset by a slash or an empty value on line 6"},
      {"head.mfm", 2, ": values left unset by a slash or an empty value on line 1"},
      {"word.mfm", 3, ": a value that is not a number on line 3"},
  };
  for (const auto& c : cases) {
    mesh::mfm_mesh m;
    std::string message;
    testing::internal::CaptureStdout();
    // The file's extension picks the reader.
    const int status = c.file.ends_with(".mum") ? mesh::mesh_read_unformatted(path(c.file), m, &message)
                                                : mesh::mesh_read(path(c.file), m, &message);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(status, c.status) << c.file;
    EXPECT_TRUE(message.ends_with(c.message_end)) << message;
    if (c.file == "huge.mfm") {
      EXPECT_FALSE(m.z.allocated());
    }
  }
}

TEST_F(MeshFile, ArrayReadersStatuses) {
  int a[8] = {};
  // Three values over two lines: asking for 3 succeeds, and asking for 4 gives 2.
  write_file(dir / "h.mfm", "2 4\n4\n");
  EXPECT_EQ(mesh::mesh_read_array_formatted(path("h.mfm"), 3, a), 0);
  EXPECT_EQ(a[2], 4);
  EXPECT_EQ(mesh::mesh_read_array_formatted(path("h.mfm"), 4, a), 2);
  EXPECT_EQ(mesh::mesh_read_array_formatted(path("none.mfm"), 3, a), 1);

  sequential_records::record r;
  r.put(std::vector<std::int32_t>{7, 8, 9});
  sequential_records::output out(path("short.mum"));
  ASSERT_TRUE(out.write(r));
  ASSERT_TRUE(out.close());
  // A single record of three integers: asking for 8 gives 2, and asking for 3 succeeds.
  EXPECT_EQ(mesh::mesh_read_array_unformatted(path("short.mum"), 8, a), 2);
  EXPECT_EQ(mesh::mesh_read_array_unformatted(path("short.mum"), 3, a), 0);
  EXPECT_EQ(a[0], 7);
  EXPECT_EQ(mesh::mesh_read_array_unformatted(path("none.mum"), 3, a), 1);
  EXPECT_EQ(mesh::mesh_read_array_formatted(path("h.mfm"), 9, a), 2);  // more than a holds
}

TEST_F(MeshFile, WriteGivesBackEverySixtyFourBitCoordinateBitForBit) {
  mesh::mfm_mesh m = square();
  // Values whose exact decimal forms are long or unusual: 0.1 and 1/3, a tiny negative multiple of
  // pi, the largest and smallest doubles, -0.0, the double just above 1, and a large number with
  // many digits.
  m.z.vec() = {0.1,
               1.0 / 3.0,
               -std::numbers::pi * 1e-300,
               std::numeric_limits<double>::max(),
               std::numeric_limits<double>::denorm_min(),
               -0.0,
               std::nextafter(1.0, 2.0),
               6.02214076e23};
  ASSERT_EQ(mesh::mesh_write(path("w.mfm"), m), 0);  // the file did not exist
  mesh::mfm_mesh back;
  ASSERT_EQ(read("w.mfm", back), 0);
  EXPECT_EQ(back, m);
  // Comparing bits catches -0.0, which compares equal to 0.0 as a double.
  for (std::size_t i = 0; i < m.z.size(); ++i)
    EXPECT_EQ(std::bit_cast<std::uint64_t>(back.z.vec()[i]),
              std::bit_cast<std::uint64_t>(m.z.vec()[i]))
        << i;

  // Written again over a longer file: the old content is replaced.
  write_file(dir / "w.mfm", std::string(10000, '9'));
  // The 10000-character file is longer than the new text, so any leftover would show when the file
  // is read back.
  ASSERT_EQ(mesh::mesh_write(path("w.mfm"), square()), 0);
  ASSERT_EQ(read("w.mfm", back), 0);
  EXPECT_EQ(back, square());
  EXPECT_EQ(mesh::mesh_write(dir.path().string(), m), 1);  // a folder cannot be written
}

TEST_F(MeshFile, WriteKeepsTheLayoutOfAThreeDimensionalMeshWithNodes) {
  write_file(dir / "tet.mfm",
             "1 5 4 3 5 4 6 4\n11 12 13 14 15 1 2 3 4 31 32 33 34 21 22 23 24 25 26 41 42 43 44 "
             "0 0 0 1 0 0 0 1 0 0 0 1\n9\n");
  mesh::mfm_mesh m, back;
  ASSERT_EQ(read("tet.mfm", m), 0);
  ASSERT_EQ(mesh::mesh_write(path("tet2.mfm"), m), 0);
  const std::string text = test_support::read_file(dir / "tet2.mfm");
  // The integers keep the input's layout: the header on its own line, then nn to nrv on one line
  // separated by single blanks, and nsd alone on the last line.
  EXPECT_EQ(text.substr(0, text.find("41 42 43 44") + 11),
            "1 5 4 3 5 4 6 4\n11 12 13 14 15 1 2 3 4 31 32 33 34 21 22 23 24 25 26 41 42 43 44");
  EXPECT_EQ(text.substr(text.rfind('\n', text.size() - 2)), "\n9\n");
  ASSERT_EQ(read("tet2.mfm", back), 0);
  EXPECT_EQ(back, m);
}

TEST_F(MeshFile, HeaderReadFreeAndClear) {
  write_file(dir / "sq.mfm", square_mfm);
  mesh::mfm_mesh m = square();
  m.nel = 99;
  testing::internal::CaptureStdout();
  // mesh_read_header prints nothing, overwrites the counts (nel 99 becomes 2) and releases the
  // arrays.
  ASSERT_EQ(mesh::mesh_read_header(path("sq.mfm"), m), 0);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");  // no header printed
  EXPECT_EQ(m.nel, 2);
  EXPECT_EQ(m.lne, 3);
  EXPECT_FALSE(m.mm.allocated());  // arrays released
  EXPECT_FALSE(m.z.allocated());
  std::string message;
  EXPECT_EQ(mesh::mesh_read_header(path("none.mfm"), m, &message), 1);
  // The message gives the function, the path, the status, its text and the system's reason.
  EXPECT_EQ(message, "mesh_read_header (" + path("none.mfm") +
                         "), #1: error opening mesh file: No such file or directory");
  write_file(dir / "short.mfm", "1 2 3\n");
  // Three values are too few for the header, giving 2.
  EXPECT_EQ(mesh::mesh_read_header(path("short.mfm"), m), 2);

  m = square();
  // mesh_free releases the arrays but keeps the counts, while mesh_clear returns the record to its
  // default state.
  mesh::mesh_free(m);
  EXPECT_EQ(m.nver, 4);
  EXPECT_FALSE(m.nsd.allocated());
  m = square();
  mesh::mesh_clear(m);
  EXPECT_EQ(m, mesh::mfm_mesh{});
}

TEST(MeshErrorString, TextOfEveryCode) {
  // Codes 8, 9, 12 and -1 have no text of their own and give unknown error.
  const std::pair<int, const char*> table[] = {
      {0, "no error"},
      {1, "error opening mesh file"},
      {2, "error reading mesh file header"},
      {3, "error reading mesh file body (1)"},
      {4, "error reading mesh file body (2)"},
      {5, "error writing mesh file header"},
      {6, "error writing mesh file body (1)"},
      {7, "error writing mesh file body (2)"},
      {8, "unknown error"},
      {9, "unknown error"},
      {10, "error closing mesh file"},
      {11, "vertex number out of range in mesh file"},
      {12, "unknown error"},
      {-1, "unknown error"},
  };
  for (const auto& [code, text] : table) EXPECT_EQ(mesh::mesh_error_string(code), text) << code;
}

}  // namespace
