// The input of electrostatic_flat: the condition, source and material records, the
// option flags, the point charges and the file names, filled once by a data reader
// (readxml or endat) and read by the rest of the run.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace derivados {

// Constant conditions and sources: per entry a line reference, a subdomain reference or
// a vertex number (by instance) and the value that applies to it.
struct const_block {
  static constexpr std::size_t capacity = 100;
  std::vector<int> referencia;
  std::vector<double> valor;

  int numero() const { return static_cast<int>(referencia.size()); }
  // Appends one entry; a full record ends the run with a message naming `what`.
  void append(int ref, double value, std::string_view what, std::string_view reader);
  // Appends the references of one condition, all with the same value.
  void append(const std::vector<int>& refs, double value, std::string_view what,
              std::string_view reader);

  bool operator==(const const_block&) const = default;
};

// One material property per subdomain.
struct property_table {
  static constexpr std::size_t capacity = 100;
  static constexpr std::size_t table_capacity = 100;
  static constexpr std::size_t name_length = 120;

  // Material kinds.
  static constexpr int none = 0, function = 1, constant = 2, temperature_table = 3;

  struct entry {
    int referencia = 0;
    int iopermir = none;
    // Temperature table by columns: tab[0] the temperatures, tab[1] the values in x,
    // tab[2] the values in y, one entry per point.
    std::array<std::vector<double>, 3> tab;
    double valx = 0.0;
    double valy = 0.0;
    std::string fun;  // function name of a kind-1 entry

    int ntab() const { return static_cast<int>(tab[0].size()); }
    bool operator==(const entry&) const = default;
  };
  std::vector<entry> entries;

  int numero() const { return static_cast<int>(entries.size()); }
  // The entry that applies to a subdomain: the last one with that reference.
  const entry* find(int reference) const;

  bool operator==(const property_table&) const = default;
};

// The condition and source records of one run.
struct records {
  const_block blofron;  // Dirichlet potential per line reference
  const_block blopun;   // blocking points: potential per vertex number
  const_block neuman;   // Neumann value per line reference
  const_block carvol;   // area charge density per subdomain reference
  const_block carcur;   // line charge density per line reference
  property_table permirel;  // relative permittivity per subdomain

  bool operator==(const records&) const = default;
};

}  // namespace derivados

namespace electros_2d {

inline constexpr std::size_t function_refs_capacity = 50;
inline constexpr std::size_t function_name_length = 255;

// Option flags and function-condition lists set by the data readers.
struct flags {
  int iop = 0;   // area quadrature: 1 centroid, 2 vertices, other edge midpoints
  int iopf = 0;  // line quadrature: 1 two-point Gauss, 2 end points, other midpoint
  int iopblo = 0, iopblo1 = 0, iopblo2 = 0, iopblo3 = 0;  // Dirichlet: any, function, constant, points
  std::vector<int> irefd;  // line references of Dirichlet conditions by function
  std::string dirbc_func;
  int iopneu = 0, iopinneu1 = 0, iopinneu2 = 0;  // Neumann: any, function, constant
  std::vector<int> irefn;  // line references of Neumann conditions by function
  std::string neubc_func;
  int iopvol = 0, iopinvol = 0;  // area charges; 1 by function, 2 constant per subdomain
  int iopcur = 0, iopincur = 0;  // line charges; 1 by function, 2 constant per line
  int ioppun = 0;                // point charges
  int iopteta = 0;               // a material needs the nodal temperature
  int ichneu = 0;                // 1: no Dirichlet condition (pure Neumann problem)

  int nrd() const { return static_cast<int>(irefd.size()); }
  int nrn() const { return static_cast<int>(irefn.size()); }

  bool operator==(const flags&) const = default;
};

}  // namespace electros_2d

namespace cargapun {

inline constexpr std::size_t capacity = 100;

struct point_charges {
  std::vector<double> xcarpun, ycarpun, carpun;  // position in metres and value

  int ncarpun() const { return static_cast<int>(carpun.size()); }

  bool operator==(const point_charges&) const = default;
};

}  // namespace cargapun

namespace fich_electros {

inline constexpr std::size_t name_length = 245;

struct file_names {
  std::string fichma;             // mesh; its extension selects the reader
  std::string fichsol;            // potential outputs
  std::string fichelectricfield;  // electric-field outputs
  std::string fichteta;           // nodal temperature (.mff or .vtu)

  bool operator==(const file_names&) const = default;
};

}  // namespace fich_electros

namespace electrostatic_flat {

// Everything a data reader fills.
struct input_data {
  derivados::records rec;
  electros_2d::flags opt;
  cargapun::point_charges pun;
  fich_electros::file_names files;

  bool operator==(const input_data&) const = default;
};

// A text cut to a fixed length, as the fixed-length fields keep it.
std::string cut(std::string_view text, std::size_t length);

// ichneu: 0 when Dirichlet data by function or by constant exist, else 1; blocking
// points do not count.
int no_dirichlet(const input_data& data);

// Capacity checks shared by both readers: a full table ends the run with a message.
void check_room(std::size_t used, std::size_t adding, std::size_t capacity,
                std::string_view what, std::string_view reader);

}  // namespace electrostatic_flat
