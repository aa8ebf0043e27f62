// Element labels of the last universal file read: column L holds (element dimension,
// index of the element within the mesh of that dimension) for the element labelled L,
// (0, 0) for labels that no element uses. Kept after the read for the group reader.
#pragma once

#include <utility>

#include "fem_array.hpp"

namespace module_cells {

fem::array2<int>& cells();
// Empties the table, so that labels of an earlier file cannot be taken for this one's.
void reset();
// (dimension, index) of an element label; (0, 0) for a label that no element uses.
std::pair<int, int> lookup(int label);

}  // namespace module_cells
