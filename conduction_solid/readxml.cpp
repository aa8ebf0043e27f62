/*
 * Fills a conduction_solid input_data from the XML data file chosen on the command line. It reads
 * the mesh name, then the normal current density, potential and current-intensity conditions
 * through one shared condition reader, then the materials. It closes the file and sets the output
 * names and options that the file does not hold. Each condition kind writes a heading first, so
 * its echoes follow that heading.
 */
#include <iostream>

#include "electric_input.hpp"
#include "input3d.hpp"
#include "module_report.hpp"
#include "module_so_dependant.hpp"
#include "module_xml_parser.hpp"
#include "readers.hpp"

namespace conduction_solid {
namespace {

constexpr std::string_view potential = "/Boundary conditions/Potential B.C./Electric scalar potential";
constexpr std::string_view density = "/Boundary conditions/Normal current density B.C./Normal current density";
constexpr std::string_view intensity = "/Boundary conditions/Intensity B.C./Current intensity";

// A function-type material: its name as given and as stored (cut to 120 characters).
void echo_function_material(const derivados3d::property_table3d::entry& e) {
  std::cout << e.name << e.name << std::string(derivados3d::name_length - e.name.size(), ' ') << std::endl;
}

}  // namespace

void readxml(std::span<const std::string> args, input_data& data) {
  module_so_dependant::set_so();
  module_report::set_report_level(1);
  // Reset first, so any field not read below keeps its default and nothing from an earlier reader
  // survives.
  data = input_data{};
  const int unit = module_xml_parser::fopen(args);
  auto& opt = data.opt;
  auto& rec = data.rec;
  auto& cur = data.cur;
  // The three condition kinds accept only the names in conduction_functions, which hold a single
  // entry.
  const auto functions = std::span<const std::string_view>(derivados3d::conduction_functions);
  data.files.fichma = kernel2d::xml_input::text(unit, "/Mesh/Open/Mesh file", fich_electros3d::name_length);

  std::cout << "Neumann-Normal current density" << std::endl;
  kernel3d::xml_input3d::read_conditions(
      unit, {std::string(density), std::string(density) + "/", "Normal current density B.C.", rec.neuman, opt.irefn,
             rec.neu, opt.iopneu, opt.iopneu1, opt.iopneu2, false, functions});
  std::cout << "Dirichlet-Electric scalar potential" << std::endl;
  kernel3d::xml_input3d::read_conditions(
      unit, {std::string(potential), std::string(potential) + "/", "Potential B.C.", rec.blofron, opt.irefd, rec.dir,
             opt.iopblo, opt.iopblo1, opt.iopblo2, true, functions});
  std::cout << "Intensity" << std::endl;
  kernel3d::xml_input3d::read_conditions(
      unit, {std::string(intensity), std::string(intensity) + "/", "Intensity B.C.", rec.inten, cur.irefi, rec.intf,
             cur.iopint, cur.iopint1, cur.iopint2, false, functions});
  // The temperature flag and file name come from the materials: a temperature-dependent entry sets
  // them through this call.
  kernel3d::xml_input3d::read_materials(unit, conductivity, rec.conduc, opt.iopteta, data.files.fichteta,
                                        echo_function_material);
  // Close only after read_materials, which still reads this unit.
  module_xml_parser::fclose(unit);

  // Output base names are fixed here. The data file names only the mesh and, when needed, the
  // temperature file.
  data.files.fichsol = "fichpot";
  data.files.fichelectricfield = "fichgradpot";
  data.files.fichcurrentdensity = "fichcurrentdensity";
  // Fixed option values, not taken from the data file.
  opt.iop = 2;
  opt.iopf = 1;
  opt.iopsl = 0;
  opt.epscg = 1e-50;
  opt.nitcg = 1000;
}

}  // namespace conduction_solid
