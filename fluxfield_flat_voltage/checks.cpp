/*
 * Validates a fully read input_data before any computation, and ends the run at the first broken
 * rule with a message prefixed by "check_data: ". check_data sends the boundary and source blocks
 * through check_block, which refuses modes other than 1 or 2, non-finite constants and function
 * names their lookup does not know. It then checks both potential drop tables with check_table,
 * the quadrature options, the time interval and the materials. Entries are named 1-based in
 * messages, and nothing in data is modified.
 */
#include <cmath>
#include <string>

#include "functions.hpp"
#include "magnetic_input.hpp"
#include "module_convers.hpp"
#include "module_report.hpp"
#include "readers.hpp"

namespace fluxfield_flat_voltage {
namespace {

using module_convers::string_dbl;
using module_convers::string_int;

// Never returns, because module_report::fail ends the run, so no caller continues past a refusal.
[[noreturn]] void refuse(const std::string& message) { module_report::fail("check_data: " + message); }

// Turns a 0-based index into a 1-based label: i = 0 with what "volume source" gives "volume source
// 1".
std::string entry_name(std::string_view what, std::size_t i) {
  return std::string(what) + " " + string_int(static_cast<long long>(i) + 1);
}

// Refuses NaN and both infinities; any ordinary value passes, zero and negatives included.
void finite(double value, const std::string& what) {
  if (!std::isfinite(value)) refuse(what + " is not a finite number (" + string_dbl(value) + ")");
}

void known_mode(int mode, const std::string& what) {
  if (mode != 1 && mode != 2) refuse(what + " has mode " + string_int(mode) + " (1 function, 2 constant)");
}

// Known receives the 0-based entry index and says whether that entry's function name can be
// evaluated; each caller passes a lookup suited to its own block.
template <class Known>
void check_block(const derivados::bc_block& block, std::string_view what, Known&& known) {
  for (std::size_t i = 0; i < block.refs.size(); ++i) {
    const std::string name = entry_name(what, i) + " (reference " + string_int(block.refs[i]) + ")";
    // The mode is checked first, so the two branches below only ever see 1 or 2.
    known_mode(block.modo[i], name);
    if (block.modo[i] == 2) finite(block.valor[i], "the value of " + name);
    if (block.modo[i] == 1 && !known(i))
      refuse(name + " names the function \"" + block.fname[i] + "\", which is not known here");
  }
}

// line selects the line table, whose conductors also need a positive thickness; data supplies the
// sine, cosine and square-wave tables that function couples index by their position.
void check_table(const derivados::potential_drop_table& table, bool line, const input_data& data) {
  const std::string what = line ? "line conductor" : "domain conductor";
  for (std::size_t i = 0; i < table.conductors.size(); ++i) {
    const auto& c = table.conductors[i];
    const std::string name = entry_name(what, i) + " (reference " + string_int(c.refs) + ")";
    known_mode(c.sigma_modo, "the conductivity of " + name);
    finite(c.sigma_valor, "the conductivity of " + name);
    // Zero conductivity passes; only negative values are refused.
    if (c.sigma_valor < 0) refuse("the conductivity of " + name + " is negative (" + string_dbl(c.sigma_valor) + ")");
    finite(c.initial_current, "the initial current of " + name);
    if (line) {
      finite(c.thickness, "the thickness of " + name);
      if (c.thickness <= 0) refuse("the thickness of " + name + " is not positive (" + string_dbl(c.thickness) + ")");
    }
    // A coupled conductor takes its drop from its couple, which the loop below checks, so its own
    // drop fields are skipped.
    if (table.couple_of(static_cast<int>(i) + 1) != 0) continue;
    known_mode(c.modo, "the potential drop of " + name);
    if (c.modo == 2) finite(c.valor, "the potential drop of " + name);
    if (c.modo == 1 && !known_drop_function(c.fname))
      refuse("the potential drop of " + name + " names the function \"" + c.fname + "\", which is not known here");
  }
  const std::string couple = line ? "line couple" : "domain couple";
  for (std::size_t k = 0; k < table.couples.size(); ++k) {
    const auto& q = table.couples[k];
    const std::string name = entry_name(couple, k);
    // Members are 1-based conductor numbers: with 3 conductors, 0 and 4 are refused and 1 to 3
    // pass.
    for (const int member : {q.first, q.second})
      if (member < 1 || member > table.numero())
        refuse(name + " names conductor " + string_int(member) + ", and its table has " +
               string_int(table.numero()));
    if (q.first == q.second) refuse(name + " names conductor " + string_int(q.first) + " twice");
    known_mode(q.modo, "the potential drop of " + name);
    if (q.modo == 2) finite(q.valor, "the potential drop of " + name);
    // Constant couples need nothing more; the rest applies only to function drops.
    if (q.modo != 1) continue;
    if (!known_couple_function(q.fname, line))
      refuse("the potential drop of " + name + " names the function \"" + q.fname + "\", which is not known here");
    // The couple's 0-based position is its slot in the wave and square-wave arrays, so couple 3
    // reads amp_sur[2] or amp_vol[2].
    const auto w = k;
    // The capacity test comes before any index into the wave arrays.
    if ((q.fname == "sine" || q.fname == "cosine") && w >= wave::capacity)
      refuse(name + " has a " + q.fname + " drop, and at most " +
             string_int(static_cast<long long>(wave::capacity)) + " couples can have one");
    if (q.fname == "sine" || q.fname == "cosine") {
      const auto& t = q.fname == "sine" ? data.sine : data.cosine;
      finite(line ? t.amp_sur[w] : t.amp_vol[w], "the amplitude of " + name);
      finite(line ? t.freq_sur[w] : t.freq_vol[w], "the frequency of " + name);
    }
    if (q.fname == "Example_3") {
      if (w >= pwm::sur_capacity)
        refuse(name + " has a square-wave drop, and at most " +
               string_int(static_cast<long long>(pwm::sur_capacity)) + " line couples can have one");
      // A square wave needs at least one switching instant, and each instant must be finite.
      if (data.pwm.tk_sur[w].empty()) refuse(name + " has a square-wave drop without switching instants");
      finite(data.pwm.amp_pwm_sur[w], "the square-wave amplitude of " + name);
      for (const double t : data.pwm.tk_sur[w]) finite(t, "a switching instant of " + name);
    }
  }
}

}  // namespace

void check_data(const input_data& data) {
  // Each lambda captures data and looks up the function name of entry i of its own block; line
  // sources also pass their kind and reference to the lookup.
  check_block(data.dirichlet_bc, "Dirichlet condition", [&](std::size_t i) {
    return known_boundary_function(data.dirichlet_bc.fname[i]);
  });
  check_block(data.neumann_bc, "Neumann condition", [&](std::size_t i) {
    return known_boundary_function(data.neumann_bc.fname[i]);
  });
  check_block(data.sourcevol, "volume source", [&](std::size_t i) {
    return known_boundary_function(data.sourcevol.fname[i]);
  });
  check_block(data.sourcesur, "line source", [&](std::size_t i) {
    return known_line_source_function(data.sourcesur.fname[i], data.sourcesur.tipo[i], data.sourcesur.refs[i]);
  });
  // Kinds are checked here because check_block does not see tipo.
  for (std::size_t i = 0; i < data.sourcevol.tipo.size(); ++i)
    if (data.sourcevol.tipo[i] != 1 && data.sourcevol.tipo[i] != 2)
      refuse(entry_name("volume source", i) + " has kind " + string_int(data.sourcevol.tipo[i]) +
             " (1 current density, 2 current)");
  for (std::size_t i = 0; i < data.sourcesur.tipo.size(); ++i)
    if (data.sourcesur.tipo[i] != 1 && data.sourcesur.tipo[i] != 2)
      refuse(entry_name("line source", i) + " has kind " + string_int(data.sourcesur.tipo[i]) +
             " (1 current density, 2 current)");
  check_table(data.potencial_dat_vol, false, data);
  check_table(data.potencial_dat_sur, true, data);

  // iop must be 1, 2 or 3 and iopf 1 or 2.
  if (data.opt.iop < 1 || data.opt.iop > 3) refuse("the area rule is " + string_int(data.opt.iop) + " (1, 2 or 3)");
  if (data.opt.iopf != 1 && data.opt.iopf != 2) refuse("the line rule is " + string_int(data.opt.iopf) + " (1 or 2)");

  const auto& t = data.time;
  finite(t.ti, "the initial time");
  finite(t.tf, "the final time");
  // Needs at least one step and tf strictly after ti, so ti = tf = 0 is refused.
  if (t.npat < 1) refuse("the number of time steps is " + string_int(t.npat) + " (at least 1)");
  if (t.tf <= t.ti)
    refuse("the final time " + string_dbl(t.tf) + " is not after the initial time " + string_dbl(t.ti));

  // mux and muy are checked here only for linear entries of constant mode; all other material
  // cases go to magnetic2d::check_materials.
  for (const auto& m : data.permagrel.entries)
    if (m.islinear == 1 && m.modo == 2) {
      const std::string name = "the relative permeability of subdomain " + string_int(m.refs);
      finite(m.mux, name);
      finite(m.muy, name);
    }
  magnetic2d::check_materials(data.permagrel, data.nl);
  // The H-B tolerance and iteration limit are checked only when iopdli is 1; otherwise their
  // values pass unchecked.
  if (data.nl.iopdli == 1) {
    finite(data.nl.e, "the tolerance of the H-B iteration");
    if (data.nl.niter < 1)
      refuse("the maximum number of H-B iterations is " + string_int(data.nl.niter) + " (at least 1)");
  }
}

}  // namespace fluxfield_flat_voltage
