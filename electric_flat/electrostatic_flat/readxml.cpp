#include <iostream>

#include "fem_array.hpp"
#include "module_convers.hpp"
#include "module_report.hpp"
#include "module_so_dependant.hpp"
#include "module_xml_parser.hpp"
#include "electric_input.hpp"
#include "readers.hpp"

namespace electrostatic_flat {
namespace {

namespace xml = module_xml_parser;
constexpr std::string_view reader_name = "readxml";

void case_not_implemented() { module_report::fail("readxml: Case not implemented."); }

std::vector<std::string> children(int unit, const std::string& path) {
  fem::array1<std::string> list;
  xml::flist(unit, path, list);
  return std::vector<std::string>(list.begin(), list.end());
}

// A leaf of texts, each the decimal text of one integer.
std::vector<int> references(int unit, const std::string& path) {
  fem::array1<std::string> texts;
  xml::fread_vchar_alloc(unit, path, texts, true);
  std::vector<int> refs(texts.size());
  module_convers::int_char_alloc(refs, texts.span());
  return refs;
}

std::vector<double> reals(int unit, const std::string& path) {
  fem::array1<double> values;
  xml::fread_vreal_alloc(unit, path, values, true);
  return values.vec();
}

std::string text(int unit, const std::string& path, std::size_t length) {
  std::string value;
  xml::fread_char(unit, path, value);
  return kernel2d::cut(value, length);
}

void append_function_refs(std::vector<int>& list, const std::vector<int>& refs,
                          std::string_view what) {
  kernel2d::check_room(list.size(), refs.size(), electros_2d::function_refs_capacity, what, reader_name);
  list.insert(list.end(), refs.begin(), refs.end());
}

// Boundary conditions of one kind (Neumann or Dirichlet): constant ones go to `block`,
// function ones to `refs` with their common function name.
struct condition_kind {
  std::string root;  // path of the list of conditions
  char sep;
  std::string_view name;  // "Neumann" or "Dirichlet"
  derivados::const_block& block;
  std::vector<int>& refs;
  std::string& function_name;
  int& any;
  int& by_function;
  int& by_constant;
};

void read_conditions(int unit, const condition_kind& k) {
  const std::string s(1, k.sep);
  for (const auto& c : children(unit, k.root)) {
    const std::string cond = k.root + s + c;
    for (const auto& child : children(unit, cond)) {
      const std::string base = cond + s + child + s;
      if (child == "A constant") {
        const auto refs = references(unit, base + "Line references");
        if (refs.empty()) {
          std::cout << "Constant " << k.name << " B.C. with 0 references: skipping" << std::endl;
          continue;
        }
        k.any = 1;
        k.by_constant = 1;
        const std::string what = std::string(k.name) + " B.C. by constant";
        kernel2d::check_room(k.block.referencia.size(), refs.size(), derivados::const_block::capacity, what,
                   reader_name);
        double value = 0.0;
        xml::fread_real(unit, base + "Constant value", value);
        k.block.append(refs, value, what, reader_name);
      } else if (child == "A function") {
        const auto refs = references(unit, base + "Line references");
        if (refs.empty()) {
          std::cout << "Function " << k.name << " B.C. with 0 references: skipping" << std::endl;
          continue;
        }
        k.any = 1;
        k.by_function = 1;
        k.function_name = text(unit, base + "Function name", electros_2d::function_name_length);
        append_function_refs(k.refs, refs, std::string(k.name) + " B.C. by function");
      } else {
        case_not_implemented();
      }
    }
  }
}

// Groups of constant charges: references and one value per group.
void read_charge_groups(int unit, const std::string& root, const std::string& refs_key,
                        std::string_view empty_message, std::string_view what,
                        derivados::const_block& block, int& any, int& kind) {
  for (const auto& g : children(unit, root)) {
    const std::string base = root + "%" + g + "%";
    const auto refs = references(unit, base + refs_key);
    if (refs.empty()) {
      std::cout << empty_message << std::endl;
      continue;
    }
    any = 1;
    kind = 2;
    kernel2d::check_room(block.referencia.size(), refs.size(), derivados::const_block::capacity, what,
               reader_name);
    double value = 0.0;
    xml::fread_real(unit, base + "Constant value", value);
    block.append(refs, value, what, reader_name);
  }
}

void read_point_charges(int unit, input_data& data) {
  const std::string root = "/Sources/Line/Line sources";
  const auto groups = children(unit, root);
  data.opt.ioppun = groups.empty() ? 0 : 1;
  auto& pun = data.pun;
  for (const auto& g : groups) {
    const std::string base = root + "/" + g + "/";
    const auto x = reals(unit, base + "X coordinates");
    const auto y = reals(unit, base + "Y coordinates");
    const auto q = reals(unit, base + "Values");
    if (x.size() != q.size() || y.size() != q.size())
      module_report::fail("readxml: point charge group " + g + " has " +
                          module_convers::string_int(static_cast<long long>(x.size())) +
                          " X coordinates, " +
                          module_convers::string_int(static_cast<long long>(y.size())) +
                          " Y coordinates and " +
                          module_convers::string_int(static_cast<long long>(q.size())) +
                          " values: the three lists must have the same length");
    kernel2d::check_room(pun.carpun.size(), q.size(), cargapun::capacity, "point charges", reader_name);
    pun.xcarpun.insert(pun.xcarpun.end(), x.begin(), x.end());
    pun.ycarpun.insert(pun.ycarpun.end(), y.begin(), y.end());
    pun.carpun.insert(pun.carpun.end(), q.begin(), q.end());
  }
}

// One value list of a temperature table: at most 100 values (as a fixed table column
// would hold), and at least one per temperature.
std::vector<double> table_values(int unit, const std::string& path, std::size_t temperatures,
                                 const std::string& material) {
  const auto values = reals(unit, path);
  const std::size_t room = derivados::property_table::table_capacity;
  if (values.size() > room)
    module_report::fail("fread_vreal (" + path + "), found totalnum " +
                        module_convers::string_int(static_cast<long long>(values.size())) +
                        " is bigger than expected " +
                        module_convers::string_int(static_cast<long long>(room)));
  if (values.size() < temperatures)
    module_report::fail("readxml: temperature table of material " + material + " has " +
                        module_convers::string_int(static_cast<long long>(temperatures)) +
                        " temperatures and " +
                        module_convers::string_int(static_cast<long long>(values.size())) +
                        " values in " + path);
  return values;
}

void read_table(int udb, const std::string& base, const std::string& material,
                derivados::property_table::entry& e) {
  const auto kinds = children(udb, base);
  if (kinds.empty())
    module_report::fail(
        "readxml: missing temperature dependant relative permittivity type for material");
  const std::string& kind = kinds.front();
  if (kind != "Isotropic" && kind != "Orthotropic") case_not_implemented();
  const std::string dir = base + "/" + kind + "/";
  const auto t = reals(udb, dir + "Temperatures");
  if (t.empty())
    module_report::fail("readxml: temperature table of material " + material +
                        " has no temperature");
  kernel2d::check_room(0, t.size(), derivados::property_table::table_capacity,
             "temperature table of material " + material, reader_name);
  std::vector<double> vx, vy;
  if (kind == "Isotropic") {
    vx = table_values(udb, dir + "Values", t.size(), material);
    vy = vx;
  } else {
    vx = table_values(udb, dir + "X values", t.size(), material);
    vy = table_values(udb, dir + "Y values", t.size(), material);
  }
  vx.resize(t.size());
  vy.resize(t.size());
  e.tab = {t, vx, vy};
}

void read_materials(int unit, input_data& data) {
  const std::string dbname = text(unit, "/Materials file/Open/materialsDB", xml::line_length);
  const int udb = xml::fopen(dbname);
  const std::string root = "/Properties/Materials/Materials";
  const auto names = children(unit, root);
  auto& table = data.rec.permirel;
  kernel2d::check_room(0, names.size(), derivados::property_table::capacity, "materials", reader_name);
  for (const auto& r : names) {
    derivados::property_table::entry e;
    e.referencia = module_convers::int_char(r);
    const std::string m = text(unit, root + "/" + r, xml::line_length);
    const std::string base = "/Materials database/Open/Materials/" + m + "/Relative permittivity";
    const auto kinds = children(udb, base);
    if (kinds.empty()) module_report::fail("readxml: missing relative permittivity type for material");
    const std::string& kind = kinds.front();
    if (kind == "A constant") {
      const auto forms = children(udb, base + "/A constant");
      if (forms.empty())
        module_report::fail("readxml: missing constant relative permittivity type for material");
      if (forms.front() == "Isotropic") {
        xml::fread_real(udb, base + "/A constant/Isotropic", e.valx);
        e.valy = e.valx;
      } else if (forms.front() == "Orthotropic") {
        xml::fread_real(udb, base + "/A constant/Orthotropic/X Value", e.valx);
        xml::fread_real(udb, base + "/A constant/Orthotropic/Y Value", e.valy);
      } else {
        case_not_implemented();
      }
      e.iopermir = derivados::property_table::constant;
    } else if (kind == "A function") {
      e.fun = kernel2d::cut(m, derivados::property_table::name_length);
      e.iopermir = derivados::property_table::function;
    } else if (kind == "A temperature dependant table") {
      read_table(udb, base + "/A temperature dependant table", m, e);
      e.iopermir = derivados::property_table::temperature_table;
      data.opt.iopteta = 1;
    } else {
      case_not_implemented();
    }
    table.entries.push_back(std::move(e));
  }
  if (data.opt.iopteta == 1)
    data.files.fichteta = text(unit, "/Data/Temperature/Field", fich_electros::name_length);
  xml::fclose(udb);
}

}  // namespace

void readxml(std::span<const std::string> args, input_data& data) {
  module_so_dependant::set_so();
  module_report::set_report_level(1);
  data = input_data{};
  const int unit = xml::fopen(args);
  auto& opt = data.opt;
  auto& rec = data.rec;
  data.files.fichma = text(unit, "/Mesh/Open/Mesh file", fich_electros::name_length);

  read_conditions(unit, {"%Boundary conditions%Neumann%Conditions", '%', "Neumann", rec.neuman,
                         opt.irefn, opt.neubc_func, opt.iopneu, opt.iopinneu1, opt.iopinneu2});
  read_conditions(unit, {"/Boundary conditions/Dirichlet/Conditions", '/', "Dirichlet",
                         rec.blofron, opt.irefd, opt.dirbc_func, opt.iopblo, opt.iopblo1,
                         opt.iopblo2});

  read_charge_groups(unit, "%Sources%Volumetric%Volumetric sources", "Volumetric references",
                     "Constant surface source with 0 references: skipping", "surface source",
                     rec.carvol, opt.iopvol, opt.iopinvol);
  read_charge_groups(unit, "%Sources%Surface%Surface sources", "Surface references",
                     "Constant line source with 0 references: skipping", "line source",
                     rec.carcur, opt.iopcur, opt.iopincur);
  read_point_charges(unit, data);
  read_materials(unit, data);

  data.files.fichsol = "fichpot";
  data.files.fichelectricfield = "fiche";
  opt.iop = 3;
  opt.iopf = 1;
  opt.ichneu = kernel2d::no_dirichlet(opt.iopblo, opt.nrd(), data.rec.blofron);
  xml::fclose(unit);
}

}  // namespace electrostatic_flat
