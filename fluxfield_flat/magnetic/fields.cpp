/*
 * Computes B and H of a potential solution triangle by triangle and averages each at the vertices.
 * flux_density takes B on one triangle from the vertex values of A. calrot stores it for every
 * triangle. calcampomag turns it into H through the material of the triangle's subdomain, either
 * linearly through the permeability or through an H-B curve's omega and p. Arrays are indexed from
 * 1.
 */
#include "fields.hpp"

#include <cmath>

#include "module_report.hpp"

namespace magnetic2d {

using std::size_t;

namespace {

// iver and the plain mean at each vertex of a per-triangle 2-vector.
void vertex_mean(const kernel2d::malla_2dp1& mesh, const fem::array2<double>& per_triangle, fem::array1<int>& iver,
                 fem::array2<double>& at_vertices) {
  // Both outputs are zeroed first, so the counts and sums below start clean on every call.
  std::fill(iver.begin(), iver.end(), 0);
  std::fill(at_vertices.vec().begin(), at_vertices.vec().end(), 0.0);
  for (int k = 1; k <= mesh.nel; ++k) {
    const auto ku = static_cast<size_t>(k);
    for (size_t j = 1; j <= 3; ++j) {
      const auto v = static_cast<size_t>(mesh.mm(j, ku));
      // iver counts the triangles around each vertex; it divides the sums below.
      iver(v) += 1;
      at_vertices(1, v) += per_triangle(1, ku);
      at_vertices(2, v) += per_triangle(2, ku);
    }
  }
  // A vertex that no triangle uses keeps 0 (it has no field).
  for (size_t v = 1; v <= static_cast<size_t>(mesh.nver); ++v)
    if (iver(v) > 0) {
      at_vertices(1, v) /= iver(v);
      at_vertices(2, v) /= iver(v);
    }
}

}  // namespace

// A is linear on a triangle, so B is constant there and depends only on the differences of A from
// the first vertex, scaled by t.det.
std::array<double, 2> flux_density(const kernel2d::malla_2dp1& mesh, const fem::array1<double>& sol, int k) {
  const kernel2d::triangle t = kernel2d::geometry(mesh, k);
  const double a1 = sol(static_cast<size_t>(t.v[0]));
  const double u21 = sol(static_cast<size_t>(t.v[1])) - a1, u31 = sol(static_cast<size_t>(t.v[2])) - a1;
  return {(t.a * u31 - t.c * u21) / t.det, -(t.d * u21 - t.b * u31) / t.det};
}

void calrot(const kernel2d::malla_2dp1& mesh, const fem::array1<double>& sol, fem::array2<double>& rotu,
            fem::array1<int>& iver, fem::array2<double>& rotv) {
  for (int k = 1; k <= mesh.nel; ++k) {
    const auto bk = flux_density(mesh, sol, k);
    rotu(1, static_cast<size_t>(k)) = bk[0];
    rotu(2, static_cast<size_t>(k)) = bk[1];
  }
  vertex_mean(mesh, rotu, iver, rotv);
}

void calcampomag(const kernel2d::malla_2dp1& mesh, const fem::array1<double>& sol, const fem::array2<double>& p,
                 const materials& m, fem::array2<double>& rotuh, fem::array1<int>& iver, fem::array2<double>& hv) {
  for (int k = 1; k <= mesh.nel; ++k) {
    const auto ku = static_cast<size_t>(k);
    const int s = mesh.nsd(ku);
    // find gives a 1-based entry index, 0 when the subdomain has no material.
    const int ientry = m.permagrel.find(s);
    if (ientry == 0) module_report::stop("domain without assigned permeability");
    const auto& e = m.permagrel.entries[static_cast<size_t>(ientry) - 1];
    // A linear entry with mode 0 has no permeability and counts as unassigned.
    if (e.islinear == 1 && e.modo == 0) module_report::stop("domain without assigned permeability");
    const auto bk = flux_density(mesh, sol, k);
    if (e.islinear == 1) {
      const kernel2d::triangle t = kernel2d::geometry(mesh, k);
      double xb = 0.0, yb = 0.0;
      for (const int v : t.v) {
        xb += mesh.z(1, static_cast<size_t>(v));
        yb += mesh.z(2, static_cast<size_t>(v));
      }
      xb /= 3;
      yb /= 3;
      // Each component of B is divided by the permeability for that direction, evaluated at the
      // triangle's barycentre.
      for (int idir = 1; idir <= 2; ++idir)
        rotuh(static_cast<size_t>(idir), ku) =
            bk[static_cast<size_t>(idir) - 1] /
            permeabilidad::perme(xb, yb, s, idir, ientry, e.islinear, m.permagrel, m.idnolin, m.omega);
    } else {
      // Takes the omega of the last idnolin entry equal to the subdomain; with no match omega
      // stays 0 and H is just p.
      double omega = 0.0;
      for (size_t q = 0; q < m.idnolin.size(); ++q)
        if (m.idnolin[q] == s) omega = m.omega[q];
      rotuh(1, ku) = omega * bk[0] + p(1, ku);
      rotuh(2, ku) = omega * bk[1] + p(2, ku);
    }
  }
  vertex_mean(mesh, rotuh, iver, hv);
}

double solexac(double x, double y) {
  constexpr double outer = 1.401;
  constexpr double alpha = 0.0009421635952548968, half_alpha = 0.0004710817976274484,
                   alpha2 = 8.87672240223633e-7;
  constexpr double k = 3183.6654534353142, beta = 0.001000177955884437;
  const auto f = [&](double rho) {
    return k * (rho * std::atan(alpha / rho) + half_alpha * std::log(rho * rho + alpha2)) + beta * std::log(rho);
  };
  const double r = std::sqrt(x * x + y * y);
  // Inside r = 1 the potential is the constant F(1.401) - F(1), so A is continuous at r = 1 and
  // equals 0 at r = 1.401.
  if (r <= 1.0) return f(outer) - f(1.0);
  if (r <= outer) return f(outer) - f(r);
  return 0.0;
}

}  // namespace magnetic2d
