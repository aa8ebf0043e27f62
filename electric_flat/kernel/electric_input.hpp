// Pieces of the data readers that the 2D electric programs share: fixed-length texts,
// capacity checks, the pure-Neumann flag, and the parts of the XML data file and of
// the materials database that both read the same way. Each program passes its own
// keys and names; what differs between them is a parameter here.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "derivados.hpp"
#include "free_format.hpp"

namespace kernel2d {

// A text cut to a fixed length and without trailing blanks, as fixed-length fields keep it.
std::string cut(std::string_view text, std::size_t length);

// Ends the run (status 1) with "<reader>: too many entries in <what> (n, at most m)"
// when `adding` more entries do not fit in a table of `capacity` holding `used`.
void check_room(std::size_t used, std::size_t adding, std::size_t capacity, std::string_view what,
                std::string_view reader);

// ichneu: 0 when Dirichlet line conditions (by function, nrd of them, or by constant in
// blofron) are given, else 1; blocking points do not count.
int no_dirichlet(int iopblo, int nrd, const derivados::const_block& blofron);

// Capacities of the function-defined conditions of both programs.
inline constexpr std::size_t function_refs_capacity = 50;
inline constexpr std::size_t function_name_length = 255;

// --- The XML data file and materials database (reader "readxml") ---------------------

namespace xml_input {

// Ends the run with "readxml: Case not implemented." (a child name the reader does not know).
[[noreturn]] void case_not_implemented();

std::vector<std::string> children(int unit, const std::string& path);
// A leaf of texts, each the decimal text of one integer.
std::vector<int> references(int unit, const std::string& path);
double real(int unit, const std::string& path);
std::vector<double> reals(int unit, const std::string& path);
// A text leaf cut to `length` characters, trailing blanks dropped.
std::string text(int unit, const std::string& path, std::size_t length);

// The boundary conditions of one kind (Dirichlet or Neumann) under `root`, whose path
// separator is `sep`: each condition has children "A constant" (its line references and
// "Constant value" go to `block`) and "A function" (its line references go to `refs`,
// its "Function name" becomes the one function name of the kind). A condition without
// references writes "Constant " (or "Function ") + label + " with 0 references:
// skipping"; capacity messages name the trimmed label + " by constant" (" by
// function"). Every condition with references switches on `any` and its own kind.
struct condition_kind {
  std::string root;
  char sep;
  std::string_view label;
  derivados::const_block& block;
  std::vector<int>& refs;
  std::string& function_name;
  int& any;
  int& by_function;
  int& by_constant;
};
void read_conditions(int unit, const condition_kind& k);

// One value list of a temperature table at `path`: at most 100 values, and at least as
// many as the table has temperatures.
std::vector<double> table_values(int unit, const std::string& path, std::size_t temperatures,
                                 const std::string& material);

// The material references of the data file ("/Properties/Materials/Materials"), at
// most property_table::capacity of them.
std::vector<std::string> material_references(int unit);

// How a program names its material property in the materials database.
struct material_keys {
  std::string_view property;  // key under the material: "Relative permittivity"
  std::string_view named;     // in messages: "relative permittivity"
  std::string_view x_value;   // orthotropic constant keys: "X Value" / "X value"
  std::string_view y_value;
};

// One material entry: the subdomain reference `reference`, the material name given to
// it in the data file (`unit`) and its property in the materials database (`udb`): a
// constant (isotropic or orthotropic), a function (named after the material) or a
// temperature table (isotropic or orthotropic, at most 100 points, a value per
// temperature). The caller records iopteta for a table.
derivados::property_table::entry read_material(int unit, int udb, const std::string& reference,
                                               const material_keys& keys);

}  // namespace xml_input

// --- The dialogue on standard input (reader "endat") --------------------------------

namespace dialogue {

// A count, checked against the capacity of its table before anything is stored; a
// negative count reads no entry.
int count(free_format::answers& ask, std::string_view what, std::size_t capacity);

// What the dialogue calls the answers of one entry of a constant condition; an empty
// `thickness` reads no thickness.
struct entry_labels {
  std::string reference, value, thickness;
};
using entry_labeller = std::function<entry_labels(int entry)>;
// The same labels for every entry.
entry_labeller fixed_labels(std::string_view reference, std::string_view value);
// "<what> entry <i> reference", "... value" (and "... thickness").
entry_labeller numbered_labels(std::string_view what, bool with_thickness);

// A count of entries (labelled `what`), then per entry its reference, its value and
// (with a thickness label) its thickness, one read each, appended to `block`.
void entries(free_format::answers& ask, derivados::const_block& block, std::string_view what,
             const entry_labeller& labels);

// A count of line references (labelled `what`); when positive, the references in one
// read and the function name.
void function_refs(free_format::answers& ask, std::vector<int>& refs, std::string& name, std::string_view what,
                   std::string_view list_what, std::string_view name_what);

// What the dialogue calls the answers of one material entry.
struct material_labels {
  std::string_view reference, kind, values, table_point, function_name;
};
// One material entry: reference, kind, then its constants in x and y (kind 2), its
// temperature table (kind 3: a count, then temperature and values in x and y per point;
// sets iopteta) or its function name (kind 1).
derivados::property_table::entry material(free_format::answers& ask, const material_labels& labels, int& iopteta);

}  // namespace dialogue

}  // namespace kernel2d
