// The routines of a planar time-harmonic eddy-current run, in the order a run calls
// them: set-up tables, material lookups, element matrices and assembly, Dirichlet
// penalties, loads, the solution driver, the impedance computation of current-driven
// conductors, fields and integrals, result files.
//
// The equation is curl((1/μ) curl A) + i·ω·σ·A = J for the complex amplitude A of A_z,
// on linear triangles; the current density of a solid conductor is σ·(V − i·ω·A) with
// V its voltage drop per metre.
#pragma once

#include <array>
#include <complex>
#include <span>
#include <string>
#include <string_view>

#include "elements_2d.hpp"
#include "magnetostatics.hpp"
#include "malla_2dp1.hpp"
#include "records.hpp"
#include "skyline.hpp"
#include "state.hpp"

namespace eddy {

// ---- set-up ---------------------------------------------------------------------------

// Sizes b, sol, rotu and rotuh for the mesh. A failure writes "error: <array> cannot be
// allocated" and ends the run.
void alloc_after_mesh(const kernel2d::malla_2dp1& mesh, solver& s);

// imaxnsd, the stranded-source flags, the element lists of the sources and conductors,
// and the Dirichlet and Neumann tables. A domain reference of the data outside
// 1..imaxnsd ends the run with a message; a reference that the mesh lacks gets a
// warning line.
void punteros(const kernel2d::malla_2dp1& mesh, const input_data& data, tables& t);

// The angular frequency and the non-conducting flags.
void preveddy(const kernel2d::malla_2dp1& mesh, const input_data& data, tables& t, solver& s);

// ---- materials and element matrices --------------------------------------------------

// The magnetic constant (the single-precision value) and the two-point Gauss abscissa
// of the magnetic programs.
using magnetic2d::gauss_abscissa;
using magnetic2d::mu0;
// Conductivities below this (1e-12 in single precision) do not conduct.
inline constexpr double conductivity_threshold = static_cast<double>(1e-12f);

double permer(const derivados::harmonic_permeability_table& permagrel, int ientry);
double perme(const derivados::harmonic_permeability_table& permagrel, int ientry);
double conducel(const derivados::harmonic_conductivity_table& conduc, int ientry);

// The triangle geometry of the 2D kernel: a = x2 − x1, b = y2 − y1, c = x3 − x1,
// d = y3 − y1, det = ad − bc.
using kernel2d::geometry;
using kernel2d::triangle;

// Stiffness matrix (1/μ) of one triangle; conductivity matrix ω·σ (zero in stranded and
// non-conducting domains).
void matel1(int iop, const triangle& t, int ref, const input_data& data, kernel2d::element_matrix& ae);
void matel2(int iop, const triangle& t, double omega, int ref, const input_data& data, const tables& tb,
            kernel2d::element_matrix& ae);

// Assembles the complex matrix stiffness + i·conductivity.
void cmrds(const kernel2d::malla_2dp1& mesh, const input_data& data, const tables& tb, solver& s);

// Penalty on the diagonals of the Dirichlet vertices.
void blomat(const tables& tb, solver& s);
// The Dirichlet value of an entry.
std::complex<double> h(const derivados::harmonic_bc_block::entry& e);
// b(v) = penalty × value at the Dirichlet vertices; with `homogeneous` the value 0.
void bloseg2d(const input_data& data, const tables& tb, fem::array1<std::complex<double>>& b,
              bool homogeneous = false);

// ---- loads ----------------------------------------------------------------------------

// The RMS current-density phasor of stranded source entry i (uniform over its domain).
std::complex<double> fjs(int i, const derivados::harmonic_source_block::entry& e, const tables& tb);
// The Neumann value of an entry.
std::complex<double> g(const derivados::harmonic_bc_block::entry& e);

// Clears b and adds the stranded-source and Neumann loads.
void semi(const kernel2d::malla_2dp1& mesh, const input_data& data, const tables& tb, fem::array1<std::complex<double>>& b);
// Adds the loads σ·V of the conductor voltages in column j of co.
void semiaux(const kernel2d::malla_2dp1& mesh, const input_data& data, const tables& tb, const fem::array2<std::complex<double>>& co,
             int j, fem::array1<std::complex<double>>& b);
// Adds the loads of the voltage-driven conductors.
void semipot(const kernel2d::malla_2dp1& mesh, const input_data& data, const tables& tb, fem::array1<std::complex<double>>& b);

// The conductivity of a triangle (the last entry of its domain).
double triangle_conductivity(const kernel2d::malla_2dp1& mesh, const input_data& data, int k);

// ---- solution -------------------------------------------------------------------------

// The whole solution of a run: flags, assembly, penalties, factorisation, loads, solve
// (or the impedance computation), B and H.
void foucaultsolve(const kernel2d::malla_2dp1& mesh, const input_data& data, tables& tb, solver& s);

// Solves with the factors; b by vertex, overwritten by the solution.
void solsc(const solver& s, fem::array1<std::complex<double>>& b);

// Field of current-driven conductors by superposition of unit-voltage fields; sets sol,
// b, co and pot_int.
void impedancia(const kernel2d::malla_2dp1& mesh, const input_data& data, const tables& tb, solver& s);

// curr(m) = current of conductor m (current-driven first) in the field u with the
// voltages of column j of co; intensind_js leaves the voltages out.
void intensind(const kernel2d::malla_2dp1& mesh, const input_data& data, const tables& tb, const solver& s, int j,
               std::span<std::complex<double>> curr, const fem::array1<std::complex<double>>& u);
void intensind_js(const kernel2d::malla_2dp1& mesh, const input_data& data, const tables& tb, const solver& s,
                  std::span<std::complex<double>> curr, const fem::array1<std::complex<double>>& u);

// Dense complex LU with complete pivoting (rows and columns through ip and iq, column
// storage with leading dimension lda) and its solve; a pivot below 1e-16 (the last
// below 1e-15) writes the "pivote nulo" lines and ends the run.
void lupt(int lda, int n, std::span<int> ip, std::span<int> iq, std::span<std::complex<double>> a);
void sistluc(int lda, int n, std::span<const int> ip, std::span<const int> iq, std::span<const std::complex<double>> a,
             std::span<std::complex<double>> b, std::span<std::complex<double>> x);

// ---- fields and integrals ------------------------------------------------------------

// B = curl(A e_z) and H = B/μ per triangle.
void calrot(const kernel2d::malla_2dp1& mesh, solver& s);
void calcampomag(const kernel2d::malla_2dp1& mesh, const input_data& data, solver& s);
// ∫ f over the triangles (exact for linear f; det keeps its sign).
std::complex<double> integraj(int nel, const fem::array2<double>& z, const fem::array2<int>& mm,
                              std::span<const std::complex<double>> f);

}  // namespace eddy
