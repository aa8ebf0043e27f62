#include "fluxfield_flat_voltage.hpp"

#include <cstdio>
#include <fstream>
#include <iostream>
#include <vector>

#include "command_line.hpp"
#include "conductors.hpp"
#include "functions.hpp"
#include "magnetostatics.hpp"
#include "mesh_input.hpp"
#include "mesh_references.hpp"
#include "module_convers.hpp"
#include "module_report.hpp"
#include "nonlinear.hpp"
#include "readers.hpp"
#include "rhs.hpp"
#include "stepping.hpp"

namespace fluxfield_flat_voltage {
namespace {

// The data: "-xml" reads local.dat.xml, another first argument names a question-answer
// data file, no argument reads nothing.
void read_data(std::span<const std::string> args, input_data& data) {
  if (args.empty()) return;
  if (args[0].size() > 300) {
    std::cerr << "fluxfield_flat: the first command argument cannot be read" << std::endl;
    module_report::halt();
  }
  if (module_convers::trim(args[0]) == "-xml") {
    kernel2d::warn_unused_arguments(args.subspan(1));
    readxml(data);
    return;
  }
  std::ifstream in(args[0]);
  if (!in) {
    std::cerr << "datafile cannot be open" << std::endl;
    module_report::halt();
  }
  endat(in, data);
  std::cout << "\n\n" << std::string(58, '-') << "\nthe data has been read" << std::endl;
}

// Conductors of a couple need a conductance: their currents divide by it.
void check_conductances(const derivados::potential_drop_table& table, const std::vector<double>& s,
                        std::string_view what) {
  for (const auto& q : table.couples)
    for (const int i : {q.first, q.second})
      if (!(s[static_cast<std::size_t>(i) - 1] > 0))
        module_report::fail("the " + std::string(what) + " " + module_convers::string_int(i) + " (reference " +
                            module_convers::string_int(table.at(i).refs) + ") is a member of a couple and has conductance " +
                            module_convers::string_dbl(s[static_cast<std::size_t>(i) - 1]) +
                            ": it needs triangles or edges in the mesh and a positive conductivity");
}

// A warning line for every condition, source, conductor or material entry on a
// reference the mesh lacks: such an entry has no effect.
void check_references(const input_data& data, const kernel2d::malla_2dp1& mesh) {
  using kernel2d::reference_kind;
  const kernel2d::mesh_references carried(mesh);
  const auto conductor_refs = [](const derivados::potential_drop_table& table) {
    std::vector<int> refs;
    for (const auto& c : table.conductors) refs.push_back(c.refs);
    return refs;
  };
  carried.warn_missing(reference_kind::line, "Dirichlet B.C.", data.dirichlet_bc.refs);
  carried.warn_missing(reference_kind::line, "Neumann B.C.", data.neumann_bc.refs);
  carried.warn_missing(reference_kind::subdomain, "volumetric source", data.sourcevol.refs);
  carried.warn_missing(reference_kind::line, "surface source", data.sourcesur.refs);
  carried.warn_missing(reference_kind::subdomain, "domain conductor", conductor_refs(data.potencial_dat_vol));
  carried.warn_missing(reference_kind::line, "line conductor", conductor_refs(data.potencial_dat_sur));
  carried.warn_missing(reference_kind::subdomain, "material", data.permagrel.references());
}

}  // namespace

void run(std::span<const std::string> args) {
  // 1. Data.
  input_data data;
  read_data(args, data);
  datapwm(data.pwm);

  // 2. Mesh, and the checks of the data.
  kernel2d::malla_2dp1 mesh;
  kernel2d::read_mesh(data.files.fichma, mesh, kernel2d::mesh_header::nel_nver);
  check_data(data);
  check_references(data, mesh);

  // 3. Arrays, H-B curves, tables, conductances, the profile with the conductor blocks.
  electros_2d::magnetic_state s;
  magnetic2d::alloc_after_mesh(mesh, s);
  nolineal::state nl;
  if (data.nl.iopdli == 1) magnetic2d::calpnolin(data.permagrel, data.nl, nl);
  run_tables tab = punteros(mesh, data);
  if (data.potencial_dat_vol.numero() > 0) {
    integra(mesh, data.potencial_dat_vol, tab.vol);
    check_conductances(data.potencial_dat_vol, tab.vol.xintsvol, "domain conductor");
  }
  if (data.potencial_dat_sur.numero() > 0) {
    integra_su(mesh, data.potencial_dat_sur, tab.sur);
    check_conductances(data.potencial_dat_sur, tab.sur.xintssur, "line conductor");
  }
  const auto blocks = cmua2_blocks(data.potencial_dat_vol, tab.vol, mesh, data.potencial_dat_sur, tab.sur);
  kernel2d::build_profile(s.system, mesh, kernel2d::ordering::automatic, blocks);
  kernel2d::alloc_matrix(s.system, "error: c cannot be allocated");

  // 4. Initial state, time steps, result files.
  fluxsolve(mesh, data, tab, s, nl);
  std::cout << "END OF THE PROGRAM" << std::endl;
  // Last, where a user looks: states whose iteration did not converge. Run r of the
  // iteration is state r: the initial state at ti, then step r - 1.
  if (!nl.unconverged.empty()) {
    char first[32];
    std::snprintf(first, sizeof first, "%.6G",
                  data.time.ti + (nl.unconverged.front() - 1) * data.time.deltat());
    magnetic2d::warn_unconverged(nl, data.nl,
                                 " in " + module_convers::string_int(static_cast<long long>(nl.unconverged.size())) +
                                     " of " + module_convers::string_int(nl.runs) + " states (the first at t = " +
                                     first + " s)",
                                 "docs/fluxfield_flat_voltage.md, \"B-H iteration\"");
  }
}

void run(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  run(args);
}

}  // namespace fluxfield_flat_voltage
