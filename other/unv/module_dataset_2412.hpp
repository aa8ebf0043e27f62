// Dataset 2412 of a universal file: the elements, sorted into one mesh per element
// dimension, each with its nodes in local order (vertices first, then one mid-edge
// node per edge in local edge order) and positive orientation.
#pragma once

#include <span>
#include <string_view>

#include "fem_array.hpp"
#include "module_dataset.hpp"
#include "module_mesh.hpp"

namespace module_dataset_2412 {

// Reads the element records up to the closing delimiter into m(d) (d = element
// dimension, 1..3) and module_cells::cells; maxdim = the highest dimension read (0 when
// the dataset holds no element). The node coordinates are taken from the last mesh.
void read_2412(module_dataset::line_source& in, fem::array1<module_mesh::unv_mesh>& m,
               int& maxdim);

// Puts the node labels of one element of `mesh` in local order and orientation, using
// the coordinates of node_mesh. False when a quadratic element's mid-edge nodes cannot
// be matched to its edges (the labels are then left as read).
[[nodiscard]] bool reorder_nodes(const module_mesh::unv_mesh& node_mesh,
                                 const module_mesh::unv_mesh& mesh, std::span<int> nodes);

// Stores a count ("LNN", "LNV", "LNE" or "LNF") in the mesh: a count still <= 0 takes
// the value, a different one ends the run.
void check_and_set(module_mesh::unv_mesh& mesh, std::string_view name, int value);

}  // namespace module_dataset_2412
