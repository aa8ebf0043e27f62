#include "records.hpp"

#include <cmath>

#include "module_convers.hpp"
#include "module_report.hpp"

namespace conduction_flat {

using module_convers::string_int;

void check_data(const input_data& data) {
  const auto& opt = data.opt;
  if (opt.iop < 1 || opt.iop > 3)
    module_report::fail("conduction_flat: area quadrature option iop = " + string_int(opt.iop) +
                         " is not 1 (barycentre), 2 (vertices) or 3 (edge midpoints)");
  if (opt.iopf != 1 && opt.iopf != 2)
    module_report::fail("conduction_flat: line quadrature option iopf = " + string_int(opt.iopf) +
                         " is not 1 (two-point Gauss) or 2 (end points)");
  if (opt.iopint != 1 || opt.iopint2 != 1) return;
  const auto& inten = data.rec.inten;
  if (static_cast<std::size_t>(inten.numero()) > dcurrent_2d::total_current_capacity)
    module_report::fail("conduction_flat: " + string_int(inten.numero()) +
                         " total-current entries, at most " +
                         string_int(static_cast<long long>(dcurrent_2d::total_current_capacity)) +
                         " can be applied");
  for (std::size_t i = 0; i < inten.referencia.size(); ++i)
    if (!(inten.thickness[i] > 0.0) || !std::isfinite(inten.thickness[i]))
      module_report::fail("conduction_flat: total current on line reference " + string_int(inten.referencia[i]) +
                           " has thickness " + module_convers::string_dbl(inten.thickness[i]) +
                           ": the thickness must be positive");
}

}  // namespace conduction_flat
