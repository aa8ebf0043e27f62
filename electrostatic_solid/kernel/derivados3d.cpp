/*
 * Implements the record helpers. The appends check room for a whole span of references, then push
 * one entry per reference with the shared value. function_block sets function numbers and derives
 * common_fun, and the two lookups turn a reference or a function name into a 1-based position,
 * with 0 for not found.
 */
#include "derivados3d.hpp"

#include "electric_input.hpp"
#include "module_convers.hpp"

namespace derivados3d {

void check_room(std::size_t used, std::size_t adding, std::size_t room, std::string_view what,
                std::string_view reader) {
  kernel2d::check_room(used, adding, room, what, reader);
}

void const_block3d::append(std::span<const int> refs, double value, std::string_view what,
                           std::string_view reader) {
  // Room is checked once for the whole span, so every pushed reference gets its value and the
  // parallel vectors keep one length.
  check_room(referencia.size(), refs.size(), capacity, what, reader);
  for (const int r : refs) {
    referencia.push_back(r);
    valor.push_back(value);
  }
}

void charge_block::append(std::span<const int> refs, double value, int kind_of_entries, std::string_view what,
                          std::string_view reader) {
  check_room(referencia.size(), refs.size(), capacity, what, reader);
  for (const int r : refs) {
    referencia.push_back(r);
    valor.push_back(value);
    kind.push_back(kind_of_entries);
  }
}

void function_block::set(std::size_t from, std::size_t count, int number) {
  // Positions at or past capacity are skipped without notice: from 98 with count 5 sets only
  // positions 98 and 99.
  for (std::size_t p = from; p < from + count && p < capacity; ++p) fun[p] = number;
}

void function_block::set_common(std::size_t count, const std::vector<int>* kind) {
  common_fun = 0;
  for (std::size_t i = 0; i < count; ++i) {
    // kind, when given, must hold at least count entries. Example: fun 3, 5, 3 with kind 0, 1, 0
    // gives 3, while the same fun without kind gives -1.
    if (kind != nullptr && (*kind)[i] == 1) continue;
    if (common_fun == 0) {
      common_fun = fun[i];
    } else if (common_fun != fun[i]) {
      common_fun = -1;
      return;
    }
  }
}

int property_table3d::find(int reference) const {
  int found = 0;
  for (std::size_t i = 0; i < entries.size(); ++i)
    if (entries[i].referencia == reference) found = static_cast<int>(i) + 1;
  return found;
}

int function_number(std::string_view name, std::span<const std::string_view> table) {
  const auto wanted = module_convers::trim(name);
  for (std::size_t i = 0; i < table.size(); ++i)
    if (module_convers::trim(table[i]) == wanted) return static_cast<int>(i) + 1;
  return 0;
}

}  // namespace derivados3d
