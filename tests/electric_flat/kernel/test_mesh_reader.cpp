/*
 * Tests kernel2d::leema, which loads a triangle mesh into a malla_2dp1 from a text file (format 1)
 * or a record file (format 2), under either mesh_header form. Each test writes its input into a
 * scratch directory. It calls leema directly, or through test_support::run_inline to capture
 * standard output, error text and exit status. It then checks the counts, arrays and messages.
 * Refusals must end with status 1 and one "ERROR: leema/..." line naming the file path, and must
 * leave the file as it was, or not created at all.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "kernel_fixtures.hpp"
#include "malla_2dp1.hpp"
#include "test_support.hpp"

namespace {

using kernel2d::mesh_header;

// Two triangles; the values are spread over lines in odd ways.
const char* two_triangles =
    "2 4 4 2 3 3 3 0 extra items\n"
    "1 2 3\n1 3\n4\n"           // mm
    "1 0 0 0 2 0\n"             // nra
    "0 0 0 0 0 0\n"             // nrv
    "0.0 0.0 1.0 0.0\n1.0 1.0 0.0 1.0 99 99\n"  // z, then values skipped on the last line
    "7 8\n";                    // nsd

// The same bytes are read under both header forms, and both give nel 2 and nver 4. Only the
// progress line tells the two forms apart.
TEST(Leema, ReadsAnMfmFileWhateverTheLineLayout) {
  test_support::scratch_dir dir;
  test_support::write_file(dir / "m.mfm", two_triangles);
  for (auto header : {mesh_header::nel_nnod_nver, mesh_header::nel_nver}) {
    kernel2d::malla_2dp1 m;
    // The three trailing spaces on the path must not stop the open, since status 0 is required.
    const auto r = test_support::run_inline([&] { kernel2d::leema(m, (dir / "m.mfm").string() + "   ", 1, header); });
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, header == mesh_header::nel_nnod_nver ? "Loading the mesh...\n" : "Loading the mesh\n");
    EXPECT_EQ(m.nel, 2);
    EXPECT_EQ(m.nver, 4);
    EXPECT_EQ(m.mm.vec(), (std::vector<int>{1, 2, 3, 1, 3, 4}));
    EXPECT_EQ(m.nra.vec(), (std::vector<int>{1, 0, 0, 0, 2, 0}));
    // Coordinates are stored per vertex as x then y: (0,0), (1,0), (1,1), (0,1). The two 99s after
    // them on the same line are passed over, so nsd comes from the next line.
    EXPECT_EQ(m.z.vec(), (std::vector<double>{0, 0, 1, 0, 1, 1, 0, 1}));
    EXPECT_EQ(m.nsd.vec(), (std::vector<int>{7, 8}));
  }
}

TEST(Leema, TheTwoHeaderFormsTakeTheVertexCountFromDifferentItems) {
  test_support::scratch_dir dir;
  // nnod = 9 differs from nver = 4: only the conduction form reads 9 vertices.
  std::string body = "1 9 4\n1 2 3\n0 0 0\n0 0 0\n";
  // Eighteen coordinates fill the line. With nel_nnod_nver, nver is the third item (4), so 8 are
  // read. With nel_nver, it is the second item (9), so all 18 are read.
  for (int i = 0; i < 18; ++i) body += "0.5 ";
  body += "\n3\n";
  test_support::write_file(dir / "m.mfm", body);
  kernel2d::malla_2dp1 a, b;
  kernel2d::leema(a, (dir / "m.mfm").string(), 1, mesh_header::nel_nnod_nver);
  kernel2d::leema(b, (dir / "m.mfm").string(), 1, mesh_header::nel_nver);
  EXPECT_EQ(a.nver, 4);
  EXPECT_EQ(a.nsd(1), 3);  // the ten values after its eighth coordinate are skipped
  EXPECT_EQ(b.nver, 9);
  EXPECT_EQ(b.nsd(1), 3);
}

TEST(Leema, ReadsTheSameMeshFromMfmAndMum) {
  test_support::scratch_dir dir;
  // A 4 x 3 rectangle has 5 x 4 = 20 vertices, so the shuffled numbering covers all of them.
  const auto m = kernel_fixtures::rectangle(4, 3, 2.0, 1.5, kernel_fixtures::shuffled(20));
  kernel_fixtures::write_mfm(dir / "r.mfm", m);
  kernel_fixtures::write_mum(dir / "r.mum", m);
  kernel2d::malla_2dp1 a, b;
  kernel2d::leema(a, (dir / "r.mfm").string(), 1, mesh_header::nel_nnod_nver);
  // The record file is read with the other header form, so one comparison covers both the formats
  // and both the forms.
  kernel2d::leema(b, (dir / "r.mum").string(), 2, mesh_header::nel_nver);
  for (const auto* x : {&a, &b}) {
    EXPECT_EQ(x->nel, m.nel);
    EXPECT_EQ(x->nver, m.nver);
    EXPECT_EQ(x->mm, m.mm);
    EXPECT_EQ(x->nra, m.nra);
    EXPECT_EQ(x->nrv, m.nrv);
    EXPECT_EQ(x->z, m.z);
    EXPECT_EQ(x->nsd, m.nsd);
  }
}

// A null message means only the path and the out-of-range number 4 are looked for in the error
// text.
struct bad_mesh {
  const char* name;
  const char* file;     // written under this name, or nothing when null content
  const char* content;  // nullptr: the file does not exist
  int format;
  const char* message;  // expected ERROR text after the file path
};

TEST(Leema, BadFilesEndTheRunWithAMessageNamingTheFile) {
  const bad_mesh cases[] = {
      {"missing", "none.mfm", nullptr, 1, "leema/open (%), the mesh file cannot be opened: No such file or directory"},
      {"missing mum", "none.mum", nullptr, 2, "leema/open (%), the mesh file cannot be opened: No such file or directory"},
      {"empty", "e.mfm", "", 1, "leema/read (%), header, #-1"},
      {"short body", "s.mfm", "2 4 4\n1 2 3 1 3 4\n1 0 0 0 2 0\n0 0 0 0 0 0\n0 0 1 0 1 1 0 1\n", 1,
       "leema/read (%), subdomain references, #-1"},
      {"body ends early", "b.mfm", "2 4 4\n1 2 3 1 3 4\n1 0 0\n", 1,
       "leema/read (%), the file ends before the mesh body, #-1"},
      {"not a number", "n.mfm", "1 3 3\n1 2 x\n0 0 0 0 0 0 0 0 0 0 0 0 0 0 0\n1\n", 1, "leema/read (%), mesh body, #5010 on line 2"},
      {"negative count", "c.mfm", "-1 3 3\n", 1, "leema/read (%), header: nel = -1 and nver = 3 must not be negative"},
      {"vertex out of range", "v.mfm", "1 3 3\n1 2 4\n0 0 0\n0 0 0\n0 0 1 0 0 1\n1\n", 1, nullptr},
      {"short mum", "s.mum", "\x08\0\0\0\x01\0\0\0", 2, "leema/read (%), header record, #1"},
      // A read with nothing to read still takes a line.
      {"no body line", "h.mfm", "0 0 0\n", 1, "leema/read (%), mesh body, #-1"},
      {"no line for no subdomain references", "r.mfm", "0 3 3\n0 0 1 0 0 1\n", 1,
       "leema/read (%), subdomain references, #-1"},
  };
  for (const auto& c : cases) {
    test_support::scratch_dir dir;
    const auto path = dir / c.file;
    // The record content holds zero bytes, so its length is fixed at 8; strlen would stop at the
    // first zero.
    if (c.content) test_support::write_file(path, std::string(c.content, c.format == 2 ? 8 : std::strlen(c.content)));
    kernel2d::malla_2dp1 m;
    const auto r = test_support::run_inline([&] { kernel2d::leema(m, path.string(), c.format, mesh_header::nel_nnod_nver); });
    EXPECT_EQ(r.status, 1) << c.name;
    if (c.message) {
      std::string expected = std::string("ERROR: ") + c.message + "\n";
      // The scratch path is only known at run time, so it replaces the '%' placeholder.
      expected.replace(expected.find('%'), 1, path.string());
      EXPECT_EQ(r.err, expected) << c.name;
    } else {
      EXPECT_NE(r.err.find(path.string()), std::string::npos) << c.name << ": " << r.err;
      EXPECT_NE(r.err.find("4"), std::string::npos) << c.name;
    }
    // Trying to open a missing file must not leave an empty file behind.
    if (!c.content) {
      EXPECT_FALSE(std::filesystem::exists(path)) << c.name << ": opening created the file";
    }
  }
}

// A file the reader cannot take whole, or that holds another kind of mesh, is refused
// naming the file and what is wrong (with the line for a text file), and left as it was.
TEST(Leema, FilesNotReadWholeOrOfAnotherKindAreRefused) {
  // Every refusal of another kind of mesh ends with this sentence, after the description of what
  // the file holds.
  const std::string triangles =
      "this program reads a mesh of triangles (dimension 2, 3 vertices per element, nodes = vertices)";
  // Frames a record as a 4-byte length, the ints then the reals, and the same length again. Both
  // length words are in host byte order.
  const auto record = [](const std::vector<int>& ints, const std::vector<double>& reals = {}) {
    sequential_records::record r;
    r.put(ints);
    r.put(reals);
    const auto length = static_cast<std::int32_t>(r.size());
    std::string bytes(reinterpret_cast<const char*>(&length), 4);
    bytes.append(reinterpret_cast<const char*>(r.bytes().data()), r.size());
    return bytes + std::string(reinterpret_cast<const char*>(&length), 4);
  };
  const std::string body = "1 2 3 1 3 4\n1 0 2 0 3 4\n1 1 1 1 1 1\n";
  // In the last case the body record holds 18 four-byte ints and nine eight-byte reals, 144 bytes.
  // The header's counts allow only eight reals, giving 136.
  const struct {
    const char* what;
    const char* file;
    std::string content;
    std::string message;  // after "ERROR: leema/read (<file>), "
  } cases[] = {
      {"slash for a coordinate", "z.mfm", "2 4 4 2 3 3 3 0\n" + body + "0 0 1 0 1 /\n5 7\n",
       "mesh body, values left unset by a slash or an empty value on line 5"},
      {"empty subdomain reference", "n.mfm", "2 4 4 2 3 3 3 0\n" + body + "0 0 1 0 1 1 0 1\n5,,7\n",
       "subdomain references, values left unset by a slash or an empty value on line 6"},
      {"slash in the header", "h.mfm", "2 /\n" + body, "header, values left unset by a slash or an empty value on line 1"},
      {"a tetrahedral mesh", "tet.mfm", "1 4 4 3 4 4 6 4\n1 2 3 4\n",
       "header: the file holds a mesh of tetrahedra (dimension 3, 4 vertices per element, 4 nodes for 4 vertices); " +
           triangles},
      {"a quadratic triangle mesh", "p2.mfm", "2 9 4 2 6 3 3 0\n",
       "header: the file holds a mesh of triangles whose nodes are not their vertices (dimension 2, 3 vertices per element, 9 nodes for 4 vertices); " +
           triangles},
      {"a tetrahedral mesh record", "tet.mum", record({1, 4, 4, 3, 4, 4, 6, 4}),
       "header: the file holds a mesh of tetrahedra (dimension 3, 4 vertices per element, 4 nodes for 4 vertices); " +
           triangles},
      {"a body record longer than its counts", "long.mum",
       record({2, 4, 4, 2, 3, 3, 3, 0}) + record({1, 2, 3, 1, 3, 4, 1, 0, 2, 0, 3, 4, 1, 1, 1, 1, 1, 1},
                                                 {0, 0, 1, 0, 1, 1, 0, 1, 9}) + record({5, 7}),
       "mesh body record holds 144 bytes, not the 136 of the header's counts"},
  };
  for (const auto& c : cases) {
    test_support::scratch_dir dir;
    const auto path = (dir / c.file).string();
    test_support::write_file(path, c.content);
    // The format comes from the extension. Each case is tried with both header forms, which must
    // give the same message.
    const int format = path.ends_with(".mum") ? 2 : 1;
    for (const auto header : {mesh_header::nel_nnod_nver, mesh_header::nel_nver}) {
      kernel2d::malla_2dp1 m;
      const auto r = test_support::run_inline([&] { kernel2d::leema(m, path, format, header); });
      EXPECT_EQ(r.status, 1) << c.what;
      EXPECT_EQ(r.err, "ERROR: leema/read (" + path + "), " + c.message + "\n") << c.what;
      // Refusal must happen without writing to the file.
      EXPECT_EQ(test_support::read_file(path), c.content) << c.what;
    }
  }
}

TEST(Leema, EmptySectionsTakeALineEach) {
  // A mesh without triangles as the mesh writer leaves it: the empty sections on lines
  // of their own, which each read takes (the values on them are not read).
  test_support::scratch_dir dir;
  // A mesh with 3 vertices and no triangles. Its mm, nra and nrv have zero columns, so the writer
  // leaves their sections empty.
  kernel2d::malla_2dp1 empty;
  empty.nver = 3;
  empty.mm.allocate(3, 0), empty.nra.allocate(3, 0), empty.nrv.allocate(3, 0), empty.nsd.allocate(0);
  empty.z.allocate(2, 3);
  empty.z(1, 2) = 1, empty.z(2, 3) = 1;
  kernel_fixtures::write_mfm(dir / "e.mfm", empty);
  // With nel_nver the header gives nel 0 and nver 0. The lines "9 9" and "9" are taken by the
  // empty reads without being parsed.
  test_support::write_file(dir / "none.mfm", "0 0 0\n9 9\n9\n");
  for (const char* name : {"e.mfm", "none.mfm"}) {
    kernel2d::malla_2dp1 m;
    const auto r = test_support::run_inline([&] { kernel2d::leema(m, (dir / name).string(), 1, mesh_header::nel_nver); });
    ASSERT_EQ(r.status, 0) << name << ": " << r.err;
    EXPECT_EQ(m.nel, 0) << name;
    // For e.mfm the coordinates after the empty sections must still be found; none.mfm yields a 2
    // x 0 array.
    EXPECT_EQ(m.z, name == std::string("e.mfm") ? empty.z : fem::array2<double>(2, 0)) << name;
  }
}

TEST(Leema, AnotherFormatOnlyWritesTheProgressLine) {
  kernel2d::malla_2dp1 m;
  // A format other than 1 or 2 opens nothing, so a file that does not exist still gives status 0
  // and an empty mesh.
  const auto r = test_support::run_inline([&] { kernel2d::leema(m, "nothing.xyz", 3, mesh_header::nel_nver); });
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "Loading the mesh\n");
  EXPECT_EQ(m.nel, 0);
}

}  // namespace
