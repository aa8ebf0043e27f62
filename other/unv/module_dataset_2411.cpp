#include "module_dataset_2411.hpp"

#include <array>

#include "module_convers.hpp"
#include "module_report.hpp"

namespace module_dataset_2411 {

void read_2411(module_dataset::line_source& in, module_mesh::unv_mesh& mesh) {
  using module_convers::string_int;
  while (!module_dataset::is_dataset_delimiter(in, true)) {
    std::array<int, 4> record{};
    std::array<double, 3> x{};
    int status = module_dataset::read_ints(in, record);
    if (status == 0) status = module_dataset::read_reals(in, x);
    if (status != 0) module_report::fail("dataset_2411/read, #" + string_int(status));
    const int label = record[0];
    if (label < 1)
      module_report::fail("dataset_2411/read (node label " + string_int(label) +
                          "), labels must be positive");
    const auto col = static_cast<std::size_t>(label);
    module_mesh::reserve_column(mesh.node_coords, 3, col);
    if (mesh.node_defined.size() <= col) mesh.node_defined.resize(mesh.node_coords.extent2() + 1);
    for (std::size_t k = 0; k < 3; ++k) mesh.node_coords(k + 1, col) = x[k];
    mesh.node_defined[col] = true;
    if (label > mesh.nnod) mesh.nnod = label;
  }
}

}  // namespace module_dataset_2411
