/*
 * Reads node records until the dataset delimiter, two lines each: four integers with the node
 * label first, then the three coordinates. Labels and coordinates are gathered in file order and
 * handed to module_mesh::set_nodes in one call. The delimiter check steps back over a line that is
 * not a delimiter, so that read_ints reads it again as the record.
 */
#include "module_dataset_2411.hpp"

#include <array>
#include <vector>

#include "module_convers.hpp"
#include "module_report.hpp"

namespace module_dataset_2411 {

void read_2411(module_dataset::line_source& in, module_mesh::unv_mesh& mesh) {
  using module_convers::string_int;
  // Gathered as read, so that memory follows the records the file holds, not its labels.
  std::vector<int> labels;
  std::vector<double> xyz;
  while (!module_dataset::is_dataset_delimiter(in, true)) {
    std::array<int, 4> record{};
    std::array<double, 3> x{};
    int status = module_dataset::read_ints(in, record);
    if (status == 0) status = module_dataset::read_reals(in, x);
    if (status == module_dataset::non_finite_status)
      module_report::fail("dataset_2411/read, not a finite number on line " + string_int(in.line()));
    // The specific message for a non-finite coordinate comes first, because the general one below
    // would otherwise take every status.
    if (status != 0) module_report::fail("dataset_2411/read, #" + string_int(status));
    const int label = record[0];
    if (label < 1)
      module_report::fail("dataset_2411/read (node label " + string_int(label) +
                          "), labels must be positive");
    labels.push_back(label);
    xyz.insert(xyz.end(), x.begin(), x.end());
  }
  module_mesh::set_nodes(mesh, labels, xyz);
}

}  // namespace module_dataset_2411
