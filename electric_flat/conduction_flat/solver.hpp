// The solution of conduction_flat: -div(sigma grad V) = f with Dirichlet, normal
// current density and total-current conditions, on linear triangles in skyline
// storage; then the current density per triangle.
#pragma once

#include <vector>

#include "elements_2d.hpp"
#include "fem_array.hpp"
#include "malla_2dp1.hpp"
#include "records.hpp"
#include "skyline.hpp"

namespace dcurrent_2d {

// The solver state of one run.
struct state {
  kernel2d::skyline_system system;  // profile pointers and matrix; released after the solve
  fem::array1<double> b;            // right-hand side; released after the solve
  fem::array1<double> sol;          // potential at the vertices, V
  fem::array1<double> teta;         // nodal temperature, when a material needs it
  fem::array2<double> e;            // electric field per triangle, V/m
  fem::array2<double> jc;           // current density per triangle, A/m^2
  std::vector<double> areafi;       // summed line length of each total-current entry, m
};

}  // namespace dcurrent_2d

namespace conduction_flat {

// Builds the right-hand side b (nver values, allocated by the caller): the volume source
// by the area rule iop, the normal current densities by the line rule iopf, and each
// total current I spread as the uniform density I / (thickness x summed line length)
// over the edges of its reference. A total-current reference with no edge in the mesh
// ends the run with an ERROR line (status 1).
void semi(const kernel2d::malla_2dp1& mesh, const input_data& data, fem::array1<double>& b,
          std::vector<double>& areafi);

// Element matrix of one triangle: the conductivities of the subdomain's material (last
// entry with its reference) averaged over the quadrature points of iop, from
// conductividad::condfun or from the temperature tables at the temperatures of `teta`.
void matel(const derivados::property_table& conduc, const fem::array1<double>& teta, int iop,
           const kernel2d::triangle& t, int ref, const fem::array2<double>& z, kernel2d::element_matrix& ae);

// Right-hand side, pure-Neumann checks, assembly, Dirichlet values by penalty (function
// lines, constant lines, then blocking points) and solution into s.sol. The profile and
// matrix of s.system and s.b must exist; they are released here.
void dc2d(const kernel2d::malla_2dp1& mesh, const input_data& data, dcurrent_2d::state& s);

// jc = sigma E per triangle, sigma at the barycentre (the mean vertex temperature for
// tables); a triangle without material keeps 0.
void cd(const kernel2d::malla_2dp1& mesh, const input_data& data, dcurrent_2d::state& s);

}  // namespace conduction_flat
