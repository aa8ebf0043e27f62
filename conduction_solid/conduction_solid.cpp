/*
 * Drives one run of the 3D conduction program. It reads the data from XML arguments or a dialogue,
 * checks the values, reads an mfm or unv mesh and checks the data against it. It then prepares the
 * Dirichlet lists and solves for the nodal potential, derives the per-element electric field and
 * current density, writes binary and VTU results, and last stores the mesh preprocessing. run
 * fills one input_data, one malla_3dp1 and one state in that order, and each step reads what
 * earlier steps left in state (teta, sol, e, jc and the Dirichlet lists).
 */
#include "conduction_solid.hpp"

#include <cmath>
#include <iostream>
#include <vector>

#include "bloqueo.hpp"
#include "elements3d.hpp"
#include "functions.hpp"
#include "mesh_input.hpp"
#include "module_convers.hpp"
#include "module_fem_extract_real.hpp"
#include "module_report.hpp"
#include "module_writevtu.hpp"
#include "plain_files.hpp"
#include "readers.hpp"
#include "run_files.hpp"

namespace conduction_solid {
namespace {

using module_convers::string_dbl;
using module_convers::string_int;

// values and refs are read at the same index, so refs must be at least as long as values; each
// non-finite value is passed to fail with its 1-based position and its reference.
void check_finite(std::span<const double> values, std::span<const int> refs, std::string_view what) {
  for (std::size_t i = 0; i < values.size(); ++i)
    if (!std::isfinite(values[i]))
      module_report::fail("conduction_solid: " + std::string(what) + " entry " +
                          string_int(static_cast<long long>(i) + 1) + " (reference " + string_int(refs[i]) +
                          ") has the value " + string_dbl(values[i]) + ", which is not a finite number");
}

}  // namespace

// With no arguments the data comes from the dialogue stream, which is std::cin in the command-line
// run; otherwise the arguments go to the XML reader.
void read_data(std::span<const std::string> args, std::istream& dialogue, input_data& data) {
  if (args.empty())
    endat3d(dialogue, data);
  else
    readxml(args, data);
}

void check_data(const input_data& data) {
  const auto& rec = data.rec;
  check_finite(rec.blofron.valor, rec.blofron.referencia, "Potential B.C. by constant");
  check_finite(rec.blopun.valor, rec.blopun.referencia, "potential at vertices");
  check_finite(rec.neuman.valor, rec.neuman.referencia, "Normal current density B.C. by constant");
  check_finite(rec.inten.valor, rec.inten.referencia, "Intensity B.C. by constant");
  check_finite(rec.carvol.valor, rec.carvol.referencia, "volume source");
  // A zero tolerance passes, while a negative, NaN or infinite one is refused.
  if (!std::isfinite(data.opt.epscg) || data.opt.epscg < 0.0)
    module_report::fail("conduction_solid: the conjugate-gradient tolerance " + string_dbl(data.opt.epscg) +
                        " is not a finite non-negative number");
}

// The strict cache reading and deferred storing pair with the store_preprocessing call at the end
// of run.
void leema3d(std::string_view fichma, kernel3d::malla_3dp1& mesh) {
  kernel3d::leema3d(fichma, kernel3d::mesh_form::text, mesh, kernel3d::cache_reading::strict,
                    kernel3d::cache_storing::deferred);
}

void read_mesh(std::string_view fichma, kernel3d::malla_3dp1& mesh) {
  // An mfm mesh goes through the reader above and a unv mesh through read_unv; any other extension
  // is reported together with the accepted ones.
  const auto extension = kernel2d::file_extension(fichma);
  if (!extension) module_report::stop("Mesh file has not extension: unable to identify mesh format");
  if (*extension == "mfm")
    conduction_solid::leema3d(fichma, mesh);
  else if (*extension == "unv")
    kernel3d::read_unv(fichma, mesh);
  else
    kernel2d::unrecognized_mesh_extension(fichma, *extension, ".mfm or .unv");
}

void check_against_mesh(const input_data& data, const kernel3d::malla_3dp1& mesh) {
  const auto& rec = data.rec;
  // Vertex numbers are 1-based, so with nver = 500 a vertex of 0 or 501 stops the run, while
  // references that are absent from the mesh only draw warnings below.
  if (data.opt.iopblo == 1 && data.opt.iopblo3 == 1)
    for (const int v : rec.blopun.referencia)
      if (v < 1 || v > mesh.nver)
        module_report::stop("Potential at vertex " + string_int(v) + ", which is not in the mesh (1.." +
                            string_int(mesh.nver) + ")");
  // Boundary-condition references are compared with face references, and sources and materials
  // with domain references.
  const auto present = kernel3d::references_of(mesh);
  kernel3d::warn_absent("Potential B.C. by function", data.opt.irefd, present.faces);
  kernel3d::warn_absent("Potential B.C. by constant", rec.blofron.referencia, present.faces);
  kernel3d::warn_absent("Normal current density B.C. by function", data.opt.irefn, present.faces);
  kernel3d::warn_absent("Normal current density B.C. by constant", rec.neuman.referencia, present.faces);
  kernel3d::warn_absent("Intensity B.C. by function", data.cur.irefi, present.faces);
  kernel3d::warn_absent("Intensity B.C. by constant", rec.inten.referencia, present.faces);
  kernel3d::warn_absent("volume source", rec.carvol.referencia, present.domains);
  std::vector<int> materials;
  for (const auto& e : rec.conduc.entries) materials.push_back(e.referencia);
  kernel3d::warn_absent("material", materials, present.domains);
}

// alloc_after_mesh comes first because every later step writes into st; each Dirichlet list is
// built only when its option is on, and dc3d solves with what was prepared.
void solve(const input_data& data, const kernel3d::malla_3dp1& mesh, state& st) {
  const auto local = kernel3d::calindc();
  alloc_after_mesh(data, mesh, local, st);
  if (data.opt.iopteta == 1)
    kernel2d::read_temperature(data.files.fichteta, mesh.nver, st.teta, "Unrecognized temperature file extension");
  if (data.opt.iopblo == 1 && data.opt.iopblo1 == 1)
    st.by_function = bloqueo::calprebloqueo(mesh, st.nrvg, data.opt.irefd);
  if (data.opt.iopblo == 1 && data.opt.iopblo2 == 1)
    st.by_constant = bloqueo::calprebloqueo(mesh, st.nrvg, data.rec.blofron.referencia);
  dc3d(data, mesh, local, st);
}

void cd(const input_data& data, const kernel3d::malla_3dp1& mesh, state& st) {
  st.jc.allocate(3, static_cast<std::size_t>(mesh.nel), 0.0);
  // J = σE component by component, with σ evaluated at the barycentre of the element and teta
  // passed in; for example σ = (2, 2, 1) and E = (1, 0, 3) give J = (2, 0, 3).
  for (int k = 1; k <= mesh.nel; ++k) {
    const auto sigma = conductividad::element_conductivity(data.rec.conduc, mesh, st.teta, k,
                                                           conductividad::evaluation::barycentre);
    for (std::size_t c = 1; c <= 3; ++c)
      st.jc(c, static_cast<std::size_t>(k)) = sigma[c - 1] * st.e(c, static_cast<std::size_t>(k));
  }
}

void wrtcmp(const fem::array1<double>& v, int nver, std::string_view file) {
  std::vector<float> values(static_cast<std::size_t>(nver));
  // Each value goes through single_value with the routine name, the file and its 1-based index,
  // and all nver floats are then written as one record.
  for (std::size_t i = 0; i < values.size(); ++i) values[i] = kernel2d::single_value("wrtcmp", file, i + 1, v(i + 1));
  kernel2d::write_binary_record("wrtcmp", file, nver, values);
}

void wrtcmpv(const fem::array2<double>& v, int nel, std::string_view file) {
  // Holds three floats per element, taken in storage order, while the record is written with the
  // count nel.
  std::vector<float> values(3 * static_cast<std::size_t>(nel));
  for (std::size_t i = 0; i < values.size(); ++i)
    values[i] = kernel2d::single_value("wrtcmpv", file, i + 1, v.vec()[i]);
  kernel2d::write_binary_record("wrtcmpv", file, nel, values);
}

void write_results(const input_data& data, const kernel3d::malla_3dp1& mesh, const state& st) {
  // The names are trimmed because they are also the stems of the .vtu file names.
  const std::string fichsol(module_convers::trim(data.files.fichsol));
  const std::string fichelectricfield(module_convers::trim(data.files.fichelectricfield));
  const std::string fichcurrentdensity(module_convers::trim(data.files.fichcurrentdensity));
  const auto nver = static_cast<std::size_t>(mesh.nver);
  wrtcmp(st.sol, mesh.nver, fichsol);
  module_writevtu::writevtu(mesh.nel, mesh.nver, mesh.mm, mesh.z, "tetra", st.sol.span().first(nver),
                            "Potential (V)", "scalar", "node", fichsol + ".vtu");
  wrtcmpv(st.e, mesh.nel, fichelectricfield);
  // e and jc hold the three components of each element next to each other: the flat
  // per-element field as it is.
  fem::array1<double> field;
  // The VTU output gets nodal values made from the element vectors, while the binary file written
  // above keeps the element values.
  module_fem_extract_real::cell2node_real(mesh.nver, mesh.mm, st.e.vec(), field);
  module_writevtu::writevtu(mesh.nel, mesh.nver, mesh.mm, mesh.z, "tetra", field.span(), "Electric field (V/m)",
                            "vector", "node", fichelectricfield + ".vtu");
  wrtcmpv(st.jc, mesh.nel, fichcurrentdensity);
  // One VTU file is written per conductivity entry, its reference appended to the name: reference
  // 2 gives the name followed by 2.vtu.
  for (const auto& entry : data.rec.conduc.entries)
    kernel2d::write_subdomain_current(mesh.nver, mesh.mm, mesh.z, mesh.nsd.span(), st.jc.vec(), entry.referencia,
                                      "tetra", "domain", fichcurrentdensity + string_int(entry.referencia) + ".vtu");
}

void run(std::span<const std::string> args, std::istream& dialogue) {
  input_data data;
  kernel3d::malla_3dp1 mesh;
  state st;

  read_data(args, dialogue, data);
  check_data(data);
  conduction_solid::read_mesh(data.files.fichma, mesh);
  // This comes after read_mesh because the vertex ranges and the references need the mesh.
  check_against_mesh(data, mesh);
  solve(data, mesh, st);
  std::cout << "Computing electric field" << std::endl;
  // The per-element field derived from the nodal potential fills st.e, which cd reads next.
  kernel3d::ef(mesh, st.sol, st.e);
  std::cout << "Computing current density" << std::endl;
  cd(data, mesh, st);
  std::cout << "Saving fields" << std::endl;
  write_results(data, mesh, st);
  // Only a run that got here stores the preprocessing it computed: one that stops on
  // its data leaves the mesh file as it was.
  kernel3d::store_preprocessing(mesh);
  // Standard output is flushed first so that the end message on standard error follows everything
  // printed before it.
  std::cout.flush();
  std::cerr << "normally ended execution" << std::endl;
}

void run(int argc, char** argv) {
  // The list leaves out the program name, so an empty list means the dialogue is read.
  const std::vector<std::string> args(argv + 1, argv + argc);
  run(args, std::cin);
}

}  // namespace conduction_solid
