/*
 * Helpers shared by the 2D data readers. The xml_input part turns module_xml_parser paths into
 * vectors and values. On top of these it builds read_conditions, which walks condition groups into
 * a const_block and a list of function references, and read_material, which follows a material
 * from the data file into the materials database. The dialogue part reads counts, constant
 * entries, function references and material entries from free_format::answers. Both parts stop at
 * a record's capacity through check_room.
 */
#include "electric_input.hpp"

#include <iostream>

#include "evalta.hpp"
#include "fem_array.hpp"
#include "module_convers.hpp"
#include "module_report.hpp"
#include "module_xml_parser.hpp"

namespace kernel2d {

using module_convers::string_int;

// Keeps at most length characters, then trims; a length past the end keeps the whole text.
std::string cut(std::string_view text, std::size_t length) {
  return std::string(module_convers::trim(text.substr(0, length)));
}

void check_room(std::size_t used, std::size_t adding, std::size_t capacity, std::string_view what,
                std::string_view reader) {
  // Passes while the total fits: 100 entries at capacity 100 pass, and 101 fail.
  if (used + adding <= capacity) return;
  module_report::fail(std::string(reader) + ": too many entries in " + std::string(what) + " (" +
                      string_int(static_cast<long long>(used + adding)) + ", at most " +
                      string_int(static_cast<long long>(capacity)) + ")");
}

int no_dirichlet(int iopblo, int nrd, const derivados::const_block& blofron) {
  // Returns 1, the pure Neumann case, unless Dirichlet is on and has a function reference or a
  // constant entry.
  const bool dirichlet = iopblo == 1 && (nrd > 0 || blofron.numero() > 0);
  return dirichlet ? 0 : 1;
}

namespace xml_input {
namespace {

namespace xml = module_xml_parser;
constexpr std::string_view reader_name = "readxml";
constexpr const char* materials_root = "/Properties/Materials/Materials";

}  // namespace

// At most 100 values (as a fixed table column would hold), and at least one per
// temperature.
std::vector<double> table_values(int unit, const std::string& path, std::size_t temperatures,
                                 const std::string& material) {
  const auto values = reals(unit, path);
  const std::size_t room = derivados::property_table::table_capacity;
  // A table column holds at most table_capacity values, so a longer list fails before its count is
  // compared with the temperatures.
  if (values.size() > room)
    module_report::fail("fread_vreal (" + path + "), found totalnum " +
                        string_int(static_cast<long long>(values.size())) + " is bigger than expected " +
                        string_int(static_cast<long long>(room)));
  // Fewer values than temperatures fail. More are accepted here and cut back by read_table: 5
  // temperatures and 7 values keep the first 5.
  if (values.size() < temperatures)
    module_report::fail("readxml: temperature table of material " + material + " has " +
                        string_int(static_cast<long long>(temperatures)) + " temperatures and " +
                        string_int(static_cast<long long>(values.size())) + " values in " + path);
  return values;
}

namespace {

void read_table(int udb, const std::string& base, const std::string& material, const material_keys& keys,
                derivados::property_table::entry& e) {
  const auto forms = children(udb, base);
  if (forms.empty())
    module_report::fail("readxml: missing temperature dependant " + std::string(keys.named) +
                        " type for material");
  // Only the first child is read as the form, and any form other than Isotropic or Orthotropic
  // stops the run.
  const std::string& form = forms.front();
  if (form != "Isotropic" && form != "Orthotropic") case_not_implemented();
  const std::string dir = base + "/" + form + "/";
  const auto t = reals(udb, dir + "Temperatures");
  // Temperatures must number at least one and at most table_capacity, then pass check_increasing,
  // in that order.
  if (t.empty()) module_report::fail("readxml: temperature table of material " + material + " has no temperature");
  check_room(0, t.size(), derivados::property_table::table_capacity, "temperature table of material " + material,
             reader_name);
  kernel2d::check_increasing(t, std::string(reader_name) + ": the temperature table of material " + material);
  std::vector<double> vx, vy;
  if (form == "Isotropic") {
    vx = table_values(udb, dir + "Values", t.size(), material);
    // An isotropic table uses the same values for x and y.
    vy = vx;
  } else {
    vx = table_values(udb, dir + "X values", t.size(), material);
    vy = table_values(udb, dir + "Y values", t.size(), material);
  }
  // Cuts the value columns to the number of temperatures, so all three columns of tab have the
  // length that ntab() reports from tab[0].
  vx.resize(t.size());
  vy.resize(t.size());
  e.tab = {t, vx, vy};
}

}  // namespace

void case_not_implemented() { module_report::fail("readxml: Case not implemented."); }

std::vector<std::string> children(int unit, const std::string& path) {
  fem::array1<std::string> list;
  xml::flist(unit, path, list);
  return std::vector<std::string>(list.begin(), list.end());
}

std::vector<int> references(int unit, const std::string& path) {
  fem::array1<int> refs;
  xml::fread_vint_alloc(unit, path, refs);
  return std::vector<int>(refs.begin(), refs.end());
}

double real(int unit, const std::string& path) {
  double value = 0.0;
  xml::fread_real(unit, path, value);
  return value;
}

std::vector<double> reals(int unit, const std::string& path) {
  fem::array1<double> values;
  xml::fread_vreal_alloc(unit, path, values, true);
  return values.vec();
}

std::string text(int unit, const std::string& path, std::size_t length) {
  std::string value;
  xml::fread_char(unit, path, value);
  return cut(value, length);
}

void read_conditions(int unit, const condition_kind& k) {
  // k.sep joins every level of the path: with '/', a constant condition c reads its references at
  // root/c/A constant/Line references.
  const std::string s(1, k.sep);
  const std::string name(module_convers::trim(k.label));
  // Each child of the root is one condition, and each of its children says how that condition is
  // given.
  for (const auto& c : children(unit, k.root)) {
    const std::string cond = k.root + s + c;
    for (const auto& child : children(unit, cond)) {
      const std::string base = cond + s + child + s;
      if (child == "A function") {
        const auto refs = references(unit, base + "Line references");
        // A function condition with no references is skipped and sets no flag.
        if (refs.empty()) {
          std::cout << "Function " << k.label << " with 0 references: skipping" << std::endl;
          continue;
        }
        k.any = 1;
        k.by_function = 1;
        // Each function condition overwrites function_name, so the last name read remains while
        // the references of all of them accumulate.
        k.function_name = text(unit, base + "Function name", function_name_length);
        check_room(k.refs.size(), refs.size(), function_refs_capacity, name + " by function", reader_name);
        k.refs.insert(k.refs.end(), refs.begin(), refs.end());
      } else if (child == "A constant") {
        const auto refs = references(unit, base + "Line references");
        if (refs.empty()) {
          std::cout << "Constant " << k.label << " with 0 references: skipping" << std::endl;
          continue;
        }
        k.any = 1;
        k.by_constant = 1;
        const std::string what = name + " by constant";
        // Checked before the value is read, so a full record stops the run without reading
        // Constant value.
        check_room(k.block.referencia.size(), refs.size(), derivados::const_block::capacity, what, reader_name);
        const double value = real(unit, base + "Constant value");
        k.block.append(refs, value, what, reader_name);
      } else {
        case_not_implemented();
      }
    }
  }
}

std::vector<std::string> material_references(int unit) {
  auto names = children(unit, materials_root);
  // The number of materials is checked against the table capacity before any material is read.
  check_room(0, names.size(), derivados::property_table::capacity, "materials", reader_name);
  return names;
}

derivados::property_table::entry read_material(int unit, int udb, const std::string& reference,
                                               const material_keys& keys) {
  using table = derivados::property_table;
  table::entry e;
  // The child name under the materials root is the subdomain reference as text, converted here to
  // the entry's integer reference.
  e.referencia = module_convers::int_char(reference);
  // The data file gives the material's name at that reference. The database path is built from
  // that name and the property key.
  const std::string m = text(unit, std::string(materials_root) + "/" + reference, xml::line_length);
  const std::string base = "/Materials database/Open/Materials/" + m + "/" + std::string(keys.property);
  const std::string named(keys.named);
  const auto kinds = children(udb, base);
  if (kinds.empty()) module_report::fail("readxml: missing " + named + " type for material");
  // Only the first child of the property names its kind; the same holds for the constant form
  // below.
  const std::string& kind = kinds.front();
  if (kind == "A constant") {
    const auto forms = children(udb, base + "/A constant");
    if (forms.empty()) module_report::fail("readxml: missing constant " + named + " type for material");
    if (forms.front() == "Isotropic") {
      // An isotropic constant is the value at the form node itself, and it serves both directions.
      e.valx = real(udb, base + "/A constant/Isotropic");
      e.valy = e.valx;
    } else if (forms.front() == "Orthotropic") {
      e.valx = real(udb, base + "/A constant/Orthotropic/" + std::string(keys.x_value));
      e.valy = real(udb, base + "/A constant/Orthotropic/" + std::string(keys.y_value));
    } else {
      case_not_implemented();
    }
    e.iopermir = table::constant;
  } else if (kind == "A function") {
    // A function material keeps its material name, cut to name_length, as the function name.
    e.fun = cut(m, table::name_length);
    e.iopermir = table::function;
  } else if (kind == "A temperature dependant table") {
    read_table(udb, base + "/A temperature dependant table", m, keys, e);
    e.iopermir = table::temperature_table;
  } else {
    case_not_implemented();
  }
  return e;
}

}  // namespace xml_input

namespace dialogue {
namespace {

constexpr std::string_view reader_name = "endat";

}  // namespace

int count(free_format::answers& ask, std::string_view what, std::size_t capacity) {
  int n = 0;
  ask(what, n);
  // Only a positive count is checked against capacity, and a negative answer is returned as 0. So
  // 101 fails at capacity 100, and -3 reads no entries.
  if (n > 0) check_room(0, static_cast<std::size_t>(n), capacity, what, reader_name);
  return n < 0 ? 0 : n;
}

entry_labeller fixed_labels(std::string_view reference, std::string_view value) {
  // Every entry gets the same labels. The thickness label is empty, so entries asks for no
  // thickness.
  return [labels = entry_labels{std::string(reference), std::string(value), {}}](int) { return labels; };
}

entry_labeller numbered_labels(std::string_view what, bool with_thickness) {
  // Captures copies of the text, so the labeller outlives its arguments. Entry 2 of Neumann is
  // asked as "Neumann entry 2 reference", then "value" and, with thickness, "thickness".
  return [what = std::string(what), with_thickness](int entry) {
    const std::string prefix = what + " entry " + std::to_string(entry) + " ";
    return entry_labels{prefix + "reference", prefix + "value", with_thickness ? prefix + "thickness" : ""};
  };
}

void entries(free_format::answers& ask, derivados::const_block& block, std::string_view what,
             const entry_labeller& labels) {
  const int n = count(ask, what, derivados::const_block::capacity);
  for (int i = 1; i <= n; ++i) {
    const auto label = labels(i);
    int ref = 0;
    // Thickness stays 0 when the labels ask for none.
    double value = 0.0, thickness = 0.0;
    ask(label.reference, ref);
    ask(label.value, value);
    if (!label.thickness.empty()) ask(label.thickness, thickness);
    // append still checks capacity against the entries already in the block, which count did not
    // include.
    block.append({ref}, value, thickness, what, reader_name);
  }
}

void function_refs(free_format::answers& ask, std::vector<int>& refs, std::string& name, std::string_view what,
                   std::string_view list_what, std::string_view name_what) {
  const int n = count(ask, what, function_refs_capacity);
  // A count of 0 or less reads neither list nor name, and leaves refs and name as they were.
  if (n <= 0) return;
  refs.assign(static_cast<std::size_t>(n), 0);
  ask.list(list_what, refs);
  ask.text(name_what, name, function_name_length);
}

derivados::property_table::entry material(free_format::answers& ask, const material_labels& labels, int& iopteta) {
  using table = derivados::property_table;
  table::entry e;
  ask(labels.reference, e.referencia);
  ask(labels.kind, e.iopermir);
  // A constant reads two values, x then y. Kinds other than the three handled here, such as none,
  // read nothing past the kind.
  if (e.iopermir == table::constant) {
    ask(labels.values, e.valx, e.valy);
  } else if (e.iopermir == table::temperature_table) {
    // Raises the caller's flag that a material needs the nodal temperature.
    iopteta = 1;
    const int n = count(ask, "temperature table points", table::table_capacity);
    // All three columns are sized to the point count first, and each point answer gives a
    // temperature and its x and y values.
    for (auto& column : e.tab) column.assign(static_cast<std::size_t>(n), 0.0);
    for (std::size_t k = 0; k < static_cast<std::size_t>(n); ++k)
      ask(labels.table_point, e.tab[0][k], e.tab[1][k], e.tab[2][k]);
    kernel2d::check_increasing(e.tab[0], "endat: the temperature table of the material of subdomain " +
                                             module_convers::string_int(e.referencia));
  } else if (e.iopermir == table::function) {
    ask.text(labels.function_name, e.fun, table::name_length);
  }
  return e;
}

}  // namespace dialogue

}  // namespace kernel2d
