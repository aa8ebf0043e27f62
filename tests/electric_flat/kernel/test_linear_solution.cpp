// Assembly, penalties and solve reproduce a potential linear in x and y (which linear
// triangles hold exactly) at every vertex, whatever the mesh file and vertex order.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "elements_2d.hpp"
#include "kernel_fixtures.hpp"
#include "malla_2dp1.hpp"
#include "skyline.hpp"
#include "module_readunv.hpp"
#include "test_support.hpp"

namespace {

double exact(double x, double y) { return 1.0 + 2.0 * x - 3.0 * y; }

// The whole kernel road of one solve: pointers, assembly with an orthotropic material,
// the exact field as Dirichlet values on the four sides, factorisation and solution.
fem::array1<double> solve_linear(const kernel2d::malla_2dp1& m, kernel2d::ordering order) {
  kernel2d::skyline_system s;
  kernel2d::build_profile(s, m, order);
  kernel2d::alloc_matrix(s);
  // Orthotropic and the same in both subdomains: a jump would make the linear field wrong.
  const kernel2d::material_function material = [](double, double, int, int comp) { return comp == 1 ? 2.0 : 5.0; };
  kernel2d::matriz(m, 3, s, [&](int iop, const kernel2d::triangle& t, int ref, const fem::array2<double>& z,
                                kernel2d::element_matrix& ae) { kernel2d::matel(iop, t, ref, z, material, ae); });
  fem::array1<double> b, sol;
  kernel2d::alloc_after_mesh(m.nver, b, sol);
  for (int ref = 1; ref <= 4; ++ref) kernel2d::blomat(s, m, ref);
  const kernel2d::dirichlet_function h = [](double x, double y, int) { return exact(x, y); };
  for (int ref = 1; ref <= 4; ++ref) kernel2d::bloseg(b, m, ref, h);
  kernel2d::factorize(s);
  kernel2d::solve(s, b);
  return b;
}

void expect_exact(const kernel2d::malla_2dp1& m, const fem::array1<double>& u, const char* what) {
  for (std::size_t v = 1; v <= static_cast<std::size_t>(m.nver); ++v)
    ASSERT_NEAR(u(v), exact(m.z(1, v), m.z(2, v)), 1e-10) << what << " vertex " << v;
}

TEST(LinearSolution, IsReproducedFromMfmAndMumFilesInAnyVertexOrder) {
  test_support::scratch_dir dir;
  const int nx = 12, ny = 9;
  for (bool shuffle : {false, true}) {
    const auto m = kernel_fixtures::rectangle(nx, ny, 1.2, 0.9,
                                              shuffle ? kernel_fixtures::shuffled((nx + 1) * (ny + 1)) : std::vector<int>{});
    kernel_fixtures::write_mfm(dir / "lin.mfm", m);
    kernel_fixtures::write_mum(dir / "lin.mum", m);
    kernel2d::malla_2dp1 from_mfm, from_mum;
    kernel2d::leema(from_mfm, (dir / "lin.mfm").string(), 1, kernel2d::mesh_header::nel_nnod_nver);
    kernel2d::leema(from_mum, (dir / "lin.mum").string(), 2, kernel2d::mesh_header::nel_nver);
    for (auto order : {kernel2d::ordering::automatic, kernel2d::ordering::mesh, kernel2d::ordering::nested_dissection}) {
      expect_exact(from_mfm, solve_linear(from_mfm, order), "mfm");
      expect_exact(from_mum, solve_linear(from_mum, order), "mum");
    }
  }
}

}  // namespace

// ---- the same mesh as a universal file ---------------------------------------------------

namespace {

std::string fixed(long long v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%10lld", v);
  return buf;
}

// The rectangle as a universal file: node labels with gaps (2 v + 5), its referenced
// sides as edge elements in groups 1..4, then the triangles.
std::string as_unv(const kernel2d::malla_2dp1& m) {
  std::string s = "    -1\n  2411\n";
  for (int v = 1; v <= m.nver; ++v) {
    char line[128];
    s += fixed(2 * v + 5) + fixed(1) + fixed(1) + fixed(11) + "\n";
    std::snprintf(line, sizeof line, "%25.16E%25.16E%25.16E\n", m.z(1, static_cast<std::size_t>(v)),
                  m.z(2, static_cast<std::size_t>(v)), 0.0);
    s += line;
  }
  s += "    -1\n    -1\n  2412\n";
  std::vector<std::vector<int>> sides(5);
  int label = 0;
  for (std::size_t k = 1; k <= static_cast<std::size_t>(m.nel); ++k)
    for (int j = 1; j <= 3; ++j)
      if (const int ref = m.nra(static_cast<std::size_t>(j), k); ref != 0) {
        sides[static_cast<std::size_t>(ref)].push_back(++label);
        s += fixed(label) + fixed(11) + fixed(2) + fixed(1) + fixed(7) + fixed(2) + "\n";
        s += fixed(0) + fixed(1) + fixed(1) + "\n";
        s += fixed(2 * m.mm(static_cast<std::size_t>(j), k) + 5) + fixed(2 * m.mm(static_cast<std::size_t>(j % 3 + 1), k) + 5) + "\n";
      }
  for (std::size_t k = 1; k <= static_cast<std::size_t>(m.nel); ++k) {
    s += fixed(++label) + fixed(41) + fixed(2) + fixed(1) + fixed(7) + fixed(3) + "\n";
    s += fixed(2 * m.mm(1, k) + 5) + fixed(2 * m.mm(2, k) + 5) + fixed(2 * m.mm(3, k) + 5) + "\n";
  }
  s += "    -1\n    -1\n  2467\n";
  for (int ref = 1; ref <= 4; ++ref) {
    const auto& edges = sides[static_cast<std::size_t>(ref)];
    s += fixed(ref) + fixed(0) + fixed(0) + fixed(0) + fixed(0) + fixed(0) + fixed(0) + fixed(static_cast<long long>(edges.size())) + "\n";
    s += "side " + std::to_string(ref) + "\n";
    for (std::size_t i = 0; i < edges.size(); ++i) {
      s += fixed(8) + fixed(edges[i]) + fixed(0) + fixed(0);
      if (i % 2 == 1 || i + 1 == edges.size()) s += "\n";
    }
  }
  s += "    -1\n";
  return s;
}

TEST(LinearSolution, IsReproducedFromAnEquivalentUniversalFile) {
  test_support::scratch_dir dir;
  const int nx = 8, ny = 6;
  const auto m = kernel_fixtures::rectangle(nx, ny, 1.6, 1.2, kernel_fixtures::shuffled((nx + 1) * (ny + 1), 3));
  test_support::write_file(dir / "lin.unv", as_unv(m));
  kernel2d::malla_2dp1 u;
  const auto r = test_support::run_inline([&] {
    auto a = module_readunv::readunv((dir / "lin.unv").string());
    u.nel = a.nel, u.nver = a.nver;
    u.mm = std::move(a.mm), u.nra = std::move(a.nra), u.nrv = std::move(a.nrv), u.nsd = std::move(a.nsd);
    u.z.allocate(2, static_cast<std::size_t>(a.nver));
    for (std::size_t v = 1; v <= static_cast<std::size_t>(a.nver); ++v) u.z(1, v) = a.z(1, v), u.z(2, v) = a.z(2, v);
  });
  ASSERT_EQ(r.status, 0) << r.err;
  ASSERT_EQ(u.nel, m.nel);
  // The reader keeps the node labels as vertex numbers: the gaps are vertices that no
  // triangle uses, which have no equation and come out 0 without disturbing the rest.
  ASSERT_EQ(u.nver, 2 * m.nver + 5);
  kernel2d::check_vertex_numbers(u, "lin.unv");
  std::vector<bool> used(static_cast<std::size_t>(u.nver) + 1, false);
  for (std::size_t k = 1; k <= static_cast<std::size_t>(u.nel); ++k)
    for (std::size_t j = 1; j <= 3; ++j) used[static_cast<std::size_t>(u.mm(j, k))] = true;
  for (auto order : {kernel2d::ordering::automatic, kernel2d::ordering::mesh, kernel2d::ordering::nested_dissection}) {
    const auto from_unv = solve_linear(u, order);
    for (std::size_t v = 1; v <= static_cast<std::size_t>(u.nver); ++v) {
      if (used[v])
        EXPECT_NEAR(from_unv(v), exact(u.z(1, v), u.z(2, v)), 1e-10) << "unv vertex " << v;
      else
        EXPECT_EQ(from_unv(v), 0.0) << "unv vertex " << v;
    }
  }
}

}  // namespace
