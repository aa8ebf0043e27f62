/*
 * Post-processing of the complex solution on linear triangles. The gradient of A is constant on
 * each triangle; it gives B = (∂A/∂y, −∂A/∂x) in rotu and, scaled by 1/μ of the triangle's domain,
 * H in rotuh. integraj sums the integral of a vertex field over all triangles. Both field routines
 * read s.sol, so they follow the solve.
 */
#include "eddy.hpp"
#include "module_report.hpp"

namespace eddy {

namespace {
// ∂A/∂x and ∂A/∂y of the linear interpolant on triangle k.
std::array<complex, 2> gradient(const kernel2d::malla_2dp1& mesh, const fem::array1<complex>& a, int k) {
  const auto kk = static_cast<std::size_t>(k);
  const auto n1 = static_cast<std::size_t>(mesh.mm(1, kk)), n2 = static_cast<std::size_t>(mesh.mm(2, kk)),
             n3 = static_cast<std::size_t>(mesh.mm(3, kk));
  const double x1 = mesh.z(1, n1), y1 = mesh.z(2, n1), x2 = mesh.z(1, n2), y2 = mesh.z(2, n2), x3 = mesh.z(1, n3),
               y3 = mesh.z(2, n3);
  // d is twice the signed area of the triangle.
  const double d = (x2 - x1) * (y3 - y1) - (y2 - y1) * (x3 - x1);
  const complex da2 = a(n2) - a(n1), da3 = a(n3) - a(n1);
  // For example, vertices (0,0), (1,0), (0,1) with A = 0, 1, 2 give d = 1, gx = 1 and gy = 2, so
  // calrot stores B = (2, −1).
  return {((y3 - y1) * da2 - (y2 - y1) * da3) / d, ((x2 - x1) * da3 - (x3 - x1) * da2) / d};
}
}  // namespace

void calrot(const kernel2d::malla_2dp1& mesh, solver& s) {
  for (int k = 1; k <= mesh.nel; ++k) {
    const auto [gx, gy] = gradient(mesh, s.sol, k);
    s.rotu(1, static_cast<std::size_t>(k)) = gy;
    s.rotu(2, static_cast<std::size_t>(k)) = -gx;
  }
}

void calcampomag(const kernel2d::malla_2dp1& mesh, const input_data& data, solver& s) {
  const auto& permagrel = data.rec.permagrel;
  for (int k = 1; k <= mesh.nel; ++k) {
    const int j = permagrel.last(mesh.nsd(static_cast<std::size_t>(k)));
    // As in matel1, a domain with no permeability entry, or with mode 0, stops the run.
    if (j == 0 || permagrel(j).modo == 0) module_report::stop("Domain without permeability");
    const double mu = perme(permagrel, j);
    const auto [gx, gy] = gradient(mesh, s.sol, k);
    s.rotuh(1, static_cast<std::size_t>(k)) = (1 / mu) * gy;
    s.rotuh(2, static_cast<std::size_t>(k)) = -(1 / mu) * gx;
  }
}

complex integraj(int nel, const fem::array2<double>& z, const fem::array2<int>& mm, std::span<const complex> f) {
  complex res{};
  for (int k = 1; k <= nel; ++k) {
    const auto kk = static_cast<std::size_t>(k);
    const auto n1 = static_cast<std::size_t>(mm(1, kk)), n2 = static_cast<std::size_t>(mm(2, kk)),
               n3 = static_cast<std::size_t>(mm(3, kk));
    const double d = (z(1, n2) - z(1, n1)) * (z(2, n3) - z(2, n1)) - (z(2, n2) - z(2, n1)) * (z(1, n3) - z(1, n1));
    // d/6 times the sum of the vertex values is the area times their mean; f is indexed from 0
    // while vertex numbers start at 1.
    res += (d / 6) * (f[n1 - 1] + f[n2 - 1] + f[n3 - 1]);
  }
  return res;
}

}  // namespace eddy
