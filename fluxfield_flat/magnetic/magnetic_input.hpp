// Pieces of the data readers of the magnetic programs: the condition and source lists
// of the XML data file, and the checks that a material is physical (the materials
// themselves: material_input.hpp).
#pragma once

#include <string>
#include <string_view>

#include "magnetic_records.hpp"

namespace magnetic2d {

// Every material of the table physical: a linear constant one with positive relative
// permeabilities, an H-B one with a curve check_hb_curve accepts. Otherwise the run ends
// (status 1) with a message naming the material by its subdomain and the value.
void check_materials(const derivados::permeability_table& permagrel, const nolineal::inputs& nl);

namespace xml_input {

// The conditions under `root` (a list of conditions, each a list of choices "A
// function" / "A constant" with "Line references" and "Function name" or "Constant
// value"), appended to `block` in file order. An empty reference list writes
// "Function <label> with 0 references: skipping" (or "Constant ..."); another child name
// is the error "readxml: in <context>: case not implemented.". `echo_empty_function`:
// an empty function list first writes the empty list and its count (Neumann).
struct condition_keys {
  std::string root;
  std::string refs_key;   // "Line references", "Volumetric references", "Surface references"
  std::string label;      // "Dirichlet B.C.", "current source"
  std::string context;    // "Dirichlet", "volumetric current density"
  bool echo_empty_function = false;
};
void read_conditions(int unit, const condition_keys& keys, derivados::bc_block& block);
// The same for current densities (kind 1) or currents given as choices.
void read_sources(int unit, const condition_keys& keys, int tipo, derivados::source_block& block);

// The currents under `root` whose sources hold their references and "Constant value"
// directly (kind 2, mode 2): "<root>/<source>/<refs_key>".
void read_currents(int unit, const std::string& root, const std::string& refs_key, derivados::source_block& block);

}  // namespace xml_input

}  // namespace magnetic2d
