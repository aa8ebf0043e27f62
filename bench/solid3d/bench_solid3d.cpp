// Times the 3D static road on the unit cube (n^3 cubes of six tetrahedra, V = 0 on
// z = 0 and 1 on z = 1, permittivity of vacuum): the preprocessing, storing the mesh
// cache and reading it back (text and binary meshes), the assembly, the Dirichlet
// elimination, ILU(0) and the conjugate gradient per iteration, up to the capacity of
// 400000 elements. With a second argument, a sphere of radius 0.3 at the centre of the
// cube gets that relative permittivity (its elements by their centroids).
// Usage: bench_solid3d [largest n, default 40] [relative permittivity of the sphere]
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <vector>

#include "bloqueo.hpp"
#include "elements3d.hpp"
#include "malla_3dp1.hpp"
#include "module_conver3d.hpp"
#include "module_report.hpp"
#include "stopwatch.hpp"
#include "morse_solver.hpp"
#include "solid_cases.hpp"

namespace {

// Runs f with standard output sent nowhere (the readers' progress lines).
template <class F>
void quietly(F&& f) {
  std::ostringstream sink;
  auto* old = std::cout.rdbuf(sink.rdbuf());
  f();
  std::cout.rdbuf(old);
}

void run(int n, const std::filesystem::path& folder, double sphere) {
  solid_test::box b;
  b.nx = b.ny = b.nz = n;
  b.domain = [](const solid_test::point& g) {
    const double r2 = (g[0] - 0.5) * (g[0] - 0.5) + (g[1] - 0.5) * (g[1] - 0.5) + (g[2] - 0.5) * (g[2] - 0.5);
    return r2 < 0.09 ? 2 : 1;
  };
  const auto m = b.build();
  const auto text = folder / "bench.mfm", binary = folder / "bench.mum";
  std::ofstream(text) << m.mfm();
  if (!m.write_mum(binary)) std::exit(1);

  bench::stopwatch clock;
  kernel3d::malla_3dp1 mesh;
  quietly([&] { kernel3d::leema3d(text.string(), kernel3d::mesh_form::text, mesh); });
  const double t_first_text = clock.lap();
  quietly([&] { kernel3d::leema3d(text.string(), kernel3d::mesh_form::text, mesh); });
  const double t_cached_text = clock.lap();
  quietly([&] { kernel3d::leema3d(binary.string(), kernel3d::mesh_form::binary, mesh); });
  const double t_first_binary = clock.lap();
  quietly([&] { kernel3d::leema3d(binary.string(), kernel3d::mesh_form::binary, mesh); });
  const double t_cached_binary = clock.lap();
  fem::array1<double> det;
  fem::array2<double> binv;
  fem::array1<int> ib, jb;
  int nemm = 0;
  quietly([&] { module_conver3d::conver3d(mesh.nel, mesh.nver, mesh.mm, mesh.z, nemm, det, binv, ib, jb); });
  const double t_pre = clock.lap();

  std::vector<double> a(static_cast<std::size_t>(mesh.nemm), 0.0);
  for (int e = 1; e <= mesh.nel; ++e) {
    const double eps = 8.854e-12 * (mesh.nsd(static_cast<std::size_t>(e)) == 2 ? sphere : 1.0);
    kernel3d::ensacmor(kernel3d::matlap_orto(mesh, e, 0.0, {eps, eps, eps}), mesh.ib, mesh.jb,
                       {mesh.mm(1, e), mesh.mm(2, e), mesh.mm(3, e), mesh.mm(4, e)}, a);
  }
  const double t_assembly = clock.lap();

  const auto local = kernel3d::calindc();
  const auto nv = static_cast<std::size_t>(mesh.nver);
  fem::array1<int> nrvg(nv, 0);
  for (int e = 1; e <= mesh.nel; ++e)
    for (int j = 1; j <= 4; ++j)
      if (const int r = mesh.nrc(j, e); r == 1 || r == 2)
        for (const int l : local.indc[static_cast<std::size_t>(j - 1)]) nrvg(static_cast<std::size_t>(mesh.mm(l, e))) = r;
  const std::vector<int> refs{1, 2};
  const std::vector<double> values{0.0, 1.0};
  std::vector<double> rhs(nv, 0.0);
  const auto lists = bloqueo::calprebloqueo(mesh, nrvg, refs);
  bloqueo::blomamorc(a, mesh, nrvg, refs, values, lists, rhs);
  bloqueo::bloseg3dc(rhs, values, lists);
  const double t_dirichlet = clock.lap();

  const kernel3d::morse_pattern p{mesh.ib, mesh.jb};
  std::vector<double> af(a.size());
  kernel3d::conlud(p, a, af);
  const double t_ilu = clock.lap();
  std::vector<double> x(nv, 0.0), work(4 * nv);
  // The program's settings: a tolerance never met, so rounding or the limit ends it.
  int iter = 1000, info = 0;
  double resid = 1e-50;
  kernel3d::cg(rhs, x, work, static_cast<int>(nv), iter, resid, info, a, af, p);
  const double t_cg = clock.lap();
  // Against V = z without the sphere; with it, the residual scaled by the diagonal.
  double error = 0.0;
  if (sphere == 1.0) {
    for (std::size_t v = 1; v <= nv; ++v) error = std::max(error, std::abs(x[v - 1] - mesh.z(3, v)));
  } else {
    std::vector<double> r(rhs);
    kernel3d::matvec(-1.0, x, 1.0, r, a, p);
    double rr = 0.0, bb = 0.0;
    for (std::size_t v = 1; v <= nv; ++v) {
      const double d = std::abs(a[static_cast<std::size_t>(mesh.ib(v + 1)) - 1]);
      rr += (r[v - 1] / d) * (r[v - 1] / d);
      bb += (rhs[v - 1] / d) * (rhs[v - 1] / d);
    }
    error = std::sqrt(rr / bb);
  }

  std::printf("| %d | %d | %d | %d | %.3f | %.3f | %.3f | %.3f | %.3f | %.3f | %.3f | %.3f | %.3f | %d | %.2f | %.1e |\n",
              n, mesh.nel, mesh.nver, mesh.nemm, t_pre, t_first_text, t_cached_text, t_first_binary, t_cached_binary,
              t_assembly, t_dirichlet, t_ilu, t_cg, iter, 1e3 * t_cg / iter, error);
}

}  // namespace

int main(int argc, char** argv) {
  const int largest = argc > 1 ? std::atoi(argv[1]) : 40;
  const double sphere = argc > 2 ? std::atof(argv[2]) : 1.0;
  const auto folder = std::filesystem::temp_directory_path() / "bench_solid3d";
  std::filesystem::create_directories(folder);
  std::printf("| n | elements | vertices | nemm | preprocessing | text: first run | text: cached | binary: first run | "
              "binary: cached | assembly | Dirichlet | ILU(0) | CG | iterations | ms/iteration | %s |\n",
              sphere == 1.0 ? "max error" : "scaled residual");
  std::printf("|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|\n");
  return module_report::run_main([&] {
    for (const int n : {10, 20, 30, 40})
      if (n <= largest) run(n, folder, sphere);
    std::filesystem::remove_all(folder);
  });
}
