#include <iomanip>
#include <iostream>
#include <string>

#include "eddy.hpp"
#include "module_report.hpp"

namespace eddy {

namespace {

void line(std::string_view text) { std::cout << ' ' << text << std::endl; }
void dashes(int n) { line(std::string(static_cast<std::size_t>(n), '-')); }

// Without a Dirichlet vertex the stiffness alone only fixes A up to a constant; only
// conducting triangles (ω·σ > 0) make the matrix regular then.
void check_regular(const kernel2d::malla_2dp1& mesh, const input_data& data, const tables& tb, const solver& s) {
  if (tb.dirichlet.nvdi() > 0) return;
  if (s.omega > 0)
    for (int k = 1; k <= mesh.nel; ++k) {
      const int ref = mesh.nsd(static_cast<std::size_t>(k));
      if (!tb.domains.stranded(ref) && !tb.domains.non_conducting(ref) && triangle_conductivity(mesh, data, k) > 0)
        return;
    }
  module_report::fail(
      "foucaultsolve: the system is singular: no Dirichlet condition fixes A and no domain conducts eddy currents");
}

}  // namespace

void solsc(const solver& s, fem::array1<complex>& b) { kernel2d::solve(s.system, b); }

void foucaultsolve(const kernel2d::malla_2dp1& mesh, const input_data& data, tables& tb, solver& s) {
  preveddy(mesh, data, tb, s);
  cmrds(mesh, data, tb, s);
  line("the matrix has been computed");
  dashes(45);
  if (data.rec.dirichlet_bc.numero() > 0) blomat(tb, s);
  line("the matrix has been blocked");
  dashes(45);
  check_regular(mesh, data, tb, s);
  kernel2d::factorize(s.system);
  line("the matrix has been Choleski-factorized");
  dashes(45);
  semi(mesh, data, tb, s.b);

  const bool current_driven = !data.rec.inputsi.empty();
  if (!current_driven && !data.rec.inputsv.empty()) {
    semipot(mesh, data, tb, s.b);
  } else if (current_driven) {
    line("Calling impedance");
    impedancia(mesh, data, tb, s);
  } else {
    line("Only stranded conductors in the domain");
  }
  // Every run without current-driven conductors solves here, one without any source
  // too: its boundary data alone define the field.
  if (!current_driven) {
    if (data.rec.dirichlet_bc.numero() > 0) bloseg2d(data, tb, s.b);
    dashes(54);
    line("solving the linear system");
    dashes(54);
    solsc(s, s.b);
    s.sol = s.b;
    line("the linear system has been solved");
    dashes(54);
  }
  calrot(mesh, s);
  calcampomag(mesh, data, s);
}

}  // namespace eddy
