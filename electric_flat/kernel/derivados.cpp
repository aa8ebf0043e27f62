/*
 * Implements the record operations declared in derivados.hpp. All append overloads funnel into the
 * one that takes a thickness. The two value accessors check that a material property is positive
 * before the solver uses it.
 */
#include "derivados.hpp"

#include "electric_input.hpp"
#include "evalta.hpp"
#include "module_convers.hpp"
#include "module_report.hpp"

namespace derivados {

void const_block::append(int ref, double value, std::string_view what, std::string_view reader) {
  // Forwards with thickness 0, so the reference, value and thickness lists stay the same length.
  append(std::vector<int>{ref}, value, 0.0, what, reader);
}

void const_block::append(const std::vector<int>& refs, double value, std::string_view what,
                         std::string_view reader) {
  append(refs, value, 0.0, what, reader);
}

void const_block::append(const std::vector<int>& refs, double value, double thick, std::string_view what,
                         std::string_view reader) {
  // Room is checked for the whole list before the first push.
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

namespace {

std::string not_positive(const property_table::entry& e, std::string_view property, double value) {
  return "matel: " + std::string(property) + " " + module_convers::string_dbl(value) +
         " of the material of subdomain " + module_convers::string_int(e.referencia);
}

}  // namespace

double constant_value(const property_table::entry& e, int component, std::string_view property) {
  const double value = component == 1 ? e.valx : e.valy;
  // Written as "not greater than zero" so that a NaN fails as well as zero or a negative value.
  // Any component other than 1 reads valy.
  if (!(value > 0.0)) module_report::fail(not_positive(e, property, value) + " is not positive");
  return value;
}

double table_value(const property_table::entry& e, int column, double temperature,
                   std::string_view property) {
  // Interpolates the chosen column against the temperatures in tab[0] through evalta.
  const double value = kernel2d::evalta(e.tab[0], e.tab[static_cast<std::size_t>(column)], temperature);
  if (!(value > 0.0))
    module_report::fail(not_positive(e, property, value) + ", interpolated at temperature " +
                        module_convers::string_dbl(temperature) + ", is not positive");
  return value;
}

}  // namespace derivados
