/*
 * Shared input pieces for the 3D static programs: range checks on Dirichlet references and
 * material values, the dialogue read of a temperature table, and XML reads of boundary conditions
 * and materials. read_materials opens the materials database named in the data file and calls
 * read_material once per listed material. read_material builds a constant, function or
 * temperature-table entry and checks it with check_property before it is appended. read_conditions
 * sends constant parts to a block and function parts to parallel reference and function lists,
 * checking capacity and Dirichlet ranges before anything is appended.
 */
#include "input3d.hpp"

#include <cmath>
#include <iostream>

#include "bloqueo.hpp"
#include "electric_input.hpp"
#include "evalta.hpp"
#include "module_convers.hpp"
#include "module_report.hpp"
#include "module_xml_parser.hpp"

namespace kernel3d {

using module_convers::string_int;

// An empty span passes; reference 0, negative references and those above bloqueo::max_reference
// each stop the run.
void check_dirichlet_references(std::span<const int> refs, std::string_view what, std::string_view reader) {
  for (const int r : refs)
    if (r < 1 || r > bloqueo::max_reference)
      module_report::fail(std::string(reader) + ": " + std::string(what) + " reference " + string_int(r) +
                          " is outside 1.." + string_int(bloqueo::max_reference));
}

void check_property(const derivados3d::property_table3d::entry& e, const property_names& names,
                    std::string_view reader) {
  // A function-type entry leaves this empty, so its values pass unchecked.
  std::vector<double> values;
  if (e.iopermir == derivados3d::property_table3d::constant)
    values = {e.valx, e.valy, e.valz};
  else if (e.iopermir == derivados3d::property_table3d::temperature_table) {
    // The x, y and z tables are joined so one loop below checks every value.
    for (const auto* t : {&e.tabx, &e.taby, &e.tabz}) values.insert(values.end(), t->begin(), t->end());
    for (const double t : e.temp)
      if (!std::isfinite(t))
        module_report::fail(std::string(reader) + ": the temperature table of material " + e.name + " (domain " +
                            string_int(e.referencia) + ") holds a temperature that is not finite");
    // The temperatures also go through kernel2d::check_increasing, with a message that names the
    // material and its domain.
    kernel2d::check_increasing(e.temp, std::string(reader) + ": the temperature table of material " + e.name +
                                           " (domain " + string_int(e.referencia) + ")");
  }
  // Zero fails like a negative value, a NaN or an infinity.
  for (const double v : values)
    if (!std::isfinite(v) || v <= 0.0)
      module_report::fail(std::string(reader) + ": the " + std::string(names.named) + " of material " + e.name +
                          " (domain " + string_int(e.referencia) + ") is " + module_convers::string_dbl(v) +
                          ": it must be a positive number");
}

void read_table_points(free_format::answers& ask, derivados3d::property_table3d::entry& e, std::string_view reader) {
  int n = 0;
  ask("temperature table size", n);
  // Capacity is checked before any point is pushed, with 0 as the count already held; a count of
  // zero or below reads no points.
  if (n > 0)
    derivados3d::check_room(0, static_cast<std::size_t>(n), derivados3d::property_table3d::table_capacity,
                            "temperature table of domain " + string_int(e.referencia), reader);
  // Each point adds one value to each of the four vectors, so they keep the same length.
  for (int j = 0; j < n; ++j) {
    double t = 0.0, x = 0.0, y = 0.0, z = 0.0;
    ask("temperature table point", t, x, y, z);
    e.temp.push_back(t);
    e.tabx.push_back(x);
    e.taby.push_back(y);
    e.tabz.push_back(z);
  }
}

namespace xml_input3d {
namespace {

namespace xml = module_xml_parser;
using derivados3d::property_table3d;
using kernel2d::xml_input::children;
using kernel2d::xml_input::real;
using kernel2d::xml_input::reals;
using kernel2d::xml_input::references;
using kernel2d::xml_input::text;
constexpr std::string_view reader_name = "readxml";

// A name that function_number maps to 0 stops the run, so the result is never 0.
int function_of(int unit, const std::string& path, std::span<const std::string_view> functions) {
  const std::string name = text(unit, path, xml::line_length);
  const int number = derivados3d::function_number(name, functions);
  if (number == 0) module_report::fail("readxml: unknown function: " + name);
  return number;
}

// One value list of a temperature table, one value per temperature.
std::vector<double> table_values(int udb, const std::string& path, std::size_t temperatures,
                                 const std::string& material) {
  auto values = kernel2d::xml_input::table_values(udb, path, temperatures, material);
  // The result holds exactly one value per temperature: extra values are dropped and missing ones
  // become 0.0, which check_property then rejects as not positive.
  values.resize(temperatures);
  return values;
}

property_table3d::entry read_material(int unit, int udb, const std::string& child, const property_names& names,
                                      int& iopteta) {
  property_table3d::entry e;
  // The child's element name is read as the domain reference.
  e.referencia = module_convers::int_char(child);
  const std::string name =
      text(unit, "/Properties/Materials/Materials/" + std::string(module_convers::trim(child)), xml::line_length);
  // Only the stored name is cut; the database path below uses the full name.
  e.name = kernel2d::cut(name, derivados3d::name_length);
  const std::string named(names.named);
  const std::string d = "/Materials database/Open/Materials/" + name + "/" + std::string(names.key);
  const auto kinds = children(udb, d);
  if (kinds.empty()) module_report::fail("readxml: missing " + named + " type for material");
  // Only the first child is used, both here and for the forms below.
  const std::string& kind = kinds.front();
  if (kind == "A constant") {
    const auto forms = children(udb, d + "/A constant");
    if (forms.empty()) module_report::fail("readxml: missing constant " + named + " type for material");
    if (forms.front() == "Isotropic") {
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
    e.iopermir = property_table3d::function;
  } else if (kind == "A temperature dependant table") {
    const std::string t = d + "/A temperature dependant table";
    const auto forms = children(udb, t);
    if (forms.empty()) module_report::fail("readxml: missing temperature dependant " + named + " type for material");
    const std::string& form = forms.front();
    if (form != "Isotropic" && form != "Orthotropic") kernel2d::xml_input::case_not_implemented();
    const std::string dir = t + "/" + form + "/";
    e.temp = reals(udb, dir + "Temperatures");
    derivados3d::check_room(0, e.temp.size(), property_table3d::table_capacity,
                            "temperature table of material " + e.name, reader_name);
    if (form == "Isotropic") {
      e.tabx = table_values(udb, dir + "Values", e.temp.size(), e.name);
      // An isotropic table copies its one value list to y and z.
      e.taby = e.tabz = e.tabx;
    } else {
      e.tabx = table_values(udb, dir + "X values", e.temp.size(), e.name);
      e.taby = table_values(udb, dir + "Y values", e.temp.size(), e.name);
      e.tabz = table_values(udb, dir + "Z values", e.temp.size(), e.name);
    }
    e.iopermir = property_table3d::temperature_table;
    // Set to 1 by any table material and never cleared here, so the caller's starting value
    // persists when no table is found.
    iopteta = 1;
  } else {
    kernel2d::xml_input::case_not_implemented();
  }
  // Every kind is checked, but a function entry has no values to test.
  check_property(e, names, reader_name);
  return e;
}

}  // namespace

void read_conditions(int unit, const condition_kind& k) {
  const std::string label(k.label);
  for (const auto& c : children(unit, k.list_path)) {
    const std::string cond = k.child_prefix + c;
    for (const auto& child : children(unit, cond)) {
      if (child == "A constant") {
        const auto refs = references(unit, cond + "/A constant/Surface references");
        if (refs.empty()) {
          std::cout << "Constant " << label << " with 0 references: skipping" << std::endl;
          // Skips only this part; the condition's other parts are still read.
          continue;
        }
        k.any = 1;
        k.by_constant = 1;
        const double value = real(unit, cond + "/A constant/Constant value");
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
        const int number = function_of(unit, cond + "/A function/Function name", k.functions);
        // The capacity check comes before any append, so a full list stops the run without partial
        // data.
        derivados3d::check_room(k.refs.size(), refs.size(), derivados3d::function_refs_capacity,
                                label + " by function", reader_name);
        if (k.dirichlet) check_dirichlet_references(refs, label + " by function", reader_name);
        // Receives the offset before refs grows, so the offset is the index of the first reference
        // added here.
        k.funs.set(k.refs.size(), refs.size(), number);
        k.refs.insert(k.refs.end(), refs.begin(), refs.end());
      } else {
        kernel2d::xml_input::case_not_implemented();
      }
    }
  }
}

void read_materials(int unit, const property_names& names, derivados3d::property_table3d& table, int& iopteta,
                    std::string& fichteta,
                    void (*on_function)(const derivados3d::property_table3d::entry& e)) {
  std::cout << "Materials database" << std::endl;
  const std::string dbname = text(unit, "/Materials file/Open/materialsDB", xml::line_length);
  // The database unit stays open for every material and is closed once, after the temperature file
  // name is read.
  const int udb = xml::fopen(dbname);
  std::cout << "Magnitudes" << std::endl;
  const auto list = children(unit, "/Properties/Materials/Materials");
  // The material count is checked against capacity before any entry is read.
  derivados3d::check_room(0, list.size(), derivados3d::capacity, "materials", reader_name);
  for (const auto& child : list) {
    table.entries.push_back(read_material(unit, udb, child, names, iopteta));
    const auto& e = table.entries.back();
    // Called right after the push, while the reference to the last entry is still valid.
    if (on_function && e.iopermir == property_table3d::function) on_function(e);
  }
  // The temperature file name is read once, after all materials, whenever any material used a
  // table.
  if (iopteta == 1) {
    std::cout << "Temperature field" << std::endl;
    fichteta = text(unit, "/Data/Temperature field for materials/Field", fich_electros3d::name_length);
  }
  xml::fclose(udb);
}

}  // namespace xml_input3d
}  // namespace kernel3d
