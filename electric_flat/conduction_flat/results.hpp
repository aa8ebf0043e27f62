// The result files of conduction_flat: potential, electric field and current density
// as text and VTU files, with one current-density VTU file per material entry.
#pragma once

#include "malla_2dp1.hpp"
#include "records.hpp"
#include "solver.hpp"

namespace conduction_flat {

// Writes, in this order: fichsol (the potential, .mff text), fichsol.vtu, the field file
// (text, kernel2d::wrtcmpv_text), En.vtu (the field averaged at the vertices), the
// current-density file (text), then "Jcn" + reference + ".vtu" for each material entry (its submesh, the current
// density averaged at its vertices over its own triangles).
void write_results(const kernel2d::malla_2dp1& mesh, const input_data& data, const dcurrent_2d::state& s);

}  // namespace conduction_flat
