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
#include "run_files.hpp"

namespace conduction_flat {

namespace {
using std::size_t;

// Interleaves a per-triangle vector (x1, y1, x2, y2, ...) for the averaging services.
std::vector<double> interleaved(const fem::array2<double>& v, int nel, std::string_view failure) {
  std::vector<double> out;
  if (!kernel2d::try_allocate([&] { out.resize(2 * static_cast<size_t>(nel)); })) module_report::stop(failure);
  for (size_t k = 1; k <= static_cast<size_t>(nel); ++k) {
    out[2 * k - 2] = v(1, k);
    out[2 * k - 1] = v(2, k);
  }
  return out;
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
  for (const auto& entry : data.rec.conduc.entries)
    kernel2d::write_subdomain_current(mesh.nver, mesh.mm, mesh.z, mesh.nsd.span(), evtu, entry.referencia, "triangle",
                                      "subdomain", "Jcn" + module_convers::string_int(entry.referencia) + ".vtu");
}

}  // namespace conduction_flat
