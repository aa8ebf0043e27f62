/*
 * Runs the transient magnetic problem driven by conductor potential drops. fluxsolve stores the
 * initial currents in column 0, solves the initial magnetostatic state on its own matrix, then
 * assembles the step matrix with conductor terms and factorises it once. Each step rebuilds the
 * right-hand side at the new time from the previous solution's flux linkages and solves it
 * linearly or by the B-H iteration. It then recomputes the linkages to get the currents and writes
 * the fields. The flux-linkage vectors in the run tables and the multipliers nl.p carry state
 * between steps; the currents and time series are written at the end.
 */
#include "stepping.hpp"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iostream>
#include <string>

#include "fields.hpp"
#include "functions.hpp"
#include "module_convers.hpp"
#include "module_fem_extract_real.hpp"
#include "module_report.hpp"
#include "module_writepvd.hpp"
#include "module_writevtu.hpp"
#include "nonlinear.hpp"

namespace fluxfield_flat_voltage {
namespace {

using module_convers::string_dbl;
using module_convers::string_int;

void dashes(int n) { std::cout << std::string(static_cast<std::size_t>(n), '-') << std::endl; }
void line(std::string_view text, int n) {
  std::cout << text << std::endl;
  dashes(n);
}

// Bundles what the matrix and field assembly need: the permeability table, the nonlinear flags and
// nl.omega.
magnetic2d::materials materials_of(const input_data& data, const nolineal::state& nl) {
  return {data.permagrel, data.nl.idnolin, nl.omega};
}

bool has_dirichlet(const input_data& data) { return data.dirichlet_bc.numero() > 0; }

void impose_dirichlet(fem::array1<double>& b, const kernel2d::malla_2dp1& mesh, const input_data& data,
                      const run_tables& tab) {
  // Dirichlet values go only into the right-hand side here; the matrix is blocked separately with
  // blomat before factorising.
  if (has_dirichlet(data)) magnetic2d::bloseg2d(b, mesh, tab.base.dirichlet, data.dirichlet_bc, h);
}

// The B-H fixed-point iteration on a factorised system: the multipliers p carry over
// from the last call. Ends with sol = the last iterate, converged or not.
void iterate(const kernel2d::skyline_system& system, bool in_step, const kernel2d::malla_2dp1& mesh,
             const input_data& data, const run_tables& tab, electros_2d::magnetic_state& s, nolineal::state& nl) {
  // e serves both as the stopping tolerance and as the offset in the relative change's
  // denominator.
  const double e = data.nl.e;
  double last = 0.0;  // the relative change of the last iteration
  for (int k = 1; k <= data.nl.niter; ++k) {
    dashes(43);
    std::cout << "iteration " << k << std::endl;
    dashes(43);
    // Each iteration restarts from the unmodified s.b, so segvar's nonlinear correction does not
    // accumulate across iterations.
    s.bvar = s.b;
    magnetic2d::segvar(mesh, nl.p, s.bvar, data.nl.idnolin);
    impose_dirichlet(s.bvar, mesh, data, tab);
    kernel2d::solve(system, s.bvar);
    // p0 keeps the multipliers this solve used, because renovacion overwrites p from the new
    // solution.
    nl.p0 = nl.p;
    magnetic2d::renovacion(mesh, s.bvar, data.nl.idnolin, data.permagrel, nl, s.rotu, nl.p);
    double absolute = 0.0, relative = 0.0;
    for (std::size_t i = 0; i < nl.p.size(); ++i) {
      const double change = std::abs(nl.p.data()[i] - nl.p0.data()[i]);
      absolute = std::max(absolute, change);
      // Adding e keeps a zero multiplier from dividing by zero: p = 0.5, p0 = 0.4 and e = 0.001
      // give a change of 0.1 and a relative change of 0.1/0.501 ≈ 0.1996.
      relative = std::max(relative, change / (std::abs(nl.p.data()[i]) + e));
    }
    std::cout << "relative error= " << string_dbl(relative) << std::endl;
    std::cout << "absolute error= " << string_dbl(absolute) << std::endl;
    // Either measure at or under e is enough to stop.
    if (relative <= e || absolute <= e) {
      std::cout << std::endl;
      dashes(40);
      std::cout << "convergence in " << k << " iterations" << std::endl;
      dashes(40);
      if (in_step) std::cout << std::endl;
      s.sol = s.bvar;
      magnetic2d::count_run(nl, true, relative);
      return;
    }
    // last is what gets reported when the loop runs out. With niter ≤ 0, no solve happens, last
    // stays 0 and sol takes bvar as it stands.
    last = relative;
  }
  std::cout << std::endl;
  dashes(50);
  std::cout << "no convergence in " << data.nl.niter << " iterations" << std::endl;
  dashes(50);
  if (in_step) std::cout << std::endl;
  // The run goes on from the last iterate, as the magnetostatic program does; the run's
  // last line says so (warn_unconverged).
  s.sol = s.bvar;
  magnetic2d::count_run(nl, false, last);
}

// A linear solve of s.b, or the B-H iteration; sol holds the result.
void solve_state(const kernel2d::skyline_system& system, bool in_step, const kernel2d::malla_2dp1& mesh,
                 const input_data& data, const run_tables& tab, electros_2d::magnetic_state& s,
                 nolineal::state& nl) {
  // The linear path solves b in place, so afterwards s.b holds the solution, not the right-hand
  // side.
  if (data.nl.iopdli != 1) {
    impose_dirichlet(s.b, mesh, data, tab);
    if (in_step) dashes(53);
    line("solving the linear system", 53);
    kernel2d::solve(system, s.b);
    s.sol = s.b;
    line("the linear system has been solved", 53);
    return;
  }
  std::cout << "starting iterations" << std::endl;
  iterate(system, in_step, mesh, data, tab, s, nl);
}

void fields(const kernel2d::malla_2dp1& mesh, const input_data& data, electros_2d::magnetic_state& s,
            const nolineal::state& nl) {
  // B comes from the curl of A; H comes from B, the materials and the multipliers p.
  magnetic2d::calrot(mesh, s.sol, s.rotu, s.iver, s.rotv);
  magnetic2d::calcampomag(mesh, s.sol, nl.p, materials_of(data, nl), s.rotuh, s.iver, s.hv);
}

// Flattens the two rows per element into x,y pairs: nel = 2 gives v(1,1), v(2,1), v(1,2), v(2,2).
std::vector<double> interleaved(const fem::array2<double>& v, int nel) {
  std::vector<double> out(2 * static_cast<std::size_t>(nel));
  for (std::size_t k = 1; k <= static_cast<std::size_t>(nel); ++k) {
    out[2 * k - 2] = v(1, k);
    out[2 * k - 1] = v(2, k);
  }
  return out;
}

// The triangles of one material as a mesh of their own, built once for every state.
struct submesh {
  std::string ref;  // the subdomain reference as text
  fem::array2<int> mm;
  fem::array2<double> z;
  fem::array1<int> map, mapel;
};

// One submesh per material entry, extracted once so write_state does not repeat the extraction for
// every state.
std::vector<submesh> material_submeshes(const kernel2d::malla_2dp1& mesh, const input_data& data) {
  std::vector<submesh> out;
  for (const auto& entry : data.permagrel.entries) {
    submesh m;
    m.ref = string_int(entry.refs);
    const int refs[] = {entry.refs};
    module_fem_extract_real::extract_mesh(mesh.nver, mesh.mm, mesh.z, mesh.nsd.span(), refs, m.mm, m.z, m.map,
                                          m.mapel);
    out.push_back(std::move(m));
  }
  return out;
}

// The files of state m: A on the mesh, B and H averaged at the vertices of each
// material's own submesh.
void write_state(int m, const kernel2d::malla_2dp1& mesh, const input_data& data,
                 const std::vector<submesh>& materials, const electros_2d::magnetic_state& s) {
  namespace extract = module_fem_extract_real;
  // States are numbered from 1: the initial state is 1, and step ipat is written as ipat + 1.
  const std::string step = "_" + string_int(m) + ".vtu";
  module_writevtu::writevtu(mesh.nel, mesh.nver, mesh.mm, mesh.z, "triangle", s.sol.span(),
                            "Magnetic vector potential (Wb/m)", "scalar", "node", data.files.fichsol + step);
  const std::vector<double> cb = interleaved(s.rotu, mesh.nel), ch = interleaved(s.rotuh, mesh.nel);
  for (const auto& sub : materials) {
    const auto nel_r = static_cast<std::int32_t>(sub.mm.extent2()), nver_r = static_cast<std::int32_t>(sub.z.extent2());
    for (const auto& [field, name, base] : {std::tuple{&cb, "Magnetic flux density (T)", &data.files.fichindum},
                                            std::tuple{&ch, "Magnetic field (A/m)", &data.files.fichcampm}}) {
      fem::array1<double> cells, nodes;
      // The element values of the submesh's triangles are picked out, then averaged to its
      // vertices.
      extract::extract_field_real(sub.map.span(), sub.mapel.span(), *field, cells, "cell", 2);
      extract::cell2node_real(nver_r, sub.mm, cells.span(), nodes);
      module_writevtu::writevtu(nel_r, nver_r, sub.mm, sub.z, "triangle", nodes.span(), name, "vector", "node",
                                *base + sub.ref + step);
    }
  }
}

void write_series(const input_data& data) {
  std::vector<float> times;
  // npat + 1 instants from ti, one per state file _1 to _npat+1, stored as float for the pvd
  // writer.
  for (int k = 0; k <= data.time.npat; ++k)
    times.push_back(static_cast<float>(data.time.ti + k * data.time.deltat()));
  module_writepvd::writepvd(data.files.fichsol + ".pvd", data.files.fichsol, times);
  for (const auto& entry : data.permagrel.entries)
    for (const auto* base : {&data.files.fichindum, &data.files.fichcampm}) {
      const std::string name = *base + string_int(entry.refs);
      module_writepvd::writepvd(name + ".pvd", name, times);
    }
}

// The initial state: the magnetostatic problem with the initial currents, on its own
// plain profile, factorised and released here.
void sol1(const kernel2d::malla_2dp1& mesh, const input_data& data, const run_tables& tab,
          electros_2d::magnetic_state& s, nolineal::state& nl) {
  dashes(58);
  std::cout << "computing the initial condition" << std::endl;
  dashes(58);
  // The initial matrix is built without matelmasa's conductor terms and is released when sol1
  // returns.
  kernel2d::skyline_system c1;
  kernel2d::build_profile(c1, mesh);
  kernel2d::alloc_matrix(c1, "error: c1 cannot be allocated");
  magnetic2d::matriz(mesh, c1, materials_of(data, nl));
  line("the initial matrix has been computed", 45);
  if (has_dirichlet(data)) magnetic2d::blomat(c1, tab.base.dirichlet);
  line("the initial matrix has been blocked", 46);
  kernel2d::factorize(c1);
  line("the initial matrix has been Choleski-factorized", 46);
  semi1(mesh, data, tab, s.b);
  // The multipliers are sized 2 by nel only on the nonlinear path, before the first iteration, and
  // they carry on into the steps.
  if (data.nl.iopdli == 1) {
    nl.p.allocate(2, static_cast<std::size_t>(mesh.nel));
    nl.p0.allocate(2, static_cast<std::size_t>(mesh.nel));
  }
  solve_state(c1, false, mesh, data, tab, s, nl);
  fields(mesh, data, s, nl);
}

// The flux linkages of the conductors for the current solution.
void flux_linkages(const kernel2d::malla_2dp1& mesh, const input_data& data, run_tables& tab,
                   const fem::array1<double>& sol) {
  if (data.potencial_dat_vol.numero() > 0) integra_sa(mesh, data.potencial_dat_vol, sol, tab.vol);
  if (data.potencial_dat_sur.numero() > 0) integra_sa_su(mesh, data.potencial_dat_sur, sol, tab.sur);
}

}  // namespace

void intensidades(int ipat, double t, const kernel2d::malla_2dp1& mesh, const input_data& data, run_tables& tab,
                  const fem::array1<double>& sol, intensidad::currents& xints) {
  const int npotvol = data.potencial_dat_vol.numero(), npotsur = data.potencial_dat_sur.numero();
  const double dt = data.time.deltat();
  const auto k = static_cast<std::size_t>(ipat);
  // The currents of one table into rows offset+1.., reporting line couples as they go.
  const auto table_currents = [&](const derivados::potential_drop_table& table, const std::vector<double>& s,
                                  const std::vector<double>& phi, const std::vector<double>& phi0, int offset,
                                  auto&& drop, auto&& couple_drop, bool report) {
    const auto at = [](const std::vector<double>& v, int i) { return v[static_cast<std::size_t>(i) - 1]; };
    // The change of flux linkage over the step, with phi the new linkage and phi0 the previous
    // one.
    const auto flux = [&](int i) { return (at(phi, i) - at(phi0, i)) / dt; };
    const auto row = [&](int i) -> double& { return xints[static_cast<std::size_t>(offset + i) - 1][k]; };
    for (int q = 1; q <= table.ncouples(); ++q) {
      const auto& c = table.couple_at(q);
      const double v = couple_drop(q);
      const int a = c.first, b = c.second;
      // Couple current: with s = 2 for both, no flux change and v = 1, row(a) = -1/1 = -1 and
      // row(b) = 1. The two members always carry opposite currents.
      row(a) = (-v - flux(a) / at(s, a) + flux(b) / at(s, b)) / (1.0 / at(s, a) + 1.0 / at(s, b));
      row(b) = -row(a);
      // Reports kind 1, the couple number and -v.
      if (report) std::cout << " 1 " << q << ' ' << string_dbl(-v) << std::endl;
    }
    for (int i = 1; i <= table.numero(); ++i) {
      // Couple members were already set by the loop above.
      if (table.couple_of(i) != 0) continue;
      // Single conductor: s = 2, drop = 3 and flux = 1 give -7.
      row(i) = -at(s, i) * drop(i) - flux(i);
      // Kind 3 when the table has no couples, 2 otherwise.
      if (report) std::cout << ' ' << (table.ncouples() == 0 ? 3 : 2) << ' ' << i << ' ' << string_dbl(row(i)) << std::endl;
    }
  };
  const auto& vt = data.potencial_dat_vol;
  const auto& st = data.potencial_dat_sur;
  if (npotvol > 0) {
    // The linkages are recomputed from the new solution before the currents. Since fluxsolve saved
    // the previous ones in xintsavol0 before the solve, flux is the change over this step.
    integra_sa(mesh, vt, sol, tab.vol);
    table_currents(
        vt, tab.vol.xintsvol, tab.vol.xintsavol, tab.vol.xintsavol0, 0,
        [&](int i) { return pot_vol(t, i, vt.at(i).modo, vt.at(i).valor, vt.at(i).fname, vt); },
        [&](int q) {
          const auto& c = vt.couple_at(q);
          return voltaje_vol(t, q, c.modo, c.valor, c.fname, vt, data.sine, data.cosine);
        },
        false);
  }
  if (npotsur > 0) {
    integra_sa_su(mesh, st, sol, tab.sur);
    table_currents(
        st, tab.sur.xintssur, tab.sur.xintsasur, tab.sur.xintsasur0, npotvol,
        [&](int i) { return pot_sur(t, i, st.at(i).modo, st.at(i).valor, st.at(i).fname, st); },
        [&](int q) {
          const auto& c = st.couple_at(q);
          return voltaje_sur(t, q, c.modo, c.valor, c.fname, st, data.sine, data.cosine, data.pwm);
        },
        true);
  }
  std::cout << ' ' << npotvol << ' ' << npotsur << std::endl;
  std::cout << " intensities:";
  for (const auto& row : xints) std::cout << ' ' << string_dbl(row[k]);
  std::cout << std::endl;
  dashes(58);
}

void write_currents(const input_data& data, const intensidad::currents& xints) {
  const auto npot = xints.size();
  const int npat = data.time.npat;
  const auto time = [&](int k) { return data.time.ti + k * data.time.deltat(); };
  // A file is written whole under a temporary name and then renamed, so a failed write
  // leaves nothing that looks like a result.
  const auto write = [](const std::string& name, auto&& body) {
    // Each file is written under name.part and then renamed, so a failed write leaves no file
    // under the final name.
    const std::string part = name + ".part";
    {
      std::ofstream out(part, std::ios::out | std::ios::trunc);
      if (!out) module_report::fail("write_currents/open (" + name + "), the file cannot be written");
      body(out);
      out.flush();
      if (!out) {
        out.close();
        // The partial file is removed before the failure is reported.
        std::remove(part.c_str());
        module_report::fail("write_currents/write (" + name + "), the file cannot be written");
      }
    }
    if (std::rename(part.c_str(), name.c_str()) != 0) {
      std::remove(part.c_str());
      module_report::fail("write_currents/rename (" + name + "), the file cannot be written");
    }
  };
  // No current table is written with a value that is not finite.
  for (std::size_t i = 0; i < npot; ++i)
    for (int k = 0; k <= npat; ++k)
      if (const double x = xints[i][static_cast<std::size_t>(k)]; !std::isfinite(x))
        module_report::fail("write_currents (" + data.fichint + ".csv), the current of conductor " +
                            module_convers::string_int(static_cast<long long>(i + 1)) + " at step " +
                            module_convers::string_int(k) + " is " + string_dbl(x) + ", not a finite number");
  // Every value has already been checked finite before either file is opened. The gr2 file is
  // written only when there are conductors.
  if (npot > 0)
    write(data.fichint + ".gr2", [&](std::ostream& out) {
      // gr2 layout: the conductor count; then, per conductor, the point count, a line of times and
      // a line of currents; then the title, the axis labels and one label per conductor.
      out << npot << '\n';
      for (std::size_t i = 0; i < npot; ++i) {
        out << npat + 1 << '\n';
        for (int k = 0; k <= npat; ++k) out << (k ? " " : "") << string_dbl(time(k));
        out << '\n';
        for (int k = 0; k <= npat; ++k) out << (k ? " " : "") << string_dbl(xints[i][static_cast<std::size_t>(k)]);
        out << '\n';
      }
      out << "Intensities\ntime (s)\nintensity (A)\n";
      for (std::size_t i = 1; i <= npot; ++i) out << i << '\n';
    });
  // The csv is written even with no conductors, in which case it holds only the t column.
  write(data.fichint + ".csv", [&](std::ostream& out) {
    out << "\"t\"";
    for (std::size_t i = 1; i <= npot; ++i) out << ",\"" << i << '"';
    out << '\n';
    for (int k = 0; k <= npat; ++k) {
      out << string_dbl(time(k));
      for (std::size_t i = 0; i < npot; ++i) out << ',' << string_dbl(xints[i][static_cast<std::size_t>(k)]);
      out << '\n';
    }
  });
}

void fluxsolve(const kernel2d::malla_2dp1& mesh, const input_data& data, run_tables& tab,
               electros_2d::magnetic_state& s, nolineal::state& nl) {
  const auto& vt = data.potencial_dat_vol;
  const auto& st = data.potencial_dat_sur;
  // One currents row per conductor, with domain conductors first.
  const int npot = vt.numero() + st.numero();
  const int npat = data.time.npat;
  const double dt = data.time.deltat();

  // 1. The currents table, with the initial currents in column 0.
  intensidad::currents xints(static_cast<std::size_t>(npot), std::vector<double>(static_cast<std::size_t>(npat) + 1));
  for (int i = 1; i <= vt.numero(); ++i) xints[static_cast<std::size_t>(i) - 1][0] = vt.at(i).initial_current;
  for (int j = 1; j <= st.numero(); ++j)
    xints[static_cast<std::size_t>(vt.numero() + j) - 1][0] = st.at(j).initial_current;

  // 2. The initial state and its files.
  const std::vector<submesh> materials = material_submeshes(mesh, data);
  // sol1 may allocate nl.p, which the steps then reuse.
  sol1(mesh, data, tab, s, nl);
  write_state(1, mesh, data, materials, s);

  // 3. The matrix of the steps, factorised once.
  magnetic2d::matriz(mesh, s.system, materials_of(data, nl));
  // The step matrix gets matelmasa's conductor terms for dt only when conductors exist, and it is
  // factorised once for all steps.
  if (npot > 0) matelmasa(s.system, mesh, dt, vt, tab.vol, st, tab.sur);
  line("the matrix has been computed", 46);
  if (has_dirichlet(data)) magnetic2d::blomat(s.system, tab.base.dirichlet);
  line("the matrix has been blocked", 46);
  kernel2d::factorize(s.system);
  line("the matrix has been Choleski-factorized", 46);
  std::cout << "starting the time loop" << std::endl;

  // 4. The steps: the sources and drops at the new time, the flux linkages of the
  // previous step on the right-hand side.
  for (int ipat = 1; ipat <= npat; ++ipat) {
    const double t = data.time.ti + dt * ipat;
    std::cout << std::endl;
    dashes(36);
    std::cout << "time= " << string_dbl(t) << std::endl;
    dashes(36);
    // semi refills s.b with the sources at t; semi2 then adds the conductor terms to it.
    semi(t, mesh, data, tab, s.b);
    // Order matters. Linkages of the previous solution are taken before s.sol is overwritten, then
    // copied into the *0 vectors. This way semi2 sees the previous step's Φ, and intensidades can
    // take the difference after recomputing.
    flux_linkages(mesh, data, tab, s.sol);
    tab.vol.xintsavol0 = tab.vol.xintsavol;
    tab.sur.xintsasur0 = tab.sur.xintsasur;
    if (npot > 0) semi2(t, mesh, data, tab, s.b);
    solve_state(s.system, true, mesh, data, tab, s, nl);
    intensidades(ipat, t, mesh, data, tab, s.sol, xints);
    fields(mesh, data, s, nl);
    // Step ipat is written as state ipat + 1, after the initial state 1.
    write_state(ipat + 1, mesh, data, materials, s);
  }

  // 5. The currents over time and the series of the step files.
  write_currents(data, xints);
  write_series(data);
}

}  // namespace fluxfield_flat_voltage
