/*
 * Reads the shared parts of a question-answer data file in the order they appear: the five file
 * names, the material block, then the two quadrature rules. The material block fills
 * permagrel.entries one domain at a time. Each nonlinear domain appends its reference to
 * nl.idnolin and its curve to permagrel.hb in the same step, so index m of one matches index m of
 * the other.
 */
#include "qa_input.hpp"

#include <iostream>

#include "electric_input.hpp"
#include "magnetic_input.hpp"
#include "module_convers.hpp"
#include "nonlinear.hpp"

namespace magnetic2d {
namespace {

// Names this reader in the capacity messages of check_room.
constexpr std::string_view reader_name = "endat";
// The most points an H-B curve of a question-answer file may have.
constexpr std::size_t curve_capacity = 100000;

using kernel2d::dialogue::count;

// One domain: its reference and kind, then its permeabilities or its H-B curve.
void domain(free_format::answers& ask, free_format::answers& quiet, derivados::permeability_table& permagrel,
            nolineal::inputs& nl, std::string_view points_question, derivados::permeability_table::entry& e) {
  ask("Domain reference?", e.refs);
  ask("Is it linear? 1--Yes, 0--No", e.islinear);
  const std::string material = "of domain " + module_convers::string_int(e.refs);
  // For a linear domain, only the constant case reads permeabilities; the user-defined case reads
  // nothing more here.
  if (e.islinear == 1) {
    std::cout << "Linear material\n"
              << "Case for relative magnetic permeability\n"
              << "1 --> User-defined function\n"
              << "2 --> Constant value" << std::endl;
    quiet("Case for relative magnetic permeability", e.modo);
    if (e.modo == derivados::bc_block::constant) {
      ask("Relative magnetic permeability (two values for x and y directions)?", e.mux, e.muy);
      check_permeability(e, material);
    }
    return;
  }
  std::cout << "Nonlinear material" << std::endl;
  // Checked before the push, so idnolin never grows past nolineal::inputs::capacity.
  kernel2d::check_room(nl.idnolin.size(), 1, nolineal::inputs::capacity, "H-B materials", reader_name);
  nl.idnolin.push_back(e.refs);
  const int n = count(ask, points_question, curve_capacity);
  derivados::hb_curve c;
  c.h.assign(static_cast<std::size_t>(n), 0.0);
  c.b.assign(static_cast<std::size_t>(n), 0.0);
  // All n values of H are read first, then all n values of B; the curve is checked before it joins
  // the table.
  ask.list("array h", c.h);
  ask.list("array b", c.b);
  check_hb_curve(c, material);
  permagrel.hb.push_back(std::move(c));
}

}  // namespace

void read_qa_file_names(free_format::answers& ask, fich_electros::magnetic_files& files) {
  ask.text("File containing the mesh?", files.fichma, fich_electros::name_length);
  ask.text("File for the solution?", files.fichsol, fich_electros::name_length);
  ask.text("File for the current density?", files.fichdensc, fich_electros::name_length);
  ask.text("File for the magnetic field?", files.fichcampm, fich_electros::name_length);
  ask.text("File for the magnetic induction?", files.fichindum, fich_electros::name_length);
}

void read_qa_quadrature(free_format::answers& quiet, electros_2d::magnetic_options& opt) {
  std::cout << "Quadrature formula for 2D integrals\n1: baricenter, 2:vertices, 3: mid-points" << std::endl;
  quiet("Quadrature formula for 2D integrals", opt.iop);
  std::cout << "Quadrature formula for line integrals\n1: two-points Gauss rule, 2: trapeizodal rule" << std::endl;
  quiet("Quadrature formula for line integrals", opt.iopf);
}

void read_qa_materials(free_format::answers& ask, free_format::answers& quiet,
                       derivados::permeability_table& permagrel, nolineal::inputs& nl,
                       std::string_view points_question) {
  const int ndomains = count(ask, "Number of domains?", derivados::permeability_table::capacity);
  ask("Are there nonlinear materials? 1: Yes, 0: No", nl.iopdli);
  // The tolerance and the iteration limit are read only when there are nonlinear materials;
  // otherwise nl.e and nl.niter keep their values.
  if (nl.iopdli == 1) {
    ask("Small number for stopping test?", nl.e);
    ask("Maximun number of iterations?", nl.niter);
  }
  // Sized first so that the loop can fill each entry in place, in the order of the file.
  permagrel.entries.resize(static_cast<std::size_t>(ndomains));
  for (auto& e : permagrel.entries) domain(ask, quiet, permagrel, nl, points_question, e);
}

}  // namespace magnetic2d
