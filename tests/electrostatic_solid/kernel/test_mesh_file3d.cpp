// The tetrahedral mesh files as leema3d reads them: a file it cannot read whole, or
// that holds another kind of mesh, is refused and left as it was; a stored
// preprocessing that is not that of its mesh is computed again.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <functional>
#include <sstream>

#include "kernel_fixtures.hpp"
#include "malla_3dp1.hpp"
#include "sequential_records.hpp"

namespace {

namespace fs = std::filesystem;
using solid_test::prepared;

solid_test::tet_mesh cube() {
  solid_test::box b;
  return b.build();  // 6 tetrahedra, 8 vertices
}

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::string joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const auto& line : lines) text += line + '\n';
  return text;
}

// The mfm of cube(): line 1 the header, then 6 lines each of mm, nrc, nra and nrv,
// 8 lines of coordinates (lines 26-33) and 6 subdomain references (lines 34-39).
std::string edited(int line, const std::string& text) {
  auto lines = lines_of(cube().mfm());
  lines[static_cast<std::size_t>(line - 1)] = text;
  return joined(lines);
}

struct refused_file {
  const char* what;
  const char* name;
  std::function<std::string()> content;
  std::string message;  // after "ERROR: leema3d/read (<file>), "
};

TEST(MeshFile3d, FilesNotReadWholeOrOfAnotherKindAreRefusedAndLeftAlone) {
  const std::string tetrahedra =
      "this program reads a mesh of tetrahedra (dimension 3, 4 vertices per element, nodes = vertices)";
  const auto mum = [](std::vector<int> header, std::size_t extra) {
    test_support::scratch_dir scratch("mesh3d-mum");
    cube().write_mum(scratch / "cube.mum");
    std::string bytes = test_support::read_file(scratch / "cube.mum");
    // Header record: 8 integers framed by their length.
    std::memcpy(bytes.data() + 4, header.data(), 32);
    if (extra > 0) {
      // The body record longer by `extra` bytes: its frames and the body grow.
      std::int32_t length = 0;
      std::memcpy(&length, bytes.data() + 40, 4);
      const std::int32_t longer = length + static_cast<std::int32_t>(extra);
      std::memcpy(bytes.data() + 40, &longer, 4);
      bytes.insert(static_cast<std::size_t>(44 + length), std::string(extra, '\0'));
      std::memcpy(bytes.data() + 44 + longer, &longer, 4);
    }
    return bytes;
  };
  const refused_file cases[] = {
      {"slash among the subdomain references", "nsd.mfm", [] { return edited(36, "/"); },
       "subdomain references, values left unset by a slash or an empty value on line 36"},
      {"slash for a coordinate", "z.mfm", [] { return edited(27, "1 0 /"); },
       "mesh body, values left unset by a slash or an empty value on line 27"},
      {"empty value for a coordinate", "e.mfm", [] { return edited(27, "1,,0"); },
       "mesh body, values left unset by a slash or an empty value on line 27"},
      {"slash in the header", "h.mfm", [] { return edited(1, "6 /"); },
       "header, values left unset by a slash or an empty value on line 1"},
      {"stray text for a vertex", "x.mfm", [] { return edited(3, "1 2 x 4"); }, "mesh body, #5010 on line 3"},
      {"a triangle mesh", "tri.mfm", [] { return std::string("2 4 4 2 3 3 3 0\n1 2 3 1 3 4\n"); },
       "header: the file holds a mesh of triangles (dimension 2, 3 vertices per element, 4 nodes for 4 vertices); " +
           tetrahedra},
      {"an edge mesh", "edges.mfm",
       [] {
         auto m = cube().mfm();
         return "6 19 8 3 6 4 6 4" + m.substr(m.find('\n'));
       },
       "header: the file holds a mesh of tetrahedra whose nodes are not their vertices (dimension 3, 4 vertices per element, 19 nodes for 8 vertices); " +
           tetrahedra},
      {"a triangle mesh record", "tri.mum", [&] { return mum({6, 8, 8, 2, 3, 3, 3, 0}, 0); },
       "header: the file holds a mesh of triangles (dimension 2, 3 vertices per element, 8 nodes for 8 vertices); " +
           tetrahedra},
      {"a body record longer than its counts", "long.mum", [&] { return mum({6, 8, 8, 3, 4, 4, 6, 4}, 8); },
       "mesh body record holds 632 bytes, not the 624 of the header's counts"},
  };
  for (const auto reading : {kernel3d::cache_reading::repair, kernel3d::cache_reading::strict})
    for (const auto& c : cases) {
      test_support::scratch_dir dir("mesh3d");
      const auto file = (dir / c.name).string();
      const std::string content = c.content();
      test_support::write_file(file, content);
      const auto form = file.ends_with(".mum") ? kernel3d::mesh_form::binary : kernel3d::mesh_form::text;
      kernel3d::malla_3dp1 mesh;
      const auto r = test_support::run_inline([&] { kernel3d::leema3d(file, form, mesh, reading); });
      EXPECT_EQ(r.status, 1) << c.what;
      EXPECT_EQ(r.err, "ERROR: leema3d/read (" + file + "), " + c.message + "\n") << c.what;
      EXPECT_EQ(test_support::read_file(file), content) << c.what << ": the file was changed";
      EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1) << c.what;
    }
}

TEST(MeshFile3d, ACacheThatIsNotThatOfItsMeshIsComputedAgain) {
  test_support::scratch_dir dir("mesh3d");
  const auto file = (dir / "cube.mfm").string();
  const std::string plain = cube().mfm();
  test_support::write_file(file, plain);
  kernel3d::malla_3dp1 mesh;
  ASSERT_EQ(test_support::run_inline([&] { kernel3d::leema3d(file, kernel3d::mesh_form::text, mesh); }).status, 0);
  const std::string cached = test_support::read_file(file);
  const auto mesh_lines = lines_of(plain).size();

  // The determinant of element 1 edited in the cache (its first value after nemm).
  auto lines = lines_of(cached);
  auto& det_line = lines[mesh_lines + 1];
  det_line = "0.5" + det_line.substr(det_line.find(' '));
  test_support::write_file(file, joined(lines));
  auto r = test_support::run_inline([&] { kernel3d::leema3d(file, kernel3d::mesh_form::text, mesh); });
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("the stored preprocessing is not valid (the determinant of element 1 is not that of the "
                       "mesh): it is computed again"),
            std::string::npos)
      << r.out;
  EXPECT_EQ(test_support::read_file(file), cached);
  EXPECT_EQ(mesh.det, prepared(cube()).det);

  // The mesh edited after its cache was stored (a vertex moved): the cache is stale.
  auto moved = cube();
  moved.z[6][2] = 1.25;
  lines = lines_of(cached);
  const auto moved_lines = lines_of(moved.mfm());
  std::copy(moved_lines.begin(), moved_lines.end(), lines.begin());
  test_support::write_file(file, joined(lines));
  r = test_support::run_inline([&] { kernel3d::leema3d(file, kernel3d::mesh_form::text, mesh); });
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_NE(r.out.find("is not that of the mesh): it is computed again"), std::string::npos) << r.out;
  const auto fresh = prepared(moved);
  EXPECT_EQ(mesh.det, fresh.det);
  EXPECT_EQ(mesh.binv, fresh.binv);
  r = test_support::run_inline([&] { kernel3d::leema3d(file, kernel3d::mesh_form::text, mesh); });
  EXPECT_EQ(r.out.find("computed again"), std::string::npos) << r.out;
}

// A cache computed by another program is used as it stands: its values differ from
// this program's by rounding, most of all where they are zero in exact arithmetic
// (edges parallel to the axes), where either may carry a tiny value of either sign.
TEST(MeshFile3d, ACacheComputedIndependentlyIsUsedAsItStands) {
  solid_test::box b;
  b.nx = 3, b.ny = 2, b.nz = 2;
  b.lx = 0.3, b.ly = 0.7, b.lz = 1.1;  // spacings 0.1, 0.35, 0.55: not binary fractions
  const auto m = b.build();
  const auto own = prepared(m);
  // det of (P2 - P1, P3 - P1, P4 - P1) and the gradients of lambda_1..3 from its inverse,
  // in extended precision, then rounded.
  std::vector<double> det, binv;
  for (const auto& t : m.mm) {
    long double j[3][3], inv[3][3];
    for (int c = 0; c < 3; ++c)
      for (int r = 0; r < 3; ++r)
        j[r][c] = static_cast<long double>(m.z[static_cast<std::size_t>(t[c + 1] - 1)][r]) -
                  static_cast<long double>(m.z[static_cast<std::size_t>(t[0] - 1)][r]);
    const long double d = j[0][0] * (j[1][1] * j[2][2] - j[1][2] * j[2][1]) -
                          j[0][1] * (j[1][0] * j[2][2] - j[1][2] * j[2][0]) +
                          j[0][2] * (j[1][0] * j[2][1] - j[1][1] * j[2][0]);
    for (int r = 0; r < 3; ++r)
      for (int c = 0; c < 3; ++c) {
        const int r1 = (c + 1) % 3, r2 = (c + 2) % 3, c1 = (r + 1) % 3, c2 = (r + 2) % 3;
        inv[r][c] = (j[r1][c1] * j[r2][c2] - j[r1][c2] * j[r2][c1]) / d;
      }
    det.push_back(static_cast<double>(d));
    double g[9];  // g[lambda + 3 * coordinate]
    for (int x = 0; x < 3; ++x) {
      g[0 + 3 * x] = static_cast<double>(-(inv[0][x] + inv[1][x] + inv[2][x]));
      g[1 + 3 * x] = static_cast<double>(inv[0][x]);
      g[2 + 3 * x] = static_cast<double>(inv[1][x]);
    }
    double scale = 0;
    for (const double v : g) scale = std::max(scale, std::abs(v));
    int sign = 1;
    for (double& v : g)
      if (std::abs(v) < 1e-12 * scale) v = (sign = -sign) * 3e-16 * scale;
    binv.insert(binv.end(), g, g + 9);
  }
  // The case the check must forgive: the two differ where the exact value is zero.
  int tiny = 0;
  for (std::size_t i = 0; i < binv.size(); ++i) tiny += binv[i] != own.binv.vec()[i] && std::abs(own.binv.vec()[i]) < 1e-12;
  ASSERT_GT(tiny, 0);

  std::ostringstream cache;
  cache.precision(17);
  cache << own.nemm << '\n';
  for (const double v : det) cache << v << '\n';
  for (std::size_t i = 0; i < binv.size(); ++i) cache << binv[i] << ((i + 1) % 9 == 0 ? '\n' : ' ');
  for (const int v : own.ib.span()) cache << v << '\n';
  for (const int v : own.jb.span()) cache << v << '\n';
  test_support::scratch_dir dir("mesh3d");
  const auto file = (dir / "box.mfm").string();
  const std::string content = m.mfm() + cache.str();
  test_support::write_file(file, content);
  kernel3d::malla_3dp1 mesh;
  const auto r = test_support::run_inline([&] { kernel3d::leema3d(file, kernel3d::mesh_form::text, mesh); });
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out.find("computed again"), std::string::npos) << r.out;
  EXPECT_EQ(r.out.find("nemm"), std::string::npos) << r.out;
  EXPECT_EQ(test_support::read_file(file), content);
  EXPECT_EQ(mesh.det.vec(), det);
  EXPECT_EQ(mesh.binv.vec(), binv);
}

TEST(MeshFile3d, CacheCheckComparesWithTheMesh) {
  const auto mesh = prepared(cube());
  ASSERT_EQ(kernel3d::check_cache(mesh), "");
  auto bad = mesh;
  bad.det(2) *= 1.001;
  EXPECT_EQ(kernel3d::check_cache(bad), "the determinant of element 2 is not that of the mesh");
  bad = mesh;
  bad.binv(5, 3) += 1e-3;
  EXPECT_EQ(kernel3d::check_cache(bad), "the inverse Jacobian of element 3 is not that of the mesh");
  // The pattern of the mesh without its last element lacks a pair of that element,
  // and the full pattern holds one a mesh without it does not have.
  auto fewer = cube();
  fewer.mm.pop_back(), fewer.nrc.pop_back(), fewer.nra.pop_back(), fewer.nsd.pop_back();
  const auto part = prepared(fewer);
  bad = mesh;
  bad.ib = part.ib, bad.jb = part.jb, bad.nemm = part.nemm;
  EXPECT_EQ(kernel3d::check_cache(bad).rfind("the pattern lacks vertex ", 0), 0u) << kernel3d::check_cache(bad);
  bad = part;
  bad.ib = mesh.ib, bad.jb = mesh.jb, bad.nemm = mesh.nemm;
  EXPECT_EQ(kernel3d::check_cache(bad).rfind("the pattern holds vertex ", 0), 0u) << kernel3d::check_cache(bad);
}

// The preprocessing is stored at the end of a run, long after the mesh was read: only
// into the file that was read. A mesh made again under the same name meanwhile (renamed
// over it, written in place, removed) is left as it is, with a line saying why; a mesh
// named through a symbolic link is stored into the file the link points to.
TEST(MeshFile3d, ThePreprocessingIsStoredOnlyIntoTheFileThatWasRead) {
  solid_test::box b;
  b.nx = 2;
  const auto finer = b.build();
  const std::string changed = "the preprocessing cannot be stored in the mesh file (the mesh file changed during "
                              "the run): the run goes on without it\n";
  for (const auto form : {kernel3d::mesh_form::text, kernel3d::mesh_form::binary}) {
    const std::string ext = form == kernel3d::mesh_form::text ? ".mfm" : ".mum";
    const auto write_mesh = [&](const solid_test::tet_mesh& m, const fs::path& path) {
      if (form == kernel3d::mesh_form::text)
        test_support::write_file(path, m.mfm());
      else
        ASSERT_TRUE(m.write_mum(path));
    };
    // What a run that stores at once leaves in the file.
    test_support::scratch_dir dir("mesh3d-store");
    kernel3d::malla_3dp1 mesh;
    write_mesh(cube(), dir / ("now" + ext));
    ASSERT_EQ(test_support::run_inline([&] { kernel3d::leema3d((dir / ("now" + ext)).string(), form, mesh); }).status, 0);
    const std::string stored = test_support::read_file(dir / ("now" + ext));
    write_mesh(finer, dir / ("finer" + ext));
    const std::string new_mesh = test_support::read_file(dir / ("finer" + ext));

    enum class outcome { stored, kept, gone };
    const struct {
      const char* what;
      std::function<void(const fs::path&)> meanwhile;  // done to the mesh file between reading and storing
      outcome expected;
    } cases[] = {
        {"left alone", [](const fs::path&) {}, outcome::stored},
        {"another mesh renamed over it",
         [&](const fs::path& file) {
           fs::copy_file(dir / ("finer" + ext), dir / "moved");
           fs::rename(dir / "moved", file);
         },
         outcome::kept},
        {"written again in place", [&](const fs::path& file) { test_support::write_file(file, new_mesh); },
         outcome::kept},
        {"removed", [](const fs::path& file) { fs::remove(file); }, outcome::gone},
    };
    for (const auto& c : cases) {
      const auto file = dir / ("case" + ext);
      fs::remove(file);
      write_mesh(cube(), file);
      auto r = test_support::run_inline([&] {
        kernel3d::leema3d(file.string(), form, mesh, kernel3d::cache_reading::repair, kernel3d::cache_storing::deferred);
      });
      ASSERT_EQ(r.status, 0) << c.what << r.err;
      c.meanwhile(file);
      const std::string before = fs::exists(file) ? test_support::read_file(file) : "";
      r = test_support::run_inline([&] { kernel3d::store_preprocessing(mesh); });
      EXPECT_EQ(r.status, 0) << c.what << r.err;
      if (c.expected == outcome::stored) {
        EXPECT_EQ(r.out, "") << c.what;
        EXPECT_EQ(test_support::read_file(file), stored) << c.what << ext;
        continue;
      }
      EXPECT_EQ(r.out, "leema3d (" + file.string() + "), " + changed) << c.what << ext;
      EXPECT_EQ(fs::exists(file), c.expected == outcome::kept) << c.what << ext;
      if (fs::exists(file)) EXPECT_EQ(test_support::read_file(file), before) << c.what << ext;
    }
    fs::remove(dir / ("case" + ext));
    fs::remove(dir / ("finer" + ext));
    fs::remove(dir / ("now" + ext));

    // A case folder that links a shared mesh: the shared file gets the preprocessing and
    // the link stays a link; a link turned to another mesh during the run leaves both alone.
    test_support::scratch_dir shared("mesh3d-shared");
    write_mesh(cube(), shared / ("cube" + ext));
    write_mesh(finer, shared / ("finer" + ext));
    const auto link = dir / ("case" + ext);
    fs::create_symlink(shared / ("cube" + ext), link);
    ASSERT_EQ(test_support::run_inline([&] { kernel3d::leema3d(link.string(), form, mesh); }).status, 0);
    EXPECT_TRUE(fs::is_symlink(link)) << ext;
    EXPECT_EQ(fs::read_symlink(link), shared / ("cube" + ext)) << ext;
    EXPECT_EQ(test_support::read_file(shared / ("cube" + ext)), stored) << ext;
    fs::remove(link);
    write_mesh(cube(), shared / ("cube" + ext));
    const std::string plain = test_support::read_file(shared / ("cube" + ext));
    fs::create_symlink(shared / ("cube" + ext), link);
    ASSERT_EQ(test_support::run_inline([&] {
      kernel3d::leema3d(link.string(), form, mesh, kernel3d::cache_reading::repair, kernel3d::cache_storing::deferred);
    }).status, 0);
    fs::remove(link);
    fs::create_symlink(shared / ("finer" + ext), link);
    const auto r = test_support::run_inline([&] { kernel3d::store_preprocessing(mesh); });
    EXPECT_EQ(r.out, "leema3d (" + link.string() + "), " + changed) << ext;
    EXPECT_EQ(test_support::read_file(shared / ("finer" + ext)), new_mesh) << ext;
    EXPECT_EQ(test_support::read_file(shared / ("cube" + ext)), plain) << ext;
    // Nothing left beside either file.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1) << ext;
    EXPECT_EQ(std::distance(fs::directory_iterator(shared.path()), fs::directory_iterator()), 2) << ext;
  }
}

}  // namespace
