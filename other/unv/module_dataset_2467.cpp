/*
 * Reads permanent groups and turns them into references of the top-dimensional mesh m(maxdim). It
 * needs read_2412 to have run, for the nodes, the element meshes and the labels in module_cells.
 * Entities go into one table per dimension: nodes into table 0 keyed by node column,
 * lower-dimensional elements into table d keyed by their sorted vertex columns, and
 * top-dimensional elements into table maxdim keyed by element index. After every table is
 * finished, each vertex, edge and face of each top element is searched by the same kind of key.
 */
#include "module_dataset_2467.hpp"

#include <algorithm>
#include <array>
#include <iostream>
#include <string>
#include <vector>

#include "module_cells.hpp"
#include "module_convers.hpp"
#include "module_groups.hpp"
#include "module_report.hpp"

namespace module_dataset_2467 {
namespace {

constexpr int node_entity = 7;
constexpr int element_entity = 8;

// An integer right-adjusted in 9 columns; asterisks when it does not fit.
std::string i9(int value) {
  std::string text = module_convers::string_int(value);
  // A number wider than 9 columns prints as nine asterisks, as a fixed-width format does when a
  // value overflows.
  if (text.size() > 9) return std::string(9, '*');
  return std::string(9 - text.size(), ' ') + text;
}

}  // namespace

void order(std::span<int> sorted, std::span<const int> key) {
  std::copy(key.begin(), key.end(), sorted.begin());
  // A key of one value is already in order; keys of other lengths are copied as given.
  if (key.size() == 2 || key.size() == 3) std::sort(sorted.begin(), sorted.begin() + key.size());
}

void read_2467(module_dataset::line_source& in, fem::array1<module_mesh::unv_mesh>& m,
               int maxdim) {
  using module_convers::string_int;
  if (!m.allocated() || maxdim < 1 || static_cast<std::size_t>(maxdim) > m.size())
    module_report::fail("dataset_2467/read, meshes not allocated");
  const auto top_dim = static_cast<std::size_t>(maxdim);
  // One table per dimension, 0 to maxdim.
  module_groups::alloc_prv(top_dim + 1);
  auto& tables = module_groups::groups();
  auto& top = m(top_dim);
  const auto nel = static_cast<std::size_t>(top.nel);
  top.nrv.allocate(static_cast<std::size_t>(top.lnv), nel);
  top.nra.allocate(static_cast<std::size_t>(top.lne), nel);
  top.nrc.allocate(static_cast<std::size_t>(top.lnf), nel);
  top.nsd.allocate(nel);

  auto read_error = [](int status) { module_report::fail("dataset_2467/read, #" + string_int(status)); };
  while (!module_dataset::is_dataset_delimiter(in, true)) {
    std::array<int, 8> record{};
    if (const int status = module_dataset::read_ints(in, record); status != 0) read_error(status);
    std::string_view line;
    if (const int status = in.read_line(line); status != 0) read_error(status);
    const int group = record[0];
    // The eighth header integer is the number of entities in the group.
    const int count = record[7];
    const auto name = module_convers::trim(line.substr(0, 40));
    std::cout << "Reference number " << i9(group) << ", associated with group named \"" << name
              << "\"\n";
    if (count <= 0) {
      // A group without entities still has one more line after its name; it is read and dropped.
      if (const int status = in.read_line(line); status != 0) read_error(status);
      continue;
    }
    const std::string context = "dataset_2467/read (group " + string_int(group) + "), ";
    // Two entities to a line, read a line at a time: the count is only believed as far
    // as the file bears it out.
    std::array<int, 8> pair{};
    for (std::size_t left = static_cast<std::size_t>(count); left > 0;) {
      const std::size_t now = std::min<std::size_t>(left, 2);
      // Each line holds two entities of four integers; an odd count ends with a half line. For
      // example, a count of 3 reads 8 and then 4 integers.
      if (const int status = module_dataset::read_ints(in, std::span<int>(pair.data(), 4 * now)); status != 0)
        read_error(status);
      left -= now;
      for (std::size_t k = 0; k < 4 * now; k += 4) {
        const int type = pair[k];
        const int tag = pair[k + 1];
        if (type == node_entity) {
          if (tag < 1) module_report::fail(context + "node label " + string_int(tag) + " is not positive");
          // A label that no node has matches no element: nothing to record.
          const int column = module_mesh::node_column(top, tag);
          // An unknown node is skipped without a message, where an unknown element ends the run.
          if (column == 0) continue;
          const std::array<int, 2> row{column, group};
          module_groups::insert(tables[0], row);
        } else if (type == element_entity) {
          const auto [d, i] = module_cells::lookup(tag);
          if (d == 0)
            module_report::fail(context + "element label " + string_int(tag) +
                                " not defined in dataset 2412");
          if (d < maxdim) {
            const auto& low = m(static_cast<std::size_t>(d));
            const auto lnv = static_cast<std::size_t>(low.lnv);
            std::array<int, module_groups::max_columns> row{};
            // For example, a line element with vertex columns 7 and 3 gives the row (3, 7, group),
            // the same key that an edge 7–3 or 3–7 of a top element builds below.
            order(std::span<int>(row.data(), lnv),
                  low.nn.column(static_cast<std::size_t>(i)).first(lnv));
            row[lnv] = group;
            module_groups::insert(tables[static_cast<std::size_t>(d)], std::span<const int>(row.data(), lnv + 1));
          } else {
            // Top-dimensional elements are keyed by their index in m(maxdim).
            const std::array<int, 2> row{i, group};
            module_groups::insert(tables[top_dim], row);
          }
        }
      }
    }
  }
  for (auto& table : tables) module_groups::finish(table);

  // The keys are node columns (module_mesh::node_column): the vertices are numbered afterwards.
  auto group_of = [&](std::size_t t, std::span<const int> key) {
    const int row = module_groups::search(tables[t], key);
    // search returns a 1-based row, or 0 when the key is absent; the group number is the column
    // after the key.
    return row > 0 ? tables[t].rows[static_cast<std::size_t>(row - 1)][key.size()] : 0;
  };
  const auto lnv = static_cast<std::size_t>(top.lnv);
  // Each pass is skipped when its table has no rows, which leaves the reference arrays as
  // allocated.
  if (!tables[0].rows.empty()) {
    for (std::size_t e = 1; e <= nel; ++e)
      for (std::size_t j = 1; j <= lnv; ++j) {
        const int key = top.nn(j, e);
        top.nrv(j, e) = group_of(0, std::span<const int>(&key, 1));
      }
  }
  if (maxdim >= 2 && !tables[1].rows.empty()) {
    for (std::size_t e = 1; e <= nel; ++e)
      for (std::size_t j = 1; j <= static_cast<std::size_t>(top.lne); ++j) {
        // The two ends of local edge j, as node columns, sorted like the keys built from the line
        // elements.
        const std::array<int, 2> edge{top.nn(static_cast<std::size_t>(top.edge_vertices(1, j)), e),
                                      top.nn(static_cast<std::size_t>(top.edge_vertices(2, j)), e)};
        std::array<int, 2> key{};
        order(key, edge);
        top.nra(j, e) = group_of(1, key);
      }
  }
  if (maxdim == 3 && !tables[2].rows.empty()) {
    for (std::size_t e = 1; e <= nel; ++e)
      for (std::size_t j = 1; j <= static_cast<std::size_t>(top.lnf); ++j) {
        std::array<int, 3> face{};
        for (std::size_t k = 0; k < 3; ++k)
          face[k] = top.nn(static_cast<std::size_t>(top.face_vertices(k + 1, j)), e);
        std::array<int, 3> key{};
        order(key, face);
        top.nrc(j, e) = group_of(2, key);
      }
  }
  // Rows come in order of element index, then group number: the largest number wins.
  for (const auto& row : tables[top_dim].rows) top.nsd(static_cast<std::size_t>(row[0])) = row[1];
}

}  // namespace module_dataset_2467
