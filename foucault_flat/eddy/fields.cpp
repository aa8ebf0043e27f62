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
  const double d = (x2 - x1) * (y3 - y1) - (y2 - y1) * (x3 - x1);
  const complex da2 = a(n2) - a(n1), da3 = a(n3) - a(n1);
  return {((y3 - y1) * da2 - (y2 - y1) * da3) / d, ((x2 - x1) * da3 - (x3 - x1) * da2) / d};
}
// (B_r, B_z) = (−∂A/∂z, ∂A/∂r + A/r) of A_θ on triangle k, A/r as the mean vertex value
// over the mean radius.
std::array<complex, 2> axisymmetric_curl(const kernel2d::malla_2dp1& mesh, const fem::array1<complex>& a, int k) {
  const auto [gr, gz] = gradient(mesh, a, k);
  complex sum{};
  double rsum = 0;
  for (int l = 1; l <= 3; ++l) {
    const auto v = static_cast<std::size_t>(mesh.mm(static_cast<std::size_t>(l), static_cast<std::size_t>(k)));
    sum += a(v);
    rsum += mesh.z(1, v);
  }
  return {-gz, gr + sum / rsum};
}

// μ of triangle k: the last permeability entry of its domain.
double triangle_mu(const kernel2d::malla_2dp1& mesh, const input_data& data, int k) {
  const auto& permagrel = data.rec.permagrel;
  const int j = permagrel.last(mesh.nsd(static_cast<std::size_t>(k)));
  if (j == 0 || permagrel(j).modo == 0) module_report::stop("Domain without permeability");
  return perme(permagrel, j);
}

}  // namespace

void calrota(const kernel2d::malla_2dp1& mesh, solver& s) {
  for (int k = 1; k <= mesh.nel; ++k) {
    const auto b = axisymmetric_curl(mesh, s.sol, k);
    s.rotu(1, static_cast<std::size_t>(k)) = b[0];
    s.rotu(2, static_cast<std::size_t>(k)) = b[1];
  }
}

void calcampomaga(const kernel2d::malla_2dp1& mesh, const input_data& data, solver& s) {
  for (int k = 1; k <= mesh.nel; ++k) {
    const double mu = triangle_mu(mesh, data, k);
    const auto b = axisymmetric_curl(mesh, s.sol, k);
    s.rotuh(1, static_cast<std::size_t>(k)) = (1 / mu) * b[0];
    s.rotuh(2, static_cast<std::size_t>(k)) = (1 / mu) * b[1];
  }
}

void calrot(const kernel2d::malla_2dp1& mesh, solver& s) {
  for (int k = 1; k <= mesh.nel; ++k) {
    const auto [gx, gy] = gradient(mesh, s.sol, k);
    s.rotu(1, static_cast<std::size_t>(k)) = gy;
    s.rotu(2, static_cast<std::size_t>(k)) = -gx;
  }
}

void calcampomag(const kernel2d::malla_2dp1& mesh, const input_data& data, solver& s) {
  for (int k = 1; k <= mesh.nel; ++k) {
    const double mu = triangle_mu(mesh, data, k);
    const auto [gx, gy] = gradient(mesh, s.sol, k);
    s.rotuh(1, static_cast<std::size_t>(k)) = (1 / mu) * gy;
    s.rotuh(2, static_cast<std::size_t>(k)) = -(1 / mu) * gx;
  }
}

namespace {
// Σ over the triangles of (det/6)·Σ_l f(N_l)·w(N_l), det keeping its sign.
template <class Weight>
complex vertex_rule(int nel, const fem::array2<double>& z, const fem::array2<int>& mm, std::span<const complex> f,
                    Weight w) {
  complex res{};
  for (int k = 1; k <= nel; ++k) {
    const auto kk = static_cast<std::size_t>(k);
    const auto n1 = static_cast<std::size_t>(mm(1, kk)), n2 = static_cast<std::size_t>(mm(2, kk)),
               n3 = static_cast<std::size_t>(mm(3, kk));
    const double d = (z(1, n2) - z(1, n1)) * (z(2, n3) - z(2, n1)) - (z(2, n2) - z(2, n1)) * (z(1, n3) - z(1, n1));
    res += (d / 6) * (f[n1 - 1] * w(n1) + f[n2 - 1] * w(n2) + f[n3 - 1] * w(n3));
  }
  return res;
}
}  // namespace

complex integraj(int nel, const fem::array2<double>& z, const fem::array2<int>& mm, std::span<const complex> f) {
  return vertex_rule(nel, z, mm, f, [](std::size_t) { return 1.0; });
}

complex integrajou(int nel, const fem::array2<double>& z, const fem::array2<int>& mm, std::span<const complex> f) {
  return vertex_rule(nel, z, mm, f, [&](std::size_t v) { return z(1, v); }) * 6.283185307179586;
}

}  // namespace eddy
