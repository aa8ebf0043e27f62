#include <cmath>
#include <iostream>

#include "electric_input.hpp"
#include "input3d.hpp"
#include "module_convers.hpp"
#include "module_report.hpp"
#include "module_so_dependant.hpp"
#include "module_xml_parser.hpp"
#include "readers.hpp"

namespace electrostatic_solid {

namespace {

namespace xml = module_xml_parser;
using kernel2d::xml_input::children;
using kernel2d::xml_input::real;
using kernel2d::xml_input::reals;
using kernel2d::xml_input::references;
using kernel2d::xml_input::text;
using module_convers::string_int;
constexpr std::string_view reader_name = "readxml";

int function_of(int unit, const std::string& path) {
  const std::string name = text(unit, path, xml::line_length);
  const int number = derivados3d::function_number(name, derivados3d::functions);
  if (number == 0) module_report::fail("readxml: unknown function: " + name);
  return number;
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
    if (kids.size() != 1) module_report::fail("readxml: Incorrect number of childs in " + kind + " source.");
    const std::string& child = kids.front();
    if (child != "A function" && child != "A constant")
      module_report::fail("readxml: Incorrect " + kind + " source child: " +
                          std::string(module_convers::trim(child)) + ".");
    const bool function = child == "A function";
    const auto refs = references(unit, base + "/" + child + "/" + std::string(k.refs_key));
    if (refs.empty()) {
      std::cout << (function ? "Function " : "Constant ") << kind << " source with 0 references: skipping"
                << std::endl;
      continue;
    }
    k.any = 1;
    if (function) {
      const int number = function_of(unit, base + "/A function/Function name");
      k.funs.set(k.block.referencia.size(), refs.size(), number);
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
  data.opt.ioppun = groups.empty() ? 0 : 1;
  auto& pun = data.pun;
  for (const auto& g : groups) {
    const std::string base = root + "/" + g + "/";
    const auto x = reals(unit, base + "X coordinates");
    const auto y = reals(unit, base + "Y coordinates");
    const auto z = reals(unit, base + "Z coordinates");
    const auto q = reals(unit, base + "Values");
    if (x.size() != q.size() || y.size() != q.size() || z.size() != q.size())
      module_report::fail("readxml: point source " + g + " has " + string_int(static_cast<long long>(x.size())) +
                          " X coordinates, " + string_int(static_cast<long long>(y.size())) + " Y coordinates, " +
                          string_int(static_cast<long long>(z.size())) + " Z coordinates and " +
                          string_int(static_cast<long long>(q.size())) +
                          " values: the four lists must have the same length");
    derivados3d::check_room(pun.carpun.size(), q.size(), derivados3d::capacity, "point sources", reader_name);
    pun.xcarpun.insert(pun.xcarpun.end(), x.begin(), x.end());
    pun.ycarpun.insert(pun.ycarpun.end(), y.begin(), y.end());
    pun.zcarpun.insert(pun.zcarpun.end(), z.begin(), z.end());
    pun.carpun.insert(pun.carpun.end(), q.begin(), q.end());
  }
}

}  // namespace

void readxml(std::span<const std::string> args, input_data& data) {
  module_so_dependant::set_so();
  module_report::set_report_level(1);
  data = input_data{};
  const int unit = xml::fopen(args);
  auto& opt = data.opt;
  auto& rec = data.rec;
  data.files.fichma = text(unit, "/Mesh/Open/Mesh file", fich_electros3d::name_length);

  std::cout << "Neumann" << std::endl;
  kernel3d::xml_input3d::read_conditions(
      unit, {"/Boundary conditions/Neumann/Conditions/", "/Boundary conditions/Neumann/Conditions/", "Neumann B.C.",
             rec.neuman, opt.irefn, rec.neu, opt.iopneu, opt.iopneu1, opt.iopneu2, false, derivados3d::functions});
  std::cout << "Dirichlet" << std::endl;
  kernel3d::xml_input3d::read_conditions(
      unit, {"/Boundary conditions/Dirichlet/Conditions", "/Boundary conditions/Dirichlet/Conditions/",
             "Dirichlet B.C.", rec.blofron, opt.irefd, rec.dir, opt.iopblo, opt.iopblo1, opt.iopblo2, true,
             derivados3d::functions});
  std::cout << "Volume sources" << std::endl;
  read_sources(unit, {"/Sources/Volumetric/Volumetric sources", "volume", "Domain references", rec.carvol, rec.vol,
                      opt.iopvol});
  std::cout << "Surface sources" << std::endl;
  read_sources(unit, {"/Sources/Surface/Surface sources", "surface", "Surface references", rec.carsup, rec.sup,
                      opt.iopsup});
  std::cout << "Line sources" << std::endl;
  read_sources(unit, {"/Sources/Line/Line sources", "line", "Line references", rec.carcur, rec.cur, opt.iopcur});
  read_point_charges(unit, data);
  kernel3d::xml_input3d::read_materials(unit, permittivity, rec.permirel, opt.iopteta, data.files.fichteta);
  xml::fclose(unit);

  data.files.fichsol = "fichpot";
  data.files.fichgradsol = "fichgradpot";
  opt.iop = 2;
  opt.iopf = 1;
  opt.iopsl = 0;
  opt.epscg = 1e-50;
  opt.nitcg = 1000;
}

}  // namespace electrostatic_solid
