// The mesh and the nodal temperature of a run of a 2D electric program, each read in
// the format its file extension names; the programs differ only in the mesh header
// form.
#pragma once

#include <string_view>

#include "fem_array.hpp"
#include "malla_2dp1.hpp"

namespace kernel2d {

// "mfm" (text) or "mum" (binary records) through the 2D mesh reader with the header
// form `header`, "unv" through the universal-file reader (the mesh is discarded
// first), the extension lower-cased (file_extension).
// No "." stops with "Mesh file has not extension: unable to identify mesh format", any
// other extension through unrecognized_mesh_extension (status 1). A universal file
// must hold a linear-triangle mesh.
void read_mesh(std::string_view fichma, malla_2dp1& mesh, mesh_header header);

// The stop of every program for a mesh file whose extension none of its readers takes:
// "Unrecognized mesh file extension", then the extension and the file found, the
// formats the program reads (`readable`, e.g. ".mfm, .mum or .unv") and the way in for
// a mesh generator's mesh (a universal file through scripts/convert-unv). Status 1.
[[noreturn]] void unrecognized_mesh_extension(std::string_view fichma, std::string_view extension,
                                              std::string_view readable = ".mfm, .mum or .unv");

// The nodal temperature from a .mff nodal field file or from the point data
// "Temperature" of a .vtu file; the count must be nver. Failures stop with the
// "Error (temperature): ..." texts (status 1); an extension other than mff and vtu
// with `unrecognized` (the 3D programs word it "Unrecognized temperature file extension").
void read_temperature(std::string_view fichteta, int nver, fem::array1<double>& teta,
                      std::string_view unrecognized = "Unrecognized temp. file extension");

}  // namespace kernel2d
