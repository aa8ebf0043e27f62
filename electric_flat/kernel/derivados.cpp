#include "derivados.hpp"

#include "electric_input.hpp"

namespace derivados {

void const_block::append(int ref, double value, std::string_view what, std::string_view reader) {
  append(std::vector<int>{ref}, value, 0.0, what, reader);
}

void const_block::append(const std::vector<int>& refs, double value, std::string_view what,
                         std::string_view reader) {
  append(refs, value, 0.0, what, reader);
}

void const_block::append(const std::vector<int>& refs, double value, double thick, std::string_view what,
                         std::string_view reader) {
  kernel2d::check_room(referencia.size(), refs.size(), capacity, what, reader);
  for (const int ref : refs) {
    referencia.push_back(ref);
    valor.push_back(value);
    thickness.push_back(thick);
  }
}

const property_table::entry* property_table::find(int reference) const {
  const entry* found = nullptr;
  for (const auto& e : entries)
    if (e.referencia == reference) found = &e;
  return found;
}

}  // namespace derivados
