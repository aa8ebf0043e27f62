// Dataset 2467 of a universal file: permanent groups of nodes and elements, turned into
// the references of the mesh that the reader returns. The group number becomes the
// reference of every vertex (nrv), edge (nra), face (nrc) and element (nsd) that the
// group holds; lower-dimensional elements give their number to the edges or faces of
// the top-dimensional elements with the same vertices. An entity in several groups
// takes the largest group number.
#pragma once

#include <span>

#include "fem_array.hpp"
#include "module_dataset.hpp"
#include "module_mesh.hpp"

namespace module_dataset_2467 {

// Reads the groups up to the closing delimiter and sets nrv, nra, nrc and nsd of
// m(maxdim). Prints one "Reference number ..." line per group.
void read_2467(module_dataset::line_source& in, fem::array1<module_mesh::unv_mesh>& m,
               int maxdim);

// sorted = key in ascending order (keys of 2 or 3 values; others are copied).
void order(std::span<int> sorted, std::span<const int> key);

}  // namespace module_dataset_2467
