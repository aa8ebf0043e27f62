// Times the phases of foucault_solid on a bar through a box of air (n^3 cubes of six
// tetrahedra, the bar a quarter of the box's width): the edge matrices, the constraints
// of the non-conducting region, the imposed current, the block system (sparse products
// and block assembly), the direct solve and the result files.
// Usage: bench_foucault_solid [cube count per side ...] (default 20 32: about 60k and
// 240k edges). The program's own output goes to standard output; the table to
// standard error.
#include <mumps_seq/mpi.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>

#include "../stopwatch.hpp"
#include "box_mesh.hpp"
#include "formulation.hpp"
#include "foucault_solid.hpp"
#include "module_report.hpp"
#include "solid_cases.hpp"

namespace {

void run_case(int n) {
  const auto dir = std::filesystem::temp_directory_path() / ("bench-foucault-solid-" + std::to_string(n));
  std::filesystem::create_directories(dir);
  std::filesystem::current_path(dir);
  const double lo = 0.5 - 0.125, hi = 0.5 + 0.125;
  fs_test::write_box({1, 1, 1, n, n, n, {{0, 1, lo, hi, lo, hi}}}, "total.mfm", "diel.mfm");
  fs_test::case_file c;
  c.components = {{"Boundary", {7, 8}}};
  c.inputs = {{"Bar", {11}, 100.0, 0.0}};
  std::ofstream("case.dat.xml") << c.text();
  std::ofstream("materials.dat.xml") << fs_test::materials_text({{"Copper", 5.8e7, 1.0}, {"Air", 0.0, 1.0}});

  bench::stopwatch w;
  double t[7];
  int done = 0, elements = 0, edges = 0, unknowns = 0, nnz = 0;  // phases ended, sizes known so far
  const int status = module_report::run_main([&] {
    const std::vector<std::string> args{"-xml", "case.dat.xml"};
    globales::state g;
    foucault_solid::block_system s;
    globales::globales_init(g);
    foucault_solid::read_data(args, g);
    foucault_solid::check_data(g);
    foucault_solid::read_meshes(g);
    foucault_solid::check_meshes(g);
    elements = g.meshcond.nel;
    edges = g.meshcond.nnod;
    t[done++] = w.lap();
    foucault_solid::edge_elements(g);
    t[done++] = w.lap();
    foucault_solid::non_conducting_region(g);
    t[done++] = w.lap();
    foucault_solid::imposed_currents(g);
    t[done++] = w.lap();
    foucault_solid::form_system(g, s);
    unknowns = s.ntot;
    nnz = s.atot.nnz;
    t[done++] = w.lap();
    foucault_solid::solve(s);
    t[done++] = w.lap();
    sparse_complex_class::sparse_complex_free(s.atot);
    const auto h = foucault_solid::edge_field(g, s);
    postproceso_mod::postproceso(g, h);
    t[done++] = w.lap();
  });
  // A run that stops keeps the phases it ended; the phase it stopped in shows its time
  // to the stop.
  if (status != 0 && done < 7) t[done++] = w.lap();
  std::cout.flush();
  std::fprintf(stderr, "| %d | %d | %d | %d | %d |", n, elements, edges, unknowns, nnz);
  for (int k = 0; k < 7; ++k)
    if (k < done)
      std::fprintf(stderr, " %.2f%s |", t[k], status != 0 && k == done - 1 ? " (stopped)" : "");
    else
      std::fprintf(stderr, " |");
  std::fprintf(stderr, "\n");
  if (status != 0) std::fprintf(stderr, "n = %d: the run stopped (status %d)\n", n, status);
  std::filesystem::current_path(std::filesystem::temp_directory_path());
  std::filesystem::remove_all(dir);
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<int> sizes;
  for (int i = 1; i < argc; ++i) sizes.push_back(std::atoi(argv[i]));
  if (sizes.empty()) sizes = {20, 32};
  MPI_Init(nullptr, nullptr);
  std::fprintf(stderr,
               "| n | elements | edges | unknowns | nnz(A) | input | edge matrices | constraints | imposed current "
               "| block system | solve | results |\n|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|\n");
  for (const int n : sizes) run_case(n);
  MPI_Finalize();
}
