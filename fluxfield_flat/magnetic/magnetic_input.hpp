// Pieces of the data readers of the magnetic programs: the condition and source lists
// of the XML data file, one material of the materials database (linear permeability or
// H-B curve, from the database or from a GR2 file), the GR2 curve file itself, and the
// checks that a material is physical.
#pragma once

#include <string>
#include <string_view>

#include "magnetic_records.hpp"

namespace magnetic2d {

// A relative permeability that is not positive ends the run (status 1) with a message
// naming the material and the value.
void check_permeability(const derivados::permeability_table::entry& e, std::string_view material);

// Reads the H-B curve of a GR2 file (one signal: the point count, the H values, then
// the B values on a new line). More than one signal is the error "readxml: too much
// signals in the file <path>. Only one supported"; a point count or values that cannot
// be read stop with "ERROR: /H-B table/From file: GR2 file format failure"; a file that
// cannot be opened, or whose signal count cannot be read, ends the run naming it. All
// end with status 1.
derivados::hb_curve read_gr2(const std::string& path);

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

// One material of the data file: the child `name` of "/Properties/Materials/Materials"
// (its subdomain reference) and its material in the database `udb`. A linear material
// fills `e`; an H-B material gets the next curve of `table.hb` and of `nl.idnolin`, sets
// nl.iopdli, and reads the tolerance (key `tolerance_key`) and the maximum number of
// iterations from the data file. Every material is checked (positive permeability,
// usable H-B curve).
void read_material(int unit, int udb, const std::string& name, const std::string& tolerance_key,
                   derivados::permeability_table::entry& e, derivados::permeability_table& table,
                   nolineal::inputs& nl);

}  // namespace xml_input

}  // namespace magnetic2d
