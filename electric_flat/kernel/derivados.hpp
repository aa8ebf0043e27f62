// The electric input records of the 2D programs: constant conditions and sources
// (const_block) and one material property per subdomain (property_table). Each program
// keeps its own set of instances (its `records`) and fills them through a data reader.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace derivados {

// Constant conditions and sources: per entry a line reference, a subdomain reference or
// a vertex number (by instance), the value that applies to it and, for the total
// currents of conduction_flat, the thickness in metres through which the current
// enters (0 everywhere else).
struct const_block {
  static constexpr std::size_t capacity = 100;
  std::vector<int> referencia;
  std::vector<double> valor;
  std::vector<double> thickness;

  int numero() const { return static_cast<int>(referencia.size()); }
  // Appends one entry; a full record ends the run with a message naming `what` and
  // the reader.
  void append(int ref, double value, std::string_view what, std::string_view reader);
  // Appends the references of one condition, all with the same value (and thickness).
  void append(const std::vector<int>& refs, double value, std::string_view what,
              std::string_view reader);
  void append(const std::vector<int>& refs, double value, double thick, std::string_view what,
              std::string_view reader);

  bool operator==(const const_block&) const = default;
};

// One material property per subdomain (relative permittivity, conductivity).
struct property_table {
  static constexpr std::size_t capacity = 100;
  static constexpr std::size_t table_capacity = 100;
  static constexpr std::size_t name_length = 120;

  // Material kinds (iopermir).
  static constexpr int none = 0, function = 1, constant = 2, temperature_table = 3;

  struct entry {
    int referencia = 0;
    int iopermir = none;
    // Temperature table by columns: tab[0] the temperatures, tab[1] the values in x,
    // tab[2] the values in y, one entry per point.
    std::array<std::vector<double>, 3> tab;
    double valx = 0.0;
    double valy = 0.0;
    std::string fun;  // function name of a kind-1 entry

    int ntab() const { return static_cast<int>(tab[0].size()); }
    bool operator==(const entry&) const = default;
  };
  std::vector<entry> entries;

  int numero() const { return static_cast<int>(entries.size()); }
  // The entry that applies to a subdomain: the last one with that reference; null when
  // none has it.
  const entry* find(int reference) const;

  bool operator==(const property_table&) const = default;
};

// A material property where the solver uses it. Only a positive value has a meaning
// (a negative permittivity or conductivity gives a field of the wrong sign with no
// other sign of trouble): any other value ends the run with a message naming the
// property (`property`: "relative permittivity"), the subdomain of the material and
// the value, and for a table the temperature at which the value was interpolated.
// The constant in x (component 1) or y (2) of a constant entry:
double constant_value(const property_table::entry& e, int component, std::string_view property);
// Column 1 (x) or 2 (y) of the temperature table at `temperature`:
double table_value(const property_table::entry& e, int column, double temperature,
                   std::string_view property);

}  // namespace derivados
