#include <iostream>

#include "fem_array.hpp"
#include "module_convers.hpp"
#include "module_report.hpp"
#include "module_so_dependant.hpp"
#include "module_xml_parser.hpp"
#include "electric_input.hpp"
#include "readers.hpp"

namespace conduction_flat {
namespace {

namespace xml = module_xml_parser;
using module_convers::string_int;
constexpr std::string_view reader_name = "readxml";

[[noreturn]] void case_not_implemented() { module_report::fail("readxml: Case not implemented."); }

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
  return kernel2d::cut(value, length);
}

void skipping(std::string_view kind, std::string_view block) {
  std::cout << kind << block << " with 0 references: skipping" << std::endl;
}

// The conditions of one kind (Dirichlet or normal current density): constant ones go to
// `block`, function ones to `refs` with their one function name. Every condition with
// references switches on its own kind; nothing switches a kind off, so that every
// stored condition is applied.
struct condition_kind {
  std::string root;  // path of the list of conditions
  char sep;
  std::string_view block_name;
  derivados::const_block& block;
  std::vector<int>& refs;
  std::string& function_name;
  int& any;
  int& by_function;
  int& by_constant;
};

void read_conditions(int unit, const condition_kind& k) {
  const std::string s(1, k.sep);
  const std::string name(module_convers::trim(k.block_name));
  for (const auto& c : children(unit, k.root)) {
    const std::string cond = k.root + s + c;
    for (const auto& child : children(unit, cond)) {
      const std::string base = cond + s + child + s;
      if (child == "A function") {
        const auto refs = references(unit, base + "Line references");
        if (refs.empty()) {
          skipping("Function ", k.block_name);
          continue;
        }
        k.any = 1;
        k.by_function = 1;
        k.function_name = text(unit, base + "Function name", dcurrent_2d::function_name_length);
        const std::string what = name + " by function";
        kernel2d::check_room(k.refs.size(), refs.size(), dcurrent_2d::function_refs_capacity, what, reader_name);
        k.refs.insert(k.refs.end(), refs.begin(), refs.end());
      } else if (child == "A constant") {
        const auto refs = references(unit, base + "Line references");
        if (refs.empty()) {
          skipping("Constant ", k.block_name);
          continue;
        }
        k.any = 1;
        k.by_constant = 1;
        const std::string what = name + " by constant";
        kernel2d::check_room(k.block.referencia.size(), refs.size(), derivados::const_block::capacity, what, reader_name);
        const double value = real(unit, base + "Constant value");
        k.block.append(refs, value, 0.0, what, reader_name);
      } else {
        case_not_implemented();
      }
    }
  }
}

void read_total_currents(int unit, input_data& data) {
  const std::string root = "/Boundary conditions/" + std::string(current_block) + "/Current intensity";
  for (const auto& c : children(unit, root)) {
    const std::string base = root + "/" + c;
    if (children(unit, base).empty()) continue;
    const auto refs = references(unit, base + "/Line references");
    if (refs.empty()) {
      skipping("Constant ", current_block);
      continue;
    }
    data.opt.iopint = 1;
    data.opt.iopint2 = 1;
    const std::string what = std::string(current_block);
    kernel2d::check_room(data.rec.inten.referencia.size(), refs.size(), derivados::const_block::capacity, what, reader_name);
    const double current = real(unit, base + "/Constant value");
    const double thickness = real(unit, base + "/Thickness");
    data.rec.inten.append(refs, current, thickness, what, reader_name);
  }
}

// One value list of a temperature table: at most 100 values, and one per temperature.
std::vector<double> table_values(int unit, const std::string& path, std::size_t temperatures,
                                 const std::string& material) {
  const auto values = reals(unit, path);
  const std::size_t room = derivados::property_table::table_capacity;
  if (values.size() > room)
    module_report::fail("fread_vreal (" + path + "), found totalnum " +
                        string_int(static_cast<long long>(values.size())) + " is bigger than expected " +
                        string_int(static_cast<long long>(room)));
  if (values.size() < temperatures)
    module_report::fail("readxml: temperature table of material " + material + " has " +
                        string_int(static_cast<long long>(temperatures)) + " temperatures and " +
                        string_int(static_cast<long long>(values.size())) + " values in " + path);
  return values;
}

void read_table(int udb, const std::string& base, const std::string& material, derivados::property_table::entry& e) {
  const auto forms = children(udb, base);
  if (forms.empty())
    module_report::fail("readxml: missing temperature dependant Electrical conductivity type for material");
  const std::string& form = forms.front();
  if (form != "Isotropic" && form != "Orthotropic") case_not_implemented();
  const std::string dir = base + "/" + form + "/";
  const auto t = reals(udb, dir + "Temperatures");
  if (t.empty()) module_report::fail("readxml: temperature table of material " + material + " has no temperature");
  kernel2d::check_room(0, t.size(), derivados::property_table::table_capacity, "temperature table of material " + material,
             reader_name);
  std::vector<double> vx, vy;
  if (form == "Isotropic") {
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

void read_materials(int unit, int udb, input_data& data) {
  const std::string root = "/Properties/Materials/Materials";
  const auto names = children(unit, root);
  kernel2d::check_room(0, names.size(), derivados::property_table::capacity, "materials", reader_name);
  for (const auto& r : names) {
    derivados::property_table::entry e;
    e.referencia = module_convers::int_char(r);
    const std::string m = text(unit, root + "/" + r, xml::line_length);
    const std::string base = "/Materials database/Open/Materials/" + m + "/Electrical conductivity";
    const auto kinds = children(udb, base);
    if (kinds.empty()) module_report::fail("readxml: missing Electrical conductivity type for material");
    const std::string& kind = kinds.front();
    if (kind == "A constant") {
      const auto forms = children(udb, base + "/A constant");
      if (forms.empty()) module_report::fail("readxml: missing constant Electrical conductivity type for material");
      if (forms.front() == "Isotropic") {
        e.valx = real(udb, base + "/A constant/Isotropic");
        e.valy = e.valx;
      } else if (forms.front() == "Orthotropic") {
        e.valx = real(udb, base + "/A constant/Orthotropic/X value");
        e.valy = real(udb, base + "/A constant/Orthotropic/Y value");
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
      data.files.fichteta = text(unit, "/Data/Temperature/Field", fich_electros::name_length);
    } else {
      case_not_implemented();
    }
    std::cout << "Dominio: " << module_convers::trim(r) << " iopcond: " << e.iopermir
              << " size(conduc): " << derivados::property_table::capacity << std::endl;
    data.rec.conduc.entries.push_back(std::move(e));
  }
}

}  // namespace

void readxml(input_data& data) {
  module_so_dependant::set_so();
  module_report::set_report_level(1);
  data = input_data{};
  auto& opt = data.opt;
  auto& rec = data.rec;
  opt.iop = 3;
  opt.iopf = 1;
  data.files.fichsol = "fichsol";
  data.files.fichelectricfield = "fiche";
  data.files.fichcurrentdensity = "fichdc";
  const int unit = xml::fopen(std::string_view("local.dat.xml"));
  data.files.fichma = text(unit, "/Mesh/Open/Mesh file", fich_electros::name_length);

  read_conditions(unit, {"/Boundary conditions/" + std::string(dirichlet_block) + "/Electric scalar potential", '/',
                         dirichlet_block, rec.blofron, opt.irefd, opt.dirbc_func, opt.iopblo, opt.iopblo1,
                         opt.iopblo2});
  read_conditions(unit, {"$Boundary conditions$" + std::string(module_convers::trim(neumann_block)) +
                             "$Normal current density",
                         '$', neumann_block, rec.neuman, opt.irefn, opt.neubc_func, opt.iopneu, opt.iopinneu1,
                         opt.iopinneu2});
  read_total_currents(unit, data);

  const int udb = xml::fopen(std::string_view("materials.dat.xml"));
  read_materials(unit, udb, data);
  opt.ichneu = kernel2d::no_dirichlet(opt.iopblo, opt.nrd(), data.rec.blofron);
  xml::fclose(unit);
  xml::fclose(udb);
}

}  // namespace conduction_flat
