/*
 * Solves the planar eddy-current problem when some solid conductors have an imposed total current
 * instead of an imposed voltage. impedancia first solves the sources alone. It then solves one
 * problem per conductor with unit voltage on that conductor, and currents() measures every
 * conductor's current each time to fill a current-per-voltage matrix. The voltage-driven columns
 * and the fixed-part currents move to the right-hand side, which leaves a square system for the
 * unknown voltages; lupt factors it with full pivoting and sistluc solves it. A last solve with
 * all voltages known, added to the fixed part, gives the field.
 */
#include <cmath>
#include <iomanip>
#include <iostream>
#include <string>
#include <vector>

#include "eddy.hpp"
#include "module_convers.hpp"
#include "module_report.hpp"

namespace eddy {

namespace {

// The title between two lines of 54 dashes, blank-padded to `width`.
void banner(std::string_view title, std::size_t width = 0) {
  const std::string dashes(54, '-');
  std::string line(title);
  if (line.size() < width) line.resize(width, ' ');
  std::cout << ' ' << dashes << '\n' << ' ' << line << '\n' << ' ' << dashes << std::endl;
}

// The current of each conductor in the field u: (det/6)·Σ σ·(V − i·ω·u) over its
// triangles, with V from column j of co (left out when `with_voltage` is false).
void currents(const kernel2d::malla_2dp1& mesh, const input_data& data, const tables& tb, const solver& s, int j,
              bool with_voltage, std::span<complex> curr, const fem::array1<complex>& u) {
  std::fill(curr.begin(), curr.end(), complex{});
  const complex iw(0.0, s.omega);
  // Current-driven conductors fill curr from index 0 and voltage-driven ones follow from ni. This
  // is the order of the rows of co and of the loads from semiaux, so curr needs room for both
  // lists.
  const auto ni = tb.current.size();
  const auto one = [&](std::size_t m, const conductor_elements& ce) {
    // Row m+1 of co (1-based) holds conductor m's voltage. Without it only the induced term −iω·u
    // counts.
    const complex v = with_voltage ? s.co(m + 1, static_cast<std::size_t>(j)) : complex{};
    for (const int k : ce.elements) {
      const triangle t = geometry(mesh, k);
      const double sigma = triangle_conductivity(mesh, data, k);
      complex sum{};
      // One term per vertex. Example: σ = 2, V = 1, u = 0 at the three vertices and det = 6 give
      // 6/6·(2+2+2) = 6.
      for (const int n : t.v) sum += sigma * (v - iw * u(static_cast<std::size_t>(n)));
      curr[m] += t.det / 6 * sum;
    }
  };
  for (std::size_t m = 0; m < ni; ++m) one(m, tb.current[m]);
  for (std::size_t m = 0; m < tb.voltage.size(); ++m) one(ni + m, tb.voltage[m]);
}

std::string complex_text(complex z) {
  return "(" + module_convers::string_dbl(z.real()) + "," + module_convers::string_dbl(z.imag()) + ")";
}

[[noreturn]] void null_pivot(complex pivot, int stage, const int* rows = nullptr) {
  std::cout << " pivote nulo " << complex_text(pivot) << " en etapa  " << std::setw(11) << stage << std::endl;
  if (rows != nullptr)
    std::cout << " pivote nulo " << std::setw(11) << rows[0] << ' ' << std::setw(11) << rows[1] << " en etapa  "
              << std::setw(11) << stage << std::endl;
  module_report::halt();
}

}  // namespace

void intensind(const kernel2d::malla_2dp1& mesh, const input_data& data, const tables& tb, const solver& s, int j,
               std::span<complex> curr, const fem::array1<complex>& u) {
  currents(mesh, data, tb, s, j, true, curr, u);
}

void intensind_js(const kernel2d::malla_2dp1& mesh, const input_data& data, const tables& tb, const solver& s,
                  std::span<complex> curr, const fem::array1<complex>& u) {
  // The column argument 1 is never read because with_voltage is false, so the result is the
  // current induced by u alone.
  currents(mesh, data, tb, s, 1, false, curr, u);
}

// Factors the n×n column-major matrix a (leading dimension lda, 1-based access) in place with full
// pivoting. Rows and columns are not moved but reordered through ip and iq, so entry (r,c) of the
// factors is a(ip[r], iq[c]). Below that diagonal it keeps the multipliers of the unit lower
// factor, and on and above it the upper factor.
void lupt(int lda, int n, std::span<int> ip, std::span<int> iq, std::span<complex> a) {
  const auto A = [&](int r, int c) -> complex& { return a[static_cast<std::size_t>(r - 1 + (c - 1) * lda)]; };
  const auto P = [&](int r) -> int& { return ip[static_cast<std::size_t>(r) - 1]; };
  const auto Q = [&](int c) -> int& { return iq[static_cast<std::size_t>(c) - 1]; };
  for (int r = 1; r <= n; ++r) P(r) = Q(r) = r;
  for (int s = 1; s <= n - 1; ++s) {
    int br = s, bc = s;
    double best = 0.0;
    // The whole remaining block is scanned for the entry of largest modulus. Ties keep the first
    // one found, and if every entry is zero br and bc stay at s.
    for (int r = s; r <= n; ++r)
      for (int c = s; c <= n; ++c)
        if (std::abs(A(P(r), Q(c))) > best) {
          best = std::abs(A(P(r), Q(c)));
          br = r;
          bc = c;
        }
    if (br != s) std::swap(P(s), P(br));
    if (bc != s) std::swap(Q(s), Q(bc));
    const complex pivot = A(P(s), Q(s));
    // The negated test also halts on a NaN pivot, since every comparison with NaN is false.
    if (!(std::abs(pivot) >= 1e-16)) {
      const int rows[2] = {P(s), Q(s)};
      null_pivot(pivot, s, rows);
    }
    for (int r = s + 1; r <= n; ++r) {
      // mu is stored where the eliminated entry stood; sistluc reads it there as the lower factor.
      const complex mu = A(P(r), Q(s)) / pivot;
      for (int c = s + 1; c <= n; ++c) A(P(r), Q(c)) -= mu * A(P(s), Q(c));
      A(P(r), Q(s)) = mu;
    }
  }
  // The loop stops at n−1, so the last pivot gets its own check here. For n = 1 this is the only
  // check.
  if (!(std::abs(A(P(n), Q(n))) >= 1e-15)) null_pivot(A(P(n), Q(n)), n);
}

// Uses the factors and permutations from lupt. Forward substitution with the unit lower factor
// leaves the intermediate vector in x; back substitution then writes the solution into b at the
// positions iq. So b is overwritten with the answer and x is only scratch.
void sistluc(int lda, int n, std::span<const int> ip, std::span<const int> iq, std::span<const complex> a,
             std::span<complex> b, std::span<complex> x) {
  const auto A = [&](int r, int c) { return a[static_cast<std::size_t>(r - 1 + (c - 1) * lda)]; };
  const auto P = [&](int r) { return ip[static_cast<std::size_t>(r) - 1]; };
  const auto Q = [&](int c) { return iq[static_cast<std::size_t>(c) - 1]; };
  const auto X = [&](int i) -> complex& { return x[static_cast<std::size_t>(i) - 1]; };
  const auto B = [&](int i) -> complex& { return b[static_cast<std::size_t>(i) - 1]; };
  for (int i = 1; i <= n; ++i) {
    // There is no division because the lower factor has a unit diagonal.
    complex v = B(P(i));
    for (int j = 1; j < i; ++j) v -= A(P(i), Q(j)) * X(j);
    X(i) = v;
  }
  // Each solved component goes to b(iq[i]), which returns the unknowns to their original order.
  B(Q(n)) = X(n) / A(P(n), Q(n));
  for (int i = n - 1; i >= 1; --i) {
    complex v = X(i);
    for (int j = i + 1; j <= n; ++j) v -= A(P(i), Q(j)) * B(Q(j));
    B(Q(i)) = v / A(P(i), Q(i));
  }
}

void impedancia(const kernel2d::malla_2dp1& mesh, const input_data& data, const tables& tb, solver& s) {
  const int ni = static_cast<int>(tb.current.size()), nv = static_cast<int>(tb.voltage.size());
  // With no current-driven conductor the reduced system would be 0×0, so the run stops instead.
  if (ni == 0) module_report::stop("Error in impedancia, this routine is not necessary");
  const int n = ni + nv;
  const auto un = static_cast<std::size_t>(n), nver = static_cast<std::size_t>(mesh.nver);
  const bool dirichlet = data.rec.dirichlet_bc.numero() > 0;

  // xa(m,j) is the current of conductor m when conductor j alone has unit voltage and there are no
  // sources.
  fem::array2<complex> xa(un, un);
  s.co.allocate(un, un);
  std::vector<complex> xb(un), xy(un), xintj(un), xintj_js(un);
  fem::array1<complex> baux(nver), baux2(nver);
  std::vector<int> ip(un), iq(un);

  // The fixed part: sources and boundary values, every conductor voltage zero. It alone
  // carries the Dirichlet values; the unit-voltage and superposition loads below are
  // homogeneous there, so the boundary values are counted once and stay out of the
  // unit-voltage currents.
  if (dirichlet) bloseg2d(data, tb, s.b);
  // Only this banner is padded to 54 columns; the later ones use width 0, which pads nothing.
  banner("solving the linear system (fixed part)", 54);
  // s.b goes in as the fixed load and comes back as its field, which baux2 keeps for the final
  // sum.
  solsc(s, s.b);
  baux2 = s.b;
  intensind_js(mesh, data, tb, s, xintj_js, baux2);

  for (int j = 1; j <= n; ++j) {
    std::fill(baux.begin(), baux.end(), complex{});
    std::fill(s.co.vec().begin(), s.co.vec().end(), complex{});
    // Column j of co becomes the unit vector e_j. semiaux and intensind read only column j.
    s.co(static_cast<std::size_t>(j), static_cast<std::size_t>(j)) = 1.0;
    semiaux(mesh, data, tb, s.co, j, baux);
    if (dirichlet) bloseg2d(data, tb, baux, true);
    banner("solving the linear system");
    solsc(s, baux);
    intensind(mesh, data, tb, s, j, xintj, baux);
    for (std::size_t m = 1; m <= un; ++m) xa(m, static_cast<std::size_t>(j)) = xintj[m - 1];
  }

  // The reduced system: the currents of the current-driven conductors equal the imposed
  // ones, the voltage-driven conductors keeping their voltages.
  std::vector<complex> xbaux(static_cast<std::size_t>(nv));
  for (int j = 1; j <= nv; ++j) {
    const auto& c = data.rec.inputsv[static_cast<std::size_t>(j) - 1];
    xbaux[static_cast<std::size_t>(j) - 1] = peak_phasor(c.rms, c.phase);
  }
  // Row k moves the known terms right: I_k − fixed-part current − Σ xa(k,ni+j)·Vv_j. Example with
  // one conductor of each kind: I = 10, fixed current 2, xa(1,2) = 3 and Vv = 1 give xb = 5.
  for (int k = 1; k <= ni; ++k) {
    const auto& c = data.rec.inputsi[static_cast<std::size_t>(k) - 1];
    complex res{};
    for (int j = 1; j <= nv; ++j)
      res += xa(static_cast<std::size_t>(k), static_cast<std::size_t>(ni + j)) * xbaux[static_cast<std::size_t>(j) - 1];
    xb[static_cast<std::size_t>(k) - 1] = peak_phasor(c.rms, c.phase) - xintj_js[static_cast<std::size_t>(k) - 1] - res;
  }
  // Copies the top-left ni×ni block column-major with leading dimension ni, the layout that lupt
  // and sistluc index.
  std::vector<complex> xared(static_cast<std::size_t>(ni) * static_cast<std::size_t>(ni));
  for (int k = 1; k <= ni; ++k)
    for (int j = 1; j <= ni; ++j)
      xared[static_cast<std::size_t>(k - 1 + (j - 1) * ni)] = xa(static_cast<std::size_t>(k), static_cast<std::size_t>(j));
  lupt(ni, ni, ip, iq, xared);
  // sistluc leaves the solved voltages in xb; xy is only its working vector.
  sistluc(ni, ni, ip, iq, xared, xb, xy);

  std::fill(s.co.vec().begin(), s.co.vec().end(), complex{});
  // Column 1 of co now holds every conductor's voltage, the solved ones first and the imposed ones
  // after.
  for (int k = 1; k <= ni; ++k) s.co(static_cast<std::size_t>(k), 1) = xb[static_cast<std::size_t>(k) - 1];
  for (int j = 1; j <= nv; ++j) s.co(static_cast<std::size_t>(ni + j), 1) = xbaux[static_cast<std::size_t>(j) - 1];

  std::fill(baux.begin(), baux.end(), complex{});
  semiaux(mesh, data, tb, s.co, 1, baux);
  if (dirichlet) bloseg2d(data, tb, baux, true);
  banner("solving the linear system");
  solsc(s, baux);
  // Superposition: the field of all the voltages plus the fixed-part field goes into both s.b and
  // s.sol.
  for (std::size_t v = 1; v <= nver; ++v) s.b(v) = s.sol(v) = baux(v) + baux2(v);
  s.pot_int.resize(static_cast<std::size_t>(ni));
  // peak_phasor scaled the imposed values by √2, so dividing by sqrt2 returns these voltages to
  // the RMS scale.
  for (int k = 1; k <= ni; ++k) s.pot_int[static_cast<std::size_t>(k) - 1] = s.co(static_cast<std::size_t>(k), 1) / sqrt2;
}

}  // namespace eddy
