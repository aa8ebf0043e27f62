#include <array>
#include <iostream>

#include "mesh.hpp"
#include "readers.hpp"
#include "sparse_aux.hpp"

namespace comprobaciones {
namespace {

using sparse_aux::free_line;

// The way to meshes this program reads, for a file that is not one.
constexpr std::string_view mesh_advice =
    "write both meshes from a mesh generator's tetrahedral .msh with scripts/mesh-foucault-solid "
    "(docs/formats.md, \"The two meshes of foucault_solid\")";

// The header of one mesh; on a failure, the line names the file and the reason (and,
// for a file that opens but is no mfm mesh, the way to one).
bool read_header(const std::string& file, mesh::mfm_mesh& m, std::string_view which) {
  std::string why;
  const int status = mesh::mesh_read_header(file, m, &why);
  if (status == 0) return true;
  if (status != mesh::open_failed) why += "; " + std::string(mesh_advice);
  free_line(std::cout, "ERROR reading " + std::string(which) + " mesh: " + why);
  return false;
}

// The kind of one mesh against what the formulation needs: nodes numbered apart from
// the vertices, three dimensions, (lnn, lnv, lne, lnf) as expected. Each failing item
// writes its lines; returns the number of problems.
int mesh_kind_problems(const mesh::mfm_mesh& h, const std::string& file, std::string_view which,
                       const std::array<int, 4>& expected, std::string_view elements) {
  auto& out = std::cout;
  const std::string prefix = "ERROR: " + std::string(which) + " mesh: ";
  int problems = 0;
  if (h.nnod == h.nver) {
    free_line(out, prefix + "nnod == nver");
    ++problems;
  }
  if (h.dim != 3) {
    free_line(out, prefix + "dimension is not 3:", h.dim);
    ++problems;
  }
  if (std::array<int, 4>{h.lnn, h.lnv, h.lne, h.lnf} != expected) {
    free_line(out, prefix + "incorrect element type");
    free_line(out, "ERROR:    found: lnn=", h.lnn, "lnv=", h.lnv, "lne=", h.lne, "lnf=", h.lnf);
    free_line(out, "ERROR: expected: lnn=", expected[0], "lnv=", expected[1], "lne=", expected[2], "lnf=",
              expected[3]);
    ++problems;
  }
  if (problems > 0) {
    free_line(out, prefix + std::string(elements) + " elements required");
    const std::array<int, 8> header{h.nel, h.nnod, h.nver, h.dim, h.lnn, h.lnv, h.lne, h.lnf};
    free_line(out, "ERROR: " + std::string(which) + " mesh " + file + " holds " + mesh::kind_of(header) + "; " +
                       std::string(mesh_advice));
  }
  return problems;
}

}  // namespace

bool comprueba(const globales::state& g) {
  auto& out = std::cout;
  if (g.dielectric_num <= 0) {
    free_line(out, "ERROR: at least one dielectric material required");
    return false;
  }
  if (g.conductor_num <= 0) {
    free_line(out, "ERROR: at least one conductor material required");
    return false;
  }
  mesh::mfm_mesh total, diel;
  if (!read_header(g.filenamecond, total, "total")) return false;
  if (!read_header(g.filenamediel, diel, "dielectric")) return false;
  int problems = mesh_kind_problems(total, g.filenamecond, "total", {6, 4, 6, 4}, "Nedelec");
  problems += mesh_kind_problems(diel, g.filenamediel, "dielectric", {4, 4, 6, 4}, "Raviart-Thomas");
  if (problems > 0) return false;

  for (int i = 0; i < g.num_inputs; ++i)
    for (int j = i + 1; j < g.num_inputs; ++j)
      for (const int a : g.inputs[static_cast<std::size_t>(i)].refs)
        for (const int b : g.inputs[static_cast<std::size_t>(j)].refs)
          if (a == b) {
            free_line(out, "ERROR: duplicated conductor boundary reference", a);
            return false;
          }
  if (g.num_inputs == 0) free_line(out, "Warning: no intensity inputs specified");
  for (std::size_t i = 0; i < g.references.size(); ++i)
    for (std::size_t j = i + 1; j < g.references.size(); ++j)
      if (g.references[i].ref == g.references[j].ref) {
        free_line(out, "ERROR: duplicated reference", g.references[i].ref);
        return false;
      }
  // Without a boundary component the face multipliers of the non-conducting region
  // cannot be fixed, and the block system could not be sized: refuse it here, before
  // any assembly.
  if (g.ref_front_omegad.empty()) {
    free_line(out,
              "ERROR: no dielectric boundary component: at least one connected component of the "
              "boundary of the non-conducting region must be listed (\"/Boundary conditions/Dielectric "
              "boundary/Connected components\")");
    return false;
  }
  return true;
}

}  // namespace comprobaciones
