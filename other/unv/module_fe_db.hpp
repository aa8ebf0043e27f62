// The element types a universal file may hold, indexed by their FE descriptor id.
#pragma once

#include <string>

namespace module_fe_db {

struct fe_descriptor {
  std::string description;  // empty when the id is not supported
  int dim = 0;
  int lnn = 0, lnv = 0, lne = 0, lnf = 0;
  int has_beam_record = 0;  // 1: the element record has a line of beam data
};

inline constexpr int fe_db_size = 232;

// Fills the table (always the same six types).
void fe_db_init();
// The entry of a descriptor id; a blank entry for unsupported ids and for ids outside
// 1..fe_db_size.
const fe_descriptor& fe_db(int id);

}  // namespace module_fe_db
