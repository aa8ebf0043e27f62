/*
 * Validates what a data reader filled before solving. check_data ends the run on a line quadrature
 * option other than 1 or 2, or on total-current entries that are too many or have a bad thickness.
 * check_references, given the mesh, warns about condition and material references that no edge or
 * triangle carries. It can set ichneu so dc2d treats the problem as pure Neumann.
 */
#include "records.hpp"

#include <cmath>

#include "mesh_references.hpp"
#include "module_convers.hpp"
#include "module_report.hpp"
#include "readers.hpp"

namespace conduction_flat {

using module_convers::string_int;

void check_data(const input_data& data) {
  const auto& opt = data.opt;
  if (opt.iopf != 1 && opt.iopf != 2)
    module_report::fail("conduction_flat: line quadrature option iopf = " + string_int(opt.iopf) +
                         " is not 1 (two-point Gauss) or 2 (end points)");
  // The total-current checks run only when both flags are 1, the same test semi uses before
  // loading inten. Otherwise the entries are never applied and are left unchecked.
  if (opt.iopint != 1 || opt.iopint2 != 1) return;
  const auto& inten = data.rec.inten;
  if (static_cast<std::size_t>(inten.numero()) > dcurrent_2d::total_current_capacity)
    module_report::fail("conduction_flat: " + string_int(inten.numero()) +
                         " total-current entries, at most " +
                         string_int(static_cast<long long>(dcurrent_2d::total_current_capacity)) +
                         " can be applied");
  // The negated comparison also rejects NaN, because NaN > 0 is false, and isfinite rejects
  // infinity. So 0, -1, NaN or inf each ends the run. semi divides the total-current load by this
  // thickness.
  for (std::size_t i = 0; i < inten.referencia.size(); ++i)
    if (!(inten.thickness[i] > 0.0) || !std::isfinite(inten.thickness[i]))
      module_report::fail("conduction_flat: total current on line reference " + string_int(inten.referencia[i]) +
                           " has thickness " + module_convers::string_dbl(inten.thickness[i]) +
                           ": the thickness must be positive");
}

void check_references(input_data& data, const kernel2d::malla_2dp1& mesh) {
  using kernel2d::reference_kind;
  auto& opt = data.opt;
  const auto& rec = data.rec;
  const std::string dirichlet(module_convers::trim(dirichlet_block));
  const std::string neumann(module_convers::trim(neumann_block));
  // The mesh references are gathered once, and every warn_missing call below looks references up
  // in that same set.
  const kernel2d::mesh_references carried(mesh);
  carried.warn_missing(reference_kind::line, dirichlet + " by function", opt.irefd);
  carried.warn_missing(reference_kind::line, dirichlet + " by constant", rec.blofron.referencia);
  carried.warn_missing(reference_kind::line, neumann + " by function", opt.irefn);
  carried.warn_missing(reference_kind::line, neumann + " by constant", rec.neuman.referencia);
  carried.warn_missing(reference_kind::line, current_block, rec.inten.referencia);
  carried.warn_missing(reference_kind::subdomain, "material", kernel2d::references_of(rec.conduc));
  // ichneu must be set before dc2d runs, since dc2d reads it to apply the no-solution and
  // uniqueness checks.
  if (kernel2d::dirichlet_misses_mesh(carried, opt.iopblo, opt.irefd, rec.blofron.referencia)) opt.ichneu = 1;
}

}  // namespace conduction_flat
