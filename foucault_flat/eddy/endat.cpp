/*
 * Reads the question/answer data file of an eddy-current run into input_data. For each question
 * the text goes to standard output and the answer comes from the stream through
 * free_format::answers. The order is fixed: file names, Dirichlet and Neumann conditions,
 * frequency, sources, voltage-driven then current-driven conductors, permeabilities,
 * conductivities and quadrature options. Several answers are echoed back after their question. A
 * count above its capacity, a malformed complex pair, or a function or temperature mode of a
 * material ends the run.
 */
#include <iomanip>
#include <iostream>
#include <sstream>

#include "electric_input.hpp"
#include "free_format.hpp"
#include "module_convers.hpp"
#include "module_report.hpp"
#include "readers.hpp"

namespace eddy {
namespace {

// One question line, then its answer.
struct asker {
  // The raw stream stays reachable for reads that do not go through ask: the complex pairs, and
  // the skipped line of an empty reference list.
  std::istream& in;
  free_format::answers ask;
  asker(std::istream& in) : in(in), ask(in, "endat") {}

  // Each question is echoed after one blank before its answer is read.
  static void say(std::string_view line) { std::cout << ' ' << line << std::endl; }

  // The value starts at 0 before the read.
  int integer(std::string_view question) {
    say(question);
    int v = 0;
    ask(question, v);
    return v;
  }
  double real(std::string_view question) {
    say(question);
    double v = 0;
    ask(question, v);
    return v;
  }
  std::string text(std::string_view question, std::size_t length) {
    say(question);
    std::string v;
    ask.text(question, v, length);
    return v;
  }
  // The name is read with the length limit fich_electros::name_length.
  std::string file_name(std::string_view question) {
    say(question);
    std::string v;
    ask.file_name(question, v, fich_electros::name_length);
    return v;
  }
  // "(re,im)": blanks may stand around either part, and the pair may go on over line
  // ends up to its ")"; the rest of that line is ignored.
  std::complex<double> complex(std::string_view question) {
    say(question);
    const auto failed = [&](std::string_view why) {
      module_report::fail("endat/read (" + std::string(question) + "), " + std::string(why));
    };
    const std::string wrong = "wrong value, #" + std::to_string(free_format::bad_value_status);
    std::string text, line;
    // Lines are joined with a blank until a ')' appears, and after each line the first non-blank
    // must be '(', so a bare number fails at once. For example, the lines "( 1.5," and "-2 )" give
    // the text "( 1.5, -2 ) " and the pair (1.5, -2).
    while (text.find(')') == std::string::npos) {
      if (!std::getline(in, line)) failed("end of the data input");
      text += line + ' ';
      const auto first = text.find_first_not_of(" \t\r");
      if (first != std::string::npos && text[first] != '(') failed(wrong);
    }
    const auto open = text.find('('), close = text.find(')');
    // Only the text between the first '(' and the first ')' is split; a slash, a count other than
    // two or an empty part is the wrong-value failure.
    const auto pair = free_format::split(std::string_view(text).substr(open + 1, close - open - 1));
    double re = 0, im = 0;
    if (pair.slash || pair.values.size() != 2 || !pair.values[0] || !pair.values[1] ||
        free_format::assign(pair, 0, &re) != 0 || free_format::assign(pair, 1, &im) != 0)
      failed(wrong);
    return {re, im};
  }
};

// The name is left-justified in a blank-padded field of name_length characters, after one blank.
void echo_name(const std::string& name) {
  std::cout << ' ' << std::left << std::setw(static_cast<int>(fich_electros::name_length)) << name << std::right
            << std::endl;
}
// Integers are echoed right-aligned in 11 columns after one blank.
void echo_int(int v) { std::cout << ' ' << std::setw(11) << v << std::endl; }

[[noreturn]] void not_implemented() {
  std::cout << " Case not implemented" << std::endl;
  module_report::halt();
}

// Only the upper bound is checked; a negative count passes, and the read loops then run zero
// times.
void check_count(int n, std::size_t capacity, std::string_view what) {
  if (n > static_cast<int>(capacity))
    module_report::fail("endat: " + std::string(what) + " " + std::to_string(n) + " (at most " +
                        std::to_string(capacity) + ")");
}

// One block of boundary conditions, from its count up to its values; only the Dirichlet answers
// are echoed.
void conditions(asker& q, derivados::harmonic_bc_block& block, bool dirichlet) {
  const int n = q.integer(dirichlet ? "Number of Dirichlet references?" : "Number of Neumann references?");
  if (dirichlet) echo_int(n);
  check_count(n, derivados::harmonic_capacity, dirichlet ? "Dirichlet references" : "Neumann references");
  for (int j = 1; j <= n; ++j) {
    derivados::harmonic_bc_block::entry e;
    const std::string_view question = dirichlet ? "Reference number and mode (1:function, 2:constant)?"
                                                : "Reference number and mode (1:function, 2: constant)?";
    asker::say(question);
    q.ask(question, e.refs, e.modo);
    if (dirichlet) std::cout << ' ' << std::setw(11) << e.refs << ' ' << std::setw(11) << e.modo << std::endl;
    // A constant mode reads a complex pair and a function mode reads a function name; any other
    // mode reads nothing further for the entry.
    if (e.modo == derivados::constant) {
      e.valor = q.complex(dirichlet ? "Solution constant value?" : "Neumann constant value?");
      if (dirichlet)
        std::cout << " (" << module_convers::string_dbl(e.valor.real()) << ',' << module_convers::string_dbl(e.valor.imag())
                  << ')' << std::endl;
    } else if (e.modo == derivados::by_function) {
      e.fname = q.text("Option: example_1,example_2,user", derivados::function_name_length);
      if (dirichlet) std::cout << ' ' << e.fname << std::endl;
    }
    block.entries.push_back(std::move(e));
  }
}

// Each source is read as type, then reference and mode, then RMS value and phase when the mode is
// constant; none of it is echoed.
void sources(asker& q, derivados::harmonic_source_block& block) {
  const int n = q.integer("Number of subdomains with volumetric sources?");
  check_count(n, derivados::harmonic_capacity, "subdomains with volumetric sources");
  for (int j = 1; j <= n; ++j) {
    derivados::harmonic_source_block::entry e;
    e.tipo = q.integer("Type of source (1: current density, 2: intensity (stranded conductor)?");
    const std::string_view question = "Domain reference and mode (1:function, 2: constant)?";
    asker::say(question);
    q.ask(question, e.refs, e.modo);
    if (e.modo == derivados::constant) {
      e.rms = q.real("RMS source value?");
      e.phase = q.real("Phase angle?");
    } else if (e.modo == derivados::by_function) {
      e.fname = q.text("Option: example_1,example_2,user", derivados::function_name_length);
    }
    block.entries.push_back(std::move(e));
  }
}

// The conductors of one kind; `first` numbers the first one's name.
void conductors(asker& q, std::vector<derivados::conductor_input>& list, bool voltage, int first) {
  // The count and each conductor's reference count are echoed, but the RMS value and phase are
  // not.
  const int n = q.integer(voltage ? "Number of voltage drops conditions?" : "Number of current intensity conditions?");
  echo_int(n);
  for (int m = 1; m <= n; ++m) {
    derivados::conductor_input c;
    const int nrefs = q.integer("Number of subdomains");
    echo_int(nrefs);
    check_count(nrefs, derivados::conductor_refs_capacity, "domain references of a solid conductor");
    // A negative reference count gives an empty list.
    c.refs.assign(static_cast<std::size_t>(std::max(nrefs, 0)), 0);
    asker::say("Domain references");
    // A read of no value still takes its line.
    std::string skipped;
    // With no references, the answer line is consumed here, because list reads no value and would
    // otherwise leave that line for the next question.
    if (c.refs.empty() && !std::getline(q.in, skipped))
      module_report::fail("endat/read (Domain references), end of the data input");
    q.ask.list("Domain references", c.refs);
    // One line: each number after one blank (the first after the line's own).
    if (c.refs.empty()) std::cout << ' ';
    for (const int r : c.refs) std::cout << ' ' << std::setw(11) << r;
    std::cout << std::endl;
    c.rms = q.real(voltage ? "RMS voltage drop value" : "RMS intensity value");
    c.phase = q.real("Phase angle");
    std::ostringstream name;
    // The number goes right-aligned in 12 columns after "solid_conductor". With two voltage-driven
    // conductors, the current-driven ones start at first = 3, so the first is "solid_conductor"
    // followed by eleven blanks and 3.
    name << "solid_conductor" << std::setw(12) << first + m - 1;
    c.name = name.str();
    list.push_back(std::move(c));
  }
}

}  // namespace

// data is reset, so nothing from an earlier read survives, and the data file's name is recorded as
// the first input.
void endat(std::istream& in, std::string_view name, input_data& data, bool axisymmetric) {
  data = input_data{};
  data.opt.axisymmetric = axisymmetric;
  data.files.inputs.push_back(std::string(name));
  asker q(in);
  auto& f = data.files;
  const auto file = [&](std::string_view question, std::string& target) {
    target = q.file_name(question);
    echo_name(target);
  };
  file("File containing the mesh?", f.fichma);
  file("File for the solution (real part)?", f.fichsolr);
  file("File for the solution (imag part)?", f.fichsoli);
  file("File for the solution (modulus)?", f.fichsolm);
  file("File for the current density (real part)?", f.fichdenscr);
  file("File for the current density (imag part)?", f.fichdensci);
  file("File for the current density (modulus)?", f.fichdenscm);
  file("File for the magnetic field (real part)?", f.fichcampmr);
  file("File for the magnetic field (imag part)?", f.fichcampmi);
  file("File for the magnetic field (modulus)?", f.fichcampmm);
  file("File for the magnetic induction (real part)?", f.fichindumr);
  file("File for the magnetic induction (imag part)?", f.fichindumi);
  file("File for the magnetic induction (modulus)?", f.fichindumm);
  file("File for the Joule effect?", f.fichjoule);

  auto& rec = data.rec;
  conditions(q, rec.dirichlet_bc, true);
  conditions(q, rec.neumann_bc, false);
  // The frequency is read in hertz.
  data.opt.frec = q.real("Frequency (Hz)");
  sources(q, rec.sourcevol);
  conductors(q, rec.inputsv, true, 1);
  conductors(q, rec.inputsi, false, static_cast<int>(rec.inputsv.size()) + 1);

  data.opt.iopteta = 0;
  const int nmu = q.integer("Number of domains?");
  echo_int(nmu);
  check_count(nmu, derivados::harmonic_capacity, "permeability domains");
  for (int j = 1; j <= nmu; ++j) {
    derivados::harmonic_permeability_table::entry e;
    e.refs = q.integer("Domain reference?");
    echo_int(e.refs);
    // The menu is echoed line by line before the mode is read. A constant mode reads the relative
    // permeability, function and temperature modes halt, and other modes leave the entry without a
    // value.
    for (const auto* line : {"Linear material", "Case for relative magnetic permeability",
                             "1 --> User-defined function", "2 --> Constant value", "3 --> Temperature dependent"})
      asker::say(line);
    q.ask("Case for relative magnetic permeability", e.modo);
    echo_int(e.modo);
    if (e.modo == derivados::constant)
      e.valor = q.real("Relative magnetic permeability (isotropic)?");
    else if (e.modo == derivados::by_function || e.modo == derivados::temperature_table)
      not_implemented();
    rec.permagrel.entries.push_back(e);
  }

  data.opt.iopteta = 0;
  const int nsigma = q.integer("Number of domains?");
  check_count(nsigma, derivados::harmonic_capacity, "conductivity domains");
  for (int j = 1; j <= nsigma; ++j) {
    derivados::harmonic_conductivity_table::entry e;
    e.refs = q.integer("Domain reference?");
    for (const auto* line : {"Case for electrical conductivity", "1 --> User-defined function", "2 --> Constant value",
                             "3 --> Temperature dependent"})
      asker::say(line);
    q.ask("Case for electrical conductivity", e.modo);
    if (e.modo == derivados::constant) {
      e.valor = q.real("Electrical conductivity (isotropic)?");
      // The echo shows the domain reference in an axisymmetric run but the entry's position j in a
      // planar one.
      std::cout << " i,sigma " << std::setw(11) << (axisymmetric ? e.refs : j) << ' ' << module_convers::string_dbl(e.valor)
                << std::endl;
    } else if (e.modo == derivados::by_function || e.modo == derivados::temperature_table) {
      // A table would be read from standard input, not from this file: refused.
      not_implemented();
    }
    rec.conduc.entries.push_back(std::move(e));
  }

  asker::say("Quadrature formula for 2D integrals");
  // The axisymmetric menu offers only the barycentre rule; the answer itself is not checked here.
  asker::say(axisymmetric ? "1: baricenter" : "1: baricenter, 2:vertices, 3: mid-points");
  q.ask("Quadrature formula for 2D integrals", data.opt.iop);
  for (const auto* line : {"Quadrature formula for line integrals", "1: two-points Gauss rule, 2: trapeizodal rule"})
    asker::say(line);
  q.ask("Quadrature formula for line integrals", data.opt.iopf);
  // The closing line reports how many voltage-driven conductors were read.
  std::cout << " Terminado endat " << std::setw(11) << rec.inputsv.size() << std::endl;
  // The fixed output names are set last, after every file answer has been read.
  set_fixed_names(f, false);
}

}  // namespace eddy
