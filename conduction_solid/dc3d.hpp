// Assembly and solution of the 3D conduction problem -div(sigma grad V) = f on linear
// tetrahedra: the vertices of the potential conditions, the surfaces of the total
// currents and their areas, the conductivity matrix in Morse storage, the loads
// (volume sources, normal current densities, total currents spread uniformly over
// their surfaces), the elimination of the potentials and the ILU(0)-preconditioned
// conjugate gradient.
#pragma once

#include <span>
#include <vector>

#include "elements3d.hpp"
#include "fem_array.hpp"
#include "malla_3dp1.hpp"
#include "records.hpp"

namespace conduction_solid {

// What the run computes, phase by phase.
struct state {
  fem::array1<int> nrvg;                      // potential-condition reference of each vertex (0 none)
  std::vector<std::vector<int>> by_function;  // vertices of each irefd reference
  std::vector<std::vector<int>> by_constant;  // vertices of each blofron reference
  fem::array1<double> teta;                   // nodal temperature (temperature-table materials)
  fem::array1<double> sol;                    // nodal potential, V
  fem::array2<double> e;                      // (3, nel) electric field, V/m
  fem::array2<double> jc;                     // (3, nel) current density, A/m^2
};

// nrvg from every face on a potential-condition reference (a reference by function
// before one by constant; a later element overwrites an earlier one), and sol sized.
void alloc_after_mesh(const input_data& data, const kernel3d::malla_3dp1& mesh,
                      const kernel3d::local_numbering& local, state& st);

// The elements of each volume-source entry and the total area (m^2) of the distinct
// faces of each total-current reference.
struct source_tables {
  std::vector<std::vector<int>> elements;  // per carvol entry, ascending
  std::vector<double> area;                // per inten entry
  std::vector<double> areafi;              // per irefi reference
};
source_tables arint3d(const input_data& data, const kernel3d::malla_3dp1& mesh,
                      const kernel3d::local_numbering& local);

// The conductivity matrix (values on the mesh's Morse pattern).
std::vector<double> matriz3d(const input_data& data, const kernel3d::malla_3dp1& mesh,
                             const fem::array1<double>& teta);

// The diagonal preconditioner of camor on the mesh's Morse pattern: 0 everywhere but at
// each row's diagonal (its last entry), which holds the inverse of camor's there. The
// run preconditions with ILU(0) instead.
std::vector<double> facdiag(const kernel3d::malla_3dp1& mesh, std::span<const double> camor);

// Adds every load into b.
void semi3d(const input_data& data, const kernel3d::malla_3dp1& mesh, const kernel3d::local_numbering& local,
            const source_tables& tables, std::span<double> b);

// Assembles, refuses a problem that no potential fixes, eliminates the potentials,
// solves into st.sol and writes the solver lines.
void dc3d(const input_data& data, const kernel3d::malla_3dp1& mesh, const kernel3d::local_numbering& local,
          state& st);

}  // namespace conduction_solid
