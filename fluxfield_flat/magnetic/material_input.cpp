/*
 * Reads the magnetic materials, output names and quadrature options, either from the XML data and
 * materials database or by question and answer. read_xml_material fills one permeability entry per
 * call. For an H-B material it appends the reference to nl.idnolin and the curve to permagrel.hb
 * in the same call, so curve k belongs to reference k. That curve comes from the database values
 * or from a GR2 file read by read_gr2_curve. read_qa_materials fills all domains at once from
 * answers. The failures handled here write a message and end the run.
 */
#include "material_input.hpp"

#include <cmath>
#include <fstream>
#include <iostream>

#include "electric_input.hpp"
#include "module_convers.hpp"
#include "module_report.hpp"

namespace magnetic2d {
namespace {

using kernel2d::xml_input::children;
using kernel2d::xml_input::real;
using kernel2d::xml_input::reals;
using kernel2d::xml_input::text;
constexpr std::size_t long_text = 1000;

// Reports through module_report and then halts; it never returns, so callers need no value after
// it.
[[noreturn]] void error(const std::string& message) {
  module_report::error(message);
  module_report::halt();
}

[[noreturn]] void not_implemented(const std::string& name) { error("readxml: " + name + " : case not implemented."); }

}  // namespace

derivados::hb_curve read_gr2_curve(const std::string& path) {
  std::ifstream in(path);
  if (!in) error("readxml: the GR2 file " + path + " cannot be opened");
  free_format::reader read(in);
  const std::string failure = "ERROR: /H-B table/From file: GR2 file format failure";
  // Every value of the file counts: one that a slash or an empty value leaves unset
  // would be a point at 0 (or a count of 0) that the author did not write.
  const auto unset = [&](const std::string& what) {
    module_report::stop(failure + ": " + path + ", " + what + " left unset by a slash or an empty value on line " +
                        module_convers::string_int(read.line()));
  };
  // Only a signal count above 1 is rejected; 0 or less passes.
  int signals = 0;
  if (read(signals) != 0) error("readxml: the number of signals of the GR2 file " + path + " cannot be read");
  if (read.unset() > 0) unset("the number of signals");
  if (signals > 1) error("readxml: too much signals in the file " + path + ". Only one supported");
  const auto format_failure = [&] { module_report::stop(failure); };
  int n = 0;
  // A negative point count is a format failure, while 0 gives an empty curve, because the loop
  // below then reads nothing.
  if (read(n) != 0 || n < 0) format_failure();
  if (read.unset() > 0) unset("the number of points");
  // The values are taken as they are found: a count the file does not hold ends the
  // run naming it, instead of sizing the curve by it.
  derivados::hb_curve curve;
  const auto count = static_cast<std::size_t>(n);
  // H values are read first, then B, and each list needs exactly n values. For example, a file
  // that declares 4 points and ends after 3 H values stops with "declares 4 points but ends after
  // 3 of the H values".
  for (auto* values : {&curve.h, &curve.b}) {
    if (n == 0) break;
    const std::string which = values == &curve.h ? "H" : "B";
    const int status = read.read_values(*values, count);
    // A short list is reported with its cause: status 0 means a slash ended it, and the line is
    // named; eof_status means the file ran out.
    if (values->size() < count && (status == 0 || status == free_format::eof_status))
      module_report::stop(failure + ": " + path + " declares " + module_convers::string_int(n) + " points but " +
                          (status == 0 ? "a slash ends the list after " : "ends after ") +
                          module_convers::string_int(static_cast<long long>(values->size())) + " of the " + which +
                          " values" + (status == 0 ? " on line " + module_convers::string_int(read.line()) : ""));
    // An unset value is named first; the general format failure then catches any other nonzero
    // status.
    if (status == free_format::unset_status) unset("the " + which + " values");
    if (status != 0) format_failure();
  }
  return curve;
}

void read_xml_material(int unit, int udb, const std::string& child, std::size_t i,
                       derivados::permeability_table& permagrel, nolineal::inputs& nl,
                       std::string_view tolerance_key) {
  // i is 1-based, so entries must already hold at least i items. child is the subdomain reference
  // as text.
  auto& entry = permagrel.entries[i - 1];
  entry.refs = module_convers::int_char(child);
  const std::string material = text(unit, "/Properties/Materials/Materials/" + child, long_text);
  // The material name from the data file selects a node in the materials database udb, and its
  // first child decides the kind.
  const std::string p = "/Materials database/Open/Materials/" + material + "/Magnetic properties";
  const auto kinds = children(udb, p);
  if (kinds.empty()) error("readxml: missing Magnetic properties type for material");
  if (kinds.front() == "H-B Table") {
    // The H-B branch leaves islinear as it was (0 in a default entry), which the assembly treats
    // as H-B. The reference and the curve are appended in the same call, so hb[k-1] stays paired
    // with idnolin[k-1].
    kernel2d::check_room(nl.idnolin.size(), 1, nolineal::inputs::capacity, "H-B materials", "readxml");
    nl.idnolin.push_back(entry.refs);
    nl.iopdli = 1;
    const auto sources = children(udb, p + "/H-B Table");
    if (sources.empty()) error("readxml: missing H-B Table type for material");
    derivados::hb_curve curve;
    if (sources.front() == "Build table") {
      curve.h = reals(udb, p + "/H-B Table/Build table/H values");
      curve.b = reals(udb, p + "/H-B Table/Build table/B values");
      std::cout << "Read HB done" << std::endl;
    } else if (sources.front() == "From file") {
      curve = read_gr2_curve(text(udb, p + "/H-B Table/From file/Gr2 file", long_text));
    } else {
      not_implemented(sources.front());
    }
    // Mismatched H and B counts end the run, so every stored curve has as many B values as H
    // values.
    if (curve.h.size() != curve.b.size()) error("readxml: wrong number of element in H-B table");
    permagrel.hb.push_back(std::move(curve));
    // The tolerance and the iteration limit are read for every H-B material from the same keys;
    // the caller supplies the tolerance key.
    nl.e = real(unit, std::string(tolerance_key));
    const double iterations = real(unit, "/Data/Mathematical parameters/Parameters/Maximum number of iterations");
    // The 2e9 bound keeps the truncated value inside int; for example, 50.7 becomes 50 iterations.
    if (!std::isfinite(iterations) || std::abs(iterations) > 2e9)
      error("readxml: the maximum number of iterations is not a number of iterations (" +
            module_convers::string_dbl(iterations) + ")");
    nl.niter = static_cast<int>(std::trunc(iterations));
  } else if (kinds.front() == "Relative magnetic permeability") {
    entry.islinear = 1;
    const std::string r = p + "/Relative magnetic permeability";
    const auto forms = children(udb, r);
    if (forms.empty()) error("readxml: missing Relative magnetic permeability type for material");
    if (forms.front() == "A constant") {
      entry.modo = 2;
      const auto kinds_c = children(udb, r + "/A constant");
      if (kinds_c.empty()) error("readxml: missing constant Relative magnetic permeability type for material");
      if (kinds_c.front() == "Isotropic") {
        // Isotropic sets both axes to one value, while orthotropic reads X and Y separately.
        entry.mux = entry.muy = real(udb, r + "/A constant/Isotropic");
      } else if (kinds_c.front() == "Orthotropic") {
        entry.mux = real(udb, r + "/A constant/Orthotropic/X Value");
        entry.muy = real(udb, r + "/A constant/Orthotropic/Y Value");
      } else {
        error("readxml: in constant magnitude: case not implemented.");
      }
    } else if (forms.front() == "A function") {
      // A function sets mode 1 only and reads no values; permer ends the run when it meets such an
      // entry.
      entry.modo = 1;
    } else {
      not_implemented(forms.front());
    }
  } else {
    not_implemented(kinds.front());
  }
}

void read_qa_materials(free_format::answers& ask, free_format::answers& quiet,
                       derivados::permeability_table& permagrel, nolineal::inputs& nl,
                       std::string_view points_question) {
  // idnolin is rebuilt from the answers, and the entries are replaced by n default ones.
  nl.idnolin.clear();
  const int n = kernel2d::dialogue::count(ask, "Number of domains?", derivados::permeability_table::capacity);
  permagrel.entries.assign(static_cast<std::size_t>(n), {});
  ask("Are there nonlinear materials? 1: Yes, 0: No", nl.iopdli);
  // The tolerance and the iteration limit are asked only when nonlinear materials are announced.
  if (nl.iopdli == 1) {
    ask("Small number for stopping test?", nl.e);
    ask("Maximun number of iterations?", nl.niter);
  }
  for (auto& entry : permagrel.entries) {
    ask("Domain reference?", entry.refs);
    ask("Is it linear? 1--Yes, 0--No", entry.islinear);
    // Any answer other than 1 is taken as nonlinear.
    if (entry.islinear == 1) {
      std::cout << "Linear material\nCase for relative magnetic permeability\n1 --> User-defined function\n"
                   "2 --> Constant value"
                << std::endl;
      // Only mode 2 asks for the two relative permeabilities; any other mode leaves them at 0.
      quiet("case for relative magnetic permeability", entry.modo);
      if (entry.modo == 2)
        ask("Relative magnetic permeability (two values for x and y directions)?", entry.mux, entry.muy);
      continue;
    }
    std::cout << "Nonlinear material" << std::endl;
    kernel2d::check_room(nl.idnolin.size(), 1, nolineal::inputs::capacity, "H-B materials", "endat");
    nl.idnolin.push_back(entry.refs);
    int points = 0;
    // The caller supplies the question text, and a negative count ends the run.
    ask(points_question, points);
    if (points < 0)
      module_report::fail("endat: the H-B curve of domain " + module_convers::string_int(entry.refs) + " has " +
                          module_convers::string_int(points) + " points");
    derivados::hb_curve curve;
    ask.values("array h", curve.h, static_cast<std::size_t>(points));
    ask.values("array b", curve.b, static_cast<std::size_t>(points));
    permagrel.hb.push_back(std::move(curve));
  }
}

void read_qa_file_names(free_format::answers& ask, fich_electros::magnetic_files& files) {
  // Each name is limited to fich_electros::name_length characters.
  ask.file_name("File containing the mesh?", files.fichma, fich_electros::name_length);
  ask.file_name("File for the solution?", files.fichsol, fich_electros::name_length);
  ask.file_name("File for the current density?", files.fichdensc, fich_electros::name_length);
  ask.file_name("File for the magnetic field?", files.fichcampm, fich_electros::name_length);
  ask.file_name("File for the magnetic induction?", files.fichindum, fich_electros::name_length);
}

void read_qa_quadrature(free_format::answers& quiet, electros_2d::magnetic_options& opt, bool volume_source) {
  std::cout << "Quadrature formula for 2D integrals\n1: baricenter, 2:vertices, 3: mid-points" << std::endl;
  quiet("Quadrature formula for 2D integrals", opt.iop);
  // iop is checked only when there are volume sources, since semi uses it only for them; iopf is
  // not checked here.
  if (volume_source && (opt.iop < 1 || opt.iop > 3))
    module_report::fail("endat: the quadrature formula for 2D integrals is " + module_convers::string_int(opt.iop) +
                        ": the volume sources need 1 (barycentre), 2 (vertices) or 3 (mid-points)");
  std::cout << "Quadrature formula for line integrals\n1: two-points Gauss rule, 2: trapeizodal rule" << std::endl;
  quiet("Quadrature formula for line integrals", opt.iopf);
}

}  // namespace magnetic2d
