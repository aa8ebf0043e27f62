/*
 * Drives one conduction_flat run. It picks the reader (the dialogue when there are no arguments,
 * the fixed XML files otherwise), validates the data, then reads the mesh and checks references
 * against it. It allocates the vectors and the profiled matrix, assembles and solves, derives the
 * field and the current density, and writes the results.
 */
#include "conduction_flat.hpp"

#include <iostream>
#include <vector>

#include "command_line.hpp"
#include "elements_2d.hpp"
#include "mesh_input.hpp"
#include "module_convers.hpp"
#include "readers.hpp"
#include "results.hpp"
#include "run_files.hpp"
#include "skyline.hpp"
#include "solver.hpp"

namespace conduction_flat {

void run(std::span<const std::string> args, std::istream& dialogue) {
  input_data data;
  if (args.empty()) {
    endat(dialogue, data);
  } else {
    // Any argument selects the fixed files; a first "-xml" is the documented form.
    const bool xml_first = module_convers::trim(args.front()) == "-xml";
    // Arguments after an optional leading "-xml" are reported as unused; for example, "-xml a" and
    // "a" both warn about "a".
    kernel2d::warn_unused_arguments(args.subspan(xml_first ? 1 : 0),
                                    std::string(kernel2d::fixed_data_file) + " and materials.dat.xml");
    readxml(data);
  }
  check_data(data);

  kernel2d::malla_2dp1 mesh;
  kernel2d::read_mesh(data.files.fichma, mesh, kernel2d::mesh_header::nel_nver);
  check_references(data, mesh);

  dcurrent_2d::state s;
  kernel2d::alloc_after_mesh(mesh.nver, s.b, s.sol);
  // The temperature file is read only when a material needs it (iopteta 1).
  if (data.opt.iopteta == 1) kernel2d::read_temperature(data.files.fichteta, mesh.nver, s.teta);
  // The profile must be built from the mesh before alloc_matrix sizes the storage.
  kernel2d::build_profile(s.system, mesh);
  kernel2d::alloc_matrix(s.system);

  // The order is required: ef needs the solved potential in s.sol, and cd needs the field in s.e.
  dc2d(mesh, data, s);
  kernel2d::ef(mesh, s.sol, s.e);
  cd(mesh, data, s);

  write_results(mesh, data, s);
  s.e.deallocate();
  s.jc.deallocate();
  kernel2d::write_dat_files(mesh, s.sol);
}

void run(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  run(args, std::cin);
}

}  // namespace conduction_flat
