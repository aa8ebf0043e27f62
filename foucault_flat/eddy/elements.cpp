/*
 * Material lookups, element matrices and assembly of the complex eddy-current system. permer,
 * perme and conducel return the constant value of a table entry. matel1 and matel2 build the real
 * stiffness and conductivity blocks of one triangle, and cmrds combines them as stiffness +
 * i·conductivity into s.system. blomat then writes penalties onto the Dirichlet diagonals, and
 * bloseg2d writes the matching right-hand side. Because cmrds clears the whole matrix, it has to
 * run before blomat.
 */
#include <iomanip>
#include <iostream>

#include "eddy.hpp"
#include "module_convers.hpp"
#include "module_report.hpp"

namespace eddy {

namespace {
[[noreturn]] void not_programmed() {
  std::cout << " option not programmed yet" << std::endl;
  module_report::halt();
}
}  // namespace

// A constant entry gives its value and a function entry halts the run; any other mode gives
// relative permeability 1.
double permer(const derivados::harmonic_permeability_table& permagrel, int ientry) {
  const auto& e = permagrel(ientry);
  if (e.modo == derivados::by_function) not_programmed();
  if (e.modo == derivados::constant) return e.valor;
  return 1.0;
}

double perme(const derivados::harmonic_permeability_table& permagrel, int ientry) {
  return permer(permagrel, ientry) * mu0;
}

// Unlike permer, a mode with no value ends the run with a message naming the domain and the mode.
double conducel(const derivados::harmonic_conductivity_table& conduc, int ientry) {
  const auto& e = conduc(ientry);
  if (e.modo == derivados::by_function) not_programmed();
  if (e.modo == derivados::constant) return e.valor;
  module_report::fail("conducel: the conductivity of domain " + module_convers::string_int(e.refs) + " (mode " +
                      module_convers::string_int(e.modo) + ") has no value");
}

void matel1(int iop, const triangle& t, int ref, const input_data& data, kernel2d::element_matrix& ae) {
  const auto& permagrel = data.rec.permagrel;
  // Index 0 means the domain has no entry in the table.
  const int i = permagrel.last(ref);
  if (i == 0 || permagrel(i).modo == 0) module_report::stop("Domain without permeability");
  // The permeability is uniform over a domain; the three rules differ in rounding only.
  const double mu = perme(permagrel, i);
  const double f = iop == 1 ? 0.5 / mu : (1 / mu + 1 / mu + 1 / mu) / 6;
  const double a = t.a, b = t.b, c = t.c, d = t.d, det = t.det;
  // These are the products of the linear basis gradients: with area det/2, ∫∇φi·∇φj equals
  // (…)/(2·det), so f = 1/(2μ) gives the stiffness.
  ae(1, 1) = f * ((b - d) * (b - d) + (c - a) * (c - a)) / det;
  ae(2, 1) = f * (d * (b - d) + c * (a - c)) / det;
  ae(3, 1) = f * (b * (d - b) + a * (c - a)) / det;
  ae(2, 2) = f * (d * d + c * c) / det;
  ae(3, 2) = -f * (b * d + a * c) / det;
  ae(3, 3) = f * (b * b + a * a) / det;
  ae(1, 2) = ae(2, 1);
  ae(1, 3) = ae(3, 1);
  ae(2, 3) = ae(3, 2);
}

void matel2(int iop, const triangle& t, double omega, int ref, const input_data& data, const tables& tb,
            kernel2d::element_matrix& ae) {
  const auto& conduc = data.rec.conduc;
  const int i = conduc.last(ref);
  if (i == 0 || conduc(i).modo == 0) module_report::stop("Domain without electrical conductivity");
  // The block is zeroed first, so stranded and non-conducting domains add nothing to the imaginary
  // part.
  ae = {};
  if (tb.domains.stranded(ref) || tb.domains.non_conducting(ref)) return;
  // ω·σ·det, where det is twice the area. iop 1 (barycentre) puts det/18 = area/9 in every entry.
  // iop 2 (vertices) lumps det/6 = area/3 on the diagonal. Any other iop (mid-points, exact) gives
  // det/12 on the diagonal and det/24 off it.
  const double t0 = conducel(conduc, i) * omega * t.det;
  for (int r = 1; r <= 3; ++r)
    for (int c = 1; c <= 3; ++c) {
      if (iop == 1)
        ae(r, c) = t0 / 18;
      else if (iop == 2)
        ae(r, c) = r == c ? t0 / 6 : 0.0;
      else
        ae(r, c) = r == c ? t0 / 12 : t0 / 24;
    }
}

// A triangle whose det is exactly 0 prints its number, vertices and a, b, c, d, then halts.
void cmrds(const kernel2d::malla_2dp1& mesh, const input_data& data, const tables& tb, solver& s) {
  auto& c = s.system.c;
  std::fill(c.begin(), c.end(), complex{});
  const int iop = data.opt.iop;
  for (int k = 1; k <= mesh.nel; ++k) {
    const int ref = mesh.nsd(static_cast<std::size_t>(k));
    const triangle t = geometry(mesh, k);
    if (t.det == 0.0) {
      std::cout << " det=  " << module_convers::string_dbl(t.det) << '\n'
                << " k=" << ' ' << std::setw(11) << k << '\n'
                << " mm=";
      for (const int v : t.v) std::cout << ' ' << std::setw(11) << v;
      std::cout << "\n abcd=";
      for (const double v : {t.a, t.b, t.c, t.d}) std::cout << "  " << module_convers::string_dbl(v);
      std::cout << std::endl;
      module_report::halt();
    }
    kernel2d::element_matrix ae1, ae2;
    matel1(iop, t, ref, data, ae1);
    matel2(iop, t, s.omega, ref, data, tb, ae2);
    kernel2d::complex_element_matrix ae;
    for (int r = 1; r <= 3; ++r)
      for (int q = 1; q <= 3; ++q) ae(r, q) = complex(ae1(r, q), ae2(r, q));
    // The 3×3 complex block is scattered onto the rows and columns given by the vertex numbers
    // t.v.
    s.system.add(ae, t.v);
  }
}

// The diagonal is replaced, not added to, so the penalty dominates the row; with b = penalty ×
// value from bloseg2d, the solve gives about that value at the vertex.
void blomat(const tables& tb, solver& s) {
  for (const int v : tb.dirichlet.nvd) s.system.diagonal(v) = complex(kernel2d::penalty, 0.0);
}

std::complex<double> h(const derivados::harmonic_bc_block::entry& e) {
  if (e.modo == derivados::constant) return e.valor;
  return 0.0;  // "user": the data check lets no other function or mode through
}

// Entry l pairs vertex d.nvd[l] with data entry d.indblo[l]; with homogeneous set, every Dirichlet
// vertex gets 0 whatever its data.
void bloseg2d(const input_data& data, const tables& tb, fem::array1<std::complex<double>>& b, bool homogeneous) {
  const auto& d = tb.dirichlet;
  for (std::size_t l = 0; l < d.nvd.size(); ++l) {
    const complex value = homogeneous ? complex{} : h(data.rec.dirichlet_bc(d.indblo[l]));
    b(static_cast<std::size_t>(d.nvd[l])) = kernel2d::penalty * value;
  }
}

}  // namespace eddy
