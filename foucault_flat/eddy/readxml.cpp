/*
 * Fills an input_data from the XML data file and the materials database it names. readxml clears
 * the data, reads the mesh file name, fixes the output names and quadrature options, then runs
 * steps A to E. Each step walks the children of one XML path and pushes one entry per listed
 * reference, checking capacity through room before any push. read_materials must run last: it
 * reads the frequency and then closes both the data file and the database. Members with no
 * references are reported and skipped, and unrecognised cases go to module_report::error.
 */
#include <iomanip>
#include <iostream>

#include "electric_input.hpp"
#include "module_convers.hpp"
#include "module_report.hpp"
#include "module_so_dependant.hpp"
#include "module_xml_parser.hpp"
#include "readers.hpp"

namespace eddy {
namespace {

namespace xml = module_xml_parser;
using kernel2d::xml_input::children;
using kernel2d::xml_input::real;
using kernel2d::xml_input::references;
using kernel2d::xml_input::text;
constexpr std::string_view reader_name = "readxml";

// Refuses adding `adding` entries to `used` ones beyond harmonic_capacity, naming this reader in
// the message.
void room(std::size_t used, std::size_t adding, std::string_view what) {
  kernel2d::check_room(used, adding, derivados::harmonic_capacity, what, reader_name);
}

// The references of a member; none prints "<what> with 0 references: skipping".
std::vector<int> listed(int unit, const std::string& path, const std::string& what) {
  auto refs = references(unit, path);
  if (refs.empty()) std::cout << ' ' << what << " with 0 references: skipping" << std::endl;
  return refs;
}

struct rms_phase {
  double rms, phase;
};
// Reads base + "/RMS value" and base + "/Phase angle".
rms_phase amplitude(int unit, const std::string& base) {
  return {real(unit, base + "/RMS value"), real(unit, base + "/Phase angle")};
}

// Step A: the Dirichlet or Neumann conditions of the data file.
void read_conditions(int unit, std::string_view kind, derivados::harmonic_bc_block& block) {
  // For kind "Dirichlet" this is "/Boundary conditions/Dirichlet/Condition", and each child is one
  // condition.
  const std::string root = "/Boundary conditions/" + std::string(kind) + "/Condition";
  for (const auto& c : children(unit, root)) {
    const std::string base = root + "/" + c;
    // A condition's children name its forms. A constant and a function under one condition each
    // add their own entries.
    for (const auto& k : children(unit, base)) {
      if (k == "A constant") {
        const auto refs = listed(unit, base + "/A constant/Line references", "Constant " + std::string(kind) + " B.C.");
        if (refs.empty()) continue;
        // Capacity is checked for the whole batch before any entry of it is pushed.
        room(block.entries.size(), refs.size(), std::string(kind) + " conditions");
        const double value = real(unit, base + "/A constant/Constant value");
        // The constant is real, so the stored value has imaginary part 0.
        for (const int r : refs) block.entries.push_back({derivados::constant, r, {value, 0.0}, {}});
      } else if (k == "A function") {
        const auto refs = listed(unit, base + "/A function/Line references", "Function " + std::string(kind) + " B.C.");
        if (refs.empty()) continue;
        room(block.entries.size(), refs.size(), std::string(kind) + " conditions");
        const std::string name =
            text(unit, base + "/A function/Function name", derivados::function_name_length);
        // Function entries carry no value; check_data later accepts only the function name "user".
        for (const int r : refs) block.entries.push_back({derivados::by_function, r, {}, name});
      } else {
        module_report::error("readxml: in " + std::string(kind) + ": case not implemented.");
      }
    }
  }
}

// Step B: stranded sources with an imposed current density. Each function source keeps
// its own function name.
void read_densities(int unit, derivados::harmonic_source_block& block) {
  const std::string root = "/Volumetric sources/Stranded/Current density/Sources";
  for (const auto& s : children(unit, root)) {
    const std::string base = root + "/" + s;
    for (const auto& k : children(unit, base)) {
      if (k == "A constant") {
        const auto refs = listed(unit, base + "/A constant/Domain references", "Constant current source");
        if (refs.empty()) continue;
        room(block.entries.size(), refs.size(), "stranded sources");
        const auto [rms, phase] = amplitude(unit, base + "/A constant");
        // Every domain reference of one source gets the same RMS value and phase.
        for (const int r : refs)
          block.entries.push_back({derivados::harmonic_source_block::density, derivados::constant, r, rms, phase, {}});
      } else if (k == "A function") {
        const auto refs = listed(unit, base + "/A function/Domain references", "Function current source");
        if (refs.empty()) continue;
        room(block.entries.size(), refs.size(), "stranded sources");
        const std::string name =
            text(unit, base + "/A function/Function name", derivados::function_name_length);
        for (const int r : refs)
          block.entries.push_back({derivados::harmonic_source_block::density, derivados::by_function, r, 0.0, 0.0, name});
      } else {
        module_report::error("readxml: in volumetric current density: case not implemented.");
      }
    }
  }
}

// Step C: stranded sources with an imposed total current.
void read_stranded_currents(int unit, derivados::harmonic_source_block& block) {
  const std::string root = "/Volumetric sources/Stranded/Current intensity/Sources";
  for (const auto& s : children(unit, root)) {
    const std::string base = root + "/" + s;
    // Total-current sources have no function form; each one reads a constant RMS value and phase.
    const auto refs = listed(unit, base + "/Domain references", "Constant current source");
    if (refs.empty()) continue;
    room(block.entries.size(), refs.size(), "stranded sources");
    const auto [rms, phase] = amplitude(unit, base);
    for (const int r : refs)
      block.entries.push_back({derivados::harmonic_source_block::total_current, derivados::constant, r, rms, phase, {}});
  }
}

// Step D: solid conductors of one kind, named by their child names.
void read_conductors(int unit, std::string_view kind, std::vector<derivados::conductor_input>& list) {
  const std::string root = "/Volumetric sources/Solid/" + std::string(kind) + "/Sources";
  for (const auto& s : children(unit, root)) {
    const std::string base = root + "/" + s;
    const auto refs = listed(unit, base + "/Domain references", "Constant current source");
    if (refs.empty()) continue;
    // The limit is on one conductor's references, so the count already used is 0 rather than the
    // size of the list.
    kernel2d::check_room(0, refs.size(), derivados::conductor_refs_capacity, "solid conductor " + s, reader_name);
    derivados::conductor_input c;
    c.refs = refs;
    const auto [rms, phase] = amplitude(unit, base);
    c.rms = rms;
    c.phase = phase;
    // The child's name, cut to conductor_name_length, becomes the conductor name; check_data later
    // uses it as a report file name.
    c.name = kernel2d::cut(s, derivados::conductor_name_length);
    list.push_back(std::move(c));
  }
}

// The first child of a database element, which must exist.
std::string first_child(int udb, const std::string& path, std::string_view missing) {
  const auto list = children(udb, path);
  if (list.empty()) module_report::error("readxml: " + std::string(missing));
  return list.front();
}

// Step E: permeability and conductivity of every domain from the materials database.
void read_materials(int unit, input_data& data) {
  const std::string root = "/Properties/Materials/Materials";
  const auto refs = children(unit, root);
  // One entry per domain-reference child, checked against the same capacity.
  room(0, refs.size(), "materials");
  const std::string db = text(unit, "/Materials file/Open/materialsDB", module_xml_parser::line_length);
  // The database name joins the inputs, so check_data refuses a conductor named like it.
  data.files.inputs.push_back(db);
  const int udb = module_xml_parser::fopen(std::string_view(db));
  auto& mu = data.rec.permagrel.entries;
  auto& sigma = data.rec.conduc.entries;
  for (const auto& r : refs) {
    // Each child's name is a domain reference number, and its text is the material name looked up
    // in the database.
    const int reference = module_convers::int_char(r);
    const std::string material = text(unit, root + "/" + r, 1000);
    const std::string p = "/Materials database/Open/Materials/" + material;
    derivados::harmonic_permeability_table::entry m{reference, 0, 0.0};

    const std::string magnetic = p + "/Magnetic properties";
    const std::string kind = first_child(udb, magnetic, "missing Magnetic properties type for material " + material);
    // Each level is the first child of the one above. Only relative permeability, constant,
    // isotropic is accepted.
    if (kind != "Relative magnetic permeability") module_report::error("readxml: " + kind + " : case not implemented.");
    const std::string rel = magnetic + "/Relative magnetic permeability";
    const std::string form = first_child(udb, rel, "missing Relative magnetic permeability type for material");
    if (form != "A constant") module_report::error("readxml: " + form + " : case not implemented.");
    m.modo = derivados::constant;
    const std::string iso =
        first_child(udb, rel + "/A constant", "missing constant Relative magnetic permeability type for material");
    if (iso != "Isotropic") module_report::error("readxml: " + iso + " : case not implemented.");
    m.valor = real(udb, rel + "/A constant/Isotropic");
    mu.push_back(m);

    derivados::harmonic_conductivity_table::entry s;
    s.refs = reference;
    const std::string cond = p + "/Electrical conductivity";
    // Conductivity follows the same path: constant, then isotropic.
    const std::string cform = first_child(udb, cond, "missing Electrical conductivity type for material");
    if (cform != "A constant") module_report::error("readxml: " + cform + " Case not implemented.");
    const std::string ciso =
        first_child(udb, cond + "/A constant", "missing constant Electrical conductivity type for material");
    if (ciso != "Isotropic") module_report::error("readxml: " + ciso + " Case not implemented.");
    s.valor = real(udb, cond + "/A constant/Isotropic");
    s.modo = derivados::constant;
    sigma.push_back(std::move(s));
  }
  // The frequency is read before the data file is closed just below.
  data.opt.frec = real(unit, "/Data/Frequency/Value");
  module_xml_parser::fclose(unit);
  module_xml_parser::fclose(udb);
}

}  // namespace

void readxml(input_data& data) {
  module_so_dependant::set_so();
  module_report::set_report_level(1);
  // Starting from a blank input_data keeps nothing from an earlier read.
  data = input_data{};
  const int unit = xml::fopen(std::string_view(data_file_name));
  std::cout << " idme " << std::setw(11) << unit << std::endl;
  data.files.inputs.push_back(std::string(data_file_name));
  data.files.fichma = text(unit, "/Mesh/Open/Mesh file", fich_electros::name_length);
  set_fixed_names(data.files, true);
  data.opt.iopteta = 0;
  // These options are set here rather than read from the file.
  data.opt.iop = 3;
  data.opt.iopf = 1;

  read_conditions(unit, "Dirichlet", data.rec.dirichlet_bc);
  read_conditions(unit, "Neumann", data.rec.neumann_bc);
  // Densities are pushed before total currents into the same block, so source numbers follow this
  // order.
  read_densities(unit, data.rec.sourcevol);
  read_stranded_currents(unit, data.rec.sourcevol);
  read_conductors(unit, "Potential drop", data.rec.inputsv);
  read_conductors(unit, "Current intensity", data.rec.inputsi);
  read_materials(unit, data);
}

}  // namespace eddy
