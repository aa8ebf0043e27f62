// The mesh and the nodal temperature of a run, each read in the format its file
// extension names. Both steps are the same in electrostatic_flat except for the mesh
// header form.
#pragma once

#include <string_view>

#include "fem_array.hpp"
#include "malla_2dp1.hpp"

namespace conduction_flat {

// "mfm" (text) or "mum" (binary records) through the 2D mesh reader with the header
// form `header`, "unv" through the universal-file reader, the extension lower-cased.
// No "." stops with "Mesh file has not extension: unable to identify mesh format", any
// other extension with "Unrecognized mesh file extension" (status 1). A universal file
// must hold a linear-triangle mesh.
void read_mesh(std::string_view fichma, kernel2d::malla_2dp1& mesh, kernel2d::mesh_header header);

// The nodal temperature from a .mff nodal field file or from the point data
// "Temperature" of a .vtu file; the count must be nver. Failures stop with the
// "Error (temperature): ..." texts (status 1).
void read_temperature(std::string_view fichteta, int nver, fem::array1<double>& teta);

}  // namespace conduction_flat
