// Per-triangle routines of the 2D programs: element matrices and their assembly, the
// gradient and field per triangle, point location, small Gauss elimination, L2 norm.
#pragma once

#include <array>
#include <functional>

#include "fem_array.hpp"
#include "malla_2dp1.hpp"
#include "skyline.hpp"

namespace kernel2d {

// The electric constant and the two-point Gauss abscissa 1/√3 of the electric
// programs, each the single-precision value widened to double.
inline constexpr double epsilon0 = static_cast<double>(8.854e-12f);       // 8.85399999844827e-12
inline constexpr double gauss_abscissa = static_cast<double>(0.57735026f);  // 0.5773502588272095

// A program's material: value of component 1 (x) or 2 (y) at (x, y) in a subdomain.
using material_function = std::function<double(double x, double y, int reference, int component)>;

// The geometry of one triangle as matriz hands it to the element matrix: vertex numbers,
// a = x2 - x1, b = y2 - y1, c = x3 - x1, d = y3 - y1 and det = a d - b c.
struct triangle {
  std::array<int, 3> v{};
  double a = 0, b = 0, c = 0, d = 0, det = 0;
};
// The geometry of triangle k of the mesh.
triangle geometry(const malla_2dp1& mesh, int k);

// The geometry of triangle k of the mesh.
triangle geometry(const malla_2dp1& mesh, int k);

// The element matrix a program supplies (its matel): quadrature option iop, the
// triangle, its subdomain reference, the coordinates; fills ae.
using element_function =
    std::function<void(int iop, const triangle& t, int reference, const fem::array2<double>& z, element_matrix& ae)>;

// Zeroes c and adds the element matrix of every triangle. A triangle with |det| <= 1e-12
// writes "det : ", "k : ", "mm : " and "abcd : " lines and ends the run (status 1).
void matriz(const malla_2dp1& mesh, int iop, skyline_system& system, const element_function& matel);

// Mean of f over the area quadrature points of iop (1 centroid, 2 vertices, otherwise
// the edge midpoints (1,2), (2,3), (3,1)) of a quantity given at the three vertices:
// f(point value); three values are summed in order and divided by 3.
template <class F>
double area_mean(int iop, const std::array<double, 3>& at_vertices, F&& f) {
  const auto& u = at_vertices;
  if (iop == 1) return f((u[0] + u[1] + u[2]) / 3);
  if (iop == 2) return (f(u[0]) + f(u[1]) + f(u[2])) / 3;
  return (f((u[0] + u[1]) / 2) + f((u[1] + u[2]) / 2) + f((u[2] + u[0]) / 2)) / 3;
}
// The same for a function of the point (x, y).
template <class F>
double area_mean(int iop, const std::array<double, 3>& x, const std::array<double, 3>& y, F&& f) {
  if (iop == 1) return f((x[0] + x[1] + x[2]) / 3, (y[0] + y[1] + y[2]) / 3);
  if (iop == 2) return (f(x[0], y[0]) + f(x[1], y[1]) + f(x[2], y[2])) / 3;
  return (f((x[0] + x[1]) / 2, (y[0] + y[1]) / 2) + f((x[1] + x[2]) / 2, (y[1] + y[2]) / 2) +
          f((x[2] + x[0]) / 2, (y[2] + y[0]) / 2)) /
         3;
}

// Stiffness of the tensor diag(kx, ky) over the triangle, divided by the signed det
// (so a clockwise triangle gives the opposite sign).
void element_stiffness(double kx, double ky, const triangle& t, element_matrix& ae);

// The element matrix of a material given by a function: kx and ky are the means of
// material(., ., reference, 1 or 2) over the quadrature points of iop.
void matel(int iop, const triangle& t, int reference, const fem::array2<double>& z,
           const material_function& material, element_matrix& ae);

// Gradient of the linear interpolant of u on the triangle p1 p2 p3.
void matelgr(const std::array<double, 2>& p1, const std::array<double, 2>& p2, const std::array<double, 2>& p3,
             const std::array<double, 3>& u, double& gx, double& gy);

// e(2, nel) = minus the gradient of sol on every triangle; e is (re)allocated. A failed
// allocation stops with "Error while allocating array e in ef".
void ef(const malla_2dp1& mesh, const fem::array1<double>& sol, fem::array2<double>& e);

// The first triangle holding (x, y), within 1e-6, and the barycentric coordinates.
// A point outside the mesh writes "Last xp" and stops with "Error in baric".
void baric(double x, double y, int& element, std::array<double, 3>& lambda, int nel, const fem::array2<int>& mm,
           const fem::array2<double>& z);

// Solves the n x n system in the first n columns of a (n x m) for the m - n right-hand
// side columns, in place, by partial pivoting (ties to the later row). ierr = 1, with a
// line on standard output, when a pivot is below amax x eps (the last one included).
void gauspp(fem::array2<double>& a, int n, int m, double eps, int& ierr);

// L2 norm of the linear function u over the mesh, by the edge-midpoint rule.
double norl22d(int nel, const fem::array2<int>& mm, const fem::array2<double>& z, const fem::array1<double>& u);

}  // namespace kernel2d
