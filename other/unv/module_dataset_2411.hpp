// Dataset 2411 of a universal file: the nodes.
#pragma once

#include "module_dataset.hpp"
#include "module_mesh.hpp"

namespace module_dataset_2411 {

// Reads the node records up to the closing delimiter into the nodes of the mesh
// (module_mesh::set_nodes). A label given twice keeps its last coordinates; a label
// below 1 or a coordinate that is not finite ends the run.
void read_2411(module_dataset::line_source& in, module_mesh::unv_mesh& mesh);

}  // namespace module_dataset_2411
