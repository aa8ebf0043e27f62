// The result files of an eddy-current run, domain by domain: for every stranded source
// domain, every non-conducting domain and every domain of a solid conductor, 14 VTU
// files (A, B, H by real part, imaginary part and modulus; current density; Joule power
// density; Lorentz force density) and two text reports (current, power); one summary
// per solid conductor.
#pragma once

#include <string>

#include "eddy.hpp"

namespace eddy {

// A value in the form G13.7: 7 significant digits, fixed notation and four blanks for
// magnitudes from 0.1 to below 10^7, otherwise 0.ddddddd with an exponent.
std::string g13_7(double value);

// The triangles of one domain: connectivity and coordinates in its own vertex
// numbering, and the mesh vertex of each of its vertices.
struct submesh_view {
  const fem::array2<int>& mm;
  const fem::array2<double>& z;
  const fem::array1<int>& globv;
};

// The time-averaged Lorentz force density ½·Re(J·conj(grad A)) per triangle of the
// domain `ref` (J the peak current density at its vertices, A the solution), averaged
// at its vertices and written to fichflo + ref + ".vtu". `ientry` is the domain's
// conductivity entry (one given by a function stops the run).
void florenfor(const submesh_view& sm, const input_data& data, const solver& s, int ref, int ientry,
               std::span<const std::complex<double>> j);

// Writes every result file in the order: stranded sources (savejs), non-conducting
// domains (postproceso), voltage-driven (savej_vdata) and current-driven (savej_idata)
// conductors; a file written later replaces one of the same name.
void write_results(const kernel2d::malla_2dp1& mesh, const input_data& data, const tables& tb, solver& s);

}  // namespace eddy
