/*
 * Appends reference lists to condition and source blocks, keeping their parallel vectors the same
 * length, and looks up the permeability table by subdomain reference.
 */
#include "magnetic_records.hpp"

#include "electric_input.hpp"

namespace derivados {

void bc_block::append(std::span<const int> references, int mode, double value, std::string_view name,
                      std::string_view what, std::string_view reader) {
  // Room for the whole list is checked before anything is appended.
  kernel2d::check_room(refs.size(), references.size(), capacity, what, reader);
  // The name is cut once, and every reference of the list shares the same mode, value and name.
  const std::string cut = kernel2d::cut(name, name_length);
  for (const int r : references) {
    refs.push_back(r);
    modo.push_back(mode);
    valor.push_back(value);
    fname.push_back(cut);
  }
}

void source_block::append(int kind, std::span<const int> references, int mode, double value,
                          std::string_view name, std::string_view what, std::string_view reader) {
  bc_block::append(references, mode, value, name, what, reader);
  // tipo grows by the same count, so it stays aligned with refs.
  tipo.insert(tipo.end(), references.size(), kind);
}

int permeability_table::find(int reference) const {
  int found = 0;
  for (std::size_t i = 0; i < entries.size(); ++i)
    if (entries[i].refs == reference) found = static_cast<int>(i) + 1;
  return found;
}

std::vector<int> permeability_table::references() const {
  std::vector<int> r;
  // Entries keep their table order and duplicates are kept, so comprueba can report repeated
  // materials.
  for (const auto& e : entries) r.push_back(e.refs);
  return r;
}

}  // namespace derivados
