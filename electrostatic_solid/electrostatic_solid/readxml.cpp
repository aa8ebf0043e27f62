/*
 * Fills an input_data from the XML data file and from the materials database it names, reading
 * through module_xml_parser units and the kernel2d::xml_input helpers. readxml first resets the
 * data, then reads in a fixed order the mesh file name, Neumann and Dirichlet conditions, volume,
 * surface and line sources, point charges and materials. It then writes the result file names and
 * solver options itself. The condition_kind and source_kind structs bind one reader routine to the
 * fields of a given kind, so each routine writes straight into the input_data through references.
 * A malformed datum ends the run through module_report::fail.
 */
#include <cmath>
#include <iostream>

#include "electric_input.hpp"
#include "module_convers.hpp"
#include "module_report.hpp"
#include "module_so_dependant.hpp"
#include "module_xml_parser.hpp"
#include "readers.hpp"

namespace electrostatic_solid {

using module_convers::string_int;

// Fails on the first reference below 1 or above 200; an empty list passes.
void check_dirichlet_references(std::span<const int> refs, std::string_view what, std::string_view reader) {
  for (const int r : refs)
    if (r < 1 || r > 200)
      module_report::fail(std::string(reader) + ": " + std::string(what) + " reference " + string_int(r) +
                          " is outside 1..200");
}

void check_permittivity(const derivados3d::property_table3d::entry& e, std::string_view reader) {
  // NaN is not finite, so it is refused along with zero, negatives and infinities.
  const auto bad = [&](double v) { return !std::isfinite(v) || v <= 0.0; };
  std::vector<double> values;
  // Only constants and temperature tables carry values here; a material whose permittivity is a
  // function leaves values empty and passes.
  if (e.iopermir == derivados3d::property_table3d::constant)
    values = {e.valx, e.valy, e.valz};
  else if (e.iopermir == derivados3d::property_table3d::temperature_table) {
    // The x, y and z tables are gathered in that order, so the message reports the first bad value
    // in that order.
    for (const auto* t : {&e.tabx, &e.taby, &e.tabz}) values.insert(values.end(), t->begin(), t->end());
    // Temperatures need only be finite; zero or negative temperatures pass.
    for (const double t : e.temp)
      if (!std::isfinite(t))
        module_report::fail(std::string(reader) + ": the temperature table of material " + e.name +
                            " (domain " + string_int(e.referencia) + ") holds a temperature that is not finite");
  }
  for (const double v : values)
    if (bad(v))
      module_report::fail(std::string(reader) + ": the relative permittivity of material " + e.name + " (domain " +
                          string_int(e.referencia) + ") is " + module_convers::string_dbl(v) +
                          ": it must be a positive number");
}

namespace {

namespace xml = module_xml_parser;
using kernel2d::xml_input::children;
using kernel2d::xml_input::real;
using kernel2d::xml_input::reals;
using kernel2d::xml_input::references;
using kernel2d::xml_input::text;
using derivados3d::property_table3d;
constexpr std::string_view reader_name = "readxml";

int function_of(int unit, const std::string& path) {
  const std::string name = text(unit, path, xml::line_length);
  const int number = derivados3d::function_number(name, derivados3d::functions);
  // function_number gives 0 for a name absent from derivados3d::functions, and that name is
  // refused rather than stored.
  if (number == 0) module_report::fail("readxml: unknown function: " + name);
  return number;
}

// Dirichlet or Neumann conditions: constants to `block`, functions to `refs` and `funs`.
struct condition_kind {
  std::string list_path, child_prefix;
  std::string_view label;  // "Neumann B.C." / "Dirichlet B.C."
  derivados3d::const_block3d& block;
  std::vector<int>& refs;
  derivados3d::function_block& funs;
  // Set to 1 when, respectively, any condition, a function condition or a constant condition is
  // read; never cleared here.
  int &any, &by_function, &by_constant;
  // Only Dirichlet references go through the 1..200 check.
  bool dirichlet;
};

void read_conditions(int unit, const condition_kind& k) {
  const std::string label(k.label);
  for (const auto& c : children(unit, k.list_path)) {
    // Path of one condition: the prefix joined with the child name.
    const std::string cond = k.child_prefix + c;
    for (const auto& child : children(unit, cond)) {
      if (child == "A constant") {
        const auto refs = references(unit, cond + "/A constant/Surface references");
        // An empty reference list is skipped before any flag is set, so a kind holding only empty
        // entries keeps its flags unset.
        if (refs.empty()) {
          std::cout << "Constant " << label << " with 0 references: skipping" << std::endl;
          continue;
        }
        k.any = 1;
        k.by_constant = 1;
        const double value = real(unit, cond + "/A constant/Constant value");
        // The reference check runs before append, so nothing from a refused list is stored.
        if (k.dirichlet) check_dirichlet_references(refs, label + " by constant", reader_name);
        k.block.append(refs, value, label + " by constant", reader_name);
      } else if (child == "A function") {
        const auto refs = references(unit, cond + "/A function/Surface references");
        if (refs.empty()) {
          std::cout << "Function " << label << " with 0 references: skipping" << std::endl;
          continue;
        }
        k.any = 1;
        k.by_function = 1;
        const int number = function_of(unit, cond + "/A function/Function name");
        // Room is checked against the references already stored, so the new ones must fit within
        // function_refs_capacity.
        derivados3d::check_room(k.refs.size(), refs.size(), derivados3d::function_refs_capacity,
                                label + " by function", reader_name);
        if (k.dirichlet) check_dirichlet_references(refs, label + " by function", reader_name);
        // set receives the current length of k.refs as the first index of the new references, so
        // it must run before the insert: with 3 stored and 2 new, set(3, 2, number) is called and
        // k.refs grows to 5.
        k.funs.set(k.refs.size(), refs.size(), number);
        k.refs.insert(k.refs.end(), refs.begin(), refs.end());
      } else {
        kernel2d::xml_input::case_not_implemented();
      }
    }
  }
}

// Volume, surface or line charges: each entry has one child, a function or a constant.
struct source_kind {
  std::string list_path;
  std::string_view kind;      // "volume", "surface", "line"
  std::string_view refs_key;  // "Domain references", ...
  derivados3d::charge_block& block;
  derivados3d::function_block& funs;
  int& any;
};

void read_sources(int unit, const source_kind& k) {
  const std::string kind(k.kind);
  for (const auto& s : children(unit, k.list_path)) {
    const std::string base = k.list_path + "/" + s;
    const auto kids = children(unit, base);
    // Each source must hold exactly one child; none or several fail.
    if (kids.size() != 1) module_report::fail("readxml: Incorrect number of childs in " + kind + " source.");
    const std::string& child = kids.front();
    if (child != "A function" && child != "A constant")
      module_report::fail("readxml: Incorrect " + kind + " source child: " +
                          std::string(module_convers::trim(child)) + ".");
    const bool function = child == "A function";
    // The key differs per kind, e.g. Domain references for volume sources.
    const auto refs = references(unit, base + "/" + child + "/" + std::string(k.refs_key));
    if (refs.empty()) {
      std::cout << (function ? "Function " : "Constant ") << kind << " source with 0 references: skipping"
                << std::endl;
      continue;
    }
    k.any = 1;
    if (function) {
      const int number = function_of(unit, base + "/A function/Function name");
      // As with conditions, set gets the entry count before append, so its first index is where
      // the new references will land.
      k.funs.set(k.block.referencia.size(), refs.size(), number);
      // Function entries store 0.0 and pass 0 as the third argument; constants store their value
      // and pass 1.
      k.block.append(refs, 0.0, 0, kind + " source", reader_name);
    } else {
      const double value = real(unit, base + "/A constant/Constant value");
      k.block.append(refs, value, 1, kind + " source", reader_name);
    }
  }
}

void read_point_charges(int unit, input_data& data) {
  std::cout << "Point sources" << std::endl;
  const std::string root = "/Sources/Point/Point sources";
  const auto groups = children(unit, root);
  // ioppun becomes 1 as soon as one group exists, even if its lists are empty.
  data.opt.ioppun = groups.empty() ? 0 : 1;
  auto& pun = data.pun;
  for (const auto& g : groups) {
    const std::string base = root + "/" + g + "/";
    const auto x = reals(unit, base + "X coordinates");
    const auto y = reals(unit, base + "Y coordinates");
    const auto z = reals(unit, base + "Z coordinates");
    const auto q = reals(unit, base + "Values");
    // The four lists are parallel: index i of each describes one charge, and they stay aligned
    // because every group appends to all four.
    if (x.size() != q.size() || y.size() != q.size() || z.size() != q.size())
      module_report::fail("readxml: point source " + g + " has " + string_int(static_cast<long long>(x.size())) +
                          " X coordinates, " + string_int(static_cast<long long>(y.size())) + " Y coordinates, " +
                          string_int(static_cast<long long>(z.size())) + " Z coordinates and " +
                          string_int(static_cast<long long>(q.size())) +
                          " values: the four lists must have the same length");
    // Capacity is checked on the total after this group, counting the charges already stored.
    derivados3d::check_room(pun.carpun.size(), q.size(), derivados3d::capacity, "point sources", reader_name);
    pun.xcarpun.insert(pun.xcarpun.end(), x.begin(), x.end());
    pun.ycarpun.insert(pun.ycarpun.end(), y.begin(), y.end());
    pun.zcarpun.insert(pun.zcarpun.end(), z.begin(), z.end());
    pun.carpun.insert(pun.carpun.end(), q.begin(), q.end());
  }
}

// One value list of a temperature table: at most 100 values, one per temperature.
std::vector<double> table_values(int udb, const std::string& path, std::size_t temperatures,
                                 const std::string& material) {
  auto values = reals(udb, path);
  const std::size_t room = property_table3d::table_capacity;
  // More values than table_capacity fails, and so do fewer values than temperatures.
  if (values.size() > room)
    module_report::fail("fread_vreal (" + path + "), found totalnum " + string_int(static_cast<long long>(values.size())) +
                        " is bigger than expected " + string_int(static_cast<long long>(room)));
  if (values.size() < temperatures)
    module_report::fail("readxml: temperature table of material " + material + " has " +
                        string_int(static_cast<long long>(temperatures)) + " temperatures and " +
                        string_int(static_cast<long long>(values.size())) + " values in " + path);
  // Surplus values are dropped: 5 temperatures and 7 values keep the first 5.
  values.resize(temperatures);
  return values;
}

property_table3d::entry read_material(int unit, int udb, const std::string& child, int& iopteta) {
  property_table3d::entry e;
  // The material child name is parsed as the domain reference number.
  e.referencia = module_convers::int_char(child);
  const std::string name = text(unit, "/Properties/Materials/Materials/" + std::string(module_convers::trim(child)),
                                xml::line_length);
  // The stored name is cut to name_length, while the database lookup below uses the full name.
  e.name = kernel2d::cut(name, derivados3d::name_length);
  const std::string d = "/Materials database/Open/Materials/" + name + "/Relative permittivity";
  const auto kinds = children(udb, d);
  if (kinds.empty()) module_report::fail("readxml: missing relative permittivity type for material");
  // Only the first child of Relative permittivity chooses the kind; further children are ignored.
  const std::string& kind = kinds.front();
  if (kind == "A constant") {
    const auto forms = children(udb, d + "/A constant");
    if (forms.empty()) module_report::fail("readxml: missing constant relative permittivity type for material");
    if (forms.front() == "Isotropic") {
      // Isotropic: one value for all three components.
      e.valx = e.valy = e.valz = real(udb, d + "/A constant/Isotropic");
    } else if (forms.front() == "Orthotropic") {
      e.valx = real(udb, d + "/A constant/Orthotropic/X Value");
      e.valy = real(udb, d + "/A constant/Orthotropic/Y Value");
      e.valz = real(udb, d + "/A constant/Orthotropic/Z Value");
    } else {
      kernel2d::xml_input::case_not_implemented();
    }
    e.iopermir = property_table3d::constant;
  } else if (kind == "A function") {
    // A function permittivity stores only its kind; no values are read.
    e.iopermir = property_table3d::function;
  } else if (kind == "A temperature dependant table") {
    const std::string t = d + "/A temperature dependant table";
    const auto forms = children(udb, t);
    if (forms.empty())
      module_report::fail("readxml: missing temperature dependant relative permittivity type for material");
    const std::string& form = forms.front();
    if (form != "Isotropic" && form != "Orthotropic") kernel2d::xml_input::case_not_implemented();
    const std::string dir = t + "/" + form + "/";
    e.temp = reals(udb, dir + "Temperatures");
    // The temperatures must fit table_capacity; table_values then bounds each value list.
    derivados3d::check_room(0, e.temp.size(), property_table3d::table_capacity,
                            "temperature table of material " + e.name, reader_name);
    if (form == "Isotropic") {
      e.tabx = table_values(udb, dir + "Values", e.temp.size(), e.name);
      // An isotropic table is copied to the y and z components.
      e.taby = e.tabz = e.tabx;
    } else {
      e.tabx = table_values(udb, dir + "X values", e.temp.size(), e.name);
      e.taby = table_values(udb, dir + "Y values", e.temp.size(), e.name);
      e.tabz = table_values(udb, dir + "Z values", e.temp.size(), e.name);
    }
    e.iopermir = property_table3d::temperature_table;
    // Sets the shared flag, so read_materials also reads the temperature field file name.
    iopteta = 1;
  } else {
    kernel2d::xml_input::case_not_implemented();
  }
  // Validation runs once the entry is complete, whichever kind it is.
  check_permittivity(e, reader_name);
  return e;
}

void read_materials(int unit, input_data& data) {
  std::cout << "Materials database" << std::endl;
  const std::string dbname = text(unit, "/Materials file/Open/materialsDB", xml::line_length);
  // The database is opened as its own unit, read beside the data file and closed after all
  // materials.
  const int udb = xml::fopen(dbname);
  std::cout << "Magnitudes" << std::endl;
  const auto list = children(unit, "/Properties/Materials/Materials");
  // The count is checked before reading, so an oversized list fails before any entry is stored.
  derivados3d::check_room(0, list.size(), derivados3d::capacity, "materials", reader_name);
  for (const auto& child : list)
    data.rec.permirel.entries.push_back(read_material(unit, udb, child, data.opt.iopteta));
  if (data.opt.iopteta == 1) {
    std::cout << "Temperature field" << std::endl;
    data.files.fichteta = text(unit, "/Data/Temperature field for materials/Field", fich_electros3d::name_length);
  }
  xml::fclose(udb);
}

}  // namespace

void readxml(std::span<const std::string> args, input_data& data) {
  module_so_dependant::set_so();
  module_report::set_report_level(1);
  // Resets every field, so nothing from an earlier fill survives and all flags start from their
  // defaults.
  data = input_data{};
  const int unit = xml::fopen(args);
  auto& opt = data.opt;
  auto& rec = data.rec;
  data.files.fichma = text(unit, "/Mesh/Open/Mesh file", fich_electros3d::name_length);

  std::cout << "Neumann" << std::endl;
  // Neumann and Dirichlet fill different blocks, reference lists, function blocks and flags; only
  // Dirichlet passes true for the reference check.
  read_conditions(unit, {"/Boundary conditions/Neumann/Conditions/", "/Boundary conditions/Neumann/Conditions/",
                         "Neumann B.C.", rec.neuman, opt.irefn, rec.neu, opt.iopneu, opt.iopneu1, opt.iopneu2,
                         false});
  std::cout << "Dirichlet" << std::endl;
  read_conditions(unit, {"/Boundary conditions/Dirichlet/Conditions", "/Boundary conditions/Dirichlet/Conditions/",
                         "Dirichlet B.C.", rec.blofron, opt.irefd, rec.dir, opt.iopblo, opt.iopblo1, opt.iopblo2,
                         true});
  std::cout << "Volume sources" << std::endl;
  read_sources(unit, {"/Sources/Volumetric/Volumetric sources", "volume", "Domain references", rec.carvol, rec.vol,
                      opt.iopvol});
  std::cout << "Surface sources" << std::endl;
  read_sources(unit, {"/Sources/Surface/Surface sources", "surface", "Surface references", rec.carsup, rec.sup,
                      opt.iopsup});
  std::cout << "Line sources" << std::endl;
  read_sources(unit, {"/Sources/Line/Line sources", "line", "Line references", rec.carcur, rec.cur, opt.iopcur});
  read_point_charges(unit, data);
  // Materials come last; read_materials may set opt.iopteta and then read the temperature field
  // name.
  read_materials(unit, data);
  xml::fclose(unit);

  // Result file names and solver options are set here rather than read from the file.
  data.files.fichsol = "fichpot";
  data.files.fichgradsol = "fichgradpot";
  opt.iop = 2;
  opt.iopf = 1;
  opt.iopsl = 0;
  opt.epscg = 1e-50;
  opt.nitcg = 1000;
}

}  // namespace electrostatic_solid
