/*
 * Reads conduction_flat input from the dialogue in a fixed order. Four file names come first. Then
 * come the Dirichlet, Neumann and total-current conditions, each behind a flag whose sub-flags
 * decide which lists follow. After them come the two quadrature options and the materials, and
 * finally the temperature file when a material uses a temperature table. Conditions by function
 * give reference lists and a function name; constant ones give numbered entries.
 */
#include <iostream>
#include <string>

#include "electric_input.hpp"
#include "free_format.hpp"
#include "module_report.hpp"
#include "readers.hpp"

namespace conduction_flat {
namespace {

constexpr std::string_view reader_name = "endat";

using kernel2d::dialogue::count;

// Entries of a constant condition, each answer labelled with the entry's number.
void entries(free_format::answers& ask, derivados::const_block& block, std::string_view what,
             bool with_thickness = false) {
  // Labels carry each entry's number; with_thickness selects labels that include a thickness, used
  // here only for total currents.
  kernel2d::dialogue::entries(ask, block, what, kernel2d::dialogue::numbered_labels(what, with_thickness));
}

// The references of a condition by function; the list and the name carry the same
// label for every kind.
void function_refs(free_format::answers& ask, std::vector<int>& refs, std::string& name, std::string_view what) {
  // All kinds share the labels "line references" and "function name".
  kernel2d::dialogue::function_refs(ask, refs, name, what, "line references", "function name");
}

}  // namespace

void endat(std::istream& in, input_data& data) {
  // Reset, so flags and lists that the answers skip keep their defaults.
  data = input_data{};
  // Messages to the screen only, as with the data file: a failed run leaves no report file.
  module_report::set_report_level(1);
  std::cout << "Reading data" << std::endl;
  free_format::answers ask(in, std::string(reader_name));
  auto& opt = data.opt;
  auto& rec = data.rec;
  auto& files = data.files;

  ask.file_name("mesh file name", files.fichma, fich_electros::name_length);
  ask.file_name("potential file name", files.fichsol, fich_electros::name_length);
  ask.file_name("electric field file name", files.fichelectricfield, fich_electros::name_length);
  ask.file_name("current density file name", files.fichcurrentdensity, fich_electros::name_length);

  ask("Dirichlet B.C. flag", opt.iopblo);
  // Sub-flags and their lists are asked only when the main flag is 1; a 0 skips the whole block.
  if (opt.iopblo == 1) {
    ask("Dirichlet B.C. by function flag", opt.iopblo1);
    ask("Dirichlet B.C. by constant flag", opt.iopblo2);
    ask("blocking points flag", opt.iopblo3);
    if (opt.iopblo1 == 1) function_refs(ask, opt.irefd, opt.dirbc_func, "Dirichlet B.C. by function");
    if (opt.iopblo2 == 1) entries(ask, rec.blofron, "Dirichlet B.C. by constant");
    if (opt.iopblo3 == 1) entries(ask, rec.blopun, "blocking points");
  }

  ask("Neumann B.C. flag", opt.iopneu);
  if (opt.iopneu == 1) {
    ask("Neumann B.C. by function flag", opt.iopinneu1);
    ask("Neumann B.C. by constant flag", opt.iopinneu2);
    if (opt.iopinneu1 == 1) function_refs(ask, opt.irefn, opt.neubc_func, "Neumann B.C. by function");
    if (opt.iopinneu2 == 1) entries(ask, rec.neuman, "Neumann B.C. by constant");
  }

  ask("total current flag", opt.iopint);
  if (opt.iopint == 1) {
    // Only the by-constant branch of the total currents is asked in the dialogue.
    ask("total current by constant flag", opt.iopint2);
    if (opt.iopint2 == 1) entries(ask, rec.inten, "total currents", true);
  }

  ask("area quadrature option", opt.iop);
  ask("line quadrature option", opt.iopf);

  opt.iopteta = 0;
  constexpr kernel2d::dialogue::material_labels conductivity{
      "subdomain reference", "conductivity kind", "conductivity in x and y",
      "temperature, conductivity in x and y", "conductivity function name"};
  // count rejects a number beyond property_table::capacity, which ends the run.
  const int n = count(ask, "materials", derivados::property_table::capacity);
  for (int i = 0; i < n; ++i)
    rec.conduc.entries.push_back(kernel2d::dialogue::material(ask, conductivity, opt.iopteta));
  if (opt.iopteta == 1) ask.file_name("temperature file name", files.fichteta, fich_electros::name_length);
  // Derived after every Dirichlet answer is in, from the flag, the number of function references
  // and the constant entries.
  opt.ichneu = kernel2d::no_dirichlet(opt.iopblo, opt.nrd(), data.rec.blofron);
}

}  // namespace conduction_flat
