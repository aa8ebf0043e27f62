#include "foucault_flat.hpp"

#include <fstream>
#include <iostream>
#include <vector>

#include "eddy.hpp"
#include "mesh_input.hpp"
#include "module_convers.hpp"
#include "module_report.hpp"
#include "readers.hpp"
#include "results.hpp"

namespace foucault_flat {

namespace {

// 1. Data: the XML data file, or the question/answer file the argument names.
eddy::input_data read_data(std::span<const std::string> args) {
  eddy::input_data data;
  if (args.empty()) return data;
  const std::string& first = args.front();
  // The argument is kept in 300 characters: a longer one cannot be taken whole.
  if (first.size() > 300) {
    std::cerr << "foucault_flat: the first command argument cannot be read" << std::endl;
    module_report::halt();
  }
  if (module_convers::trim(first) == "-xml") {
    eddy::readxml(data);
  } else {
    std::ifstream file(first);
    if (!file) {
      std::cerr << "datafile cannot be open" << std::endl;
      module_report::halt();
    }
    eddy::endat(file, first, data);
  }
  eddy::check_data(data);
  return data;
}

}  // namespace

void run(std::span<const std::string> args) {
  const eddy::input_data data = read_data(args);

  // 2. The mesh, by the extension of its name.
  kernel2d::malla_2dp1 mesh;
  kernel2d::read_mesh(data.files.fichma, mesh, kernel2d::mesh_header::nel_nver);

  // 3. Tables of the sources, conductors and boundaries; the profile of the system.
  eddy::solver s;
  eddy::tables tb;
  eddy::alloc_after_mesh(mesh, s);
  eddy::punteros(mesh, data, tb);
  kernel2d::build_profile(s.system, mesh);
  kernel2d::alloc_matrix(s.system, " error: c cannot be allocated");

  // 4. Assembly, factorisation, loads, solution, B and H.
  eddy::foucaultsolve(mesh, data, tb, s);

  // 5. Result files: source domains, non-conducting domains, solid conductors.
  eddy::write_results(mesh, data, tb, s);
}

void run(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  run(args);
}

}  // namespace foucault_flat
