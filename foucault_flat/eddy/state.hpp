// The state of one eddy-current run after the data are read: the tables built from the
// records once the mesh is known, and the complex system with its solution and fields.
#pragma once

#include <complex>
#include <vector>

#include "fem_array.hpp"
#include "malla_2dp1.hpp"
#include "records.hpp"
#include "skyline.hpp"
#include "tables.hpp"  // the Dirichlet and Neumann tables of the magnetic library

namespace eddy {

using complex = std::complex<double>;

// The triangles of one solid conductor (a triangle of a domain two conductors share is
// in both) and their total area (m²).
struct conductor_elements {
  std::vector<int> elements;
  double area = 0.0;
};

// Flags per domain reference 1..imaxnsd.
struct domain_flags {
  std::vector<char> modocond;  // the domain does not conduct
  std::vector<char> jsdata;    // the domain carries a stranded source
  bool non_conducting(int ref) const { return modocond[static_cast<std::size_t>(ref)] != 0; }
  bool stranded(int ref) const { return jsdata[static_cast<std::size_t>(ref)] != 0; }
};

// Built by punteros (and preveddy) from the records and the mesh.
struct tables {
  int imaxnsd = 0;                           // largest permeability reference
  domain_flags domains;
  sourcevolumic::elements sources;           // triangles and area of each stranded source
  std::vector<conductor_elements> voltage;   // per voltage-driven conductor
  std::vector<conductor_elements> current;   // per current-driven conductor
  dirichlet::table dirichlet;                // Dirichlet vertices
  neumann::edge_table neumann;               // Neumann edges
};

// The complex system and what is derived from its solution.
struct solver {
  double omega = 0.0;                        // angular frequency (rad/s)
  kernel2d::complex_skyline_system system;   // lower profile; LDLᵀ factors after the factorisation
  fem::array1<complex> b;                    // load; the solve overwrites it with the solution
  fem::array1<complex> sol;                  // A_z at the vertices (Wb/m)
  fem::array2<complex> rotu;                 // (2, nel) B per triangle (T)
  fem::array2<complex> rotuh;                // (2, nel) H per triangle (A/m)
  fem::array2<complex> co;                   // conductor voltage drops of the impedance computation
  std::vector<complex> pot_int;              // RMS voltage drop of each current-driven conductor (V/m)
};

}  // namespace eddy
