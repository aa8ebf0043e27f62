// Times the 2D kernel's system on a Poisson problem of the unit square by both paths
// (skyline in the reverse Cuthill-McKee profile; sparse LDLᵀ with nested dissection),
// and, where the machine has it, a second sparse library on the same matrix (simplicial
// LDLᵀ and supernodal LLᵀ, nested-dissection ordering), for meshes in a structured and
// in a mesh generator's order. Prints the factor sizes, the times of assembly,
// factorisation and solution, and the largest difference of each solution from the
// skyline's (or the first sparse one's).
// Usage: bench_direct [largest triangle count, default 2e6] [largest for the skyline, default 4e5]
// (NO_SECOND_LIBRARY=1 in the environment leaves the second library out.)
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <sstream>
#include <vector>

#include "elements_2d.hpp"
#include "mesh_generators.hpp"
#include "module_report.hpp"
#include "skyline.hpp"
#include "stopwatch.hpp"

#ifdef WITH_CHOLMOD
#include <cholmod.h>
#endif

namespace {

struct timing {
  long long factor = 0;
  double assembly = 0, factorize = 0, solve = 0;
  std::vector<double> x;
};

fem::array1<double> load(const kernel2d::malla_2dp1& m) {
  fem::array1<double> b(static_cast<std::size_t>(m.nver), 1e-3);
  kernel2d::bloseg(b, m, 1, [](double x, double y, int) { return x + y; });
  return b;
}

void assemble(kernel2d::skyline_system& s, const kernel2d::malla_2dp1& m, kernel2d::ordering order) {
  kernel2d::build_profile(s, m, order);
  kernel2d::alloc_matrix(s);
  const kernel2d::material_function unit = [](double, double, int, int) { return 1.0; };
  kernel2d::matriz(m, 3, s, [&](int iop, const kernel2d::triangle& t, int ref, const fem::array2<double>& z,
                                kernel2d::element_matrix& ae) { kernel2d::matel(iop, t, ref, z, unit, ae); });
  kernel2d::blomat(s, m, 1);
}

// The kernel's road by one path; the factor's size is read from its progress line.
timing kernel_path(const kernel2d::malla_2dp1& m, kernel2d::ordering order) {
  timing t;
  bench::stopwatch clock;
  kernel2d::skyline_system s;
  assemble(s, m, order);
  t.assembly = clock.lap();
  std::ostringstream progress;
  auto* saved = std::cout.rdbuf(progress.rdbuf());
  kernel2d::factorize(s);
  std::cout.rdbuf(saved);
  t.factorize = clock.lap();
  std::sscanf(progress.str().c_str(), "LDLt factor: %lld", &t.factor);
  auto b = load(m);
  clock.lap();
  kernel2d::solve(s, b);
  t.solve = clock.lap();
  t.x = b.vec();
  return t;
}

#ifdef WITH_CHOLMOD
// The same lower triangle by rows is the upper triangle by columns.
timing cholmod_path(const kernel2d::malla_2dp1& m, bool supernodal) {
  kernel2d::skyline_system s;
  timing t;
  bench::stopwatch clock;
  assemble(s, m, kernel2d::ordering::nested_dissection);
  t.assembly = clock.lap();
  cholmod_common common;
  cholmod_l_start(&common);
  common.nmethods = 1;
  common.method[0].ordering = CHOLMOD_METIS;
  common.postorder = true;
  common.supernodal = supernodal ? CHOLMOD_SUPERNODAL : CHOLMOD_SIMPLICIAL;
  common.final_ll = supernodal;
  const auto n = static_cast<std::size_t>(s.n);
  const auto nnz = static_cast<std::size_t>(s.profile_size());
  cholmod_sparse* a = cholmod_l_allocate_sparse(n, n, nnz, true, true, 1, CHOLMOD_REAL, &common);
  auto* p = static_cast<SuiteSparse_long*>(a->p);
  auto* i = static_cast<SuiteSparse_long*>(a->i);
  auto* x = static_cast<double*>(a->x);
  for (std::size_t r = 0; r <= n; ++r) p[r] = s.mua(r + 1);
  for (std::size_t q = 0; q < nnz; ++q) i[q] = s.columns[q] - 1, x[q] = s.c(q + 1);
  clock.lap();
  cholmod_factor* f = cholmod_l_analyze(a, &common);
  cholmod_l_factorize(a, f, &common);
  t.factorize = clock.lap();
  t.factor = static_cast<long long>(common.lnz) + (supernodal ? 0 : static_cast<long long>(n));
  const auto b = load(m);
  cholmod_dense* rhs = cholmod_l_allocate_dense(n, 1, n, CHOLMOD_REAL, &common);
  std::copy(b.begin(), b.end(), static_cast<double*>(rhs->x));
  clock.lap();
  cholmod_dense* sol = cholmod_l_solve(CHOLMOD_A, f, rhs, &common);
  t.solve = clock.lap();
  t.x.assign(static_cast<double*>(sol->x), static_cast<double*>(sol->x) + n);
  cholmod_l_free_dense(&sol, &common);
  cholmod_l_free_dense(&rhs, &common);
  cholmod_l_free_factor(&f, &common);
  cholmod_l_free_sparse(&a, &common);
  cholmod_l_finish(&common);
  return t;
}
#endif

double largest_difference(const std::vector<double>& a, const std::vector<double>& b) {
  double d = 0;
  for (std::size_t v = 0; v < a.size(); ++v) d = std::max(d, std::abs(a[v] - b[v]));
  return d;
}

void report(const char* order, const kernel2d::malla_2dp1& m, const char* path, const timing& t,
            const std::vector<double>& reference) {
  std::printf("%-13s %9d %8d %-17s %12lld %8.3f %9.3f %7.3f %9.3f %9.1e\n", order, m.nel, m.nver, path, t.factor,
              t.assembly, t.factorize, t.solve, t.assembly + t.factorize + t.solve,
              reference.empty() ? 0.0 : largest_difference(t.x, reference));
  std::fflush(stdout);
}

void run(const char* order, const kernel2d::malla_2dp1& m, double skyline_limit) {
  std::vector<double> reference;
  if (m.nel <= skyline_limit) {
    const timing sky = kernel_path(m, kernel2d::ordering::profile);
    report(order, m, "skyline", sky, {});
    reference = sky.x;
  }
  const timing sparse = kernel_path(m, kernel2d::ordering::nested_dissection);
  report(order, m, "sparse (kernel)", sparse, reference);
  if (reference.empty()) reference = sparse.x;
#ifdef WITH_CHOLMOD
  if (std::getenv("NO_SECOND_LIBRARY")) return;
  report(order, m, "simplicial LDLt", cholmod_path(m, false), reference);
  report(order, m, "supernodal LLt", cholmod_path(m, true), reference);
#endif
}

}  // namespace

int main(int argc, char** argv) {
  const double largest = argc > 1 ? std::atof(argv[1]) : 2e6;
  const double skyline_limit = argc > 2 ? std::atof(argv[2]) : 4e5;
  return module_report::run_main([&] {
    std::printf("%-13s %9s %8s %-17s %12s %8s %9s %7s %9s %9s\n", "order", "triangles", "vertices", "path",
                "factor", "assembly", "factorise", "solve", "total [s]", "max diff");
    for (double triangles = 1e4; triangles <= largest * 1.0001; triangles *= std::sqrt(10.0)) {
      const int n = static_cast<int>(std::lround(std::sqrt(triangles / 2)));
      run("structured", bench::structured_square(n), skyline_limit);
      run("unstructured", bench::unstructured_order_square(n), skyline_limit);
    }
  });
}
