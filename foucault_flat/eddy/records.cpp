/*
 * Holds the helpers shared by the input records and the check run on a filled input_data. The
 * permeability and conductivity tables answer a lookup by domain reference with their last
 * matching entry. peak_phasor turns an RMS value and a phase in degrees into a peak phasor, and
 * set_fixed_names gives the output base names. check_data refuses, through module_report::fail,
 * any value the solver cannot use: non-finite numbers, unknown options and modes, overfull blocks,
 * and solid conductors whose domains are shared or whose report names would clash with data or
 * result files.
 */
#include "records.hpp"

#include <cmath>
#include <filesystem>
#include <map>
#include <set>

#include "module_convers.hpp"
#include "module_report.hpp"
#include "readers.hpp"

namespace derivados {

namespace {
// The last entry with the reference (1-based), 0 when none has it.
template <class Entry>
int last_of(const std::vector<Entry>& entries, int reference) {
  // Scanning from the end lets a later entry override an earlier one: refs {3, 5, 3} give last(3)
  // = 3 and last(7) = 0.
  for (std::size_t i = entries.size(); i > 0; --i)
    if (entries[i - 1].refs == reference) return static_cast<int>(i);
  return 0;
}
}  // namespace

int harmonic_permeability_table::last(int reference) const { return last_of(entries, reference); }
int harmonic_conductivity_table::last(int reference) const { return last_of(entries, reference); }

}  // namespace derivados

namespace eddy {

using module_convers::string_dbl;
using module_convers::string_int;

std::complex<double> peak_phasor(double rms, double phase_degrees) {
  const double theta = phase_degrees * pi / 180.0;
  // Example: rms 1 and phase 90 give about (0, 1.414).
  return sqrt2 * rms * std::complex<double>(std::cos(theta), std::sin(theta));
}

void set_fixed_names(fich_electros::harmonic_file_names& f, bool all) {
  if (all) {
    f.fichsolr = "out_solution_r";
    f.fichsoli = "out_solution_i";
    f.fichsolm = "out_solution_m";
    f.fichdenscr = "out_density_r";
    f.fichdensci = "out_density_i";
    f.fichdenscm = "out_density_m";
    f.fichcampmr = "out_magfield_r";
    f.fichcampmi = "out_magfield_i";
    f.fichcampmm = "out_magfield_m";
    f.fichindumr = "out_induc_r";
    f.fichindumi = "out_induc_i";
    f.fichindumm = "out_induc_m";
    f.fichjoule = "out_joule";
  }
  f.fichintens = "intensity_current";
  f.fichpot = "power_active";
  f.fichvolt = "solid_conductor";
  f.fichflo = "out_lorentz";
}

namespace {

// Every refusal goes through here with the prefix "check_data: ".
[[noreturn]] void refuse(const std::string& what) { module_report::fail("check_data: " + what); }

void finite(double v, const std::string& what) {
  // Catches NaN and infinities, which could pass range tests such as frec < 0 because comparisons
  // with NaN are false.
  if (!std::isfinite(v)) refuse(what + " is not a finite number (" + string_dbl(v) + ")");
}

// A conductor report is written under the conductor's name in the working folder: the
// name must be a plain file name and must not replace a data file of the run.
void check_report_name(const std::string& name, const std::vector<std::string>& inputs) {
  // Names are trimmed first, so surrounding blanks neither hide a separator nor make two names
  // differ.
  const std::string_view n = module_convers::trim(name);
  if (n.empty() || n == "." || n == ".." || n.find('/') != std::string_view::npos ||
      n.find('\\') != std::string_view::npos)
    refuse("the solid conductor name \"" + std::string(n) +
           "\" cannot name its report file (a plain file name is needed)");
  for (const auto& input : inputs) {
    std::error_code ec;
    // The lexical test matches "./a" with "a". equivalent matches two spellings of one existing
    // file, and its error_code overload yields false rather than throwing when a path is missing.
    const bool same = std::filesystem::path(module_convers::trim(input)).lexically_normal() ==
                          std::filesystem::path(n).lexically_normal() ||
                      std::filesystem::equivalent(std::filesystem::path(module_convers::trim(input)),
                                                  std::filesystem::path(n), ec);
    if (same) refuse("the solid conductor name \"" + std::string(n) + "\" is the name of the data file " + input);
  }
}

void check_conductors(const std::vector<derivados::conductor_input>& list, std::string_view kind,
                      const std::vector<std::string>& inputs) {
  for (const auto& c : list) {
    const std::string what = std::string(kind) + " " + c.name;
    finite(c.rms, what + " RMS value");
    finite(c.phase, what + " phase");
    // The same per-conductor limit is checked here again, whichever reader filled the data.
    if (c.refs.size() > derivados::conductor_refs_capacity)
      refuse(what + " has " + string_int(c.nrefs()) + " domain references (at most 100)");
    check_report_name(c.name, inputs);
  }
}

std::string normal_name(std::string_view name) {
  return std::filesystem::path(module_convers::trim(name)).lexically_normal().string();
}

// Each domain's current and power are reported once: a domain in two solid conductors,
// or a stranded source on a conductor's domain, would be counted in both, each report
// contradicting the other.
void check_domains_once(const derivados::harmonic_records& rec) {
  std::map<int, std::string> owner;  // domain -> the conductor that holds it
  const auto claim = [&](const std::vector<derivados::conductor_input>& list, std::string_view kind) {
    for (const auto& c : list)
      for (const int ref : c.refs) {
        const std::string what = "the " + std::string(kind) + " " + std::string(module_convers::trim(c.name));
        // emplace keeps the first owner when a domain is claimed twice. The message then names
        // both conductors in claim order, voltage-driven ones first.
        const auto [at, fresh] = owner.emplace(ref, what);
        if (!fresh) refuse("domain " + string_int(ref) + " is in " + at->second + " and in " + what);
      }
  };
  claim(rec.inputsv, "voltage-driven conductor");
  claim(rec.inputsi, "current-driven conductor");
  for (std::size_t i = 0; i < rec.sourcevol.entries.size(); ++i) {
    const int ref = rec.sourcevol.entries[i].refs;
    if (const auto at = owner.find(ref); at != owner.end())
      refuse("domain " + string_int(ref) + " has the stranded source " + string_int(static_cast<long long>(i + 1)) +
             " and is in " + at->second);
  }
}

// A conductor's report is a file of the working folder named after it: it must not be
// any other file the run writes (the reports and fields of each domain, "power_active1"
// or "out_joule1.vtu", or another conductor's report), which it would replace.
void check_report_names(const input_data& data) {
  const auto& rec = data.rec;
  const auto& f = data.files;
  // The domains are those named by the permeabilities, the sources and the conductors.
  std::set<int> domains;
  for (const auto& e : rec.permagrel.entries) domains.insert(e.refs);
  for (const auto& e : rec.sourcevol.entries) domains.insert(e.refs);
  for (const auto* list : {&rec.inputsv, &rec.inputsi})
    for (const auto& c : *list) domains.insert(c.refs.begin(), c.refs.end());
  std::set<std::string> written;
  for (const int ref : domains) {
    const std::string r = std::to_string(ref);
    // Fourteen .vtu bases are listed: domain 1 with base "out_joule" gives "out_joule1.vtu".
    for (const auto* base : {&f.fichsolr, &f.fichsoli, &f.fichsolm, &f.fichdenscr, &f.fichdensci, &f.fichdenscm,
                             &f.fichcampmr, &f.fichcampmi, &f.fichcampmm, &f.fichindumr, &f.fichindumi, &f.fichindumm,
                             &f.fichjoule, &f.fichflo})
      written.insert(normal_name(std::string(module_convers::trim(*base)) + r + ".vtu"));
    // These reports have no extension, for example "power_active1" and "intensity_current1".
    for (const auto* base : {&f.fichpot, &f.fichintens})
      written.insert(normal_name(std::string(module_convers::trim(*base)) + r));
  }
  std::set<std::string> reports;
  for (const auto* list : {&rec.inputsv, &rec.inputsi})
    for (const auto& c : *list) {
      const std::string n = normal_name(c.name);
      if (written.contains(n))
        refuse("the solid conductor name \"" + std::string(module_convers::trim(c.name)) +
               "\" is the name of a result file of the run, which its report would replace");
      // The insert fails on a second conductor with the same normalised name, across both lists.
      if (!reports.insert(n).second)
        refuse("two solid conductors are named \"" + std::string(module_convers::trim(c.name)) +
               "\": the second report would replace the first");
    }
}

}  // namespace

void check_data(const input_data& data) {
  const auto& rec = data.rec;
  finite(data.opt.frec, "the frequency");
  if (data.opt.frec < 0) refuse("the frequency " + string_dbl(data.opt.frec) + " Hz is negative");
  // The axisymmetric element matrices and loads exist for the barycentre rule only: other
  // rules would give zero loads and no stiffness.
  if (data.opt.axisymmetric && data.opt.iop != 1)
    refuse("the area quadrature option is " + string_int(data.opt.iop) +
           ": the axisymmetric program has the barycentre rule (1) only");
  // The range test follows the axisymmetric one, so an axisymmetric run with option 2 gets the
  // more specific message.
  if (data.opt.iop < 1 || data.opt.iop > 3)
    refuse("the area quadrature option is " + string_int(data.opt.iop) + " (1, 2 or 3)");
  if (data.opt.iopf < 1 || data.opt.iopf > 2)
    refuse("the line quadrature option is " + string_int(data.opt.iopf) + " (1 or 2)");
  const auto capacity = [](std::size_t n, std::string_view what) {
    if (n > derivados::harmonic_capacity)
      refuse(std::string(what) + " hold " + string_int(static_cast<long long>(n)) + " entries (at most 100)");
  };
  capacity(rec.dirichlet_bc.entries.size(), "the Dirichlet conditions");
  capacity(rec.neumann_bc.entries.size(), "the Neumann conditions");
  capacity(rec.sourcevol.entries.size(), "the stranded sources");
  capacity(rec.permagrel.entries.size(), "the permeabilities");
  capacity(rec.conduc.entries.size(), "the conductivities");
  // Both the real and the imaginary part of every boundary value must be finite.
  for (const auto* block : {&rec.dirichlet_bc, &rec.neumann_bc})
    for (const auto& e : block->entries) {
      const std::string what = (block == &rec.dirichlet_bc ? "the Dirichlet value of line " : "the Neumann value of line ") +
                               string_int(e.refs);
      finite(e.valor.real(), what);
      finite(e.valor.imag(), what);
    }
  // Of the function names only "user" (the value 0) has a meaning; other names and
  // modes have no value to give.
  const auto evaluable = [](int modo, const std::string& fname, const std::string& what) {
    // Constant entries pass whatever their function name.
    if (modo == derivados::constant) return;
    if (modo != derivados::by_function)
      refuse(what + " has the mode " + string_int(modo) + " (1 function, 2 constant)");
    if (module_convers::trim(fname) != "user")
      refuse(what + " names the function \"" + fname + "\"; only \"user\" (the value 0) is known");
  };
  for (const auto& e : rec.dirichlet_bc.entries) evaluable(e.modo, e.fname, "the Dirichlet condition of line " + string_int(e.refs));
  for (const auto& e : rec.neumann_bc.entries) evaluable(e.modo, e.fname, "the Neumann condition of line " + string_int(e.refs));
  for (const auto& e : rec.sourcevol.entries) {
    evaluable(e.modo, e.fname, "the stranded source of domain " + string_int(e.refs));
    if (e.tipo != derivados::harmonic_source_block::density && e.tipo != derivados::harmonic_source_block::total_current)
      refuse("the stranded source of domain " + string_int(e.refs) + " has the type " + string_int(e.tipo) +
             " (1 current density, 2 total current)");
  }
  for (const auto& e : rec.sourcevol.entries) {
    finite(e.rms, "the RMS value of the source of domain " + string_int(e.refs));
    finite(e.phase, "the phase of the source of domain " + string_int(e.refs));
  }
  // Only constant entries have a value to test. Permeability must be positive, while conductivity
  // may be zero.
  for (const auto& e : rec.permagrel.entries)
    if (e.modo == derivados::constant && (!std::isfinite(e.valor) || e.valor <= 0))
      refuse("the relative permeability of domain " + string_int(e.refs) + " is " + string_dbl(e.valor) +
             " (a positive number is needed)");
  for (const auto& e : rec.conduc.entries)
    if (e.modo == derivados::constant && (!std::isfinite(e.valor) || e.valor < 0))
      refuse("the conductivity of domain " + string_int(e.refs) + " is " + string_dbl(e.valor) +
             " S/m (zero or a positive number is needed)");
  // The mesh file joins the data files, so a conductor named like the mesh is refused too.
  std::vector<std::string> inputs = data.files.inputs;
  inputs.push_back(data.files.fichma);
  check_conductors(rec.inputsv, "voltage-driven conductor", inputs);
  check_conductors(rec.inputsi, "current-driven conductor", inputs);
  // Domain sharing and report names are checked after each conductor has passed its own checks.
  check_domains_once(rec);
  check_report_names(data);
}

}  // namespace eddy
