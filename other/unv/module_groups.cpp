/*
 * Keeps the group tables in one vector shared by every caller. alloc_prv replaces them with n
 * empty tables, insert or insert_prv fill the rows, and finish sorts them and removes repeats.
 * search then finds a key by binary search, which needs the order that finish gives.
 */
#include "module_groups.hpp"

#include <algorithm>
#include <cassert>

#include "module_convers.hpp"
#include "module_report.hpp"

namespace module_groups {
namespace {
std::vector<group_table> tables;
}

std::vector<group_table>& groups() { return tables; }

void alloc_prv(std::size_t n) {
  // Swapping with an empty vector frees the old storage, which clear() would keep.
  std::vector<group_table>().swap(tables);
  tables.resize(n);
}

void insert(group_table& group, std::span<const int> row) {
  assert(row.size() <= max_columns);
  if (group.columns == 0) group.columns = row.size();
  // Zero padding makes unused columns compare equal, so sorting and repeat removal act on the used
  // columns only.
  std::array<int, max_columns> r{};
  std::copy(row.begin(), row.end(), r.begin());
  group.rows.push_back(r);
}

void insert_prv(group_table& group, std::span<const int> row, int position) {
  if (row.size() > max_columns || (group.columns != 0 && row.size() != group.columns) || position < 1 ||
      position > group.nrows() + 1)
    module_report::fail("insert_prv, a row of " + module_convers::string_int(row.size()) + " columns at position " +
                        module_convers::string_int(position) + " of a table of " +
                        module_convers::string_int(group.nrows()) + " rows of " +
                        module_convers::string_int(group.columns) + " columns");
  if (group.columns == 0) group.columns = row.size();
  std::array<int, max_columns> r{};
  std::copy(row.begin(), row.end(), r.begin());
  group.rows.insert(group.rows.begin() + (position - 1), r);
}

void finish(group_table& group) {
  std::sort(group.rows.begin(), group.rows.end());
  group.rows.erase(std::unique(group.rows.begin(), group.rows.end()), group.rows.end());
}

int search(const group_table& group, std::span<const int> key) {
  const auto n = key.size();
  auto key_less_row = [n](std::span<const int> k, const std::array<int, max_columns>& row) {
    return std::lexicographical_compare(k.begin(), k.end(), row.begin(), row.begin() + n);
  };
  // Example: rows (3,1),(3,2),(5,1) and key {3}: upper_bound stops at (5,1), the row before it is
  // (3,2), which matches, so 2 is returned.
  const auto it = std::upper_bound(group.rows.begin(), group.rows.end(), key, key_less_row);
  if (it == group.rows.begin()) return 0;
  const auto& prev = *(it - 1);
  if (!std::equal(key.begin(), key.end(), prev.begin())) return 0;
  return static_cast<int>(it - group.rows.begin());
}

}  // namespace module_groups
