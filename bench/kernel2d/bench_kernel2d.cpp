// Times the kernel's road for a Poisson problem on the unit square: numbering and
// pointers, allocation of the profile, assembly with penalties, factorisation and
// solution, for meshes of 10^4 to
// 10^6 triangles in a structured and an unstructured order, and prints the profile
// sizes and times. Usage: bench_kernel2d [largest triangle count, default 1000000]
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "../stopwatch.hpp"
#include "elements_2d.hpp"
#include "mesh_generators.hpp"
#include "module_report.hpp"
#include "skyline.hpp"

using bench::stopwatch;

namespace {

void run(const char* order, const kernel2d::malla_2dp1& m) {
  stopwatch clock;
  kernel2d::skyline_system s;
  kernel2d::build_profile(s, m);
  const double t_profile = clock.lap();
  fem::array1<std::int64_t> file_order;
  kernel2d::cmua(file_order, m.mm, m.nel, m.nver);
  clock.lap();

  kernel2d::alloc_matrix(s);
  const double t_alloc = clock.lap();
  const kernel2d::material_function unit = [](double, double, int, int) { return 1.0; };
  kernel2d::matriz(m, 3, s, [&](int iop, const kernel2d::triangle& t, int ref, const fem::array2<double>& z,
                                kernel2d::element_matrix& ae) { kernel2d::matel(iop, t, ref, z, unit, ae); });
  fem::array1<double> b, sol;
  kernel2d::alloc_after_mesh(m.nver, b, sol);
  for (std::size_t v = 1; v <= b.size(); ++v) b(v) = 1e-3;  // a uniform source, roughly
  kernel2d::blomat(s, m, 1);
  kernel2d::bloseg(b, m, 1, [](double x, double y, int) { return x + y; });
  const double t_assembly = clock.lap();
  kernel2d::factorize(s);
  const double t_chol = clock.lap();
  kernel2d::solve(s, b);
  const double t_sols = clock.lap();

  std::printf("%-13s %9d %8d %14lld %14lld %8.3f %8.3f %8.3f %9.3f %8.3f %9.3f\n", order, m.nel, m.nver,
              static_cast<long long>(file_order(file_order.size())), static_cast<long long>(s.profile_size()),
              t_profile, t_alloc, t_assembly, t_chol, t_sols, t_profile + t_alloc + t_assembly + t_chol + t_sols);
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
  const double largest = argc > 1 ? std::atof(argv[1]) : 1e6;
  return module_report::run_main([&] {
    std::printf("%-13s %9s %8s %14s %14s %8s %8s %8s %9s %8s %9s\n", "order", "triangles", "vertices", "profile(file)",
                "profile(used)", "numbering", "alloc c", "assembly", "chol", "sols", "total [s]");
    for (double triangles = 1e4; triangles <= largest * 1.0001; triangles *= std::sqrt(10.0)) {
      const int n = static_cast<int>(std::lround(std::sqrt(triangles / 2)));
      run("structured", bench::structured_square(n));
      run("unstructured", bench::unstructured_order_square(n));
    }
  });
}
