// foucault_solid: 3D time-harmonic eddy currents for the magnetic field H, with edge
// elements on a total mesh, curl-free constraints in the non-conducting region through
// a second mesh whose nodes are faces, and imposed total currents; one complex
// symmetric block system solved once by the sparse direct solver.
#pragma once

#include <complex>
#include <span>
#include <string>

#include "fem_array.hpp"
#include "globales.hpp"
#include "sparse_complex.hpp"

namespace foucault_solid {

// What the driver itself holds besides the run's state: the complex edge matrix, the
// complex D and N, the block system and its solution.
struct block_system {
  sparse_complex_class::sparse_complex aa;    // kc + i·m
  sparse_complex_class::sparse_complex dc;    // d as a complex matrix
  sparse_complex_class::sparse_complex nc;    // n as a complex matrix
  sparse_complex_class::sparse_complex atot;  // the block matrix
  fem::array1<std::complex<double>> btot;     // its right-hand side
  fem::array1<std::complex<double>> htot;     // its solution (x, λ, μ)
  int ntot = 0;                               // its order
};

// The phases of a run, in the driver's order.
void read_data(std::span<const std::string> args, globales::state& g);  // readxml or leedata
void check_data(const globales::state& g);                              // comprueba
void read_meshes(globales::state& g);        // both meshes, their kinds
void check_meshes(const globales::state& g);  // numbers against counts, references
void edge_elements(globales::state& g);       // signo, matriz_nedelec
void non_conducting_region(globales::state& g);  // dofdiel and the constraints
void imposed_currents(globales::state& g);       // condicion_intensidad_general
void form_system(globales::state& g, block_system& s);
void solve(block_system& s);
fem::array1<std::complex<double>> edge_field(globales::state& g, block_system& s);  // H = D·x + z

void run(std::span<const std::string> args);
void run(int argc, char** argv);

}  // namespace foucault_solid
