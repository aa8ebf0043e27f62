// The magnetostatic problem on linear triangles: the permeability of the materials,
// the element matrix and its assembly, Dirichlet values by penalty, the right-hand side
// of the current sources and Neumann lines, and the solution driver.
//
// Weak form, for every vertex basis function phi:
//   ∫ (nu_x dA/dy dphi/dy + nu_y dA/dx dphi/dx) = ∫ J phi + ∫ J_s phi ds + ∫ g phi ds,
// with nu = 1/mu per axis; H-B materials enter the matrix with the constant reluctivity
// omega of their curve, and the fixed-point iteration (nonlinear.hpp) corrects the
// right-hand side, so the matrix is factorised once.
#pragma once

#include <functional>
#include <span>
#include <string_view>
#include <vector>

#include "elements_2d.hpp"
#include "fem_array.hpp"
#include "magnetic_records.hpp"
#include "malla_2dp1.hpp"
#include "skyline.hpp"
#include "tables.hpp"

namespace magnetic2d {

// The magnetic constant: the single-precision 1.256637e-6 held in a double.
inline constexpr double mu0 = static_cast<double>(1.256637e-6f);  // 1.256637006008532e-6
// Two-point Gauss abscissa of the magnetic programs' line integrals.
inline constexpr double gauss_abscissa = 0.577350269189626;

}  // namespace magnetic2d

namespace nolineal {

// The state of the fixed-point iteration of the H-B materials.
struct state {
  std::vector<double> omega;         // omega[k-1]: reluctivity of curve k, sum(h) / sum(b), A/(m T)
  std::vector<double> lambda;        // 1 / (2 omega)
  derivados::hb_segments rectas_dat;  // segments of every curve
  fem::array2<double> p;             // (2, nel) multiplier per triangle, A/m
  fem::array2<double> p0;            // p of the previous iteration
  int runs = 0;                      // runs of the iteration so far (one per state solved)
  std::vector<int> unconverged;      // the runs (1-based) that used up their iterations
  double relative = 0.0;             // relative change of p left by the last of them
};

}  // namespace nolineal

namespace electros_2d {

// The solver state of a magnetostatic run.
struct magnetic_state {
  kernel2d::skyline_system system;  // profile pointers and matrix; released after the fields
  fem::array1<double> b;            // right-hand side
  fem::array1<double> sol;          // A at the vertices, Wb/m
  fem::array1<double> bvar;         // right-hand side of one nonlinear iteration
  fem::array1<int> iver;            // triangles around each vertex
  fem::array2<double> rotu;         // (2, nel) B per triangle, T
  fem::array2<double> rotuh;        // (2, nel) H per triangle, A/m
  fem::array2<double> rotv;         // (2, nver) B averaged at the vertices
  fem::array2<double> hv;           // (2, nver) H averaged at the vertices
};

}  // namespace electros_2d

namespace permeabilidad {

// Relative permeability in direction idir (1 x, 2 y) of material entry ientry (1-based)
// of a triangle of subdomain ref: for an H-B material 1/(omega mu0) of the last curve of
// that subdomain (1 when none), for a linear constant one mux or muy. A linear material
// given by a function writes "option not programmed yet" and ends the run (status 1).
double permer(double x, double y, int ref, int idir, int ientry, int islinear,
              const derivados::permeability_table& permagrel, std::span<const int> idnolin,
              std::span<const double> omega);
// permer x mu0 (H/m).
double perme(double x, double y, int ref, int idir, int ientry, int islinear,
             const derivados::permeability_table& permagrel, std::span<const int> idnolin,
             std::span<const double> omega);

}  // namespace permeabilidad

namespace magnetic2d {

// The materials as the element matrix and the field routines see them.
struct materials {
  const derivados::permeability_table& permagrel;
  std::span<const int> idnolin;
  std::span<const double> omega;
};

// Element matrix of a triangle of subdomain ref: the reluctivities nu_x, nu_y averaged
// over the three edge midpoints, nu_x multiplying the d/dy terms. A subdomain without
// a material entry (or with a linear entry without mode) stops the run with
// "dominio sin asignar permitividad" (status 1).
void matelmagneorto(const kernel2d::triangle& t, int ref, const fem::array2<double>& z, const materials& m,
                    kernel2d::element_matrix& ae);

// Zeroes the matrix and adds every triangle. A triangle whose det is exactly 0 writes
// "det= ", "k=", "mm=" and "abcd=" lines and ends the run (status 1).
void matriz(const kernel2d::malla_2dp1& mesh, kernel2d::skyline_system& system, const materials& m);

// The Dirichlet value of condition icond at (x, y) at time t; t is not read by the
// programs' own functions.
using dirichlet_value = std::function<double(double t, double x, double y, int ref, int icond, int mode,
                                             double value, std::string_view name)>;

// Penalty on the diagonal of every Dirichlet vertex (replaced, not added to).
void blomat(kernel2d::skyline_system& system, const dirichlet::table& dirichlet);
// b(v) = h(t, x_v, y_v, line reference, condition, mode, value, name) x penalty at every
// Dirichlet vertex.
void bloseg2d(fem::array1<double>& b, const kernel2d::malla_2dp1& mesh, const dirichlet::table& dirichlet,
              const derivados::bc_block& dirichlet_bc, const dirichlet_value& h, double t = 0.0);

// The value functions of fluxfield_flat. Mode 2 is the constant value; mode 1 a named
// function, of which only "User_Defined" (value 0) exists; a source of kind 2 (total
// current) spreads its value over `measure` (the source's area or line length). Any
// other name or mode, or a named total current, ends the run with a message (status 1).
double h(double t, double x, double y, int ref, int icond, int mode, double value, std::string_view name);
double g(double x, double y, int ref, int icond, int mode, double value, std::string_view name);
double f(double x, double y, int ref, int isource, int tipo, int mode, double value, std::string_view name,
         double measure);
double gs(double x, double y, int ref, int isource, int tipo, int mode, double value, std::string_view name,
          double measure);

// The source and Neumann values the right-hand side integrates: f(x, y, subdomain,
// source) (A/m²), gs(x, y, line, source) (A/m), g(x, y, line, condition) (A/m).
struct load_functions {
  std::function<double(double x, double y, int ref, int isource)> f, gs, g;
};
// Those of fluxfield_flat on its records and tables.
load_functions fluxfield_loads(const input_data& data, const tables& tab);

// b (nver values, resized here) from the volume sources by the area rule iop (1
// barycentre, 2 vertices, 3 edge midpoints), the surface sources and the Neumann lines by
// the line rule iopf (1 two-point Gauss, 2 end points).
void semi(const kernel2d::malla_2dp1& mesh, const electros_2d::magnetic_options& opt, const tables& tab,
          const load_functions& loads, fem::array1<double>& b);

// Allocates b, sol, iver, rotv, rotu, rotuh and hv for the mesh. A failure writes
// "error: <name> cannot be allocated" (with nel for rotu and rotuh) and ends the run.
void alloc_after_mesh(const kernel2d::malla_2dp1& mesh, electros_2d::magnetic_state& s);

// Assembles, imposes the Dirichlet values, factorises once and solves: directly, or by
// the fixed-point iteration when there are H-B materials; then computes B and H per
// triangle and at the vertices, and releases the matrix. The profile and matrix of
// s.system must exist.
void fluxsolve(const kernel2d::malla_2dp1& mesh, const input_data& data, const tables& tab,
               electros_2d::magnetic_state& s, nolineal::state& nl);

}  // namespace magnetic2d
