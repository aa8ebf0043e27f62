/*
 * Carries out the fixed-point treatment of the H-B materials on a system whose matrix is already
 * factorised. calpnolin fills the shared nolineal::state from the curves: omega, lambda and the
 * segment tables. It must run before iterate, because resolvente and renovacion read those values.
 * Each pass of iterate rebuilds the right-hand side with segvar, applies the Dirichlet values,
 * solves, and renews p through renovacion and resolvente, and the largest change of p decides when
 * to stop. count_run records each run in the state for warn_unconverged.
 */
#include "nonlinear.hpp"

#include <cmath>
#include <cstdio>
#include <iostream>
#include <numeric>
#include <string>

#include "allocation.hpp"
#include "fields.hpp"
#include "module_convers.hpp"
#include "module_report.hpp"

namespace magnetic2d {

using module_convers::string_dbl;
using std::size_t;

namespace {

void dash_line() { std::cout << std::string(52, '-') << '\n'; }

// The first H-B material (0-based) of a subdomain, or -1.
int curve_of(std::span<const int> idnolin, int subdomain) {
  // The first match wins if a subdomain is listed twice; -1 marks a linear subdomain, which segvar
  // and renovacion skip.
  for (size_t m = 0; m < idnolin.size(); ++m)
    if (idnolin[m] == subdomain) return static_cast<int>(m);
  return -1;
}

}  // namespace

void check_hb_curve(const derivados::hb_curve& curve, std::string_view material) {
  const std::string where = "the H-B curve of " + std::string(module_convers::trim(material));
  if (curve.n() < 2)
    module_report::fail(where + " has " + module_convers::string_int(curve.n()) +
                        " points; at least two are needed");
  for (int i = 1; i < curve.n(); ++i) {
    const auto iu = static_cast<size_t>(i);
    // Written as a negation so that a NaN fails too; an equal H would make rectas divide by zero.
    if (!(curve.h[iu] > curve.h[iu - 1]))
      module_report::fail(where + ": H must increase from point to point, and point " +
                          module_convers::string_int(i + 1) + " has H = " + string_dbl(curve.h[iu]) +
                          " after H = " + string_dbl(curve.h[iu - 1]));
  }
  const double sh = std::accumulate(curve.h.begin(), curve.h.end(), 0.0);
  const double sb = std::accumulate(curve.b.begin(), curve.b.end(), 0.0);
  // Example: h = {0, 100, 200} and b = {0, 0.5, 0.8} give 300 / 1.3 ≈ 230.8; a zero sum of B gives
  // an infinite or NaN quotient, which the test below rejects.
  const double omega = sh / sb;
  if (!(omega > 0.0) || !std::isfinite(omega))
    module_report::fail(where + ": the sum of its H values (" + string_dbl(sh) + ") over the sum of its B values (" +
                        string_dbl(sb) + ") must be a positive reluctivity");
}

void rectas(std::span<const double> b, std::span<const double> h, std::span<double> t, std::span<double> q, int n) {
  const auto nu = static_cast<size_t>(n);
  for (size_t i = 1; i < nu; ++i) {
    // Slot i holds the segment joining points i - 1 and i (0-based). With the example curve, t[1]
    // = 0.005, q[1] = 0, t[2] = 0.003 and q[2] = 0.5 - 0.3 = 0.2.
    t[i] = (b[i] - b[i - 1]) / (h[i] - h[i - 1]);
    q[i] = b[i - 1] - t[i] * h[i - 1];
  }
  // The end slots extend the first and last segments beyond the tabulated H, which resolvente
  // needs for magnitudes outside the curve.
  q[0] = q[1];
  q[nu] = q[nu - 1];
  t[0] = t[1];
  t[nu] = t[nu - 1];
}

void calpnolin(const derivados::permeability_table& permagrel, const nolineal::inputs& in, nolineal::state& nl) {
  const int nd = in.ndnolin();
  int npmax = 0;
  for (int k = 0; k < nd; ++k) npmax = std::max(npmax, permagrel.hb[static_cast<size_t>(k)].n());
  // The rows fit the n + 1 slots of the longest curve, with one column per H-B material; columns
  // are 1-based, so material k fills column k + 1.
  const auto rows = static_cast<size_t>(npmax) + 1, cols = static_cast<size_t>(nd);
  auto& seg = nl.rectas_dat;
  if (!kernel2d::try_allocate([&] { seg.t.allocate(rows, cols); })) {
    std::cout << "error: t cannot be allocated" << std::endl;
    module_report::halt("error: t cannot be allocated");
  }
  if (!kernel2d::try_allocate([&] { seg.q.allocate(rows, cols); })) {
    std::cout << "error: q cannot be allocated" << std::endl;
    module_report::halt("error: q cannot be allocated");
  }
  nl.omega.assign(cols, 0.0);
  nl.lambda.assign(cols, 0.0);
  for (size_t k = 0; k < cols; ++k) {
    const auto& c = permagrel.hb[k];
    nl.omega[k] = std::accumulate(c.h.begin(), c.h.end(), 0.0) / std::accumulate(c.b.begin(), c.b.end(), 0.0);
    // With lambda = 1/(2 omega), 1 - lambda omega is 1/2 and w in renovacion equals omega; for
    // omega ≈ 230.8, lambda ≈ 0.002167.
    nl.lambda[k] = 1.0 / (2 * nl.omega[k]);
    rectas(c.b, c.h, seg.t.column(k + 1), seg.q.column(k + 1), c.n());
  }
}

void segvar(const kernel2d::malla_2dp1& mesh, const fem::array2<double>& p, fem::array1<double>& bvar,
            std::span<const int> idnolin) {
  for (int k = 1; k <= mesh.nel; ++k) {
    const auto ku = static_cast<size_t>(k);
    if (curve_of(idnolin, mesh.nsd(ku)) < 0) continue;
    const auto v1 = static_cast<size_t>(mesh.mm(1, ku)), v2 = static_cast<size_t>(mesh.mm(2, ku)),
               v3 = static_cast<size_t>(mesh.mm(3, ku));
    const double x1 = mesh.z(1, v1), y1 = mesh.z(2, v1), x2 = mesh.z(1, v2), y2 = mesh.z(2, v2);
    const double x3 = mesh.z(1, v3), y3 = mesh.z(2, v3);
    const double p1 = p(1, ku), p2 = p(2, ku);
    // The area cancels against the 1/(2·area) in the gradients of the linear basis functions, so
    // the coordinate differences alone give the exact integral for the triangle's constant p.
    bvar(v1) -= 0.5 * (p1 * (x3 - x2) + p2 * (y3 - y2));
    bvar(v2) += 0.5 * (p1 * (x3 - x1) + p2 * (y3 - y1));
    bvar(v3) -= 0.5 * (p1 * (x2 - x1) + p2 * (y2 - y1));
  }
}

void calrot_nl(const kernel2d::malla_2dp1& mesh, const fem::array1<double>& sol, fem::array2<double>& rotu) {
  for (int k = 1; k <= mesh.nel; ++k) {
    const auto bk = flux_density(mesh, sol, k);
    rotu(1, static_cast<size_t>(k)) = bk[0];
    rotu(2, static_cast<size_t>(k)) = bk[1];
  }
}

std::array<double, 2> resolvente(double w, const std::array<double, 2>& y, int m,
                                 const derivados::permeability_table& permagrel, const nolineal::state& nl) {
  const double r = std::sqrt(y[0] * y[0] + y[1] * y[1]);
  if (r < static_cast<double>(1e-7f)) return {0.0, 0.0};
  const auto mu = static_cast<size_t>(m);
  const auto& h = permagrel.hb[mu - 1].h;
  const int n = static_cast<int>(h.size());
  const auto t = nl.rectas_dat.t.column(mu), q = nl.rectas_dat.q.column(mu);
  // Where segment j (1-based) meets H + w B(H) = r.
  const auto meet = [&](int j) {
    const auto ju = static_cast<size_t>(j) - 1;
    // On segment j, B = t H + q, so H + w (t H + q) = r gives this H.
    return (r - w * q[ju]) / (w * t[ju] + 1);
  };
  double H = meet(1);
  // The extension of the first segment counts only at or below the first H; after that comes the
  // first segment whose H falls between its two points. Example with w ≈ 230.8 and r = 150: H =
  // 150 / (230.8·0.005 + 1) ≈ 69.6, which is not ≤ 0 but lies within [0, 100], so segment 2 is
  // taken.
  bool found = H <= h[0];
  for (int j = 2; j <= n && !found; ++j) {
    const double hj = meet(j);
    if (h[static_cast<size_t>(j) - 2] <= hj && hj <= h[static_cast<size_t>(j) - 1]) {
      H = hj;
      found = true;
    }
  }
  if (!found) {
    H = meet(n + 1);
    // Past every interior segment, only the extension beyond the last point remains, and it must
    // land at or above the last H.
    if (H < h[static_cast<size_t>(n) - 1]) {
      std::cout << "error in resolvente" << std::endl;
      module_report::halt("error in resolvente");
    }
  }
  return {y[0] * H / r, y[1] * H / r};
}

void renovacion(const kernel2d::malla_2dp1& mesh, const fem::array1<double>& sol, std::span<const int> idnolin,
                const derivados::permeability_table& permagrel, const nolineal::state& nl, fem::array2<double>& rotu,
                fem::array2<double>& p) {
  calrot_nl(mesh, sol, rotu);
  for (int k = 1; k <= mesh.nel; ++k) {
    const auto ku = static_cast<size_t>(k);
    const int m = curve_of(idnolin, mesh.nsd(ku));
    if (m < 0) continue;
    const double lambda = nl.lambda[static_cast<size_t>(m)], omega = nl.omega[static_cast<size_t>(m)];
    const double w = (1 - lambda * omega) / lambda;
    // This is the resolvent's argument. The new p = (H - omega bp) / (1 - lambda omega), with H
    // from resolvente for y = bp / lambda; m + 1 is passed because resolvente takes 1-based
    // columns.
    const std::array<double, 2> bp{rotu(1, ku) + lambda * p(1, ku), rotu(2, ku) + lambda * p(2, ku)};
    const auto hres = resolvente(w, {bp[0] / lambda, bp[1] / lambda}, m + 1, permagrel, nl);
    for (size_t i = 0; i < 2; ++i)
      p(i + 1, ku) = hres[i] / (1 - lambda * omega) - omega * bp[i] / (1 - lambda * omega);
  }
}

void iterate(const kernel2d::malla_2dp1& mesh, const input_data& data, const tables& tab,
             electros_2d::magnetic_state& s, nolineal::state& nl) {
  const auto nel = static_cast<size_t>(mesh.nel), nver = static_cast<size_t>(mesh.nver);
  nl.p.allocate(2, nel);
  if (!kernel2d::try_allocate([&] { s.bvar.allocate(nver); })) {
    const std::string message = "error: bvar cannot be allocated " + module_convers::string_int(mesh.nver);
    std::cout << message << std::endl;
    module_report::halt(message);
  }
  std::cout << "starting iterations\n";
  const double e = data.nl.e;
  const int niter = data.nl.niter;
  double last = 0.0;  // the relative change of the last iteration
  for (int it = 1; it <= niter; ++it) {
    // Rebuilt from s.b on every pass, since segvar and the Dirichlet step change bvar in place.
    s.bvar = s.b;
    segvar(mesh, nl.p, s.bvar, data.nl.idnolin);
    if (data.dirichlet_bc.numero() > 0) bloseg2d(s.bvar, mesh, tab.dirichlet, data.dirichlet_bc, h);
    dash_line();
    std::cout.flush();
    kernel2d::solve(s.system, s.bvar);
    s.sol = s.bvar;
    // Kept so that the change of this pass can be measured once renovacion overwrites nl.p.
    nl.p0 = nl.p;
    renovacion(mesh, s.sol, data.nl.idnolin, data.permagrel, nl, s.rotu, nl.p);
    double absolute = 0.0, relative = 0.0;
    const auto& p = nl.p.vec();
    const auto& p0 = nl.p0.vec();
    for (size_t i = 0; i < p.size(); ++i) {
      const double change = std::abs(p[i] - p0[i]);
      absolute = std::max(absolute, change);
      // Adding e to the denominator keeps the quotient finite where p is zero. Example: e = 1e-4,
      // p = 0.5 and a previous value of 0.49995 give 5e-5 / 0.5001 ≈ 9.998e-5 ≤ e, so the run has
      // converged.
      relative = std::max(relative, change / (e + std::abs(p[i])));
    }
    std::cout << "iteration " << it << '\n'
              << "relative error= " << string_dbl(relative) << '\n'
              << "absolute error= " << string_dbl(absolute) << '\n';
    if (relative <= e) {
      std::cout << '\n';
      dash_line();
      std::cout << "convergence at iteration: " << it << '\n';
      dash_line();
      std::cout << std::endl;
      count_run(nl, true, relative);
      return;
    }
    // count_run reports this value if the iterations run out; with niter ≤ 0 the loop never runs
    // and 0 is recorded.
    last = relative;
  }
  std::cout << '\n';
  dash_line();
  std::cout << "no convergence in " << niter << " iterations\n";
  dash_line();
  std::cout << std::endl;
  count_run(nl, false, last);
}

void count_run(nolineal::state& nl, bool converged, double relative) {
  ++nl.runs;
  if (converged) return;
  // Runs are numbered from 1; nl.relative keeps only the change of the latest unconverged run.
  nl.unconverged.push_back(nl.runs);
  nl.relative = relative;
}

void warn_unconverged(const nolineal::state& nl, const nolineal::inputs& in, std::string_view where,
                      std::string_view page) {
  if (nl.unconverged.empty()) return;
  const auto brief = [](double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2E", v);
    return std::string(text);
  };
  // Progress lines still in the buffer come out before the warning.
  std::cout.flush();
  module_report::warning("the B-H iteration did not converge in " + module_convers::string_int(in.niter) +
                         " iterations" + std::string(where) + " (relative change " + brief(nl.relative) +
                         ", tolerance " + brief(in.e) +
                         "): the results written are those of the last iterate, not converged; allow more "
                         "iterations, loosen the tolerance or check the first points of the H-B curves (" +
                         std::string(page) + ")");
}

}  // namespace magnetic2d
