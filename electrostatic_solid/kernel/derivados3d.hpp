// The input records of the 3D static programs: constant conditions (const_block3d),
// charges given by a constant or a function (charge_block with the parallel
// function_block), one material property per domain (property_table3d), the point
// charges, the option flags and reference lists (electros3d::options) and the file
// names. Each program groups its own instances; the data readers fill them.
#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace derivados3d {

// Room of the records: entries of a record, function-defined condition references.
inline constexpr std::size_t capacity = 100;
inline constexpr std::size_t function_refs_capacity = 50;
inline constexpr std::size_t name_length = 120;

// Ends the run (status 1) with "<reader>: too many entries in <what> (n, at most m)"
// when `adding` entries do not fit beside `used` in a table of `room`.
void check_room(std::size_t used, std::size_t adding, std::size_t room, std::string_view what,
                std::string_view reader);

// Constant conditions: per entry a surface reference (or a vertex number) and a value.
struct const_block3d {
  std::vector<int> referencia;
  std::vector<double> valor;

  int numero() const { return static_cast<int>(referencia.size()); }
  void append(std::span<const int> refs, double value, std::string_view what, std::string_view reader);
  bool operator==(const const_block3d&) const = default;
};

// Charges per domain, face or edge reference: kind 1 takes the constant valor, kind 0
// the function of the parallel function_block entry.
struct charge_block {
  std::vector<int> referencia;
  std::vector<double> valor;
  std::vector<int> kind;

  int numero() const { return static_cast<int>(referencia.size()); }
  void append(std::span<const int> refs, double value, int kind_of_entries, std::string_view what,
              std::string_view reader);
  // The constant density of entry p (1-based).
  double fc(int p) const { return valor[static_cast<std::size_t>(p - 1)]; }
  bool operator==(const charge_block&) const = default;
};

// Function numbers of the entries of a record or reference list, 1 until set.
struct function_block {
  std::array<int, capacity> fun;
  // 0: no entry uses a function; the function number when all that do use the same
  // one; -1 when they differ.
  int common_fun = 0;

  function_block() { fun.fill(1); }
  int at(int p) const { return fun[static_cast<std::size_t>(p - 1)]; }
  void set(std::size_t from, std::size_t count, int number);
  // common_fun over the first count entries, skipping those whose kind (when given,
  // parallel to the entries) is 1, a constant.
  void set_common(std::size_t count, const std::vector<int>* kind = nullptr);
  bool operator==(const function_block&) const = default;
};

// One material property per domain reference.
struct property_table3d {
  static constexpr std::size_t table_capacity = 100;
  static constexpr int none = 0, function = 1, constant = 2, temperature_table = 3;

  struct entry {
    int referencia = 0;
    int iopermir = none;
    int fun = 0;        // permittivity function number (kind 1)
    std::string name;   // material name
    std::vector<double> temp, tabx, taby, tabz;  // temperature table (kind 3)
    double valx = 0.0, valy = 0.0, valz = 0.0;   // constant components (kind 2)

    int ntab() const { return static_cast<int>(temp.size()); }
    bool operator==(const entry&) const = default;
  };
  std::vector<entry> entries;

  int numero() const { return static_cast<int>(entries.size()); }
  // The index (1-based) of the last entry of a domain reference; 0 when none has it.
  int find(int reference) const;
  bool operator==(const property_table3d&) const = default;
};

// The selectable function names; a function number is a 1-based position.
inline constexpr std::array<std::string_view, 7> functions = {
    "Function defined by user",
    "Example 1: Volumic charged sphere",
    "Example 2: One uniformly charged sphere",
    "Example 3: Two uniformly charged spheres",
    "Example 4: One uniformly charged segment",
    "Example 5: One charged point",
    "Example 6: Two charged points"};
inline constexpr std::array<std::string_view, 3> functions_perm = {"Function defined by user", "log(1+r^2)",
                                                                   "log(e+r^2)"};

// Position of the first entry equal to name (trailing blanks ignored); 0 when none is.
int function_number(std::string_view name, std::span<const std::string_view> table);

// Point charges: positions in metres, charges in C.
struct point_charges {
  std::vector<double> xcarpun, ycarpun, zcarpun, carpun;

  int ncarpun() const { return static_cast<int>(carpun.size()); }
  bool operator==(const point_charges&) const = default;
};

}  // namespace derivados3d

namespace electros3d {

// Option flags and the function-defined condition references.
struct options {
  int iop = 0;     // load quadrature: 2 vertex rule
  int iopf = 0;    // edge quadrature: 1 two-point Gauss, 2 end points
  int iopsl = 0;   // linear solver: 0 conjugate gradient
  int iopteta = 0; // a material uses a temperature table
  int iopblo = 0, iopblo1 = 0, iopblo2 = 0, iopblo3 = 0;  // Dirichlet: any, function, constant, vertex
  int iopneu = 0, iopneu1 = 0, iopneu2 = 0;               // Neumann: any, function, constant
  int iopvol = 0, iopsup = 0, iopcur = 0, ioppun = 0;     // volume, surface, line, point charges
  std::vector<int> irefd;  // Dirichlet-by-function surface references (dir.fun parallel)
  std::vector<int> irefn;  // Neumann-by-function surface references (neu.fun parallel)
  double epscg = 0.0;      // conjugate-gradient tolerance on the relative residual
  int nitcg = 0;           // conjugate-gradient iteration limit

  int nrd() const { return static_cast<int>(irefd.size()); }
  int nrn() const { return static_cast<int>(irefn.size()); }
  bool operator==(const options&) const = default;
};

}  // namespace electros3d

namespace fich_electros3d {

inline constexpr std::size_t name_length = 245;

struct file_names {
  std::string fichma;       // mesh; its extension selects the reader
  std::string fichsol;      // base name of the potential outputs
  std::string fichgradsol;  // base name of the field outputs
  std::string fichteta;     // nodal temperature (.mff or .vtu)
  bool operator==(const file_names&) const = default;
};

}  // namespace fich_electros3d
