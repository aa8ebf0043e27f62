// The result files of conduction_flat: potential, electric field and current density
// as text and VTU files, with one current-density VTU file per material entry.
#pragma once

#include <string_view>

#include "fem_array.hpp"
#include "malla_2dp1.hpp"
#include "records.hpp"
#include "solver.hpp"

namespace conduction_flat {

// A per-triangle vector as text: nel, then v(1, k) and v(2, k) for k = 1..nel, in
// single precision. A file that cannot be written ends the run (status 1) and is not
// left behind.
void wrtcmpv(const fem::array2<double>& v, int nel, std::string_view file);

// Writes, in this order: fichsol (the potential, .mff text), fichsol.vtu, the field file
// (text), En.vtu (the field averaged at the vertices), the current-density file (text),
// then "Jcn" + reference + ".vtu" for each material entry (its submesh, the current
// density averaged at its vertices over its own triangles).
void write_results(const kernel2d::malla_2dp1& mesh, const input_data& data, const dcurrent_2d::state& s);

}  // namespace conduction_flat
