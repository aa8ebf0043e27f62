// The input of conduction_flat: the condition records, the conductivities, the option
// flags and the file names, filled once by a data reader (readxml or endat) and read by
// the rest of the run.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "derivados.hpp"
#include "malla_2dp1.hpp"

namespace derivados {

// The condition records and the conductivities of one run.
struct records {
  const_block blofron;     // Dirichlet potential (V) per line reference
  const_block blopun;      // blocking points: potential (V) per vertex number
  const_block neuman;      // normal current density (A/m^2) per line reference
  const_block inten;       // total current (A) entering through a line reference, with its thickness
  property_table conduc;   // conductivity per subdomain

  bool operator==(const records&) const = default;
};

}  // namespace derivados

namespace dcurrent_2d {

// Total-current entries that can be applied (one summed line length each).
inline constexpr std::size_t total_current_capacity = 50;

// Option flags and function-condition lists set by the data readers.
struct options {
  int iop = 0;   // area quadrature: 1 barycentre, 2 vertices, other edge midpoints
  int iopf = 0;  // line quadrature: 1 two-point Gauss, 2 end points
  int iopblo = 0, iopblo1 = 0, iopblo2 = 0, iopblo3 = 0;  // Dirichlet: any, function, constant, points
  std::vector<int> irefd;  // line references of the Dirichlet condition by function
  std::string dirbc_func;
  int iopneu = 0, iopinneu1 = 0, iopinneu2 = 0;  // normal current density: any, function, constant
  std::vector<int> irefn;  // line references of the Neumann condition by function
  std::string neubc_func;
  int iopint = 0, iopint2 = 0;  // total currents given; given by constants (inten)
  int iopteta = 0;              // a material needs the nodal temperature
  int ichneu = 0;               // 1: no Dirichlet line condition (pure Neumann problem)

  int nrd() const { return static_cast<int>(irefd.size()); }
  int nrn() const { return static_cast<int>(irefn.size()); }

  bool operator==(const options&) const = default;
};

}  // namespace dcurrent_2d

namespace fich_electros {

inline constexpr std::size_t name_length = 245;

struct file_names {
  std::string fichma;              // mesh; its extension selects the reader
  std::string fichsol;             // potential outputs
  std::string fichelectricfield;   // electric-field output (per triangle)
  std::string fichcurrentdensity;  // current-density output (per triangle)
  std::string fichteta;            // nodal temperature (.mff or .vtu)

  bool operator==(const file_names&) const = default;
};

}  // namespace fich_electros

namespace conduction_flat {

// Everything a data reader fills.
struct input_data {
  derivados::records rec;
  dcurrent_2d::options opt;
  fich_electros::file_names files;

  bool operator==(const input_data&) const = default;
};

// Checks what the solver cannot work with, before the mesh is read: the line quadrature
// option (iopf 1 or 2), at most 50 total-current entries, and a positive thickness for
// each. A failure ends the run with an ERROR line (status 1). Any area quadrature
// option other than 1 (barycentre) and 2 (vertices) takes the edge midpoints.
void check_data(const input_data& data);

// One warning line for each condition and material entry whose reference is on no edge
// or triangle of the mesh. Dirichlet data none of which is on the mesh make the problem
// a pure Neumann one (ichneu = 1), with the checks of such a problem.
void check_references(input_data& data, const kernel2d::malla_2dp1& mesh);

}  // namespace conduction_flat
