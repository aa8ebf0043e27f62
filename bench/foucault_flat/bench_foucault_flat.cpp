// Times the planar eddy-current road on the unit square (copper at 50 Hz, A = 0 on the
// boundary, driven by a voltage drop): tables and profile, complex assembly, the complex
// LDLᵀ, loads and solution, B and H; and, for scale, the real factorisation of the same
// profile. Usage: bench_foucault_flat [largest triangle count, default 1000000]
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "eddy.hpp"
#include "mesh_generators.hpp"
#include "../stopwatch.hpp"
#include "module_report.hpp"

namespace {

using bench::stopwatch;

eddy::input_data copper_square() {
  eddy::input_data d;
  d.rec.permagrel.entries.push_back({1, derivados::constant, 1.0});
  d.rec.conduc.entries.push_back({1, derivados::constant, 5.8e7, {}, {}});
  d.rec.dirichlet_bc.entries.push_back({derivados::constant, 1, {}, {}});
  d.rec.inputsv.push_back({{1}, 0.01, 0.0, "bar"});
  d.opt.iop = 3;
  d.opt.iopf = 1;
  d.opt.frec = 50;
  return d;
}

void run(const char* order, const kernel2d::malla_2dp1& m) {
  const auto data = copper_square();
  stopwatch clock;
  eddy::solver s;
  eddy::tables tb;
  eddy::alloc_after_mesh(m, s);
  eddy::punteros(m, data, tb);
  kernel2d::build_profile(s.system, m);
  kernel2d::alloc_matrix(s.system);
  const double t_setup = clock.lap();
  eddy::preveddy(m, data, tb, s);
  eddy::cmrds(m, data, tb, s);
  eddy::blomat(tb, s);
  const double t_assembly = clock.lap();
  // The real factorisation of the same profile and numbering, for comparison.
  kernel2d::skyline_system real;
  real.n = s.system.n, real.perm = s.system.perm, real.iperm = s.system.iperm, real.mua = s.system.mua;
  kernel2d::alloc_matrix(real);
  for (std::size_t p = 1; p <= real.c.size(); ++p) real.c(p) = s.system.c(p).real();
  clock.lap();
  kernel2d::factorize(real);
  const double t_real = clock.lap();
  kernel2d::factorize(s.system);
  const double t_chol = clock.lap();
  eddy::semi(m, data, tb, s.b);
  eddy::semipot(m, data, tb, s.b);
  eddy::bloseg2d(data, tb, s.b);
  eddy::solsc(s, s.b);
  s.sol = s.b;
  const double t_solve = clock.lap();
  eddy::calrot(m, s);
  eddy::calcampomag(m, data, s);
  const double t_fields = clock.lap();
  std::printf("%-13s %9d %8d %14lld %8.3f %8.3f %9.3f %9.3f %8.3f %8.3f\n", order, m.nel, m.nver,
              static_cast<long long>(s.system.profile_size()), t_setup, t_assembly, t_real, t_chol, t_solve, t_fields);
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
  const double largest = argc > 1 ? std::atof(argv[1]) : 1e6;
  return module_report::run_main([&] {
    std::printf("%-13s %9s %8s %14s %8s %8s %9s %9s %8s %8s\n", "order", "triangles", "vertices", "profile", "set-up",
                "assembly", "chol real", "chol cplx", "solve", "fields");
    for (double triangles = 1e4; triangles <= largest * 1.0001; triangles *= std::sqrt(10.0)) {
      const int n = static_cast<int>(std::lround(std::sqrt(triangles / 2)));
      run("structured", bench::structured_square(n));
      run("unstructured", bench::unstructured_order_square(n));
    }
  });
}
