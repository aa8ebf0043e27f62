// The right-hand sides of fluxfield_flat_voltage: the source terms at a time t, the
// initial currents of the conductors for the initial state, and the explicit part of the
// conductor currents of a time step (the drop at the new time and the flux linkages of
// the previous step).
#pragma once

#include "conductors.hpp"
#include "magnetostatics.hpp"
#include "records.hpp"

namespace fluxfield_flat_voltage {

// Every table of a run: those of the conditions and sources, and the conductors'.
struct run_tables {
  magnetic2d::tables base;
  potenciales_vol::tables vol;
  potenciales_sur::tables sur;
};

// Builds them (punteros): the tables of the conditions and sources, the triangles and
// area of each domain conductor, the edges and length of each line conductor.
run_tables punteros(const kernel2d::malla_2dp1& mesh, const input_data& data);

// The source and Neumann values at time t.
magnetic2d::load_functions loads_at(double t, const input_data& data, const run_tables& tab);

// b = the volume sources, line sources and Neumann values at t.
void semi(double t, const kernel2d::malla_2dp1& mesh, const input_data& data, const run_tables& tab,
          fem::array1<double>& b);

// semi at ti, plus the initial currents (semivar).
void semi1(const kernel2d::malla_2dp1& mesh, const input_data& data, const run_tables& tab, fem::array1<double>& b);

// Adds to bvar, without zeroing it, each conductor's initial current as a uniform
// density: I/Aᵢ det/6 at the vertices of a domain conductor's triangles, I/Λᵢ len/2 at
// the ends of a line conductor's edges.
void semivar(const kernel2d::malla_2dp1& mesh, const input_data& data, const run_tables& tab,
             fem::array1<double>& bvar);

// Adds the conductor terms of the step that ends at t: per conductor the density
// (Φᵢ/Δt - Sᵢ Vᵢ)/Aᵢ, per couple member ((Φᵢ/(Δt Sᵢ) - Φⱼ/(Δt Sⱼ)) ∓ V)/((1/Sᵢ + 1/Sⱼ) Aᵢ),
// with the flux linkages Φ held in the tables (those of the previous step).
void semi2(double t, const kernel2d::malla_2dp1& mesh, const input_data& data, const run_tables& tab,
           fem::array1<double>& b);

// The uniform current densities of a conductor carrying I: I/Aᵢ (domain), I/Λᵢ (line).
double fpo(const potenciales_vol::tables& vol, int i, double current);
double gspo(const potenciales_sur::tables& sur, int i, double current);

}  // namespace fluxfield_flat_voltage
