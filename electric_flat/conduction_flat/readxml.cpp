/*
 * Fills conduction_flat input from the fixed files local.dat.xml and materials.dat.xml. It sets
 * default quadrature options and output names, reads the mesh name and the Dirichlet and Neumann
 * conditions through the shared 2D reader, and reads the total currents itself. It then builds
 * each material entry from the data file with its values from the database. ichneu is derived
 * before both files are closed.
 */
#include <iostream>

#include "electric_input.hpp"
#include "module_convers.hpp"
#include "module_report.hpp"
#include "module_so_dependant.hpp"
#include "module_xml_parser.hpp"
#include "readers.hpp"

namespace conduction_flat {
namespace {

namespace xml = module_xml_parser;
using kernel2d::xml_input::children;
using kernel2d::xml_input::real;
using kernel2d::xml_input::references;
using kernel2d::xml_input::text;
constexpr std::string_view reader_name = "readxml";

void read_total_currents(int unit, input_data& data) {
  // Each child of this node is one total-current condition.
  const std::string root = "/Boundary conditions/" + std::string(current_block) + "/Current intensity";
  for (const auto& c : children(unit, root)) {
    const std::string base = root + "/" + c;
    // Empty children and children without line references are skipped; the latter also write a
    // message.
    if (children(unit, base).empty()) continue;
    const auto refs = references(unit, base + "/Line references");
    if (refs.empty()) {
      std::cout << "Constant " << current_block << " with 0 references: skipping" << std::endl;
      continue;
    }
    // The flags are set only when a condition with references is found, so a file with none leaves
    // iopint at 0.
    data.opt.iopint = 1;
    data.opt.iopint2 = 1;
    const std::string what = std::string(current_block);
    // The room is checked before any value is read, so an overfull block ends the run before
    // append.
    kernel2d::check_room(data.rec.inten.referencia.size(), refs.size(), derivados::const_block::capacity, what,
                         reader_name);
    const double current = real(unit, base + "/Constant value");
    const double thickness = real(unit, base + "/Thickness");
    // All references of one child share a single current and thickness.
    data.rec.inten.append(refs, current, thickness, what, reader_name);
  }
}

void read_materials(int unit, int udb, input_data& data) {
  constexpr kernel2d::xml_input::material_keys conductivity{"Electrical conductivity", "Electrical conductivity",
                                                            "X value", "Y value"};
  for (const auto& r : kernel2d::xml_input::material_references(unit)) {
    auto e = kernel2d::xml_input::read_material(unit, udb, r, conductivity);
    // Any temperature-table material turns on iopteta and reads the temperature field name; each
    // later such material reads the same path again.
    if (e.iopermir == derivados::property_table::temperature_table) {
      data.opt.iopteta = 1;
      data.files.fichteta = text(unit, "/Data/Temperature/Field", fich_electros::name_length);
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

  kernel2d::xml_input::read_conditions(
      unit, {"/Boundary conditions/" + std::string(dirichlet_block) + "/Electric scalar potential", '/',
             dirichlet_block, rec.blofron, opt.irefd, opt.dirbc_func, opt.iopblo, opt.iopblo1, opt.iopblo2});
  kernel2d::xml_input::read_conditions(
      unit, {"$Boundary conditions$" + std::string(module_convers::trim(neumann_block)) + "$Normal current density",
             '$', neumann_block, rec.neuman, opt.irefn, opt.neubc_func, opt.iopneu, opt.iopinneu1, opt.iopinneu2});
  read_total_currents(unit, data);

  // The database stays open together with the data file while read_materials reads both.
  const int udb = xml::fopen(std::string_view("materials.dat.xml"));
  read_materials(unit, udb, data);
  // Computed once every Dirichlet condition has been read.
  opt.ichneu = kernel2d::no_dirichlet(opt.iopblo, opt.nrd(), rec.blofron);
  xml::fclose(unit);
  xml::fclose(udb);
}

}  // namespace conduction_flat
