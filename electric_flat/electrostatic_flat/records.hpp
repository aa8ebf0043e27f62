// The input of electrostatic_flat: the condition, source and material records, the
// option flags, the point charges and the file names, filled once by a data reader
// (readxml or endat) and read by the rest of the run.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "derivados.hpp"

namespace derivados {

// The condition and source records of one run.
struct records {
  const_block blofron;  // Dirichlet potential per line reference
  const_block blopun;   // blocking points: potential per vertex number
  const_block neuman;   // Neumann value per line reference
  const_block carvol;   // area charge density per subdomain reference
  const_block carcur;   // line charge density per line reference
  property_table permirel;  // relative permittivity per subdomain

  bool operator==(const records&) const = default;
};

}  // namespace derivados

namespace electros_2d {

// Option flags and function-condition lists set by the data readers.
struct flags {
  int iop = 0;   // area quadrature: 1 centroid, 2 vertices, other edge midpoints
  int iopf = 0;  // line quadrature: 1 two-point Gauss, 2 end points, other midpoint
  int iopblo = 0, iopblo1 = 0, iopblo2 = 0, iopblo3 = 0;  // Dirichlet: any, function, constant, points
  std::vector<int> irefd;  // line references of Dirichlet conditions by function
  std::string dirbc_func;
  int iopneu = 0, iopinneu1 = 0, iopinneu2 = 0;  // Neumann: any, function, constant
  std::vector<int> irefn;  // line references of Neumann conditions by function
  std::string neubc_func;
  int iopvol = 0, iopinvol = 0;  // area charges; 1 by function, 2 constant per subdomain
  int iopcur = 0, iopincur = 0;  // line charges; 1 by function, 2 constant per line
  int ioppun = 0;                // point charges
  int iopteta = 0;               // a material needs the nodal temperature
  int ichneu = 0;                // 1: no Dirichlet condition (pure Neumann problem)

  int nrd() const { return static_cast<int>(irefd.size()); }
  int nrn() const { return static_cast<int>(irefn.size()); }

  bool operator==(const flags&) const = default;
};

}  // namespace electros_2d

namespace cargapun {

inline constexpr std::size_t capacity = 100;

struct point_charges {
  std::vector<double> xcarpun, ycarpun, carpun;  // position in metres and value

  int ncarpun() const { return static_cast<int>(carpun.size()); }

  bool operator==(const point_charges&) const = default;
};

}  // namespace cargapun

namespace fich_electros {

inline constexpr std::size_t name_length = 245;

struct file_names {
  std::string fichma;             // mesh; its extension selects the reader
  std::string fichsol;            // potential outputs
  std::string fichelectricfield;  // electric-field outputs
  std::string fichteta;           // nodal temperature (.mff or .vtu)

  bool operator==(const file_names&) const = default;
};

}  // namespace fich_electros

namespace electrostatic_flat {

// Everything a data reader fills.
struct input_data {
  derivados::records rec;
  electros_2d::flags opt;
  cargapun::point_charges pun;
  fich_electros::file_names files;

  bool operator==(const input_data&) const = default;
};

}  // namespace electrostatic_flat
