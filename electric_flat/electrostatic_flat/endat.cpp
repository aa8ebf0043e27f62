/*
 * Reads the data of one run from a stream, one question at a time, into `input_data`. Each flag
 * decides whether its follow-up questions are asked, so the sequence depends on earlier answers.
 * For example, Dirichlet function references are asked only when both the Dirichlet flag and its
 * by-function flag are 1. Materials come last, and a temperature-table material adds the
 * temperature file question. The final call derives `ichneu` from the Dirichlet data collected.
 */
#include <iostream>

#include "electric_input.hpp"
#include "free_format.hpp"
#include "module_report.hpp"
#include "readers.hpp"

namespace electrostatic_flat {
namespace {

constexpr std::string_view reader_name = "endat";

using kernel2d::dialogue::count;
using kernel2d::dialogue::function_refs;

// Entries of a constant condition, with the same labels for every entry.
void entries(free_format::answers& ask, derivados::const_block& block, std::string_view what,
             std::string_view ref_what, std::string_view value_what) {
  // Every entry of the block is asked with the same reference and value labels.
  kernel2d::dialogue::entries(ask, block, what, kernel2d::dialogue::fixed_labels(ref_what, value_what));
}

}  // namespace

void endat(std::istream& in, input_data& data) {
  // Starting from default data, a repeated call keeps nothing from an earlier one.
  data = input_data{};
  // Messages to the screen only, as with the data file: a failed run leaves no report file.
  module_report::set_report_level(1);
  std::cout << "Reading data..." << std::endl;
  free_format::answers ask(in, std::string(reader_name));
  auto& opt = data.opt;
  auto& rec = data.rec;
  auto& files = data.files;

  ask.file_name("mesh file name", files.fichma, fich_electros::name_length);
  ask.file_name("potential file name", files.fichsol, fich_electros::name_length);
  ask.file_name("electric field file name", files.fichelectricfield, fich_electros::name_length);

  ask("Dirichlet B.C. flag", opt.iopblo);
  if (opt.iopblo == 1) {
    ask("Dirichlet B.C. by function flag", opt.iopblo1);
    ask("Dirichlet B.C. by constant flag", opt.iopblo2);
    ask("blocking points flag", opt.iopblo3);
    if (opt.iopblo1 == 1)
      function_refs(ask, opt.irefd, opt.dirbc_func, "Dirichlet B.C. by function",
                    "Dirichlet B.C. function references", "Dirichlet B.C. function name");
    if (opt.iopblo2 == 1)
      entries(ask, rec.blofron, "Dirichlet B.C. by constant", "Dirichlet B.C. reference",
              "Dirichlet B.C. value");
    if (opt.iopblo3 == 1)
      entries(ask, rec.blopun, "blocking points", "blocking point vertex",
              "blocking point value");
  }

  ask("Neumann B.C. flag", opt.iopneu);
  if (opt.iopneu == 1) {
    ask("Neumann B.C. by function flag", opt.iopinneu1);
    ask("Neumann B.C. by constant flag", opt.iopinneu2);
    if (opt.iopinneu1 == 1)
      function_refs(ask, opt.irefn, opt.neubc_func, "Neumann B.C. by function",
                    "Neumann B.C. function references", "Neumann B.C. function name");
    if (opt.iopinneu2 == 1)
      entries(ask, rec.neuman, "Neumann B.C. by constant", "Neumann B.C. reference",
              "Neumann B.C. value");
  }

  ask("area quadrature option", opt.iop);
  ask("line quadrature option", opt.iopf);

  ask("surface source flag", opt.iopvol);
  if (opt.iopvol == 1) {
    ask("surface source kind", opt.iopinvol);
    if (opt.iopinvol == 2)
      entries(ask, rec.carvol, "surface source", "surface source reference",
              "surface source value");
  }

  ask("line source flag", opt.iopcur);
  if (opt.iopcur == 1) {
    ask("line source kind", opt.iopincur);
    if (opt.iopincur == 2)
      entries(ask, rec.carcur, "line source", "line source reference", "line source value");
  }

  ask("point charges flag", opt.ioppun);
  if (opt.ioppun == 1) {
    // `count` asks for the number of point charges, bounded by `cargapun::capacity`.
    const int n = count(ask, "point charges", cargapun::capacity);
    auto& pun = data.pun;
    for (int j = 0; j < n; ++j) {
      double x = 0.0, y = 0.0, q = 0.0;
      ask("point charge x", x);
      ask("point charge y", y);
      ask("point charge value", q);
      // The three vectors grow together, so index j names the same charge in all of them, as
      // `semi` expects.
      pun.xcarpun.push_back(x);
      pun.ycarpun.push_back(y);
      pun.carpun.push_back(q);
    }
  }

  // `material` receives `iopteta` and may set it, so it starts at 0 and only the materials decide
  // it.
  opt.iopteta = 0;
  constexpr kernel2d::dialogue::material_labels permittivity{
      "material reference", "material kind", "material values in x and y",
      "temperature table point", "material function name"};
  const int nmat = count(ask, "materials", derivados::property_table::capacity);
  for (int i = 0; i < nmat; ++i)
    data.rec.permirel.entries.push_back(kernel2d::dialogue::material(ask, permittivity, opt.iopteta));
  if (opt.iopteta == 1)
    ask.file_name("temperature file name", files.fichteta, fich_electros::name_length);

  // `ichneu` records that no Dirichlet data were given, judged from the flag, the function
  // references and the constant entries. This later makes the problem pure Neumann.
  opt.ichneu = kernel2d::no_dirichlet(opt.iopblo, opt.nrd(), data.rec.blofron);
}

}  // namespace electrostatic_flat
