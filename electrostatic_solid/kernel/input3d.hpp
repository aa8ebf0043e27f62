// Pieces of the data readers that the 3D static programs share: the checks made where
// entries are appended, and the parts of the XML data file and materials database that
// both read the same way (boundary conditions; the material list with one property per
// domain). Each program passes its own keys, labels and function table.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "derivados3d.hpp"
#include "free_format.hpp"

namespace kernel3d {

// A Dirichlet surface reference must lie in 1..bloqueo's 200 (message names `what`).
void check_dirichlet_references(std::span<const int> refs, std::string_view what, std::string_view reader);

// How a program names its material property: the key under a material of the database
// ("Relative permittivity") and in messages ("relative permittivity").
struct property_names {
  std::string_view key;
  std::string_view named;
};

// A constant or table material property must be a positive finite number and its
// temperatures finite; the message names the material, its domain and the value.
void check_property(const derivados3d::property_table3d::entry& e, const property_names& names,
                    std::string_view reader);

// The dialogue's temperature table of a material: the point count (without a prompt),
// then per point one answer of the temperature and the x, y, z values.
void read_table_points(free_format::answers& ask, derivados3d::property_table3d::entry& e, std::string_view reader);

namespace xml_input3d {

// The conditions of one kind under `list_path` (each child's parts are read under
// `child_prefix` + child): "A constant" (its "Surface references" and "Constant value"
// go to `block`) and "A function" (its references go to `refs`, the number of its
// "Function name" in `functions` to `funs`). A part without references writes
// "Constant " (or "Function ") + label + " with 0 references: skipping". Every part with
// references switches on `any` and its own kind; Dirichlet references are checked.
struct condition_kind {
  std::string list_path, child_prefix;
  std::string_view label;
  derivados3d::const_block3d& block;
  std::vector<int>& refs;
  derivados3d::function_block& funs;
  int &any, &by_function, &by_constant;
  bool dirichlet;
  std::span<const std::string_view> functions;
};
void read_conditions(int unit, const condition_kind& k);

// The materials: writes "Materials database", opens the database named in the data
// file, writes "Magnitudes", then one entry per child of
// "/Properties/Materials/Materials" (a constant, isotropic or orthotropic; a function;
// a temperature table, isotropic or orthotropic, of at most 100 points), each checked
// with check_property. With a table material, sets iopteta, writes "Temperature field"
// and reads the temperature file name. `on_function` is called with each function-type
// entry (a program's echo).
void read_materials(int unit, const property_names& names, derivados3d::property_table3d& table, int& iopteta,
                    std::string& fichteta,
                    void (*on_function)(const derivados3d::property_table3d::entry& e) = nullptr);

}  // namespace xml_input3d
}  // namespace kernel3d
