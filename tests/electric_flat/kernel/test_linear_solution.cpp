// Assembly, penalties and solve reproduce a potential linear in x and y (which linear
// triangles hold exactly) at every vertex, whatever the mesh file and vertex order.
#include <gtest/gtest.h>

#include <cmath>

#include "elements_2d.hpp"
#include "kernel_fixtures.hpp"
#include "malla_2dp1.hpp"
#include "skyline.hpp"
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
    for (auto order : {kernel2d::ordering::automatic, kernel2d::ordering::mesh}) {
      expect_exact(from_mfm, solve_linear(from_mfm, order), "mfm");
      expect_exact(from_mum, solve_linear(from_mum, order), "mum");
    }
  }
}

}  // namespace
