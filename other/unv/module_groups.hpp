// Group tables of a universal file: rows of key columns (labels, or an element index)
// followed by a group number, kept in ascending lexicographic order without repeats.
#pragma once

#include <array>
#include <span>
#include <vector>

namespace module_groups {

inline constexpr std::size_t max_columns = 4;

struct group_table {
  std::size_t columns = 0;  // key columns + the group number
  // Rows in use; columns beyond `columns` are 0. In order once finish() has run.
  std::vector<std::array<int, max_columns>> rows;
  int nrows() const { return static_cast<int>(rows.size()); }
};

// The tables of the last group read (1-based: table k is groups()[k - 1]).
std::vector<group_table>& groups();
// Drops any earlier tables and leaves n empty ones.
void alloc_prv(std::size_t n);
// Adds a row (key columns, then the group number). Rows may come in any order;
// finish() sorts them and drops repeated rows.
void insert(group_table& group, std::span<const int> row);
// Puts row at `position` (1..nrows+1), the rows from there one place down. Rows added
// this way keep the order the caller gives them.
void insert_prv(group_table& group, std::span<const int> row, int position);
void finish(group_table& group);
// Index (1-based) of the row with the largest group number among those whose key
// columns equal `key` (as many columns as key has); 0 when there is none.
int search(const group_table& group, std::span<const int> key);

}  // namespace module_groups
