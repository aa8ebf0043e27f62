/*
 * Defines the append and lookup of the condition and material records, and the electrostatic_flat
 * reader helpers: text cutting, the pure-Neumann test, and the capacity check that each append
 * runs first.
 */
#include "records.hpp"

#include "module_convers.hpp"
#include "module_report.hpp"

namespace derivados {

void const_block::append(int ref, double value, std::string_view what, std::string_view reader) {
  electrostatic_flat::check_room(referencia.size(), 1, capacity, what, reader);
  referencia.push_back(ref);
  valor.push_back(value);
}

void const_block::append(const std::vector<int>& refs, double value, std::string_view what,
                         std::string_view reader) {
  electrostatic_flat::check_room(referencia.size(), refs.size(), capacity, what, reader);
  for (const int ref : refs) {
    referencia.push_back(ref);
    valor.push_back(value);
  }
}

const property_table::entry* property_table::find(int reference) const {
  const entry* found = nullptr;
  // The scan goes on after a match, so with references 3, 5, 3 a lookup of 3 returns the third
  // entry.
  for (const auto& e : entries)
    if (e.referencia == reference) found = &e;
  return found;
}

}  // namespace derivados

namespace electrostatic_flat {

std::string cut(std::string_view text, std::size_t length) {
  return std::string(module_convers::trim(text.substr(0, length)));
}

int no_dirichlet(const input_data& data) {
  // Dirichlet counts only when iopblo is 1 and at least one function reference or constant entry
  // exists.
  const bool dirichlet =
      data.opt.iopblo == 1 && (data.opt.nrd() > 0 || data.rec.blofron.numero() > 0);
  return dirichlet ? 0 : 1;
}

void check_room(std::size_t used, std::size_t adding, std::size_t capacity,
                std::string_view what, std::string_view reader) {
  // Example: 98 entries plus 3 exceed a capacity of 100, and the message ends with (101, at most
  // 100).
  if (used + adding <= capacity) return;
  module_report::fail(std::string(reader) + ": too many entries in " + std::string(what) +
                       " (" + module_convers::string_int(static_cast<long long>(used + adding)) +
                       ", at most " + module_convers::string_int(static_cast<long long>(capacity)) +
                       ")");
}

}  // namespace electrostatic_flat
