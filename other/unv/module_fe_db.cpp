/*
 * Holds the element descriptors that the readers accept, in a fixed table indexed by id minus one.
 * fe_db_init fills six entries, and every other id, or any id out of range, gives a blank
 * descriptor whose empty description marks an unknown element.
 */
#include "module_fe_db.hpp"

#include <array>

namespace module_fe_db {
namespace {
std::array<fe_descriptor, fe_db_size> table;
const fe_descriptor blank{};
}  // namespace

void fe_db_init() {
  // Clearing first makes repeated initialisation give the same table.
  table = {};
  table[11 - 1] = {"Rod", 1, 2, 2, 0, 0, 1};
  table[22 - 1] = {"Tapered beam", 1, 3, 2, 0, 0, 1};
  table[41 - 1] = {"Plane Stress Linear Triangle", 2, 3, 3, 3, 0, 0};
  table[42 - 1] = {"Plane Stress Parabolic Triangle", 2, 6, 3, 3, 0, 0};
  table[111 - 1] = {"Solid Linear Tetrahedron", 3, 4, 4, 6, 4, 0};
  table[118 - 1] = {"Solid Parabolic Tetrahedron", 3, 10, 4, 6, 4, 0};
}

const fe_descriptor& fe_db(int id) {
  if (id < 1 || id > fe_db_size) return blank;
  return table[static_cast<std::size_t>(id - 1)];
}

}  // namespace module_fe_db
