/*
 * Fills input_data from local.dat.xml and the materials database named there, both read through
 * numbered parser units. Reading starts from a fresh input_data and then takes, in order: the mesh
 * file, fixed output names, boundary conditions, current sources, potential-drop conductors on
 * domains and then on lines, the time interval and finally the materials. Conductors are appended
 * to their table; each couple records the numbers of its two members and writes its sine or cosine
 * parameters into the slot of its own number. Every failure goes through error, which reports and
 * halts the run.
 */
#include <cmath>
#include <iostream>

#include "electric_input.hpp"
#include "magnetic_input.hpp"
#include "material_input.hpp"
#include "module_convers.hpp"
#include "module_report.hpp"
#include "module_so_dependant.hpp"
#include "module_xml_parser.hpp"
#include "readers.hpp"

namespace fluxfield_flat_voltage {
namespace {

namespace xml = module_xml_parser;
using kernel2d::xml_input::children;
using kernel2d::xml_input::real;
using kernel2d::xml_input::reals;
using kernel2d::xml_input::references;
using kernel2d::xml_input::text;
constexpr std::string_view reader_name = "readxml";
constexpr std::size_t long_text = 1000;
constexpr std::size_t name_length = derivados::bc_block::name_length;
// Database paths are this prefix followed by the material's name.
const std::string database_prefix = "/Materials database/Open/Materials/";

[[noreturn]] void error(const std::string& message) {
  module_report::error(message);
  module_report::halt();
}

// The first child of an element where that child decides; none is an error.
std::string first_child(int unit, const std::string& path) {
  // An element whose alternatives are its children must have at least one; only the first is used.
  const auto list = children(unit, path);
  if (list.empty()) error("readxml: " + path + " gives no alternative");
  return list.front();
}

// The conductivity of the conductors [first, last) from the database entry of material m.
void read_conductivity(int udb, const std::string& material, derivados::potential_drop_table& table,
                       std::size_t first, std::size_t last) {
  const std::string p = database_prefix + material;
  const std::string key = p + "/Electrical conductivity";
  const auto choices = children(udb, key);
  if (choices.empty()) error("Undefined electrical conductivity: " + p);
  // Every child is processed in turn, so when there are several alternatives the last one written
  // sets the conductors' conductivity.
  for (const auto& choice : choices) {
    if (choice == "A constant") {
      const auto forms = children(udb, key + "/A constant");
      if (forms.empty()) error("readxml: " + key + "/A constant gives no alternative");
      for (const auto& form : forms) {
        // Only an isotropic constant is read; any other form ends the run.
        if (form != "Isotropic") error(key + "/" + form + ": not implemented");
        const double sigma = real(udb, key + "/A constant/Isotropic");
        for (std::size_t i = first; i < last; ++i) {
          table.conductors[i].sigma_modo = 2;
          table.conductors[i].sigma_valor = sigma;
        }
      }
    } else if (choice == "A function") {
      // A conductivity given as a function stores the material's name as the function name.
      // sigma_vol and sigma_sur evaluate this to zero.
      for (std::size_t i = first; i < last; ++i) {
        table.conductors[i].sigma_modo = 1;
        table.conductors[i].sigma_fname = material;
      }
    } else {
      error(key + "/" + choice + ": not implemented");
    }
  }
}

void check_conductor_room(const derivados::potential_drop_table& table, std::size_t adding, const std::string& what) {
  kernel2d::check_room(table.conductors.size(), adding, derivados::potential_drop_table::capacity, what, reader_name);
}

// One member of a couple: its first reference, material, initial current (first member
// only) and thickness (line conductors only).
void read_member(int unit, int udb, const std::string& base, const std::string& refs_key, bool line,
                 derivados::potential_drop_table& table, const std::string& what) {
  const auto refs = references(unit, base + "/" + refs_key);
  if (refs.empty()) error(base + "/" + refs_key + " with 0 references");
  // Room is checked before the push, so the table never grows past its capacity.
  check_conductor_room(table, 1, what);
  derivados::potential_drop_table::conductor c;
  c.refs = refs.front();
  // Only line conductors read a thickness; domain members keep the default.
  if (line) c.thickness = real(unit, base + "/Thickness");
  table.conductors.push_back(c);
  const std::size_t i = table.conductors.size() - 1;
  // The conductivity range [i, i + 1) covers only the member just added.
  read_conductivity(udb, text(unit, base + "/Material", long_text), table, i, i + 1);
}

// The potential-drop sources under `root` into one table of conductors.
void read_potential_drops(int unit, int udb, bool line, input_data& data) {
  const std::string root = line ? "/Sources/Surface/Potential drop/Sources" : "/Sources/Volumetric/Potential drop/Sources";
  const std::string refs_key = line ? "Surface references" : "Domain references";
  const std::string where = line ? "readxml: in surface potential drop: " : "readxml: in volumetric potential drop: ";
  const std::string what = line ? "line conductors" : "domain conductors";
  auto& table = line ? data.potencial_dat_sur : data.potencial_dat_vol;
  table.couples.clear();
  for (const auto& item : children(unit, root)) {
    const std::string s = root + "/" + item;
    // Whether an entry is Single or Coupled is decided by its first child; other kinds are
    // skipped.
    const std::string kind = first_child(unit, s);
    if (kind == "Single") {
      const std::string base = s + "/Single/Conductor";
      const auto refs = references(unit, base + "/" + refs_key);
      if (refs.empty()) error(base + "/" + refs_key + " with 0 references");
      // The data file gives a single line conductor no thickness, and without one it
      // carries nothing: refuse it rather than run it silently.
      if (line)
        error(base + ": a line conductor needs a thickness, which a single conductor cannot be given here; "
                     "give it as a member of a couple or use the question-answer data file");
      // A single entry adds one conductor per reference, and all of them share the material,
      // initial current and drop read below.
      check_conductor_room(table, refs.size(), what);
      const std::size_t first = table.conductors.size();
      for (const int r : refs) {
        derivados::potential_drop_table::conductor c;
        c.refs = r;
        table.conductors.push_back(c);
      }
      const std::size_t last = table.conductors.size();
      read_conductivity(udb, text(unit, base + "/Material", long_text), table, first, last);
      const double current = real(unit, base + "/Initial intensity");
      const std::string drop = s + "/Single/Potential drop";
      const std::string how = first_child(unit, drop);
      int mode = 0;
      double value = 0.0;
      std::string name;
      if (how == "A constant") {
        mode = 2;
        value = real(unit, drop + "/A constant");
      } else if (how == "A precompiled function") {
        mode = 1;
        name = text(unit, drop + "/A precompiled function", name_length);
      } else {
        error(where + "Case not implemented.");
      }
      // The drop is copied into every conductor of this entry, so each one evaluates it
      // independently.
      for (std::size_t i = first; i < last; ++i) {
        auto& c = table.conductors[i];
        c.initial_current = current;
        c.modo = mode;
        c.valor = value;
        c.fname = name;
      }
    } else if (kind == "Coupled") {
      kernel2d::check_room(table.couples.size(), 1, derivados::potential_drop_table::capacity, what + " couples",
                           reader_name);
      // k is the number this couple will get, counting from 1; it indexes the wave tables as k -
      // 1.
      const int k = table.ncouples() + 1;
      derivados::potential_drop_table::couple q;
      read_member(unit, udb, s + "/Coupled/First conductor", refs_key, line, table, what);
      // Read right after the member's push, the conductor count is the member's own 1-based
      // number, the index pot_vol and pot_sur use.
      q.first = table.numero();
      const double current = real(unit, s + "/Coupled/First conductor/Initial intensity");
      table.conductors.back().initial_current = current;
      read_member(unit, udb, s + "/Coupled/Second conductor", refs_key, line, table, what);
      q.second = table.numero();
      // The second member starts with the opposite current, so the couple's initial currents sum
      // to zero.
      table.conductors.back().initial_current = -current;
      const std::string drop = s + "/Coupled/Potential drop";
      const std::string how = first_child(unit, drop);
      if (how == "A constant") {
        q.modo = 2;
        q.valor = real(unit, drop + "/A constant");
      } else if (how == "A function") {
        q.modo = 1;
        const auto functions = children(unit, drop + "/A function");
        if (functions.size() != 1) error(where + "One function must be selected");
        const std::string& fn = functions.front();
        if (fn != "Sine" && fn != "Cosine") error(where + "function not implemented.");
        // A couple beyond the wave tables has no slot for its amplitude and frequency, so the
        // entry is refused here.
        if (static_cast<std::size_t>(k) > wave::capacity)
          error(where + "couple " + module_convers::string_int(k) + " of " + s + " has a " + fn +
                " drop, and at most " + module_convers::string_int(static_cast<long long>(wave::capacity)) +
                " couples can have one");
        auto& tables = fn == "Sine" ? data.sine : data.cosine;
        const std::size_t w = static_cast<std::size_t>(k) - 1;
        const std::string base = drop + "/A function/" + fn;
        (line ? tables.amp_sur : tables.amp_vol)[w] = real(unit, base + "/Amplitude");
        (line ? tables.freq_sur : tables.freq_vol)[w] = real(unit, base + "/Frequency");
        // Lowercase names are the ones couple_drop matches.
        q.fname = fn == "Sine" ? "sine" : "cosine";
      } else if (how == "A precompiled function") {
        q.modo = 1;
        q.fname = text(unit, drop + "/A precompiled function", name_length);
      } else {
        error(where + "Case not implemented.");
      }
      // The couple is appended only after both members and its drop have been read, so an error
      // never leaves a partial couple in the list.
      table.couples.push_back(q);
    }
  }
}

}  // namespace

void readxml(input_data& data) {
  module_so_dependant::set_so();
  module_report::set_report_level(1);
  // Starting from a fresh input_data leaves defaults for anything the XML does not give, and
  // empties the tables that the readers below append to.
  data = input_data{};
  const int unit = xml::fopen(std::string_view("local.dat.xml"));
  std::cout << " idme " << unit << std::endl;

  data.files.fichma = text(unit, "/Mesh/Open/Mesh file", fich_electros::name_length);
  // The output file names are fixed on this path rather than read from the XML.
  data.files.fichsol = "out_solution_J";
  data.files.fichdensc = "out_density_J";
  data.files.fichcampm = "out_magfield_J";
  data.files.fichindum = "out_induc_J";
  data.fichint = "out_int_J";

  // The database must be open before conductors and materials are read, since both look up
  // conductivity and properties in it.
  const int udb = xml::fopen(std::string_view(text(unit, "/Materials file/Open/materialsDB", xml::line_length)));

  namespace in = magnetic2d::xml_input;
  in::read_conditions(unit, {"/Boundary conditions/Dirichlet/Condition", "Line references", "Dirichlet B.C.", "Dirichlet"},
                      data.dirichlet_bc);
  in::read_conditions(unit, {"/Boundary conditions/Neumann/Condition", "Line references", "Neumann B.C.", "Neumann"},
                      data.neumann_bc);
  in::read_sources(unit,
                   {"/Sources/Volumetric/Current density/Sources", "Volumetric references", "current source",
                    "volumetric current density"},
                   derivados::source_block::density, data.sourcevol);
  // Intensity sources are appended to the same block as density sources, distinguished by their
  // source kind.
  in::read_sources(unit,
                   {"/Sources/Volumetric/Current intensity/Sources", "Volumetric references", "current source",
                    "volumetric current intensity"},
                   derivados::source_block::total_current, data.sourcevol);
  // Domain conductors are read before line conductors; each call fills only its own table.
  read_potential_drops(unit, udb, false, data);
  read_potential_drops(unit, udb, true, data);
  in::read_sources(unit,
                   {"/Sources/Surface/Current density/Sources", "Surface references", "current source",
                    "surface current density"},
                   derivados::source_block::density, data.sourcesur);
  in::read_sources(unit,
                   {"/Sources/Surface/Current intensity/Sources", "Surface references", "current source",
                    "surface current intensity"},
                   derivados::source_block::total_current, data.sourcesur);

  const auto interval = reals(unit, "/Data/Time/Interval");
  if (interval.size() < 2) error("readxml: time interval must have two real numbers at least.");
  // Only the first and last numbers bound the interval, and npat counts all of them. For example,
  // 0 0.01 0.02 gives ti 0, tf 0.02 and npat 3.
  data.time.ti = interval.front();
  data.time.tf = interval.back();
  data.time.npat = static_cast<int>(interval.size());

  read_materials(unit, udb, data);

  // These options are set the same way for every XML run.
  data.opt.iop = 3;
  data.opt.iopf = 1;
  data.opt.iopteta = 0;
  // Both units stay open until every reader above has finished.
  xml::fclose(unit);
  xml::fclose(udb);
}

}  // namespace fluxfield_flat_voltage

namespace fluxfield_flat_voltage {

void read_materials(int unit, int udb, input_data& data) {
  // The materials first to last, so the H-B curves follow the data file's order.
  const auto list = kernel2d::xml_input::children(unit, "/Properties/Materials/Materials");
  // No materials exist yet, so the whole list must fit within the table's capacity.
  kernel2d::check_room(0, list.size(), derivados::permeability_table::capacity, "materials", "readxml");
  // Entries are sized first so that material i, counted from 1, fills its own slot.
  data.permagrel.entries.assign(list.size(), {});
  // The nonlinear settings are reset so the tolerance and H-B data come from this read alone.
  data.nl = {};
  for (std::size_t i = 1; i <= list.size(); ++i)
    magnetic2d::read_xml_material(unit, udb, list[i - 1], i, data.permagrel, data.nl,
                                  "/Data/Mathematical parameters/Parameters/Convergence of tolerance");
}

}  // namespace fluxfield_flat_voltage
