/*
 * Builds one eddy-current run from the command arguments: read_data fills an input_data from an
 * XML reader or a data file and checks it, and solve_and_write reads the mesh that data names,
 * sets up the solver and tables, solves, and writes every result file. The result files are
 * written only after foucaultsolve has filled the solver.
 */
#include "run.hpp"

#include <fstream>
#include <iostream>

#include "command_line.hpp"
#include "eddy.hpp"
#include "mesh_input.hpp"
#include "module_convers.hpp"
#include "module_report.hpp"
#include "readers.hpp"
#include "results.hpp"

namespace eddy {

input_data read_data(std::span<const std::string> args, bool axisymmetric) {
  input_data data;
  data.opt.axisymmetric = axisymmetric;
  // With no argument nothing is read, and check_data is skipped too, so the defaults are returned
  // unchecked.
  if (!args.empty()) {
    const std::string& first = args.front();
    // The argument is kept in 300 characters: a longer one cannot be taken whole.
    if (first.size() > 300) {
      std::cerr << "foucault_flat: the first command argument cannot be read" << std::endl;
      module_report::halt();
    }
    // Only "-xml" selects the XML reader; any further arguments are reported as unused.
    if (module_convers::trim(first) == "-xml") {
      kernel2d::warn_unused_arguments(args.subspan(1));
      readxml(data, axisymmetric);
    } else {
      std::ifstream file(first);
      if (!file) {
        std::cerr << "datafile cannot be open" << std::endl;
        module_report::halt();
      }
      endat(file, first, data, axisymmetric);
    }
  }
  if (axisymmetric) std::cout << "\n\n " << std::string(58, '-') << "\n the data has been read" << std::endl;
  if (!args.empty()) check_data(data);
  return data;
}

void solve_and_write(const input_data& data) {
  kernel2d::malla_2dp1 mesh;
  kernel2d::read_mesh(data.files.fichma, mesh, kernel2d::mesh_header::nel_nver);

  solver s;
  tables tb;
  // The solver storage, the tables and the matrix profile all depend on the mesh, so they come
  // after read_mesh and before the solve.
  alloc_after_mesh(mesh, s);
  punteros(mesh, data, tb);
  kernel2d::build_profile(s.system, mesh);
  kernel2d::alloc_matrix(s.system, " error: c cannot be allocated");

  foucaultsolve(mesh, data, tb, s);
  write_results(mesh, data, tb, s);
}

}  // namespace eddy
