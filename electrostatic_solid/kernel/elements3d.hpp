// Element routines of the 3D static programs on linear tetrahedra: local numbering,
// gradients, element matrices and their scatter into Morse storage, face normals, the
// point locator, the face and edge lists of charge references, the field -grad V, the
// discrete L2 norm and the per-element vector file.
#pragma once

#include <array>
#include <span>
#include <string_view>
#include <vector>

#include "derivados3d.hpp"
#include "fem_array.hpp"
#include "malla_3dp1.hpp"

namespace kernel3d {

using point = std::array<double, 3>;

// Local faces (1,3,2), (1,4,3), (1,2,4), (2,3,4) and edges (1,2), (2,3), (3,1), (1,4),
// (2,4), (3,4): indc[j-1][i-1] is local vertex i of face j, inda[j-1][i-1] of edge j.
struct local_numbering {
  std::array<std::array<int, 3>, 4> indc;
  std::array<std::array<int, 2>, 6> inda;
};
local_numbering calindc();

point coordinates(const malla_3dp1& mesh, int vertex);

// n = (p2 - p1) x (p3 - p1) / |...|; norm = |...| (twice the triangle's area).
void calvnoru(const point& p1, const point& p2, const point& p3, point& n, double& norm);

// g(j, c) = det d(lambda_j)/d(x_c) for the four barycentric coordinates of element e.
using gradient_table = std::array<std::array<double, 3>, 4>;
gradient_table derff(const malla_3dp1& mesh, int e);

// Element matrix: c times the lumped mass det/24 on the diagonal plus the orthotropic
// stiffness volume * sum_k eps(k) d(lambda_i)/d(x_k) d(lambda_j)/d(x_k).
using element_matrix = std::array<std::array<double, 4>, 4>;
element_matrix matlap_orto(const malla_3dp1& mesh, int e, double c, const point& eps);

// Adds ae into the Morse matrix a at rows and columns nodes.
void ensacmor(const element_matrix& ae, const fem::array1<int>& ib, const fem::array1<int>& jb,
              const std::array<int, 4>& nodes, std::span<double> a);

// The first element holding xp (within 1e-6) and its barycentric coordinates. A
// singular element system stops with "Null pivot in gauspp of baric"; a point in no
// element writes "Last xp x y z" and stops with "Error in baric" (status 1).
void baric(const point& xp, int& k, std::array<double, 4>& lambda, const malla_3dp1& mesh);

// The distinct faces of each surface-charge entry and edges of each line-charge entry,
// in order of first appearance; an entry without any writes its "ATENTION" line. At
// most 30000 per entry (more ends the run with a message naming the reference).
struct charge_lists {
  std::vector<std::vector<std::array<int, 3>>> faces;  // per carsup entry
  std::vector<std::vector<std::array<int, 2>>> edges;  // per carcur entry
  std::vector<std::vector<int>> elements;              // per carvol entry (ensd)
};
inline constexpr std::size_t charge_items_capacity = 30000;
charge_lists arint3d(const malla_3dp1& mesh, const local_numbering& local, const derivados3d::charge_block& carvol,
                     const derivados3d::charge_block& carsup, const derivados3d::charge_block& carcur);

// e(3, nel) = -grad V of every element.
void ef(const malla_3dp1& mesh, const fem::array1<double>& sol, fem::array2<double>& e);

// Discrete L2 norm of the linear field u: per element its volume times the mean of u^2
// at the six edge midpoints.
double norl2_3d(const malla_3dp1& mesh, std::span<const double> u);

// Writes the text file as one free-format record (one line): n, then the three
// components of each of the n elements in single precision, blank-separated. A file that cannot be written ends the run and is not left behind.
void wrtcmpv(int n, const fem::array2<double>& v, std::string_view file);

}  // namespace kernel3d

namespace mod_mcambio {

// The affine map of element k: bt has the columns P1 - P4, P2 - P4, P3 - P4 (bt[r][c]
// is row r + 1, column c + 1), shift = P4, det = det(bt), which is minus the
// preprocessing's det, and binv = bt^-1; the point of barycentric coordinates
// (l1, l2, l3) is bt (l1, l2, l3) + shift. |det| below 1e-16 (taken in single
// precision) writes "Error: determinant of bt equal to zero <det>" and the division by
// det is done all the same.
struct affine_map {
  std::array<std::array<double, 3>, 3> bt;
  kernel3d::point shift;
  double det;
  std::array<std::array<double, 3>, 3> binv;
};
affine_map afin(const kernel3d::malla_3dp1& mesh, int k);

}  // namespace mod_mcambio
