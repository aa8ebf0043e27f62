// The input of conduction_solid: the condition, source and conductivity records with
// their function numbers, the option flags (with those of the total currents), and the
// file names, filled once by a data reader (readxml or endat3d) and read by the rest
// of the run.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "derivados3d.hpp"
#include "input3d.hpp"

namespace derivados3d {

// The selectable functions of the conditions and sources, and of the conductivity.
inline constexpr std::array<std::string_view, 1> conduction_functions = {"Function defined by user"};
inline constexpr std::array<std::string_view, 2> functions_cond = {"Function defined by user", "cell"};

struct conduction_records {
  const_block3d blofron;  // potential (V) per surface reference
  const_block3d blopun;   // potential (V) per vertex number (dialogue only)
  const_block3d neuman;   // normal current density (A/m^2) per surface reference
  const_block3d inten;    // total current (A) per surface reference
  charge_block carvol;    // volume source (A/m^3) per domain reference (dialogue only)
  function_block dir, neu, intf, vol;  // functions of irefd, irefn, irefi and carvol entries
  property_table3d conduc;             // electrical conductivity (S/m) per domain reference
  function_block sup, cur;             // functions of surface and line sources, of which there are none

  bool operator==(const conduction_records&) const = default;
};

}  // namespace derivados3d

namespace conduction_solid {

// The total-current conditions beside the kernel's flags: any, by function (irefi,
// intf parallel), by constant (inten).
struct current_options {
  int iopint = 0, iopint1 = 0, iopint2 = 0;
  std::vector<int> irefi;

  int nri() const { return static_cast<int>(irefi.size()); }
  bool operator==(const current_options&) const = default;
};

struct file_names {
  std::string fichma;              // mesh (.mfm or .unv)
  std::string fichsol;             // base name of the potential outputs
  std::string fichelectricfield;   // base name of the electric-field outputs
  std::string fichcurrentdensity;  // base name of the current-density outputs
  std::string fichteta;            // nodal temperature (.mff or .vtu)
  bool operator==(const file_names&) const = default;
};

struct input_data {
  derivados3d::conduction_records rec;
  electros3d::options opt;
  current_options cur;
  file_names files;

  bool operator==(const input_data&) const = default;
};

// The material property, as the database and the messages name it.
inline constexpr kernel3d::property_names conductivity{"Electrical conductivity", "electrical conductivity"};

}  // namespace conduction_solid
