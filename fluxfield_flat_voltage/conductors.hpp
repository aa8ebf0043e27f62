// The conductors of fluxfield_flat_voltage on the mesh: the triangles and area of each
// domain conductor, the edges and length of each line conductor, their conductances and
// flux linkages, the dense profile blocks they need, and the coupling terms they add to
// the matrix of a time step.
//
// A conductor carries a current spread uniformly over it (I/A on a domain conductor of
// area A, I/Λ on a line conductor of length Λ) that obeys I = -S V - dΦ/dt, with
// S = ∫σ the conductance and Φ = ∫σA the flux linkage; a couple carries I and -I under
// one drop. Implicit Euler puts the part of I that depends on the new potential into the
// matrix (here) and the rest into the right-hand side (rhs.hpp).
#pragma once

#include <array>
#include <vector>

#include "malla_2dp1.hpp"
#include "records.hpp"
#include "skyline.hpp"
#include "tables.hpp"

namespace potenciales_vol {
// The domain conductors, by conductor number (index i-1).
struct tables {
  std::vector<std::vector<int>> ensdpo;  // triangles of each conductor, ascending
  std::vector<double> areapo;            // signed area Aᵢ (m^2): the sum of det/2
  std::vector<double> xintsvol;          // conductance Sᵢ = ∫σ (S·m)
  std::vector<double> xintsavol;         // flux linkage Φᵢ = ∫σA of the current solution
  std::vector<double> xintsavol0;        // Φᵢ of the previous step
  int nelempo(int i) const { return static_cast<int>(ensdpo[static_cast<std::size_t>(i) - 1].size()); }
};
}  // namespace potenciales_vol

namespace potenciales_sur {
// The line conductors: every mesh edge whose reference names a line conductor, once.
struct tables {
  neumann::edge_table edges;              // the edges, their conductor, each conductor's length Λᵢ
  std::vector<double> xintssur;           // conductance Sᵢ = ∫σ·thickness (S·m)
  std::vector<double> xintsasur;          // flux linkage Φᵢ of the current solution
  std::vector<double> xintsasur0;         // Φᵢ of the previous step
  int ntapo() const { return edges.ntane(); }
};
}  // namespace potenciales_sur

namespace fluxfield_flat_voltage {

// Twice the signed area of triangle e: (x2 - x1)(y3 - y1) - (y2 - y1)(x3 - x1).
double triangle_det(const kernel2d::malla_2dp1& mesh, int e);

// The triangles (ascending) and signed area of each domain conductor: a triangle goes to
// the first conductor whose reference is its subdomain.
void domain_conductor_lists(const kernel2d::malla_2dp1& mesh, const derivados::potential_drop_table& table,
                            potenciales_vol::tables& vol);

// Conductances: Sᵢ = σᵢ Aᵢ (integra) and Sⱼ = σⱼ dⱼ Λⱼ (integra_su), σ by the conductor's
// own conductivity, d its thickness.
void integra(const kernel2d::malla_2dp1& mesh, const derivados::potential_drop_table& table,
             potenciales_vol::tables& vol);
void integra_su(const kernel2d::malla_2dp1& mesh, const derivados::potential_drop_table& table,
                potenciales_sur::tables& sur);

// Flux linkages of the nodal potential a: Φᵢ = ∫σa over each conductor (line conductors
// times their thickness), into xintsavol / xintsasur.
void integra_sa(const kernel2d::malla_2dp1& mesh, const derivados::potential_drop_table& table,
                const fem::array1<double>& a, potenciales_vol::tables& vol);
void integra_sa_su(const kernel2d::malla_2dp1& mesh, const derivados::potential_drop_table& table,
                   const fem::array1<double>& a, potenciales_sur::tables& sur);

// The couple factor κᵢ = 1 / (Sᵢ (1/S_first + 1/S_second)) of the first couple that holds
// conductor i; 1 for a conductor of no couple.
double couple_factor(const derivados::potential_drop_table& table, const std::vector<double>& s, int i);

// The dense blocks of the profile (cmua2): the rows of each conductor's vertices reach
// back to its least vertex, or to the least vertex of its couple (a conductor of two
// couples reaches as far as the couples taken in order carry it).
std::vector<kernel2d::dense_block> cmua2_blocks(const derivados::potential_drop_table& vol_table,
                                                const potenciales_vol::tables& vol,
                                                const kernel2d::malla_2dp1& mesh,
                                                const derivados::potential_drop_table& sur_table,
                                                const potenciales_sur::tables& sur);

// Adds the conductor coupling terms of a time step of length dt to the assembled
// stiffness: per conductor (σκ/(Δt A)) g gᵀ with g(v) = ∫φᵥ over it (len/2 per edge end
// on lines), per couple the cross blocks -g_p g_p'ᵀ/(Δt A_p A_p' (1/S_p + 1/S_p')). Two
// members of a domain couple that share a vertex write "error in matelmasa" and end the
// run (status 1); on lines a shared vertex gets no cross term.
void matelmasa(kernel2d::skyline_system& system, const kernel2d::malla_2dp1& mesh, double dt,
               const derivados::potential_drop_table& vol_table, const potenciales_vol::tables& vol,
               const derivados::potential_drop_table& sur_table, const potenciales_sur::tables& sur);

}  // namespace fluxfield_flat_voltage
