/*
 * Drives one run of the flat electrostatic solver. `run` reads the data, from the dialogue when
 * there are no arguments and from XML otherwise, then checks them and loads the mesh unless the
 * blocking-vertex check already did. It then validates blocking points and references, sizes the
 * vectors, reads the temperature when needed, solves and writes the results. `mesh_loaded` is the
 * state shared between `check_data` and `run`, so a universal-file mesh is not read twice. A
 * failed check ends the run through `module_report`, after flushing standard output.
 */
#include "electrostatic_flat.hpp"

#include <array>
#include <iostream>
#include <vector>

#include "comprobaciones.hpp"
#include "elements_2d.hpp"
#include "mesh.hpp"
#include "mesh_input.hpp"
#include "mesh_references.hpp"
#include "module_convers.hpp"
#include "module_fem_extract_real.hpp"
#include "module_report.hpp"
#include "module_writevtu.hpp"
#include "plain_files.hpp"
#include "readers.hpp"
#include "run_files.hpp"

namespace electrostatic_flat {
namespace {

// The vertex count for the blocking vertex, from the mesh itself: the header of an mfm
// or mum file; any other mesh (a universal file) is loaded here, and a name the mesh
// reader does not know stops with its message rather than as a header that cannot be
// read.
int vertex_count(const input_data& data, kernel2d::malla_2dp1& mesh, bool& mesh_loaded,
                 int& nver) {
  const auto& fichma = data.files.fichma;
  const auto ext = kernel2d::file_extension(fichma);
  std::array<int, 3> head{};
  int status = 0;
  // Only `mfm` and `mum` files have a header that can be read alone. Any other extension reads the
  // whole mesh, and `mesh_loaded` hands that mesh back to `run`.
  if (ext != "mfm" && ext != "mum") {
    read_mesh(data, mesh);
    mesh_loaded = true;
    nver = mesh.nver;
    return 0;
  }
  if (ext == "mum")
    status = mesh::mesh_read_array_unformatted(fichma, 3, head);
  else
    status = mesh::mesh_read_array_formatted(fichma, 3, head);
  // The third header value is taken as the vertex count. It is set even when `status` reports a
  // failure, and the caller sees that status.
  nver = head[2];
  return status;
}

[[noreturn]] void blocking_node_failed() {
  // Standard output is flushed first, so this error follows the messages already printed.
  std::cout.flush();
  std::cerr << "Error assigning blocking node" << std::endl;
  module_report::halt("Error assigning blocking node");
}

}  // namespace

void read_data(std::span<const std::string> args, std::istream& dialogue, input_data& data) {
  if (args.empty())
    endat(dialogue, data);
  else
    readxml(args, data);
}

void check_data(input_data& data, kernel2d::malla_2dp1& mesh, bool& mesh_loaded) {
  // `comprueba` returns 1 only when the data are consistent. Any other value stops the run here,
  // after the conflict has been printed.
  if (comprobaciones::comprueba(data) != 1) {
    std::cout.flush();
    std::cerr << "Input data check failed" << std::endl;
    module_report::halt("Input data check failed");
  }
  std::cout << "Input data check passed" << std::endl;
  // The lambda gives the vertex count on demand. The mesh is read at this point only when the file
  // has no readable header.
  const int blocking = comprobaciones::blocking_node(
      data, [&](int& nver) { return vertex_count(data, mesh, mesh_loaded, nver); });
  // A result of 0 (Dirichlet data present) or 1 (vertex added) continues the run.
  if (blocking < 0) blocking_node_failed();
}

void read_mesh(const input_data& data, kernel2d::malla_2dp1& mesh) {
  kernel2d::read_mesh(data.files.fichma, mesh, kernel2d::mesh_header::nel_nnod_nver);
}

void check_blocking_points(const input_data& data, const kernel2d::malla_2dp1& mesh) {
  // Vertex numbers are 1-based. With nver = 100, vertices 0 and 101 stop the run, while 1 and 100
  // pass.
  for (const int v : data.rec.blopun.referencia)
    if (v < 1 || v > mesh.nver)
      module_report::stop("Blocking point at vertex " + module_convers::string_int(v) +
                          ", which is not in the mesh (1.." +
                          module_convers::string_int(mesh.nver) + ")");
}

void check_references(input_data& data, const kernel2d::malla_2dp1& mesh) {
  using kernel2d::reference_kind;
  auto& opt = data.opt;
  const auto& rec = data.rec;
  // `carried` holds the references found on the mesh's edges and triangles. Each `warn_missing`
  // only warns, and the run goes on.
  const kernel2d::mesh_references carried(mesh);
  carried.warn_missing(reference_kind::line, "Dirichlet B.C. by function", opt.irefd);
  carried.warn_missing(reference_kind::line, "Dirichlet B.C. by constant", rec.blofron.referencia);
  carried.warn_missing(reference_kind::line, "Neumann B.C. by function", opt.irefn);
  carried.warn_missing(reference_kind::line, "Neumann B.C. by constant", rec.neuman.referencia);
  carried.warn_missing(reference_kind::subdomain, "surface source", rec.carvol.referencia);
  carried.warn_missing(reference_kind::line, "line source", rec.carcur.referencia);
  carried.warn_missing(reference_kind::subdomain, "material", kernel2d::references_of(rec.permirel));
  // Nothing more is needed when the problem is already pure Neumann, or when the Dirichlet data
  // meet the mesh.
  if (opt.ichneu == 1 || !kernel2d::dirichlet_misses_mesh(carried, opt.iopblo, opt.irefd, rec.blofron.referencia))
    return;
  // As for data without Dirichlet conditions: the last vertex fixes the level.
  opt.ichneu = 1;
  // The mesh is loaded by now, so the count comes straight from it and this source never fails by
  // itself.
  const auto from_mesh = [&](int& nver) {
    nver = mesh.nver;
    return 0;
  };
  if (comprobaciones::assign_blocking_node(data, from_mesh) < 0) blocking_node_failed();
}

void read_temperature(const input_data& data, const kernel2d::malla_2dp1& mesh,
                      fem::array1<double>& teta) {
  kernel2d::read_temperature(data.files.fichteta, mesh.nver, teta);
}

void solve(const input_data& data, const kernel2d::malla_2dp1& mesh, electros_2d::solver& state) {
  // The profile and the matrix must exist before `electrostatica` assembles into them. `ef` then
  // derives the per-triangle field from the solved potential.
  kernel2d::build_profile(state.system, mesh);
  kernel2d::alloc_matrix(state.system);
  electrostatica(data, mesh, state);
  kernel2d::ef(mesh, state.sol, state.e);
}

void write_results(const input_data& data, const kernel2d::malla_2dp1& mesh,
                   const electros_2d::solver& state) {
  const std::string fichsol(module_convers::trim(data.files.fichsol));
  const std::string fiche(module_convers::trim(data.files.fichelectricfield));
  const auto nel = static_cast<std::size_t>(mesh.nel);
  const auto nver = static_cast<std::size_t>(mesh.nver);

  // The potential is written in the program's own format and as a VTU point field limited to the
  // first nver values.
  kernel2d::wrtcmp(state.sol, mesh.nver, fichsol);
  module_writevtu::writevtu(mesh.nel, mesh.nver, mesh.mm, mesh.z, "triangle",
                            state.sol.span().first(nver), "Potential (V)", "scalar", "node",
                            fichsol + ".vtu");
  kernel2d::wrtcmpv(state.e, mesh.nel, fiche);
  // e is held by columns (ex, ey of element k next to each other): the cell field as it is.
  fem::array1<double> field;
  // The first 2*nel values of `e` are the (ex, ey) pairs of all triangles. `cell2node_real` turns
  // them into a nodal vector field for the VTU file.
  module_fem_extract_real::cell2node_real(mesh.nver, mesh.mm, std::span<const double>(state.e.vec()).first(2 * nel),
                                          field);
  module_writevtu::writevtu(mesh.nel, mesh.nver, mesh.mm, mesh.z, "triangle", field.span(),
                            "Electric field (V/m)", "vector", "node", fiche + ".vtu");

  kernel2d::write_dat_files(mesh, state.sol);
}

void run(std::span<const std::string> args, std::istream& dialogue) {
  input_data data;
  kernel2d::malla_2dp1 mesh;
  electros_2d::solver state;
  bool mesh_loaded = false;

  read_data(args, dialogue, data);
  check_data(data, mesh, mesh_loaded);
  if (!mesh_loaded) read_mesh(data, mesh);
  check_blocking_points(data, mesh);
  check_references(data, mesh);
  // `b` and `sol` are sized by nver, so they can only be allocated after the mesh is read.
  kernel2d::alloc_after_mesh(mesh.nver, state.b, state.sol);
  // The temperature file is read only when the reader set `iopteta`, that is, when some material
  // uses a temperature table.
  if (data.opt.iopteta == 1) read_temperature(data, mesh, state.teta);
  solve(data, mesh, state);
  write_results(data, mesh, state);
}

void run(int argc, char** argv) {
  // `argv[0]`, the program name, is skipped.
  const std::vector<std::string> args(argv + 1, argv + argc);
  run(args, std::cin);
}

}  // namespace electrostatic_flat
