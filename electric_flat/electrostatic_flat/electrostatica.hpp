// Assembly and solution of electrostatic_flat: -div(eps grad V) = rho on linear
// triangles, with area, line and point charges, Neumann values and Dirichlet values by
// penalty.
#pragma once

#include <cstdint>
#include <unordered_map>

#include "fem_array.hpp"
#include "malla_2dp1.hpp"
#include "records.hpp"
#include "elements_2d.hpp"
#include "skyline.hpp"

namespace electros_2d {

// The solver state of one run, sized after the mesh is read.
struct solver {
  kernel2d::skyline_system system;  // pointers and matrix; released by electrostatica
  fem::array1<double> b;            // right-hand side; released by electrostatica
  fem::array1<double> sol;          // potential at the vertices (V)
  fem::array1<double> teta;         // nodal temperature, for temperature-table materials
  fem::array2<double> e;            // electric field per triangle (2, nel), V/m
};

}  // namespace electros_2d

namespace cargacur {

// How many times each edge of a line-charge reference is met from its triangles: an
// edge met twice lies inside the line, and each visit carries half its charge.
class interior_edges {
 public:
  // The edges of the mesh whose reference is one of the line-charge references.
  interior_edges(const kernel2d::malla_2dp1& mesh, const derivados::const_block& carcur);
  // 2 for an edge met from two triangles with this reference, else 1.
  int visits(int v1, int v2, int reference) const;

 private:
  static std::uint64_t key(int v1, int v2) {
    const auto lo = static_cast<std::uint32_t>(v1 < v2 ? v1 : v2);
    const auto hi = static_cast<std::uint32_t>(v1 < v2 ? v2 : v1);
    return (static_cast<std::uint64_t>(hi) << 32) | lo;
  }
  // Per reference, the visits of each edge.
  std::unordered_map<int, std::unordered_map<std::uint64_t, int>> edges_;
};

// Locates a point charge: the triangle that holds (x, y) and its barycentric
// coordinates. A point outside the mesh ends the run.
void scarpun(const kernel2d::malla_2dp1& mesh, double x, double y, int& element,
             std::array<double, 3>& lambda);

}  // namespace cargacur

namespace electrostatic_flat {

// The element matrix of one triangle with the permittivity of its subdomain: function
// and constant materials through permitividad::permi, temperature tables interpolated
// at the quadrature points from the nodal temperature.
void matel(const input_data& data, const fem::array1<double>& teta, int iop,
           const kernel2d::triangle& t, int reference, const fem::array2<double>& z,
           kernel2d::element_matrix& ae);

// The right-hand side: area charges, Neumann values, line charges and point charges.
void semi(const input_data& data, const kernel2d::malla_2dp1& mesh,
          const cargacur::interior_edges& interior, fem::array1<double>& b);

// The whole solve: right-hand side, pure-Neumann checks, assembly, Dirichlet values,
// factorisation and solution into state.sol. The profile pointers must be built and the
// matrix allocated; the matrix and b are released at the end.
void electrostatica(const input_data& data, const kernel2d::malla_2dp1& mesh,
                    electros_2d::solver& state);

}  // namespace electrostatic_flat
