/*
 * Implements the Morse-storage products, the ILU(0) factor with its two substitutions, and the
 * preconditioned conjugate gradient with its convergence check. solve_ilu_cg sets x to zero,
 * factors a into af with conlud, and then runs cg. Each cg iteration calls psolve (reslud level 1,
 * then level 2) and one matvec. Row i of the pattern sits at 1-based positions ib(i)+1 .. ib(i+1),
 * with the diagonal last. The value spans are 0-based, hence pos. af must come from conlud on the
 * same pattern before cg or psolve reads it.
 */
#include "morse_solver.hpp"

#include <cblas.h>

#include <algorithm>
#include <cmath>
#include <iostream>
#include <limits>
#include <vector>

#include "module_convers.hpp"
#include "module_report.hpp"

namespace kernel3d {
namespace {

using module_convers::string_dbl;
using module_convers::string_int;

// Maps a 1-based Morse position or vertex number to a 0-based span index: pos(1) = 0.
std::size_t pos(int p) { return static_cast<std::size_t>(p - 1); }

// The conjugate gradient's rounding stop: a few units of rounding of the weighted
// residual, and the iterations it may go on without halving once below its square root.
constexpr double rounding_level = 4 * std::numeric_limits<double>::epsilon();
// rounding_level is 4 × 2.22e-16 ≈ 8.9e-16, and its square root is about 2.98e-8.
constexpr int stagnation_window = 50;

// Position (1-based) of column d in row m, 0 when the row does not hold it.
int find_column(const morse_pattern& p, int m, int d) {
  const auto mm = static_cast<std::size_t>(m);
  const int from = p.ib(mm), to = p.ib(mm + 1);
  // The diagonal is always the last entry of row m, at position ib(m+1), so it needs no search.
  if (d == m) return to;
  const int* first = p.jb.data() + from;
  // last points at the diagonal and is excluded from the search, so lower_bound only sees the
  // ascending off-diagonal columns.
  const int* last = p.jb.data() + to - 1;
  const int* q = std::lower_bound(first, last, d);
  // q - jb.data() is 0-based; adding 1 gives the position that af[pos(...)] expects. Example:
  // ib(m) = 4 and d at data index 5 returns 6.
  return q != last && *q == d ? static_cast<int>(q - p.jb.data()) + 1 : 0;
}

[[noreturn]] void breakdown(int iter, std::string_view what, double value) {
  module_report::fail("cg: breakdown at iteration " + string_int(iter) + ", " + std::string(what) + " = " +
                      string_dbl(value) + " (the system is singular or not positive definite)");
}

}  // namespace

void matvec(double alpha, std::span<const double> x, double beta, std::span<double> y, std::span<const double> a,
            const morse_pattern& p) {
  const int n = p.n();
  // beta = 0 fills y instead of multiplying it, so a NaN already in y does not survive as 0 × NaN.
  if (beta != 1.0) {
    if (beta != 0.0)
      for (int i = 0; i < n; ++i) y[static_cast<std::size_t>(i)] *= beta;
    else
      std::fill(y.begin(), y.begin() + n, 0.0);
  }
  if (alpha == 0.0) return;
  const int* jb = p.jb.data();
  for (int i = 1; i <= n; ++i) {
    double s = 0.0;
    // q runs over 0-based data indices ib(i) .. ib(i+1)-1, which are positions ib(i)+1 .. ib(i+1)
    // of the row.
    for (int q = p.ib(static_cast<std::size_t>(i)); q < p.ib(static_cast<std::size_t>(i) + 1); ++q)
      s += a[static_cast<std::size_t>(q)] * x[static_cast<std::size_t>(jb[q] - 1)];
    y[pos(i)] += alpha == 1.0 ? s : alpha * s;
  }
}

void conlud(const morse_pattern& p, std::span<const double> a, std::span<double> af) {
  const int n = p.n();
  std::fill(af.begin(), af.begin() + p.ib(static_cast<std::size_t>(n) + 1), 0.0);
  // The last accepted pivot, used in place of a zero diagonal.
  double pivot = 1.0;
  for (int i = 1; i <= n; ++i) {
    const int from = p.ib(static_cast<std::size_t>(i)), to = p.ib(static_cast<std::size_t>(i) + 1);
    // Off-diagonal columns come in ascending order before the diagonal, so every L and U entry of
    // row i is set before its pivot.
    for (int j = from + 1; j <= to; ++j) {
      const int d = p.jb(static_cast<std::size_t>(j));
      double s = 0.0;
      // Doolittle's sum runs over k < min(d, i): the L entries of row i times the U entries of
      // column d in earlier rows.
      const int limit = std::min(d, i);
      // The L entries of row i are ratios to pivots, so this skip is relative already.
      for (int k = from + 1; k <= to && p.jb(static_cast<std::size_t>(k)) < limit; ++k) {
        if (std::abs(af[pos(k)]) < 1e-8) continue;
        const int m = p.jb(static_cast<std::size_t>(k));
        // A zero from find_column means row m lacks column d, so that product is dropped (no
        // fill).
        if (const int l = find_column(p, m, d); l != 0) s += af[pos(k)] * af[pos(l)];
      }
      if (d < i) {
        // L(i,d) divides by U(d,d), the last entry of row d.
        af[pos(j)] = (a[pos(j)] - s) / af[pos(p.ib(static_cast<std::size_t>(d) + 1))];
      } else if (d > i) {
        af[pos(j)] = a[pos(j)] - s;
      } else {
        // A pivot tiny against its row's diagonal, or of the other sign (an incomplete
        // factor of a positive definite matrix may lose definiteness), becomes that
        // diagonal: the factor stays definite and the test scales with the matrix.
        const double diagonal = a[pos(j)];
        const double u = diagonal - s;
        // Example: a diagonal of 4 and s = 4.5 give u = -0.5, of the other sign, so the pivot
        // becomes 4. With a zero diagonal and u = 0 the first two tests are false; u == 0 catches
        // that case and takes pivot.
        if (std::abs(u) < 1e-8 * std::abs(diagonal) || u * diagonal < 0.0 || u == 0.0) {
          af[pos(j)] = diagonal != 0.0 ? diagonal : pivot;
        } else {
          af[pos(j)] = u;
          pivot = u;
        }
      }
    }
  }
}

void reslud(int level, const morse_pattern& p, std::span<const double> af, std::span<const double> b,
            std::span<double> x) {
  const int n = p.n();
  const int* jb = p.jb.data();
  if (level == 1) {
    for (int i = 1; i <= n; ++i) {
      double s = 0.0;
      // L has a unit diagonal and its entries are the columns below i, which lead the row.
      for (int q = p.ib(static_cast<std::size_t>(i)); q < p.ib(static_cast<std::size_t>(i) + 1) && jb[q] < i; ++q)
        s += af[static_cast<std::size_t>(q)] * x[static_cast<std::size_t>(jb[q] - 1)];
      x[pos(i)] = b[pos(i)] - s;
    }
  } else if (level == 2) {
    // The rows go from n down, so the x entries of the later rows that U needs are already final.
    // This lets x alias b, because b(i) is read before x(i) is written.
    for (int i = n; i >= 1; --i) {
      double s = 0.0;
      const int from = p.ib(static_cast<std::size_t>(i)), to = p.ib(static_cast<std::size_t>(i) + 1);
      // The columns above i stand just before the diagonal, at the end of the row.
      for (int q = to - 2; q >= from && jb[q] > i; --q)
        s += af[static_cast<std::size_t>(q)] * x[static_cast<std::size_t>(jb[q] - 1)];
      x[pos(i)] = (b[pos(i)] - s) / af[pos(to)];
    }
  } else {
    std::cout << "Error in reslud: nivo= " << level << std::endl;
    module_report::halt("Error in reslud");
  }
}

void psolve(std::span<double> x, std::span<const double> b, std::span<const double> af, const morse_pattern& p) {
  reslud(1, p, af, b, x);
  // Passing x as both input and output relies on level 2 reading b(i) before writing x(i).
  reslud(2, p, af, x, x);
}

void cg(std::span<const double> b, std::span<double> x, std::span<double> work, int ldw, int& iter, double& resid,
        int& info, std::span<const double> a, std::span<const double> af, const morse_pattern& p) {
  const int n = p.n();
  info = 0;
  if (n < 0)
    info = -1;
  else if (ldw < std::max(1, n))
    info = -2;
  else if (iter <= 0)
    info = -3;
  if (info != 0) return;
  // Column c of work, for c in 1..4, starts at (c-1)·ldw and holds n values.
  const auto col = [&](int c) { return work.subspan(static_cast<std::size_t>(c - 1) * static_cast<std::size_t>(ldw), static_cast<std::size_t>(n)); };
  const auto r = col(1), z = col(2), pp = col(3), q = col(4);

  cblas_dcopy(n, b.data(), 1, r.data(), 1);
  matvec(1.0, x, -1.0, r, a, p);
  // This test is on the absolute residual against the tolerance. When it passes, cg returns with
  // iter 0 and resid unchanged.
  if (cblas_dnrm2(n, r.data(), 1) < resid) {
    iter = 0;
    return;
  }
  const double tol = resid;
  const int maxit = iter;
  cblas_dcopy(n, b.data(), 1, r.data(), 1);
  // A zero start value skips the product; solve_ilu_cg always starts from zero.
  if (cblas_dnrm2(n, x.data(), 1) != 0.0) matvec(-1.0, x, 1.0, r, a, p);
  if (cblas_dnrm2(n, r.data(), 1) < tol) return;

  double bnrm2 = cblas_dnrm2(n, b.data(), 1);
  // A zero b makes the relative residual absolute instead of dividing by zero.
  if (bnrm2 == 0.0) bnrm2 = 1.0;
  // The rounding stop weighs each row by its diagonal, so that an identity (Dirichlet)
  // row and a row of entries of order 1e-11 count alike, as in check_convergence.
  std::vector<double> weight(static_cast<std::size_t>(n));
  for (int i = 1; i <= n; ++i) {
    const double d = a[pos(p.ib(static_cast<std::size_t>(i) + 1))];
    // A zero diagonal weighs its row by 1, as check_convergence does.
    weight[pos(i)] = d != 0.0 ? 1.0 / std::abs(d) : 1.0;
  }
  const auto weighted_norm = [&](std::span<const double> v) {
    double s = 0.0;
    for (std::size_t i = 0; i < weight.size(); ++i) s += (v[i] * weight[i]) * (v[i] * weight[i]);
    return std::sqrt(s);
  };
  double wbnrm2 = weighted_norm(b);
  if (wbnrm2 == 0.0) wbnrm2 = 1.0;
  // best is the weighted residual at the last halving, and best_at is the iteration where it
  // occurred.
  double best = std::numeric_limits<double>::infinity();
  int best_at = 0;

  double rho1 = 0.0;
  iter = 1;
  while (true) {
    psolve(z, r, af, p);
    const double rho = cblas_ddot(n, r.data(), 1, z.data(), 1);
    if (rho == 0.0 && cblas_dnrm2(n, r.data(), 1) == 0.0) {
      resid = 0.0;  // an exact solution
      return;
    }
    if (!std::isfinite(rho) || rho == 0.0) breakdown(iter, "r.z", rho);
    // z becomes z + (rho/rho1)·pp, the new search direction, which is then copied into pp.
    if (iter > 1) cblas_daxpy(n, rho / rho1, pp.data(), 1, z.data(), 1);
    cblas_dcopy(n, z.data(), 1, pp.data(), 1);
    matvec(1.0, pp, 0.0, q, a, p);
    const double pq = cblas_ddot(n, pp.data(), 1, q.data(), 1);
    if (!std::isfinite(pq) || pq == 0.0) breakdown(iter, "p.Ap", pq);
    const double alpha = rho / pq;
    cblas_daxpy(n, alpha, pp.data(), 1, x.data(), 1);
    cblas_daxpy(n, -alpha, q.data(), 1, r.data(), 1);
    resid = cblas_dnrm2(n, r.data(), 1) / bnrm2;
    if (!std::isfinite(resid)) breakdown(iter, "the relative residual", resid);
    if (resid <= tol) return;
    // Further iterations can no longer change x beyond rounding: the weighted residual
    // is at round-off level, or below the square root of it and no longer falling.
    const double weighted = weighted_norm(r) / wbnrm2;
    if (weighted <= rounding_level) return;
    // Example: with best = 1e-9, a weighted residual of 6e-10 is not a halving. Since 1e-9 ≤
    // 2.98e-8, cg returns with info 0 after 50 iterations without a new halving.
    if (weighted <= best / 2) {
      best = weighted;
      best_at = iter;
    } else if (best <= std::sqrt(rounding_level) && iter - best_at >= stagnation_window) {
      return;
    }
    // The limit is tested after the stops, so an iteration that converges at maxit reports info 0.
    if (iter == maxit) {
      info = 1;
      return;
    }
    rho1 = rho;
    ++iter;
  }
}

void check_convergence(int info, int iter, double resid, double tolerance, std::span<const double> b,
                       std::span<const double> x, std::span<const double> a, const morse_pattern& p) {
  if (info < 0)
    module_report::fail("cg: the solver was not run (status " + string_int(info) + ", iteration limit " +
                        string_int(iter) + ")");
  const int n = p.n();
  // The residual is recomputed from x instead of using cg's recursive one.
  std::vector<double> r(b.begin(), b.begin() + n);
  matvec(-1.0, x, 1.0, r, a, p);
  double rr = 0.0, bb = 0.0;
  for (int i = 1; i <= n; ++i) {
    const double d = a[pos(p.ib(static_cast<std::size_t>(i) + 1))];
    const double s = d != 0.0 ? 1.0 / std::abs(d) : 1.0;
    rr += (r[pos(i)] * s) * (r[pos(i)] * s);
    bb += (b[pos(i)] * s) * (b[pos(i)] * s);
  }
  const double scaled = bb > 0.0 ? std::sqrt(rr / bb) : std::sqrt(rr);
  // Example: tolerance 1e-10 gives a threshold of max(1e-6, 1e-8) = 1e-6; tolerance 1e-7 gives
  // 1e-5.
  if (std::isfinite(scaled) && scaled <= std::max(1e-6, 100 * tolerance)) return;
  module_report::fail(std::string(info == 0 ? "cg: the solution does not solve the system after " : "cg: no convergence in ") +
                      string_int(iter) + " iterations (relative residual " +
                      string_dbl(resid) + ", tolerance " + string_dbl(tolerance) +
                      ", residual scaled by the diagonal " + string_dbl(scaled) + ")");
}

cg_outcome solve_ilu_cg(std::span<const double> a, std::span<const double> b, std::span<double> x,
                        const morse_pattern& p, int nitcg, double epscg) {
  const auto n = static_cast<std::size_t>(p.n());
  std::fill(x.begin(), x.end(), 0.0);
  std::vector<double> af(a.size());
  // Four columns of n values each, with ldw = n.
  std::vector<double> work(4 * n);
  conlud(p, a, af);
  cg_outcome r;
  r.iter = nitcg;
  r.resid = epscg;
  cg(b, x, work, static_cast<int>(n), r.iter, r.resid, r.info, a, af, p);
  std::vector<double> ax(n);
  matvec(1.0, x, 0.0, ax, a, p);
  double s = 0.0;
  // residual_norm is the plain Euclidean norm of A x - b, neither weighted nor relative.
  for (std::size_t i = 0; i < n; ++i) s += (ax[i] - b[i]) * (ax[i] - b[i]);
  r.residual_norm = std::sqrt(s);
  return r;
}

}  // namespace kernel3d
