/*
 * Fills the input record from "local.dat.xml" and the materials database it names. It reads the
 * mesh path, then Dirichlet and Neumann conditions, then volume and surface sources (densities
 * first, then currents, in the same block), then each material. The output base names and two
 * quadrature options are fixed here, not read. Both XML units are closed at the end.
 */
#include <iostream>

#include "electric_input.hpp"
#include "magnetic_input.hpp"
#include "material_input.hpp"
#include "module_report.hpp"
#include "module_so_dependant.hpp"
#include "module_xml_parser.hpp"
#include "readers.hpp"

namespace fluxfield_flat {

namespace xml = module_xml_parser;
using magnetic2d::xml_input::condition_keys;

void readxml(magnetic2d::input_data& data) {
  module_so_dependant::set_so();
  module_report::set_report_level(1);
  // Starts from a default record, so the record holds only what this file gives.
  data = magnetic2d::input_data{};
  // The returned unit number identifies the open file in every later lookup.
  const int unit = xml::fopen(std::string_view("local.dat.xml"));
  std::cout << "idme " << unit << std::endl;
  auto& files = data.files;
  files.fichma = kernel2d::xml_input::text(unit, "/Mesh/Open/Mesh file", fich_electros::name_length);
  // The output base names are fixed, whatever the XML file holds.
  files.fichsol = "out_solution_J";
  files.fichdensc = "out_density_J";
  files.fichcampm = "out_magfield_J";
  files.fichindum = "out_induc_J";

  using magnetic2d::xml_input::read_conditions;
  using magnetic2d::xml_input::read_sources;
  read_conditions(unit, {"/Boundary conditions/Dirichlet/Condition", "Line references", "Dirichlet B.C.", "Dirichlet"},
                  data.dirichlet_bc);
  read_conditions(unit,
                  {"/Boundary conditions/Neumann/Condition", "Line references", "Neumann B.C.", "Neumann", true},
                  data.neumann_bc);
  read_sources(unit,
               {"/Sources/Volumetric/Current density/Sources", "Volumetric references", "current source",
                "volumetric current density"},
               derivados::source_block::density, data.sourcevol);
  // Currents are appended after the densities of the same block; tipo tells the two apart.
  magnetic2d::xml_input::read_currents(unit, "/Sources/Volumetric/Current intensity/Sources", "Volumetric references",
                                       data.sourcevol);
  read_sources(unit,
               {"/Sources/Surface/Current density/Sources", "Surface references", "current source",
                "surface current density"},
               derivados::source_block::density, data.sourcesur);
  magnetic2d::xml_input::read_currents(unit, "/Sources/Surface/Current intensity/Sources", "Surface references",
                                       data.sourcesur);

  // Materials, last to first: entry i stays the i-th child, but H-B curves are numbered
  // in the order they are met.
  data.opt.iopteta = 0;
  const auto names = kernel2d::xml_input::children(unit, "/Properties/Materials/Materials");
  // Room for all materials is checked against the table capacity before the table is sized.
  kernel2d::check_room(0, names.size(), derivados::permeability_table::capacity, "materials", "readxml");
  data.permagrel.entries.resize(names.size());
  const std::string db = kernel2d::xml_input::text(unit, "/Materials file/Open/materialsDB", xml::line_length);
  const int udb = xml::fopen(db);
  // i runs from the count down to 1 and is passed as a 1-based position: with three children the
  // calls take (names[2], 3), (names[1], 2), (names[0], 1).
  for (std::size_t i = names.size(); i > 0; --i)
    magnetic2d::read_xml_material(unit, udb, names[i - 1], i, data.permagrel, data.nl,
                                  "/Data/Mathematical parameters/Parameters/Convergence tolerance");
  data.opt.iop = 3;
  // iopf 1 is the two-point Gauss line rule that check_data accepts.
  data.opt.iopf = 1;
  xml::fclose(unit);
  xml::fclose(udb);
}

}  // namespace fluxfield_flat
