/*
 * Writes the solver results. The vertex potential goes to a text file and a VTU file. The
 * per-triangle field and current density go to text files, then are interleaved and averaged at
 * the vertices for VTU. The current density is also cut per material subdomain into its own
 * submesh file, so each file averages only over that subdomain's triangles.
 */
#include "results.hpp"

#include <iostream>
#include <string>
#include <vector>

#include "allocation.hpp"
#include "module_convers.hpp"
#include "module_fem_extract_real.hpp"
#include "module_report.hpp"
#include "module_writevtu.hpp"
#include "plain_files.hpp"

namespace conduction_flat {

namespace {
using std::size_t;

// Interleaves a per-triangle vector (x1, y1, x2, y2, ...) for the averaging services.
std::vector<double> interleaved(const fem::array2<double>& v, int nel, std::string_view failure) {
  std::vector<double> out;
  // Sizing inside try_allocate turns an allocation failure into a stop with the given message.
  if (!kernel2d::try_allocate([&] { out.resize(2 * static_cast<size_t>(nel)); })) module_report::stop(failure);
  for (size_t k = 1; k <= static_cast<size_t>(nel); ++k) {
    // Triangle k, counted from 1, fills positions 2k-2 and 2k-1; for example, k = 1 fills 0 and 1.
    out[2 * k - 2] = v(1, k);
    out[2 * k - 1] = v(2, k);
  }
  return out;
}

void write_material_current(const kernel2d::malla_2dp1& mesh, const std::vector<double>& evtu, int ref) {
  namespace extract = module_fem_extract_real;
  const std::string file = "Jcn" + module_convers::string_int(ref) + ".vtu";
  fem::array2<int> mm;
  fem::array2<double> z;
  fem::array1<int> map, mapel;
  const int refs[] = {ref};
  // The submesh holds the triangles whose subdomain equals ref. map and mapel relate its vertices
  // and triangles to the full mesh.
  extract::extract_mesh(mesh.nver, mesh.mm, mesh.z, mesh.nsd.span(), refs, mm, z, map, mapel);
  // An empty mapel means no triangle carries ref, so the file is skipped with a message rather
  // than written empty.
  if (mapel.size() == 0) {
    std::cout << file << " not written: subdomain " << ref << " has no triangle in the mesh" << std::endl;
    return;
  }
  fem::array1<double> cells, nodes;
  // The two components of each submesh triangle are taken from the full-mesh interleaved vector.
  // They are then averaged only at the submesh vertices, so neighbouring materials do not mix in.
  extract::extract_field_real(map.span(), mapel.span(), evtu, cells, "cell", 2);
  extract::cell2node_real(static_cast<int>(map.size()), mm, cells.span(), nodes);
  module_writevtu::writevtu(static_cast<std::int32_t>(mm.extent2()), static_cast<std::int32_t>(z.extent2()), mm, z,
                            "triangle", nodes.span(), "Current density (A/m^2)", "vector", "node", file);
}
}  // namespace

void write_results(const kernel2d::malla_2dp1& mesh, const input_data& data, const dcurrent_2d::state& s) {
  namespace vtu = module_writevtu;
  const auto& files = data.files;
  const std::string fichsol(module_convers::trim(files.fichsol));

  kernel2d::wrtcmp(s.sol, mesh.nver, fichsol);
  vtu::writevtu(mesh.nel, mesh.nver, mesh.mm, mesh.z, "triangle", s.sol.span(), "Potential (V)", "scalar", "node",
                fichsol + ".vtu");

  kernel2d::wrtcmpv_text(s.e, mesh.nel, files.fichelectricfield);
  {
    const std::vector<double> evtu = interleaved(s.e, mesh.nel, "Error al alojar evtu en ef");
    fem::array1<double> field;
    module_fem_extract_real::cell2node_real(mesh.nver, mesh.mm, evtu, field);
    vtu::writevtu(mesh.nel, mesh.nver, mesh.mm, mesh.z, "triangle", field.span(), "Electric field (N/C)", "vector",
                  "node", "En.vtu");
  }

  kernel2d::wrtcmpv_text(s.jc, mesh.nel, files.fichcurrentdensity);
  const std::vector<double> evtu = interleaved(s.jc, mesh.nel, "Error al alojar evtu en ef");
  // One interleaved vector serves every material, and a reference listed twice writes the same Jcn
  // file twice.
  for (const auto& entry : data.rec.conduc.entries) write_material_current(mesh, evtu, entry.referencia);
}

}  // namespace conduction_flat
