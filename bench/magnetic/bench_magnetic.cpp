// Times a magnetostatic run of the magnetic library on the unit square (A = 0 on the
// boundary, a uniform current density): the tables, the profile, then fluxsolve with a
// linear material and with a saturating H-B curve (one factorisation, one solve per
// iteration), for meshes of 10^4 to 10^6 triangles in an unstructured order.
// Usage: bench_magnetic [largest triangle count, default 1000000]
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <sstream>
#include <string>

#include "magnetostatics.hpp"
#include "mesh_generators.hpp"
#include "module_report.hpp"
#include "../stopwatch.hpp"
#include "nonlinear.hpp"

namespace {

magnetic2d::input_data square_case(bool nonlinear) {
  magnetic2d::input_data d;
  d.opt = {3, 1, 0};
  d.dirichlet_bc.append(std::vector<int>{1}, 2, 0.0, "", "Dirichlet", "bench");
  d.sourcevol.append(1, std::vector<int>{1}, 2, 2e7, "", "source", "bench");
  if (nonlinear) {
    d.permagrel.entries = {{1, 0, 0, 0.0, 0.0}};
    d.permagrel.hb = {{{0, 100, 200, 1000, 10000, 100000}, {0, 1.0, 1.4, 1.7, 1.9, 2.0}}};
    d.nl = {1, {1}, 1e-4, 1000};
  } else {
    d.permagrel.entries = {{1, 1, 2, 1000.0, 1000.0}};
  }
  return d;
}

void run(const kernel2d::malla_2dp1& m, bool nonlinear) {
  const auto d = square_case(nonlinear);
  bench::stopwatch clock;
  electros_2d::magnetic_state s;
  nolineal::state nl;
  magnetic2d::alloc_after_mesh(m, s);
  if (nonlinear) magnetic2d::calpnolin(d.permagrel, d.nl, nl);
  const auto tab = magnetic2d::punteros(m, d.dirichlet_bc, d.neumann_bc, d.sourcevol, d.sourcesur);
  const double t_tables = clock.lap();
  kernel2d::build_profile(s.system, m);
  kernel2d::alloc_matrix(s.system);
  const double t_profile = clock.lap();
  // The progress lines go to a buffer: the iteration count is read from it.
  std::ostringstream progress;
  auto* old = std::cout.rdbuf(progress.rdbuf());
  magnetic2d::fluxsolve(m, d, tab, s, nl);
  std::cout.rdbuf(old);
  const double t_solve = clock.lap();
  const std::string out = progress.str();
  const auto at = out.find("convergence at iteration: ");
  const std::string its = !nonlinear ? "-" : at == std::string::npos ? "none" : out.substr(at + 26, out.find('\n', at) - at - 26);
  std::printf("%-10s %9d %8d %8.3f %8.3f %9.3f %6s\n", nonlinear ? "H-B" : "linear", m.nel, m.nver, t_tables,
              t_profile, t_solve, its.c_str());
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
  const long largest = argc > 1 ? std::atol(argv[1]) : 1000000;
  std::printf("%-10s %9s %8s %8s %8s %9s %6s\n", "material", "triangles", "vertices", "tables", "profile", "fluxsolve",
              "iters");
  return module_report::run_main([&] {
    for (const int n : {71, 126, 224, 388, 708}) {
      if (2L * n * n > largest) break;
      const auto m = bench::unstructured_order_square(n);
      run(m, false);
      run(m, true);
    }
  });
}
