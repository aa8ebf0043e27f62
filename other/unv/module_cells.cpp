/*
 * Collects element labels as the element reader passes them, then builds one lookup structure for
 * them: a table indexed directly by label when the largest label is in proportion to the count,
 * otherwise a list sorted by label with each label once. The three vectors are shared state, used
 * in order: reset, add for each element, finish, then lookup. After finish only the structure that
 * was built holds data.
 */
#include "module_cells.hpp"

#include <algorithm>
#include <array>
#include <vector>

namespace module_cells {
namespace {

struct cell {
  int label, dimension, index;
};
std::vector<cell> read;                       // in file order, until finish
std::vector<std::array<int, 2>> table;        // by label, when in proportion
std::vector<cell> sorted;                     // by label, otherwise

}  // namespace

// For example, 1000 labels allow a largest label of 4 * 1000 + 4096 = 8096; a largest label of
// 10000 makes finish use the sorted list.
bool in_proportion(std::size_t largest, std::size_t count) { return largest <= 4 * count + 4096; }

void reset() {
  read.clear();
  // Swapping with an empty vector gives the memory back, where clear would keep the capacity of a
  // large earlier file.
  std::vector<std::array<int, 2>>().swap(table);
  std::vector<cell>().swap(sorted);
}

void add(int label, int dimension, int index) { read.push_back({label, dimension, index}); }

void finish() {
  int largest = 0;
  for (const auto& c : read) largest = std::max(largest, c.label);
  if (in_proportion(static_cast<std::size_t>(largest), read.size())) {
    // Slot 0 and any label not added stay {0, 0}, the answer lookup gives for an unused label; a
    // later add of the same label overwrites the earlier one.
    table.assign(static_cast<std::size_t>(largest) + 1, {0, 0});
    for (const auto& c : read) table[static_cast<std::size_t>(c.label)] = {c.dimension, c.index};
  } else {
    // Stable, so that of two entries of a label the last read comes last and is kept.
    std::stable_sort(read.begin(), read.end(), [](const cell& a, const cell& b) { return a.label < b.label; });
    for (const auto& c : read) {
      if (!sorted.empty() && sorted.back().label == c.label)
        sorted.back() = c;
      else
        sorted.push_back(c);
    }
  }
  // The file-order list is no longer needed once the table or sorted list exists.
  std::vector<cell>().swap(read);
}

std::pair<int, int> lookup(int label) {
  if (label < 1) return {0, 0};
  // A non-empty table means finish chose the table, since that branch always sizes it at least 1.
  if (!table.empty()) {
    if (static_cast<std::size_t>(label) >= table.size()) return {0, 0};
    const auto& t = table[static_cast<std::size_t>(label)];
    return {t[0], t[1]};
  }
  const auto it = std::lower_bound(sorted.begin(), sorted.end(), label,
                                   [](const cell& c, int l) { return c.label < l; });
  if (it == sorted.end() || it->label != label) return {0, 0};
  return {it->dimension, it->index};
}

}  // namespace module_cells
