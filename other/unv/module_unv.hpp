// The read driver of a universal file: finds datasets 2411 (nodes), 2412 (elements) and
// 2467 (groups) wherever they stand in the file, keeps the mesh of the highest element
// dimension, and numbers its vertices.
#pragma once

#include <string>
#include <string_view>

#include "fem_array.hpp"
#include "module_dataset.hpp"
#include "module_mesh.hpp"

namespace module_unv {

struct unv_file {
  std::string file_name;  // cut to 260 characters
  module_dataset::line_source lines;
};

// Reads the whole file (which must exist) and positions it at its start.
void open_unv(unv_file& unv, std::string_view filename);
// m(1..3): the meshes of element dimension 1..3; maxdim = the dimension of the mesh read.
void read_unv(unv_file& unv, fem::array1<module_mesh::unv_mesh>& m, int& maxdim);
// Positions the file just after the number line of the next dataset of that type: 0,
// or the negative end-of-file status when there is none.
int search_dataset_type(unv_file& unv, int type);
// Reads up to and including the next delimiter line: 0, or the end-of-file status.
int search_dataset_delimiter(unv_file& unv);
// Vertex numbers (mm), space dimension (dim) and vertex coordinates (z) of a mesh.
void create_vertex_data(module_mesh::unv_mesh& mesh);

}  // namespace module_unv
