/*
 * Runs the program as a chain of phases over one input record, one mesh, one magnetic state and
 * one nonlinear state: read and check the data, read the mesh and warn about references it lacks,
 * then assemble and solve, then write A, B and H. Each phase reads what the earlier ones filled,
 * so run keeps them in this order. Errors go through module_report, and a few input errors are
 * also echoed to standard error first.
 */
#include "fluxfield_flat.hpp"

#include <fstream>
#include <iostream>
#include <vector>

#include "command_line.hpp"
#include "comprobaciones.hpp"
#include "magnetic_input.hpp"
#include "mesh_input.hpp"
#include "mesh_references.hpp"
#include "module_convers.hpp"
#include "module_fem_extract_real.hpp"
#include "module_report.hpp"
#include "module_writepvd.hpp"
#include "module_writevtu.hpp"
#include "nonlinear.hpp"
#include "plain_files.hpp"
#include "readers.hpp"
#include "tables.hpp"

namespace fluxfield_flat {
namespace {

// Flushes standard output first so the error line follows everything already printed.
[[noreturn]] void fail_to_stderr(const std::string& message) {
  std::cout.flush();
  std::cerr << message << std::endl;
  module_report::halt(message);
}

// The per-material files of one per-triangle field: averaged at the vertices of the
// material's own submesh.
void write_per_material(const kernel2d::malla_2dp1& mesh, const derivados::permeability_table& permagrel,
                        const fem::array2<double>& per_triangle, std::string_view field_name, const std::string& base) {
  // Views the 2 x nel per-triangle values, two per triangle, as one flat list for extraction by
  // cell.
  const std::span<const double> cells(per_triangle.vec().data(), 2 * static_cast<std::size_t>(mesh.nel));
  for (const int r : permagrel.references()) {
    fem::array2<int> mm_r;
    fem::array2<double> z_r;
    fem::array1<int> map, mapel;
    const std::vector<int> refs{r};
    // Builds the submesh of triangles with subdomain r, with map and mapel tying its vertices and
    // triangles back to the whole mesh.
    module_fem_extract_real::extract_mesh(mesh.nver, mesh.mm, mesh.z, mesh.nsd.span(), refs, mm_r, z_r, map, mapel);
    fem::array1<double> f, vn;
    // Picks the values of the submesh's triangles, two components each.
    module_fem_extract_real::extract_field_real(map.span(), mapel.span(), cells, f, "cell", 2);
    const auto nel_r = static_cast<int>(mm_r.extent2()), nver_r = static_cast<int>(z_r.extent2());
    // Averages the triangle values at the submesh vertices, so a vertex on a material interface
    // gets one value per material file.
    module_fem_extract_real::cell2node_real(nver_r, mm_r, f.span(), vn);
    module_writevtu::writevtu(nel_r, nver_r, mm_r, z_r, "triangle", vn.span(), field_name, "vector", "node",
                              base + module_convers::string_int(r) + ".vtu");
  }
}

// A vertex field (2, nver) as a flat list x1, y1, x2, y2, ...
fem::array1<double> flat(const fem::array2<double>& v) {
  // The copy keeps the storage order, so a (2, nver) array becomes x1, y1, x2, y2, ... as long as
  // its two components per vertex are stored together.
  fem::array1<double> f(v.size());
  std::copy(v.vec().begin(), v.vec().end(), f.begin());
  return f;
}

// Each entry of a condition or source block with a value: a constant (mode 2) or the one
// named function User_Defined (mode 1, densities only for sources).
void check_values(const derivados::bc_block& block, const std::vector<int>* tipo, std::string_view what) {
  // The index is shown 1-based in messages: the third entry with reference 7 reads "entry 3
  // (reference 7)".
  for (std::size_t i = 0; i < block.refs.size(); ++i) {
    const std::string entry = std::string(what) + " entry " + module_convers::string_int(static_cast<long long>(i) + 1) +
                              " (reference " + module_convers::string_int(block.refs[i]) + ")";
    const int mode = block.modo[i];
    // The source type is checked before the mode, so a bad type fails even for a constant entry.
    if (tipo && (*tipo)[i] != derivados::source_block::density && (*tipo)[i] != derivados::source_block::total_current)
      module_report::fail(entry + " has source type " + module_convers::string_int((*tipo)[i]) +
                          " (1 current density, 2 current)");
    // Constants need no further check; only function entries go through the name and type checks
    // below.
    if (mode == derivados::bc_block::constant) continue;
    if (mode != derivados::bc_block::function)
      module_report::fail(entry + " has mode " + module_convers::string_int(mode) + " (1 function, 2 constant)");
    // The name is compared after trimming, so padding from the fixed-length read does not matter.
    if (module_convers::trim(block.fname[i]) != "User_Defined")
      module_report::fail(entry + " names the function \"" + block.fname[i] + "\"; the one function known is User_Defined");
    if (tipo && (*tipo)[i] == derivados::source_block::total_current)
      module_report::fail(entry + " is a current given by a function; a current is a constant");
  }
}

}  // namespace

void read_data(std::span<const std::string> args, magnetic2d::input_data& data) {
  if (args.empty()) return;
  // Any first argument longer than 300 characters is rejected before it is used.
  if (args[0].size() > 300) fail_to_stderr("fluxfield_flat: the first command argument cannot be read");
  // After "-xml", any further arguments are reported as unused and the XML file is read from the
  // working folder.
  if (module_convers::trim(args[0]) == "-xml") {
    kernel2d::warn_unused_arguments(args.subspan(1));
    readxml(data);
    return;
  }
  std::ifstream in(args[0]);
  if (!in) fail_to_stderr("datafile cannot be open");
  endat(in, data);
  std::cout << "\n\n" << std::string(58, '-') << "\nthe data has been read" << std::endl;
}

void check_data(const magnetic2d::input_data& data) {
  // comprueba has already printed the reason; this only ends the run.
  if (comprobaciones::comprueba(data) != 1) fail_to_stderr("input data checking failed");
  const auto& nl = data.nl;
  magnetic2d::check_materials(data.permagrel, nl);
  check_values(data.dirichlet_bc, nullptr, "Dirichlet condition");
  check_values(data.neumann_bc, nullptr, "Neumann condition");
  check_values(data.sourcevol, &data.sourcevol.tipo, "volume source");
  check_values(data.sourcesur, &data.sourcesur.tipo, "surface source");
  // Any other line rule leaves the quadrature points undefined.
  if (data.opt.iopf != 1 && data.opt.iopf != 2)
    module_report::fail("the line quadrature option is " + module_convers::string_int(data.opt.iopf) +
                        " (1 two-point Gauss, 2 end points)");
  // Only a nonlinear run (iopdli 1) needs an iteration count.
  if (nl.iopdli == 1 && nl.niter < 1)
    module_report::fail("the maximum number of nonlinear iterations is " + module_convers::string_int(nl.niter) +
                        "; at least 1 is needed");
}

void read_mesh(const magnetic2d::input_data& data, kernel2d::malla_2dp1& mesh) {
  kernel2d::read_mesh(data.files.fichma, mesh, kernel2d::mesh_header::nel_nver);
}

void check_references(const magnetic2d::input_data& data, const kernel2d::malla_2dp1& mesh) {
  using kernel2d::reference_kind;
  // Collects the line and subdomain references the mesh carries, once, for all the checks below.
  const kernel2d::mesh_references carried(mesh);
  carried.warn_missing(reference_kind::line, "Dirichlet B.C.", data.dirichlet_bc.refs);
  carried.warn_missing(reference_kind::line, "Neumann B.C.", data.neumann_bc.refs);
  carried.warn_missing(reference_kind::subdomain, "volumetric current source", data.sourcevol.refs);
  carried.warn_missing(reference_kind::line, "surface current source", data.sourcesur.refs);
  carried.warn_missing(reference_kind::subdomain, "material", data.permagrel.references());
}

void solve(const kernel2d::malla_2dp1& mesh, const magnetic2d::input_data& data, electros_2d::magnetic_state& s,
           nolineal::state& nl) {
  magnetic2d::alloc_after_mesh(mesh, s);
  // The H-B set-up is built only for a nonlinear run; nl is otherwise left as given.
  if (data.nl.iopdli == 1) magnetic2d::calpnolin(data.permagrel, data.nl, nl);
  // Maps the condition and source references to mesh vertices, edges and triangles; the Dirichlet
  // part counts the fixed vertices.
  const auto tab = magnetic2d::punteros(mesh, data.dirichlet_bc, data.neumann_bc, data.sourcevol, data.sourcesur);
  // Without a Dirichlet vertex A is fixed nowhere and the system is singular.
  if (tab.dirichlet.nvdi() == 0)
    module_report::fail("no Dirichlet line reference of the data is on an edge of the mesh " +
                        std::string(module_convers::trim(data.files.fichma)) + ": A is fixed nowhere");
  // The profile comes from the mesh connectivity and must exist before the matrix storage is
  // allocated.
  kernel2d::build_profile(s.system, mesh);
  kernel2d::alloc_matrix(s.system, "error: c cannot be allocated");
  magnetic2d::fluxsolve(mesh, data, tab, s, nl);
}

void write_results(const kernel2d::malla_2dp1& mesh, const magnetic2d::input_data& data,
                   const electros_2d::magnetic_state& s) {
  const std::string fichsol(module_convers::trim(data.files.fichsol));
  const std::string fichindum(module_convers::trim(data.files.fichindum));
  const std::string fichcampm(module_convers::trim(data.files.fichcampm));
  const auto nver = static_cast<std::size_t>(mesh.nver);
  // Only the first nver values of the solution are written, one per vertex.
  module_writevtu::writevtu(mesh.nel, mesh.nver, mesh.mm, mesh.z, "triangle", s.sol.span().first(nver),
                            "Magnetic vector potential (Wb/m)", "scalar", "node", fichsol + ".vtu");
  // Per-triangle B and H are written per material, then collected in one .pvd file each, listed in
  // the material order.
  write_per_material(mesh, data.permagrel, s.rotu, "Magnetic flux density (T)", fichindum);
  write_per_material(mesh, data.permagrel, s.rotuh, "Magnetic field (A/m)", fichcampm);
  const auto refs = data.permagrel.references();
  module_writepvd::writepvd_static(fichindum + ".pvd", fichindum, refs);
  module_writepvd::writepvd_static(fichcampm + ".pvd", fichcampm, refs);
  kernel2d::wrtcmp(s.sol, mesh.nver, fichsol + ".mff");
  // The vertex fields are flattened, so each .mff file holds 2 * nver values.
  kernel2d::wrtcmp(flat(s.rotv), 2 * mesh.nver, fichindum + ".mff");
  kernel2d::wrtcmp(flat(s.hv), 2 * mesh.nver, fichcampm + ".mff");
}

void run(std::span<const std::string> args) {
  magnetic2d::input_data data;
  kernel2d::malla_2dp1 mesh;
  electros_2d::magnetic_state state;
  nolineal::state nl;

  read_data(args, data);
  check_data(data);
  read_mesh(data, mesh);
  check_references(data, mesh);
  solve(mesh, data, state, nl);
  write_results(mesh, data, state);
  std::cout << "END OF THE PROGRAM" << std::endl;
  // Last, where a user looks: results of an iteration that did not converge.
  magnetic2d::warn_unconverged(nl, data.nl, "", "docs/fluxfield_flat.md, \"B-H iteration\"");
}

void run(int argc, char** argv) {
  // Skips the program name; with no arguments the list is empty and read_data reads nothing.
  const std::vector<std::string> args(argv + 1, argv + argc);
  run(args);
}

}  // namespace fluxfield_flat
