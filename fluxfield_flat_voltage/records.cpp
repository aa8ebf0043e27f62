/*
 * Finds the first potential-drop couple holding a given conductor by scanning the couples.
 */
#include "records.hpp"

namespace derivados {

int potential_drop_table::couple_of(int i) const {
  for (std::size_t q = 0; q < couples.size(); ++q)
    if (couples[q].first == i || couples[q].second == i) return static_cast<int>(q) + 1;
  return 0;
}

}  // namespace derivados
