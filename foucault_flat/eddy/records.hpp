// The input records of the time-harmonic (eddy-current) programs: boundary conditions
// with complex values, stranded sources, solid conductors driven by a voltage drop or a
// total current, and the permeability and conductivity of every domain. A data reader
// fills one input_data once; the rest of the run reads it.
//
// Input sources and conductor data are RMS values with a phase in degrees; solved and
// derived fields are complex peak amplitudes.
#pragma once

#include <complex>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "magnetic_records.hpp"

namespace derivados {

using complex = std::complex<double>;

// Fixed record capacities (entries of a record, references of one conductor, points
// of a conductivity table) and text lengths.
inline constexpr std::size_t harmonic_capacity = 100;
inline constexpr std::size_t conductor_refs_capacity = 100;
inline constexpr std::size_t table_capacity = 200;
inline constexpr std::size_t function_name_length = 9;
inline constexpr std::size_t conductor_name_length = 255;

// Ways a value is given (modo).
inline constexpr int by_function = 1, constant = 2, temperature_table = 3;

// Dirichlet (A_z in Wb/m) or Neumann conditions, one entry per line reference.
struct harmonic_bc_block {
  struct entry {
    int modo = 0;            // 1 function name, 2 constant
    int refs = 0;            // line reference
    std::complex<double> valor{};
    std::string fname;       // function name; "user" gives 0
    bool operator==(const entry&) const = default;
  };
  std::vector<entry> entries;
  int numero() const { return static_cast<int>(entries.size()); }
  const entry& operator()(int i) const { return entries[static_cast<std::size_t>(i) - 1]; }
  bool operator==(const harmonic_bc_block&) const = default;
};

// Stranded sources, one entry per domain reference.
struct harmonic_source_block {
  static constexpr int density = 1, total_current = 2;  // tipo
  struct entry {
    int tipo = 0;        // 1 current density (A/m^2), 2 total current (A) spread over the domain
    int modo = 0;        // 1 function name, 2 constant
    int refs = 0;        // domain reference
    double rms = 0.0;    // RMS value
    double phase = 0.0;  // degrees
    std::string fname;   // function name of this entry
    bool operator==(const entry&) const = default;
  };
  std::vector<entry> entries;
  int numero() const { return static_cast<int>(entries.size()); }
  const entry& operator()(int i) const { return entries[static_cast<std::size_t>(i) - 1]; }
  bool operator==(const harmonic_source_block&) const = default;
};

// A solid conductor: the domains it is made of and its RMS voltage drop per metre (V/m)
// or RMS total current (A) with a phase.
struct conductor_input {
  std::vector<int> refs;
  double rms = 0.0;
  double phase = 0.0;  // degrees
  std::string name;    // also the name of its report file
  int nrefs() const { return static_cast<int>(refs.size()); }
  bool operator==(const conductor_input&) const = default;
};

struct harmonic_permeability_table {
  struct entry {
    int refs = 0;
    int modo = 0;        // 1 function, 2 constant, other non-zero: relative permeability 1
    double valor = 0.0;  // relative permeability
    bool operator==(const entry&) const = default;
  };
  std::vector<entry> entries;
  int numero() const { return static_cast<int>(entries.size()); }
  const entry& operator()(int i) const { return entries[static_cast<std::size_t>(i) - 1]; }
  // The entry of a domain: the last one with its reference; 0 when none.
  int last(int reference) const;
  bool operator==(const harmonic_permeability_table&) const = default;
};

struct harmonic_conductivity_table {
  struct entry {
    int refs = 0;
    int modo = 0;                     // 1 function, 2 constant, 3 temperature table
    double valor = 0.0;               // S/m
    std::vector<double> temp, sigma;  // table points of mode 3
    bool operator==(const entry&) const = default;
  };
  std::vector<entry> entries;
  int numero() const { return static_cast<int>(entries.size()); }
  const entry& operator()(int i) const { return entries[static_cast<std::size_t>(i) - 1]; }
  int last(int reference) const;
  bool operator==(const harmonic_conductivity_table&) const = default;
};

// All the input records of one run.
struct harmonic_records {
  harmonic_bc_block dirichlet_bc;
  harmonic_bc_block neumann_bc;
  harmonic_source_block sourcevol;
  std::vector<conductor_input> inputsv;  // solid conductors driven by a voltage drop
  std::vector<conductor_input> inputsi;  // solid conductors driven by a total current
  harmonic_permeability_table permagrel;
  harmonic_conductivity_table conduc;
  bool operator==(const harmonic_records&) const = default;
};

}  // namespace derivados

namespace electros_2d {

// Options and the frequency set by a data reader.
struct harmonic_options {
  int iop = 0;      // area quadrature: 1 barycentre, 2 vertices, 3 edge midpoints
  int iopf = 0;     // line quadrature: 1 two-point Gauss, 2 end points
  int iopteta = 0;  // 1 when a conductivity is a temperature table
  double frec = 0;  // Hz
  // The axisymmetric program: the mesh is the meridian half-plane (first coordinate the
  // radius r, second the axial coordinate), the system is solved for u = r·A_θ, and a
  // voltage-driven conductor is given the voltage of one turn around the axis (V).
  bool axisymmetric = false;
  bool operator==(const harmonic_options&) const = default;
};

}  // namespace electros_2d

namespace fich_electros {

// (name_length, the 245 characters of a file name, is shared with the magnetic records)

// The mesh and the base names of the result files (a domain reference and ".vtu" are
// added to each).
struct harmonic_file_names {
  std::string fichma;                             // mesh; its extension selects the reader
  std::string fichsolr, fichsoli, fichsolm;       // A_z: real, imaginary part, modulus
  std::string fichdenscr, fichdensci, fichdenscm; // current density: real, imaginary, RMS
  std::string fichcampmr, fichcampmi, fichcampmm; // H
  std::string fichindumr, fichindumi, fichindumm; // B
  std::string fichjoule;                          // Joule power density
  std::string fichintens;                         // per-domain current reports
  std::string fichpot;                            // per-domain power reports
  std::string fichvolt;                           // kept for the data files; nothing reads it
  std::string fichflo;                            // Lorentz force density
  std::string fichteta;                           // temperature field named by the old input mode
  std::vector<std::string> inputs;                // the data files read (reports must not replace them)
  bool operator==(const harmonic_file_names&) const = default;
};

}  // namespace fich_electros

namespace eddy {

// Everything a data reader fills.
struct input_data {
  derivados::harmonic_records rec;
  electros_2d::harmonic_options opt;
  fich_electros::harmonic_file_names files;
  bool operator==(const input_data&) const = default;
};

// The complex amplitude of an RMS value with a phase in degrees: √2·R·e^{iθ}.
std::complex<double> peak_phasor(double rms, double phase_degrees);

inline constexpr double pi = 3.141592653589793;
inline constexpr double sqrt2 = 1.4142135623730951;

// Ends the run (status 1) when the data cannot make a sound problem: values that are
// not finite, a non-positive relative permeability, a negative conductivity or
// frequency, quadrature options outside their ranges, a conductivity table, records or
// conductors beyond their capacities, file names that would leave the working folder, a
// domain in two solid conductors or with a stranded source in a solid conductor, a
// conductor named like another file the run writes (which its report would replace).
void check_data(const input_data& data);

}  // namespace eddy
