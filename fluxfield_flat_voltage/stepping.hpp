// The solution of fluxfield_flat_voltage: the initial magnetostatic state with the given
// initial currents, then implicit Euler steps on one factorised matrix (stiffness plus
// the conductor coupling), each with the B-H iteration when a material needs it, the
// conductor currents and the fields of the step; then the currents over time (.gr2,
// .csv) and the PVD series of the step files.
#pragma once

#include <vector>

#include "magnetostatics.hpp"
#include "rhs.hpp"

namespace intensidad {
// xints[i-1][k]: current (A) of conductor i at step k (0 the initial state); the domain
// conductors first, then the line conductors.
using currents = std::vector<std::vector<double>>;
}  // namespace intensidad

namespace fluxfield_flat_voltage {

// The whole solution: initial state, npat steps, and every result file. The profile of
// s.system (with the conductors' dense blocks) must exist.
void fluxsolve(const kernel2d::malla_2dp1& mesh, const input_data& data, run_tables& tab,
               electros_2d::magnetic_state& s, nolineal::state& nl);

// The currents of every conductor at step ipat (time t) from the new solution and the
// previous flux linkages, into column ipat; the line conductors' lines and the
// "intensities:" report on standard output.
void intensidades(int ipat, double t, const kernel2d::malla_2dp1& mesh, const input_data& data, run_tables& tab,
                  const fem::array1<double>& sol, intensidad::currents& xints);

// out_int_J.gr2 (when there are conductors) and out_int_J.csv: the currents at the times
// ti + k·deltat. A file that cannot be written ends the run (status 1), naming it.
void write_currents(const input_data& data, const intensidad::currents& xints);

}  // namespace fluxfield_flat_voltage
