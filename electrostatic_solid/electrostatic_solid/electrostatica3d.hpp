// Assembly and solution of the 3D electrostatic problem -div(eps grad V) = rho on
// linear tetrahedra: the stiffness matrix in Morse storage, the loads (volume,
// surface, line and point charges, Neumann fluxes), the Dirichlet elimination and the
// ILU(0)-preconditioned conjugate gradient.
#pragma once

#include <vector>

#include "elements3d.hpp"
#include "fem_array.hpp"
#include "malla_3dp1.hpp"
#include "records.hpp"

namespace electros3d {

// What the run computes, phase by phase.
struct state {
  fem::array1<int> nrvg;                    // Dirichlet surface reference of each vertex (0 none)
  std::vector<std::vector<int>> by_function;  // vertices of each irefd reference
  std::vector<std::vector<int>> by_constant;  // vertices of each blofron reference
  fem::array1<double> teta;                 // nodal temperature (temperature-table materials)
  fem::array1<double> sol;                  // nodal potential, V
  fem::array2<double> e;                    // (3, nel) electric field, V/m
};

}  // namespace electros3d

namespace electrostatic_solid {

// nrvg from the Dirichlet faces (a face of a function reference first, else of a
// constant one; later faces overwrite earlier ones), and sol sized.
void alloc_after_mesh(const input_data& data, const kernel3d::malla_3dp1& mesh,
                      const kernel3d::local_numbering& local, electros3d::state& st);

// The stiffness matrix (values on the mesh's Morse pattern).
std::vector<double> matriz3d_orto(const input_data& data, const kernel3d::malla_3dp1& mesh,
                                  const fem::array1<double>& teta);

// Adds every load into b.
void semi3d(const input_data& data, const kernel3d::malla_3dp1& mesh, const kernel3d::local_numbering& local,
            const kernel3d::charge_lists& lists, std::span<double> b);

// Assembles, checks solvability, eliminates the Dirichlet data, solves into st.sol and
// writes the residual line.
void electrostatica3d(const input_data& data, const kernel3d::malla_3dp1& mesh,
                      const kernel3d::local_numbering& local, electros3d::state& st);

}  // namespace electrostatic_solid
