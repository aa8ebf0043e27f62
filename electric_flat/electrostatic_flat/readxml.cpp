/*
 * Fills an input_data from the XML data file and the materials database that file names. readxml
 * clears the record and opens the data file from the arguments. It then reads, in turn, the mesh
 * name, the Neumann and Dirichlet conditions (through the kernel's read_conditions), the area and
 * line charge groups, the point charges and the materials. Last, it sets the output names and
 * quadrature options. The helpers in the unnamed namespace write straight into the record and the
 * option flags passed to them, and ichneu is derived only after the Dirichlet data is in.
 */
#include <iostream>

#include "electric_input.hpp"
#include "module_convers.hpp"
#include "module_report.hpp"
#include "module_so_dependant.hpp"
#include "module_xml_parser.hpp"
#include "readers.hpp"

namespace electrostatic_flat {
namespace {

namespace xml = module_xml_parser;
using kernel2d::xml_input::children;
using kernel2d::xml_input::material_keys;
using kernel2d::xml_input::real;
using kernel2d::xml_input::reals;
using kernel2d::xml_input::references;
using kernel2d::xml_input::text;
// Names this reader in the capacity messages of check_room and append.
constexpr std::string_view reader_name = "readxml";

// Groups of constant charges: references and one value per group.
void read_charge_groups(int unit, const std::string& root, const std::string& refs_key,
                        std::string_view empty_message, std::string_view what,
                        derivados::const_block& block, int& any, int& kind) {
  // Each child of root is one group. A group with no references prints empty_message and leaves
  // any and kind as they were, so a file whose groups are all empty keeps that source off.
  for (const auto& g : children(unit, root)) {
    const std::string base = root + "%" + g + "%";
    const auto refs = references(unit, base + refs_key);
    if (refs.empty()) {
      std::cout << empty_message << std::endl;
      continue;
    }
    any = 1;
    kind = 2;
    // Room is checked for the whole group before its value is read, so a full record stops the run
    // without reading Constant value.
    kernel2d::check_room(block.referencia.size(), refs.size(), derivados::const_block::capacity,
                         what, reader_name);
    const double value = real(unit, base + "Constant value");
    block.append(refs, value, what, reader_name);
  }
}

void read_point_charges(int unit, input_data& data) {
  const std::string root = "/Sources/Line/Line sources";
  const auto groups = children(unit, root);
  // ioppun turns on when any group exists, even one whose lists are empty.
  data.opt.ioppun = groups.empty() ? 0 : 1;
  auto& pun = data.pun;
  for (const auto& g : groups) {
    const std::string base = root + "/" + g + "/";
    const auto x = reals(unit, base + "X coordinates");
    const auto y = reals(unit, base + "Y coordinates");
    const auto q = reals(unit, base + "Values");
    // The three lists pair up by position: a group with 3 X, 3 Y and 2 values ends the run with a
    // message giving all three counts.
    if (x.size() != q.size() || y.size() != q.size())
      module_report::fail("readxml: point charge group " + g + " has " +
                          module_convers::string_int(static_cast<long long>(x.size())) +
                          " X coordinates, " +
                          module_convers::string_int(static_cast<long long>(y.size())) +
                          " Y coordinates and " +
                          module_convers::string_int(static_cast<long long>(q.size())) +
                          " values: the three lists must have the same length");
    kernel2d::check_room(pun.carpun.size(), q.size(), cargapun::capacity, "point charges",
                         reader_name);
    pun.xcarpun.insert(pun.xcarpun.end(), x.begin(), x.end());
    pun.ycarpun.insert(pun.ycarpun.end(), y.begin(), y.end());
    pun.carpun.insert(pun.carpun.end(), q.begin(), q.end());
  }
}

void read_materials(int unit, input_data& data) {
  const std::string dbname = text(unit, "/Materials file/Open/materialsDB", xml::line_length);
  const int udb = xml::fopen(dbname);
  constexpr material_keys permittivity{"Relative permittivity", "relative permittivity",
                                       "X Value", "Y Value"};
  for (const auto& r : kernel2d::xml_input::material_references(unit)) {
    auto e = kernel2d::xml_input::read_material(unit, udb, r, permittivity);
    // Only a temperature-table material needs the nodal temperature, so the file name for it is
    // read below only when this flag was raised.
    if (e.iopermir == derivados::property_table::temperature_table) data.opt.iopteta = 1;
    data.rec.permirel.entries.push_back(std::move(e));
  }
  if (data.opt.iopteta == 1)
    data.files.fichteta = text(unit, "/Data/Temperature/Field", fich_electros::name_length);
  xml::fclose(udb);
}

}  // namespace

void readxml(std::span<const std::string> args, input_data& data) {
  module_so_dependant::set_so();
  module_report::set_report_level(1);
  // Clears every field so that flags and lists from an earlier call cannot carry into this one.
  data = input_data{};
  const int unit = xml::fopen(args);
  auto& opt = data.opt;
  auto& rec = data.rec;
  data.files.fichma = text(unit, "/Mesh/Open/Mesh file", fich_electros::name_length);

  kernel2d::xml_input::read_conditions(unit, {"%Boundary conditions%Neumann%Conditions", '%', "Neumann B.C.",
                         rec.neuman, opt.irefn, opt.neubc_func, opt.iopneu, opt.iopinneu1,
                         opt.iopinneu2});
  kernel2d::xml_input::read_conditions(unit, {"/Boundary conditions/Dirichlet/Conditions", '/', "Dirichlet B.C.",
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
  // Must follow the Dirichlet read. With no Dirichlet condition by function or constant, iopblo
  // stays 0 and ichneu becomes 1, the pure Neumann case.
  opt.ichneu = kernel2d::no_dirichlet(opt.iopblo, opt.nrd(), rec.blofron);
  xml::fclose(unit);
}

}  // namespace electrostatic_flat
