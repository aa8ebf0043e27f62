// The input of electrostatic_solid: the condition, charge and material records with
// their function numbers, the option flags, the point charges and the file names,
// filled once by a data reader (readxml or endat3d) and read by the rest of the run.
#pragma once

#include "derivados3d.hpp"

namespace derivados3d {

struct records {
  const_block3d blofron;  // Dirichlet potential per surface reference
  const_block3d blopun;   // Dirichlet potential per vertex number (blocking points)
  const_block3d neuman;   // Neumann value per surface reference
  charge_block carvol;    // volume charges per domain reference
  charge_block carsup;    // surface charges per face reference
  charge_block carcur;    // line charges per edge reference
  function_block dir, neu;            // functions of irefd and irefn
  function_block vol, sup, cur;       // functions of carvol, carsup, carcur entries
  property_table3d permirel;          // relative permittivity per domain reference

  bool operator==(const records&) const = default;
};

}  // namespace derivados3d

namespace electrostatic_solid {

struct input_data {
  derivados3d::records rec;
  electros3d::options opt;
  derivados3d::point_charges pun;
  fich_electros3d::file_names files;

  bool operator==(const input_data&) const = default;
};

}  // namespace electrostatic_solid
