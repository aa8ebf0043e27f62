/*
 * Drives one electrostatic run through fixed phases: data from the argument list or from a
 * dialogue, checks of the data, the mesh, checks of the data against that mesh, assembly and
 * solution, the error of a built-in example, the field and the output files. The phases share one
 * input_data, one malla_3dp1 and one electros3d::state created in run, and each phase reads what
 * earlier ones filled, so their order in run must be kept. The mesh_loaded flag, passed through
 * check_data, tells run whether the mesh still has to be read. A failed check ends in
 * module_report::halt or stop before any result is written.
 */
#include "electrostatic_solid.hpp"

#include <algorithm>
#include <array>
#include <iostream>
#include <vector>

#include "bloqueo.hpp"
#include "comprobaciones.hpp"
#include "elements3d.hpp"
#include "functions.hpp"
#include "mesh.hpp"
#include "mesh_input.hpp"
#include "module_convers.hpp"
#include "module_fem_extract_real.hpp"
#include "module_report.hpp"
#include "module_writevtu.hpp"
#include "plain_files.hpp"
#include "readers.hpp"
#include "run_files.hpp"

namespace electrostatic_solid {
namespace {

// The vertex count for the blocking vertex, from the mesh itself: the head of an mfm
// (text) or mum (records) file, whose second value is the count the mesh reader
// takes; any other mesh (a universal file) is loaded here, and a name the mesh reader
// does not know stops with its message.
int vertex_count(const input_data& data, kernel3d::malla_3dp1& mesh, bool& mesh_loaded, int& nver) {
  const auto& fichma = data.files.fichma;
  const auto ext = kernel2d::file_extension(fichma);
  // Only the heads of mfm and mum files are read directly; for any other extension the whole mesh
  // is loaded now, and mesh_loaded spares run a second read of the same file.
  if (ext != "mfm" && ext != "mum") {
    kernel3d::read_mesh(fichma, mesh);
    mesh_loaded = true;
    nver = mesh.nver;
    return 0;
  }
  // The first two integers of the file head; only the second, the vertex count, is handed back
  // through nver, next to the reader's status.
  std::array<int, 2> head{};
  const int status = ext == "mum" ? mesh::mesh_read_array_unformatted(fichma, 2, head)
                                  : mesh::mesh_read_array_formatted(fichma, 2, head);
  nver = head[1];
  return status;
}

}  // namespace

// An empty argument list selects the interactive dialogue (endat3d) on the given stream; any
// argument sends the whole list to readxml instead.
void read_data(std::span<const std::string> args, std::istream& dialogue, input_data& data) {
  if (args.empty())
    endat3d(dialogue, data);
  else
    readxml(args, data);
}

void check_data(input_data& data, kernel3d::malla_3dp1& mesh, bool& mesh_loaded) {
  // cout is flushed before the cerr line so the failure message comes after all output already
  // written.
  if (!comprobaciones::comprueba(data)) {
    std::cout.flush();
    std::cerr << "Input data check failed" << std::endl;
    module_report::halt("Input data check failed");
  }
  std::cout << "Input data check passed" << std::endl;
  // The common function numbers are computed only after the data have passed their checks.
  comprobaciones::calculate_funs(data);
  // The vertex count reaches blocking_node as a callback, so reading the mesh head, or loading a
  // universal mesh, is left to it; a negative result means no blocking vertex could be assigned.
  const int blocking = comprobaciones::blocking_node(
      data, [&](int& nver) { return vertex_count(data, mesh, mesh_loaded, nver); });
  if (blocking < 0) {
    std::cout.flush();
    std::cerr << "Error assigning blocking node" << std::endl;
    module_report::halt("Error assigning blocking node");
  }
}

void check_against_mesh(input_data& data, const kernel3d::malla_3dp1& mesh) {
  // Blocking points name 1-based vertices, so valid values run from 1 to nver; with nver 500,
  // vertex 0 or 501 stops the run.
  for (const int v : data.rec.blopun.referencia)
    if (v < 1 || v > mesh.nver)
      module_report::stop("Blocking point at vertex " + module_convers::string_int(v) +
                          ", which is not in the mesh (1.." + module_convers::string_int(mesh.nver) + ")");
  // References the mesh carries, split by entity: faces serve boundary data and surface sources,
  // domains serve volume sources and materials, edges serve line sources.
  const auto present = kernel3d::references_of(mesh);
  const auto& rec = data.rec;
  kernel3d::warn_absent("Dirichlet B.C. by function", data.opt.irefd, present.faces);
  kernel3d::warn_absent("Dirichlet B.C. by constant", rec.blofron.referencia, present.faces);
  kernel3d::warn_absent("Neumann B.C. by function", data.opt.irefn, present.faces);
  kernel3d::warn_absent("Neumann B.C. by constant", rec.neuman.referencia, present.faces);
  kernel3d::warn_absent("volume source", rec.carvol.referencia, present.domains);
  kernel3d::warn_absent("surface source", rec.carsup.referencia, present.faces);
  kernel3d::warn_absent("line source", rec.carcur.referencia, present.edges);
  // Material references are copied out of the permittivity entries into a plain list for the same
  // presence check.
  std::vector<int> materials;
  for (const auto& e : rec.permirel.entries) materials.push_back(e.referencia);
  kernel3d::warn_absent("material", materials, present.domains);

  const auto on_mesh = [&](int r) { return present.faces.contains(r); };
  const auto& irefd = data.opt.irefd;
  const auto& blofron = rec.blofron.referencia;
  // Returns unless strong Dirichlet data are on, at least one Dirichlet reference was given, and
  // none of them, by function or by constant, lies on a mesh face; irefd {3} on a mesh whose faces
  // carry only 1 and 2 goes on to the warning.
  if (data.opt.iopblo != 1 || (irefd.empty() && blofron.empty()) || std::any_of(irefd.begin(), irefd.end(), on_mesh) ||
      std::any_of(blofron.begin(), blofron.end(), on_mesh))
    return;
  std::cout << "Warning: no Dirichlet B.C. reference is on a face of the mesh: the problem is a pure Neumann one"
            << std::endl;
  // Here the count comes straight from the loaded mesh, so this callback always reports success.
  const auto from_mesh = [&](int& nver) {
    nver = mesh.nver;
    return 0;
  };
  // With the Dirichlet data off the mesh, the blocking vertex is assigned again as for data
  // without Dirichlet conditions.
  if (comprobaciones::assign_blocking_node(data, from_mesh) < 0) {
    std::cout.flush();
    std::cerr << "Error assigning blocking node" << std::endl;
    module_report::halt("Error assigning blocking node");
  }
}

void solve(const input_data& data, const kernel3d::malla_3dp1& mesh, electros3d::state& st) {
  // Local face numbering of the tetrahedron, shared by the nrvg setup and by the load assembly.
  const auto local = kernel3d::calindc();
  // Sets nrvg, which calprebloqueo reads below, and sizes sol before the solver writes into it.
  alloc_after_mesh(data, mesh, local, st);
  // Nodal temperatures are read only when the reader set iopteta, that is when some material uses
  // a temperature table.
  if (data.opt.iopteta == 1) kernel2d::read_temperature(data.files.fichteta, mesh.nver, st.teta,
                                                        "Unrecognized temperature file extension");
  // Vertex lists per Dirichlet reference, one set for function data and one for constant data,
  // each built only when that input kind was chosen.
  if (data.opt.iopblo == 1 && data.opt.iopblo1 == 1) st.by_function = bloqueo::calprebloqueo(mesh, st.nrvg, data.opt.irefd);
  if (data.opt.iopblo == 1 && data.opt.iopblo2 == 1)
    st.by_constant = bloqueo::calprebloqueo(mesh, st.nrvg, data.rec.blofron.referencia);
  electrostatica3d(data, mesh, local, st);
}

void exact_error(const input_data& data, const kernel3d::malla_3dp1& mesh, const electros3d::state& st) {
  const auto& rec = data.rec;
  bool example = false;
  // A built-in example is recognised by any of the five function blocks having a common function
  // number above 1; otherwise there is no exact potential and nothing is written.
  for (const auto* f : {&rec.dir, &rec.neu, &rec.vol, &rec.sup, &rec.cur}) example = example || f->common_fun > 1;
  if (!example) return;
  const auto n = static_cast<std::size_t>(mesh.nver);
  std::vector<double> vexac(n), err(n);
  // Mesh arrays are 1-based (z(axis, vertex), sol(i)) while the vectors are 0-based, hence the i -
  // 1 on every store.
  for (std::size_t i = 1; i <= n; ++i) {
    vexac[i - 1] = fexac(rec, mesh.z(1, i), mesh.z(2, i), mesh.z(3, i));
    err[i - 1] = std::abs(vexac[i - 1] - st.sol(i));
  }
  // The vertices that hold the charges in the reference meshes of the point examples.
  std::vector<std::size_t> charged;
  if (rec.dir.common_fun == 7) charged = {376, 193};
  if (rec.dir.common_fun == 6) charged = {1292};
  // At each listed vertex the computed value stands in as exact and the error as zero, so neither
  // norm uses the exact potential there; a listed number above n is skipped.
  for (const std::size_t v : charged)
    if (v <= n) {
      vexac[v - 1] = st.sol(v);
      err[v - 1] = 0.0;
    }
  const double xnorexac = kernel3d::norl2_3d(mesh, vexac);
  const double xnorerr = kernel3d::norl2_3d(mesh, err);
  // A zero exact norm would make the ratio a division by zero, so the run reports no percentage
  // instead.
  if (xnorexac == 0.0) {
    std::cout << "Relative error (%): not available, the exact potential of this example is 0" << std::endl;
    return;
  }
  // An error norm of 0.02 against an exact norm of 4 prints 0.5.
  std::cout << "Relative error (%) " << module_convers::string_dbl(100 * xnorerr / xnorexac) << std::endl;
}

void write_results(const input_data& data, const kernel3d::malla_3dp1& mesh, const electros3d::state& st) {
  // Both names are trimmed; each VTU file adds its suffix to the same name.
  const std::string fichsol(module_convers::trim(data.files.fichsol));
  const std::string fichgradsol(module_convers::trim(data.files.fichgradsol));
  const auto nver = static_cast<std::size_t>(mesh.nver);
  kernel2d::wrtcmp(st.sol, mesh.nver, fichsol);
  // Only the first nver values of sol go to the VTU writer, as a point field on tetra cells.
  module_writevtu::writevtu(mesh.nel, mesh.nver, mesh.mm, mesh.z, "tetra", st.sol.span().first(nver),
                            "Potential (V)", "scalar", "node", fichsol + ".vtu");
  // The field is written per element by wrtcmpv, then turned into nodal values by cell2node_real
  // for the VTU file.
  kernel3d::wrtcmpv(mesh.nel, st.e, fichgradsol);
  // e holds the three components of each element next to each other: the cell field as it is.
  fem::array1<double> field;
  module_fem_extract_real::cell2node_real(mesh.nver, mesh.mm, st.e.vec(), field);
  module_writevtu::writevtu(mesh.nel, mesh.nver, mesh.mm, mesh.z, "tetra", field.span(), "Electric field (V/m)",
                            "vector", "node", fichgradsol + ".vtu");
}

void run(std::span<const std::string> args, std::istream& dialogue) {
  input_data data;
  kernel3d::malla_3dp1 mesh;
  electros3d::state st;
  bool mesh_loaded = false;

  read_data(args, dialogue, data);
  check_data(data, mesh, mesh_loaded);
  // The mesh is read here only when check_data did not already load it for a universal file.
  if (!mesh_loaded) kernel3d::read_mesh(data.files.fichma, mesh);
  check_against_mesh(data, mesh);
  solve(data, mesh, st);
  exact_error(data, mesh, st);
  // The field is derived from the solved potential before write_results, which needs st.e.
  kernel3d::ef(mesh, st.sol, st.e);
  write_results(data, mesh, st);
  // Only a run that got here stores the preprocessing it computed: one that stops on
  // its data leaves the mesh file as it was.
  kernel3d::store_preprocessing(mesh);
  // Flushing cout first keeps the closing cerr line after all standard output.
  std::cout.flush();
  std::cerr << "End of the execution" << std::endl;
}

void run(int argc, char** argv) {
  // The program name is dropped; whatever remains decides between XML and dialogue input.
  const std::vector<std::string> args(argv + 1, argv + argc);
  run(args, std::cin);
}

}  // namespace electrostatic_solid
