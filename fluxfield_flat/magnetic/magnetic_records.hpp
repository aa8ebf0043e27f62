// The input records of the 2D magnetic programs: conditions and sources per reference,
// the materials (linear permeability or H-B curve), the nonlinear parameters, the
// output names and the quadrature options. A data reader fills them once; the tables,
// the assembly, the nonlinear iteration and the result writers read them.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "fem_array.hpp"

namespace derivados {

// Boundary conditions: one entry per line reference, with its mode (1 named function,
// 2 constant), its constant value (mode 2) and its function name (mode 1).
struct bc_block {
  static constexpr std::size_t capacity = 100;
  static constexpr std::size_t name_length = 255;
  static constexpr int function = 1, constant = 2;

  std::vector<int> refs;
  std::vector<int> modo;
  std::vector<double> valor;
  std::vector<std::string> fname;

  int numero() const { return static_cast<int>(refs.size()); }
  // Appends one entry per reference, all with the same mode, value and name (cut to
  // name_length). A full record ends the run (status 1) with a message naming `what`
  // and the reader.
  void append(std::span<const int> references, int mode, double value, std::string_view name,
              std::string_view what, std::string_view reader);

  bool operator==(const bc_block&) const = default;
};

// Current sources on subdomains or lines: a bc_block whose entries also have a kind
// (1 current density, 2 total current in A spread over the entry's area or length).
struct source_block : bc_block {
  static constexpr int density = 1, total_current = 2;

  std::vector<int> tipo;

  void append(int kind, std::span<const int> references, int mode, double value, std::string_view name,
              std::string_view what, std::string_view reader);

  bool operator==(const source_block&) const = default;
};

// One H-B curve: points (h(i), b(i)), H in A/m, B in T, in the order given.
struct hb_curve {
  std::vector<double> h;
  std::vector<double> b;

  int n() const { return static_cast<int>(h.size()); }
  bool operator==(const hb_curve&) const = default;
};

// The materials: one entry per material domain, and the H-B curves of the nonlinear
// ones, numbered k = 1..ndnolin as nolineal::inputs::idnolin numbers them.
struct permeability_table {
  static constexpr std::size_t capacity = 100;

  struct entry {
    int refs = 0;      // subdomain reference
    int islinear = 0;  // 1 linear (relative permeability), 0 H-B curve
    int modo = 0;      // linear: 1 function, 2 constant
    double mux = 0.0;  // relative permeability along x
    double muy = 0.0;  // relative permeability along y
    bool operator==(const entry&) const = default;
  };
  std::vector<entry> entries;
  std::vector<hb_curve> hb;  // hb[k-1]: curve of nonlinear domain k

  int numero() const { return static_cast<int>(entries.size()); }
  // The entry that applies to a subdomain: the last one with that reference; 0 when
  // none has it (1-based otherwise).
  int find(int reference) const;
  std::vector<int> references() const;

  bool operator==(const permeability_table&) const = default;
};

// The segments of the H-B curves: column k holds the slopes t and intercepts q
// (B = t H + q) of curve k; segment 1 extends segment 2 below the first point and
// segment n+1 extends segment n above the last.
struct hb_segments {
  fem::array2<double> t;  // (npmax + 1, ndnolin)
  fem::array2<double> q;
};

}  // namespace derivados

namespace nolineal {

// The nonlinear parameters a data reader sets.
struct inputs {
  static constexpr std::size_t capacity = 100;

  int iopdli = 0;            // 1 when some material has an H-B curve
  std::vector<int> idnolin;  // subdomain reference of H-B material k (its curve is hb[k-1])
  double e = 0.0;            // tolerance of the iteration
  int niter = 0;             // maximum number of iterations

  int ndnolin() const { return static_cast<int>(idnolin.size()); }
  bool operator==(const inputs&) const = default;
};

}  // namespace nolineal

namespace fich_electros {

inline constexpr std::size_t name_length = 245;

// Output base names of a magnetic run.
struct magnetic_files {
  std::string fichma;     // mesh; its extension selects the reader
  std::string fichsol;    // A outputs
  std::string fichdensc;  // current density (no file is written under it)
  std::string fichcampm;  // H outputs
  std::string fichindum;  // B outputs

  bool operator==(const magnetic_files&) const = default;
};

}  // namespace fich_electros

namespace electros_2d {

// Quadrature and temperature options set by the data readers.
struct magnetic_options {
  int iop = 0;      // area rule of the sources: 1 barycentre, 2 vertices, 3 edge midpoints
  int iopf = 0;     // line rule: 1 two-point Gauss, 2 end points
  int iopteta = 0;  // no temperature field in the magnetic programs

  bool operator==(const magnetic_options&) const = default;
};

}  // namespace electros_2d

namespace magnetic2d {

// Everything a magnetostatic data reader fills.
struct input_data {
  derivados::bc_block dirichlet_bc;     // Dirichlet A per line reference
  derivados::bc_block neumann_bc;       // Neumann value (tangential H) per line reference
  derivados::source_block sourcevol;    // current sources per subdomain reference
  derivados::source_block sourcesur;    // current sources per line reference
  derivados::permeability_table permagrel;
  nolineal::inputs nl;
  fich_electros::magnetic_files files;
  electros_2d::magnetic_options opt;

  bool operator==(const input_data&) const = default;
};

}  // namespace magnetic2d
