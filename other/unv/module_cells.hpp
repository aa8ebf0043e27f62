// Element labels of the last universal file read: for each label, the element's
// dimension and its index within the mesh of that dimension, (0, 0) for labels that no
// element uses. Kept after the read for the group reader.
//
// Labels come from the file and may be anything up to 2^31 - 1: they index a table
// only while the largest stays in proportion to the number of labels read, otherwise
// they are looked up in a sorted list, so memory follows what the file holds.
#pragma once

#include <cstddef>
#include <utility>

namespace module_cells {

// Whether a table indexed by labels up to `largest` is in proportion to `count`
// entries (the universal-file reader's rule for node and element labels).
bool in_proportion(std::size_t largest, std::size_t count);

// Empties the table, so that labels of an earlier file cannot be taken for this one's.
void reset();
// Records an element as it is read; a label given twice keeps its last element.
void add(int label, int dimension, int index);
// Makes the labels added since the last reset ready for lookup.
void finish();
// (dimension, index) of an element label; (0, 0) for a label that no element uses.
std::pair<int, int> lookup(int label);

}  // namespace module_cells
