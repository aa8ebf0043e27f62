#include "module_cells.hpp"

namespace module_cells {
namespace {
fem::array2<int> table;
}

fem::array2<int>& cells() { return table; }

void reset() { table.deallocate(); }

std::pair<int, int> lookup(int label) {
  if (label < 1 || static_cast<std::size_t>(label) > table.extent2()) return {0, 0};
  const auto l = static_cast<std::size_t>(label);
  return {table(1, l), table(2, l)};
}

}  // namespace module_cells
