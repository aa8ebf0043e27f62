#include <iostream>
#include <string>

#include "free_format.hpp"
#include "electric_input.hpp"
#include "readers.hpp"

namespace conduction_flat {
namespace {

constexpr std::string_view reader_name = "endat";

// A count read from the dialogue, checked against the capacity of its table before
// anything is stored; a negative count reads no entry.
int count(free_format::answers& ask, std::string_view what, std::size_t capacity) {
  int n = 0;
  ask(what, n);
  if (n > 0) kernel2d::check_room(0, static_cast<std::size_t>(n), capacity, what, reader_name);
  return n < 0 ? 0 : n;
}

// Entries of a constant condition: per entry its reference, then its value (and, for
// total currents, its thickness), one read each.
void entries(free_format::answers& ask, derivados::const_block& block, std::string_view what,
             bool with_thickness = false) {
  const int n = count(ask, what, derivados::const_block::capacity);
  for (int i = 0; i < n; ++i) {
    int ref = 0;
    double value = 0.0, thickness = 0.0;
    const std::string entry = std::string(what) + " entry " + std::to_string(i + 1);
    ask(entry + " reference", ref);
    ask(entry + " value", value);
    if (with_thickness) ask(entry + " thickness", thickness);
    block.append({ref}, value, thickness, what, reader_name);
  }
}

void function_refs(free_format::answers& ask, std::vector<int>& refs, std::string& name, std::string_view what) {
  const int n = count(ask, what, kernel2d::function_refs_capacity);
  if (n <= 0) return;
  refs.assign(static_cast<std::size_t>(n), 0);
  ask.list("line references", refs);
  ask.text("function name", name, kernel2d::function_name_length);
}

void material(free_format::answers& ask, input_data& data) {
  using table = derivados::property_table;
  table::entry e;
  ask("subdomain reference", e.referencia);
  ask("conductivity kind", e.iopermir);
  if (e.iopermir == table::constant) {
    ask("conductivity in x and y", e.valx, e.valy);
  } else if (e.iopermir == table::temperature_table) {
    data.opt.iopteta = 1;
    const int n = count(ask, "temperature table points", table::table_capacity);
    for (auto& column : e.tab) column.assign(static_cast<std::size_t>(n), 0.0);
    for (std::size_t k = 0; k < static_cast<std::size_t>(n); ++k)
      ask("temperature, conductivity in x and y", e.tab[0][k], e.tab[1][k], e.tab[2][k]);
  } else if (e.iopermir == table::function) {
    ask.text("conductivity function name", e.fun, table::name_length);
  }
  data.rec.conduc.entries.push_back(std::move(e));
}

}  // namespace

void endat(std::istream& in, input_data& data) {
  data = input_data{};
  std::cout << "Reading data" << std::endl;
  free_format::answers ask(in, std::string(reader_name));
  auto& opt = data.opt;
  auto& rec = data.rec;
  auto& files = data.files;

  ask.text("mesh file name", files.fichma, fich_electros::name_length);
  ask.text("potential file name", files.fichsol, fich_electros::name_length);
  ask.text("electric field file name", files.fichelectricfield, fich_electros::name_length);
  ask.text("current density file name", files.fichcurrentdensity, fich_electros::name_length);

  ask("Dirichlet B.C. flag", opt.iopblo);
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
    ask("total current by constant flag", opt.iopint2);
    if (opt.iopint2 == 1) entries(ask, rec.inten, "total currents", true);
  }

  ask("area quadrature option", opt.iop);
  ask("line quadrature option", opt.iopf);

  opt.iopteta = 0;
  const int n = count(ask, "materials", derivados::property_table::capacity);
  for (int i = 0; i < n; ++i) material(ask, data);
  if (opt.iopteta == 1) ask.text("temperature file name", files.fichteta, fich_electros::name_length);
  opt.ichneu = kernel2d::no_dirichlet(opt.iopblo, opt.nrd(), data.rec.blofron);
}

}  // namespace conduction_flat
