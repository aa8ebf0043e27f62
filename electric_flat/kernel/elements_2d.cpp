/*
 * Computes per-triangle quantities of a linear triangle mesh and assembles them. geometry extracts
 * a triangle's vertex numbers and edge vectors. matriz zeroes the skyline matrix, rejects nearly
 * flat triangles, asks the program's element function for each 3x3 matrix and adds it at the
 * triangle's vertices. element_stiffness turns edge vectors and a diagonal tensor into that
 * matrix; matel first averages a material function over quadrature points. ef, matelgr and norl22d
 * derive per-triangle fields and a norm from nodal values, and baric locates a point through
 * gauspp.
 */
#include "elements_2d.hpp"

#include <algorithm>
#include <cmath>
#include <iostream>
#include <new>

#include "allocation.hpp"
#include "module_convers.hpp"
#include "module_report.hpp"

namespace kernel2d {

using module_convers::string_dbl;
using std::size_t;

// Edges are measured from the first vertex, and det is twice the signed area. For vertices (0,0),
// (1,0), (0,1): a = 1, b = 0, c = 0, d = 1, det = 1.
triangle geometry(const malla_2dp1& mesh, int k) {
  triangle t;
  for (int j = 1; j <= 3; ++j) t.v[static_cast<size_t>(j) - 1] = mesh.mm(j, static_cast<size_t>(k));
  const auto X = [&](int i) { return mesh.z(1, static_cast<size_t>(t.v[static_cast<size_t>(i)])); };
  const auto Y = [&](int i) { return mesh.z(2, static_cast<size_t>(t.v[static_cast<size_t>(i)])); };
  t.a = X(1) - X(0);
  t.b = Y(1) - Y(0);
  t.c = X(2) - X(0);
  t.d = Y(2) - Y(0);
  t.det = t.a * t.d - t.b * t.c;
  return t;
}

void matriz(const malla_2dp1& mesh, int iop, skyline_system& system, const element_function& matel) {
  // The matrix is cleared first because each triangle's matrix is added on top of what c holds.
  std::fill(system.c.begin(), system.c.end(), 0.0);
  element_matrix ae;
  for (int k = 1; k <= mesh.nel; ++k) {
    const triangle t = geometry(mesh, k);
    // The bound is absolute, not relative to the triangle's size: a right triangle with legs of
    // 1e-6 m has det = 1e-12 and stops the run.
    if (std::abs(t.det) <= 1e-12) {
      std::cout << "det : " << string_dbl(t.det) << '\n'
                << "k : " << k << '\n'
                << "mm : " << t.v[0] << ' ' << t.v[1] << ' ' << t.v[2] << '\n'
                << "abcd : " << string_dbl(t.a) << ' ' << string_dbl(t.b) << ' ' << string_dbl(t.c) << ' '
                << string_dbl(t.d) << std::endl;
      module_report::halt("matriz: degenerate triangle");
    }
    // Reset for each triangle, so no entry left unset by matel carries over from the previous one.
    ae = element_matrix{};
    matel(iop, t, mesh.nsd(static_cast<size_t>(k)), mesh.z, ae);
    system.add(ae, t.v);
  }
}

void element_stiffness(double kx, double ky, const triangle& t, element_matrix& ae) {
  const double a = t.a, b = t.b, c = t.c, d = t.d, det = t.det;
  // For the unit right triangle with kx = ky = 1: P = 1, Q = 0, R = 1, giving rows (1, -0.5,
  // -0.5), (-0.5, 0.5, 0), (-0.5, 0, 0.5). Each row sums to zero, so a constant potential gives no
  // contribution.
  const double P = kx * (d * d) + ky * (c * c);
  const double Q = -(kx * b * d) - ky * a * c;
  const double R = kx * (b * b) + ky * (a * a);
  ae(1, 1) = (2 * Q + P + R) * 0.5 / det;
  ae(2, 1) = (-P - Q) * 0.5 / det;
  ae(2, 2) = P * 0.5 / det;
  ae(3, 1) = (-Q - R) * 0.5 / det;
  ae(3, 2) = Q * 0.5 / det;
  ae(3, 3) = R * 0.5 / det;
  // Only the lower triangle is computed; the upper one is copied, keeping ae symmetric.
  ae(1, 2) = ae(2, 1);
  ae(1, 3) = ae(3, 1);
  ae(2, 3) = ae(3, 2);
}

void matel(int iop, const triangle& t, int reference, const fem::array2<double>& z,
           const material_function& material, element_matrix& ae) {
  std::array<double, 3> x{}, y{};
  for (size_t i = 0; i < 3; ++i) {
    x[i] = z(1, static_cast<size_t>(t.v[i]));
    y[i] = z(2, static_cast<size_t>(t.v[i]));
  }
  // Each component is averaged on its own, so material is called once (iop 1) or three times per
  // component.
  const double kx = area_mean(iop, x, y, [&](double px, double py) { return material(px, py, reference, 1); });
  const double ky = area_mean(iop, x, y, [&](double px, double py) { return material(px, py, reference, 2); });
  element_stiffness(kx, ky, t, ae);
}

void matelgr(const std::array<double, 2>& p1, const std::array<double, 2>& p2, const std::array<double, 2>& p3,
             const std::array<double, 3>& u, double& gx, double& gy) {
  const double x1 = p1[0], y1 = p1[1], x2 = p2[0], y2 = p2[1], x3 = p3[0], y3 = p3[1];
  // For p1 = (0,0), p2 = (1,0), p3 = (0,1) and u = (0,1,0): det = 1, gx = 1, gy = 0, the slope of
  // u along x.
  const double det = (x2 - x1) * (y3 - y1) - (y2 - y1) * (x3 - x1);
  gx = ((y2 - y3) * u[0] + (y3 - y1) * u[1] - (y2 - y1) * u[2]) / det;
  gy = ((x3 - x2) * u[0] - (x3 - x1) * u[1] + (x2 - x1) * u[2]) / det;
}

void ef(const malla_2dp1& mesh, const fem::array1<double>& sol, fem::array2<double>& e) {
  // e is dropped and allocated again at 2 x nel, so its earlier size and contents do not matter.
  e.deallocate();
  if (!try_allocate([&] { e.allocate(2, static_cast<size_t>(mesh.nel)); })) {
    module_report::stop("Error while allocating array e in ef");
  }
  const auto point = [&](int v) {
    return std::array<double, 2>{mesh.z(1, static_cast<size_t>(v)), mesh.z(2, static_cast<size_t>(v))};
  };
  for (size_t k = 1; k <= static_cast<size_t>(mesh.nel); ++k) {
    const int i1 = mesh.mm(1, k), i2 = mesh.mm(2, k), i3 = mesh.mm(3, k);
    double gx = 0, gy = 0;
    matelgr(point(i1), point(i2), point(i3),
            {sol(static_cast<size_t>(i1)), sol(static_cast<size_t>(i2)), sol(static_cast<size_t>(i3))}, gx, gy);
    // The interpolant is linear on each triangle, so its gradient, and hence the field, is one
    // constant vector per triangle.
    e(1, k) = -gx;
    e(2, k) = -gy;
  }
}

void baric(double x, double y, int& element, std::array<double, 3>& lambda, int nel, const fem::array2<int>& mm,
           const fem::array2<double>& z) {
  constexpr double tol = 1e-6;
  fem::array2<double> a(2, 3);
  for (size_t k = 1; k <= static_cast<size_t>(nel); ++k) {
    std::array<double, 3> px{}, py{};
    for (size_t j = 0; j < 3; ++j) {
      px[j] = z(1, static_cast<size_t>(mm(j + 1, k)));
      py[j] = z(2, static_cast<size_t>(mm(j + 1, k)));
    }
    const auto [xmin, xmax] = std::minmax({px[0], px[1], px[2]});
    const auto [ymin, ymax] = std::minmax({py[0], py[1], py[2]});
    // A cheap bounding-box test, widened by tol, skips most triangles before any system is solved.
    if (x < xmin - tol || x > xmax + tol || y < ymin - tol || y > ymax + tol) continue;

    // Solves (x, y) - P3 = l1 (P1 - P3) + l2 (P2 - P3) for l1, l2; column 3 is the right-hand side
    // and holds the solution after gauspp.
    a(1, 1) = px[0] - px[2];
    a(2, 1) = py[0] - py[2];
    a(1, 2) = px[1] - px[2];
    a(2, 2) = py[1] - py[2];
    a(1, 3) = x - px[2];
    a(2, 3) = y - py[2];
    int ierr = 0;
    gauspp(a, 2, 3, tol, ierr);
    if (ierr == 1) module_report::stop("Null pivot in gauspp of baric");
    std::array<double, 2> l{a(1, 3), a(2, 3)};
    bool inside = true;
    // Values below -tol put the point outside; small values within tol of zero are set to exactly
    // 0.
    for (double& lr : l) {
      if (lr < -tol) inside = false;
      if (lr < tol) lr = 0;
    }
    if (!inside) continue;
    double s = l[0] + l[1];
    // A sum up to 1 + 1e-6 still counts as inside; above 0.999999 it is snapped to 1, so the third
    // coordinate 1 - s becomes exactly 0.
    if (s > 1.000001) continue;
    if (s > 0.999999) s = 1;
    // Triangles are tried in numbering order, so a point on a shared edge goes to the
    // lower-numbered one.
    element = static_cast<int>(k);
    lambda = {l[0], l[1], 1 - s};
    return;
  }
  std::cout << '\n' << "Last xp " << string_dbl(x) << ' ' << string_dbl(y) << std::endl;
  module_report::stop("Error in baric");
}

void gauspp(fem::array2<double>& a, int n, int m, double eps, int& ierr) {
  const auto report = [&] {
    ierr = 1;
    std::cout << "gauspp : there is a zero pivot (< eps) in a " << std::endl;
  };
  const auto N = static_cast<size_t>(n), Mc = static_cast<size_t>(m);
  double amax = 0;
  // Only the n x n coefficient block sets amax, so the pivot bound tol scales with the matrix and
  // not with the right-hand sides.
  for (size_t j = 1; j <= N; ++j)
    for (size_t i = 1; i <= N; ++i) amax = std::max(amax, std::abs(a(i, j)));
  if (amax <= 1e-30) return report();
  const double tol = amax * eps;
  for (size_t k = 1; k + 1 <= N; ++k) {
    size_t row = k;
    double pivot = std::abs(a(k, k));
    for (size_t i = k + 1; i <= N; ++i)
      if (std::abs(a(i, k)) >= pivot) {
        pivot = std::abs(a(i, k));
        row = i;
      }
    if (tol > pivot) return report();
    if (row != k)
      for (size_t j = k; j <= Mc; ++j) std::swap(a(k, j), a(row, j));
    // Only columns right of k are updated; entries below the pivot in column k are never read
    // again, so they are not zeroed.
    for (size_t i = k + 1; i <= N; ++i) {
      const double f = a(i, k) / a(k, k);
      for (size_t j = k + 1; j <= Mc; ++j) a(i, j) = a(i, j) - a(k, j) * f;
    }
  }
  // The last pivot is held to the same test: a zero there would give non-finite values.
  if (N >= 1 && tol > std::abs(a(N, N))) return report();
  // Back substitution for each right-hand side column, overwriting it with its solution; for baric
  // (n = 2, m = 3) column 3 ends as (l1, l2).
  for (size_t l = N + 1; l <= Mc; ++l) {
    a(N, l) = a(N, l) / a(N, N);
    for (size_t r = N - 1; r >= 1; --r) {
      double sum = 0;
      for (size_t j = r + 1; j <= N; ++j) sum = sum + a(r, j) * a(j, l);
      a(r, l) = (a(r, l) - sum) / a(r, r);
    }
  }
  ierr = 0;
}

double norl22d(int nel, const fem::array2<int>& mm, const fem::array2<double>& z, const fem::array1<double>& u) {
  double sum = 0;
  for (size_t k = 1; k <= static_cast<size_t>(nel); ++k) {
    const auto i1 = static_cast<size_t>(mm(1, k)), i2 = static_cast<size_t>(mm(2, k)), i3 = static_cast<size_t>(mm(3, k));
    // det is twice the signed area, so det / 6 is a third of the area: the midpoint rule, exact
    // for the quadratic u². For u = 1 on the unit right triangle the term is 3 x 1 / 6 = 0.5, its
    // area.
    const double det = (z(1, i2) - z(1, i1)) * (z(2, i3) - z(2, i1)) - (z(2, i2) - z(2, i1)) * (z(1, i3) - z(1, i1));
    const double ua = (u(i1) + u(i2)) / 2, ub = (u(i1) + u(i3)) / 2, uc = (u(i2) + u(i3)) / 2;
    sum += (ua * ua + ub * ub + uc * uc) * det / 6;
  }
  return std::sqrt(sum);
}

}  // namespace kernel2d
