/*
 * Builds the tables of a run and assembles its right-hand sides. punteros gathers the condition
 * and source tables and the conductor lists. semi evaluates sources and Neumann values at a time
 * through loads_at. semivar and semi2 add conductor terms on top of what b already holds, both
 * through add_conductor_densities, which spreads one uniform density per conductor over its
 * triangles or edges. semi2 reads the flux linkages held in the run tables, so those must already
 * be the previous step's when it is called.
 */
#include "rhs.hpp"

#include <cmath>

#include "functions.hpp"
#include "tables.hpp"

namespace fluxfield_flat_voltage {
namespace {

using table_t = derivados::potential_drop_table;

// Adds a uniform density per domain conductor (det/6 at each vertex of its triangles) and
// per line conductor (len/2 at each end of its edges).
template <class VolDensity, class SurDensity>
void add_conductor_densities(const kernel2d::malla_2dp1& mesh, const input_data& data, const run_tables& tab,
                             VolDensity&& vol_density, SurDensity&& sur_density, fem::array1<double>& b) {
  // Conductors are numbered from 1, and ensdpo holds conductor i's triangles at i-1. A conductor
  // with no triangles adds nothing, and its density is never evaluated.
  for (int i = 1; i <= data.potencial_dat_vol.numero(); ++i) {
    const auto& triangles = tab.vol.ensdpo[static_cast<std::size_t>(i) - 1];
    if (triangles.empty()) continue;
    const double j = vol_density(i);
    for (const int e : triangles) {
      // Lumped share per vertex: j = 2 and det = 0.3 add w = 0.1 at each of the three vertices,
      // indexed through mm.
      const double w = j * triangle_det(mesh, e) / 6.0;
      for (int k = 1; k <= 3; ++k) b(static_cast<std::size_t>(mesh.mm(k, e))) += w;
    }
  }
  const auto& edges = tab.sur.edges;
  // Nothing is added on lines when there are no line conductors or no matching edges. This also
  // keeps the default edges table from being read.
  if (data.potencial_dat_sur.numero() == 0 || edges.ntane() == 0) return;
  std::vector<double> density(static_cast<std::size_t>(data.potencial_dat_sur.numero()), 0.0);
  // has_edges marks the conductors owning at least one edge (indblone gives each edge's 1-based
  // conductor). Only those get a density, and the rest stay 0 and are never read.
  std::vector<bool> has_edges(density.size(), false);
  for (const int i : edges.indblone) has_edges[static_cast<std::size_t>(i) - 1] = true;
  for (std::size_t i = 0; i < density.size(); ++i)
    if (has_edges[i]) density[i] = sur_density(static_cast<int>(i) + 1);
  for (int l = 0; l < edges.ntane(); ++l) {
    const auto& edge = edges.nvane[static_cast<std::size_t>(l)];
    const auto a = static_cast<std::size_t>(edge[0]), c = static_cast<std::size_t>(edge[1]);
    const double len = std::hypot(mesh.z(1, c) - mesh.z(1, a), mesh.z(2, c) - mesh.z(2, a));
    // Half of the edge's total goes to each end: density 4 and len 0.5 give w = 1 at a and at c.
    const double w = 0.5 * density[static_cast<std::size_t>(edges.indblone[static_cast<std::size_t>(l)]) - 1] * len;
    b(a) += w;
    b(c) += w;
  }
}

// The density of conductor i of a step: single, or the first or second member of its
// couple. `measure` is its area or length, `drop` its own drop, `couple_drop` that of a
// couple.
template <class Drop, class CoupleDrop>
double step_density(const table_t& table, const std::vector<double>& s, const std::vector<double>& phi, double dt,
                    int i, double measure, Drop&& drop, CoupleDrop&& couple_drop) {
  const auto at = [](const std::vector<double>& v, int k) { return v[static_cast<std::size_t>(k) - 1]; };
  // Linear scan, so a conductor listed in two couples takes only the first.
  const int q = table.couple_of(i);
  // Single conductor: phi = 0.2, dt = 0.1, s = 5, drop = 0.3 and measure = 2 give (2 - 1.5)/2 =
  // 0.25.
  if (q == 0) return (at(phi, i) / dt - at(s, i) * drop(i)) / measure;
  const auto& c = table.couple_at(q);
  const bool first = c.first == i;
  const int j = first ? c.second : c.first;
  const double v = couple_drop(q);
  // fluxes is taken from i's side, so it flips sign between the members, as does v. Example: with
  // s = 2 for both, dt = 1, phi 4 and 2, measure 1 and v = 3, the first member gets (1 - 3)/1 = -2
  // and the second (3 - 1)/1 = 2.
  const double fluxes = at(phi, i) / (dt * at(s, i)) - at(phi, j) / (dt * at(s, j));
  const double d = (1.0 / at(s, i) + 1.0 / at(s, j)) * measure;
  return first ? (fluxes - v) / d : (v + fluxes) / d;
}

}  // namespace

run_tables punteros(const kernel2d::malla_2dp1& mesh, const input_data& data) {
  run_tables tab;
  tab.base = magnetic2d::punteros(mesh, data.dirichlet_bc, data.neumann_bc, data.sourcevol, data.sourcesur);
  domain_conductor_lists(mesh, data.potencial_dat_vol, tab.vol);
  // Line-conductor edges are looked up only when there are line conductors; otherwise
  // tab.sur.edges keeps its default.
  if (data.potencial_dat_sur.numero() > 0) {
    std::vector<int> refs;
    for (const auto& c : data.potencial_dat_sur.conductors) refs.push_back(c.refs);
    tab.sur.edges = magnetic2d::tabnesu(mesh, refs);
  }
  // The three line vectors start as zeros, one entry per line conductor, all the same size.
  tab.sur.xintssur.assign(static_cast<std::size_t>(data.potencial_dat_sur.numero()), 0.0);
  tab.sur.xintsasur = tab.sur.xintsasur0 = tab.sur.xintssur;
  return tab;
}

magnetic2d::load_functions loads_at(double t, const input_data& data, const run_tables& tab) {
  magnetic2d::load_functions loads;
  // Each load captures data and tab by reference and t by value, so the returned functions must
  // not outlive data or tab.
  loads.f = [t, &data, &tab](double x, double y, int ref, int j) {
    const auto& s = data.sourcevol;
    const auto k = static_cast<std::size_t>(j) - 1;
    return f(t, x, y, ref, j, s.tipo[k], s.modo[k], s.valor[k], s.fname[k], tab.base.sourcevolumic.area[k]);
  };
  loads.gs = [t, &data, &tab](double x, double y, int ref, int j) {
    const auto& s = data.sourcesur;
    const auto k = static_cast<std::size_t>(j) - 1;
    return gs(t, x, y, ref, j, s.tipo[k], s.modo[k], s.valor[k], s.fname[k], tab.base.sourcesurface.xlong[k]);
  };
  loads.g = [t, &data](double x, double y, int ref, int j) {
    const auto& s = data.neumann_bc;
    const auto k = static_cast<std::size_t>(j) - 1;
    return g(t, x, y, ref, j, s.modo[k], s.valor[k], s.fname[k]);
  };
  return loads;
}

void semi(double t, const kernel2d::malla_2dp1& mesh, const input_data& data, const run_tables& tab,
          fem::array1<double>& b) {
  magnetic2d::semi(mesh, data.opt, tab.base, loads_at(t, data, tab), b);
}

double fpo(const potenciales_vol::tables& vol, int i, double current) {
  // Current over area: 10 A over 0.002 m² gives 5000 A/m²; gspo does the same over a line
  // conductor's length.
  return current / vol.areapo[static_cast<std::size_t>(i) - 1];
}

double gspo(const potenciales_sur::tables& sur, int i, double current) {
  return current / sur.edges.xlong[static_cast<std::size_t>(i) - 1];
}

void semivar(const kernel2d::malla_2dp1& mesh, const input_data& data, const run_tables& tab,
             fem::array1<double>& bvar) {
  add_conductor_densities(
      mesh, data, tab, [&](int i) { return fpo(tab.vol, i, data.potencial_dat_vol.at(i).initial_current); },
      [&](int i) { return gspo(tab.sur, i, data.potencial_dat_sur.at(i).initial_current); }, bvar);
}

// Order matters: semi fills b first, and semivar then adds the initial-current densities to it.
void semi1(const kernel2d::malla_2dp1& mesh, const input_data& data, const run_tables& tab, fem::array1<double>& b) {
  semi(data.time.ti, mesh, data, tab, b);
  semivar(mesh, data, tab, b);
}

void semi2(double t, const kernel2d::malla_2dp1& mesh, const input_data& data, const run_tables& tab,
           fem::array1<double>& b) {
  const double dt = data.time.deltat();
  const auto& vt = data.potencial_dat_vol;
  const auto& st = data.potencial_dat_sur;
  add_conductor_densities(
      mesh, data, tab,
      [&](int i) {
        // For domain conductors, xintsvol plays S and xintsavol plays the flux linkages Φ of the
        // previous step.
        return step_density(
            vt, tab.vol.xintsvol, tab.vol.xintsavol, dt, i, tab.vol.areapo[static_cast<std::size_t>(i) - 1],
            [&](int k) { return pot_vol(t, k, vt.at(k).modo, vt.at(k).valor, vt.at(k).fname, vt); },
            [&](int q) {
              const auto& c = vt.couple_at(q);
              return voltaje_vol(t, q, c.modo, c.valor, c.fname, vt, data.sine, data.cosine);
            });
      },
      [&](int i) {
        return step_density(
            st, tab.sur.xintssur, tab.sur.xintsasur, dt, i, tab.sur.edges.xlong[static_cast<std::size_t>(i) - 1],
            [&](int k) { return pot_sur(t, k, st.at(k).modo, st.at(k).valor, st.at(k).fname, st); },
            [&](int q) {
              const auto& c = st.couple_at(q);
              // Line couples may also take square-wave drops from the pwm tables; domain couples
              // take only sine and cosine.
              return voltaje_sur(t, q, c.modo, c.valor, c.fname, st, data.sine, data.cosine, data.pwm);
            });
      },
      b);
}

}  // namespace fluxfield_flat_voltage
