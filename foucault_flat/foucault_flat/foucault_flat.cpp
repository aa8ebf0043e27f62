#include "foucault_flat.hpp"

#include <vector>

#include "run.hpp"

namespace foucault_flat {

void run(std::span<const std::string> args) {
  // 1. Data: the XML data file, or the question/answer file the argument names.
  const eddy::input_data data = eddy::read_data(args, false);
  // 2. Mesh, tables, profile; assembly, factorisation, loads, solution, B and H; result
  //    files of the source domains, the non-conducting domains and the solid conductors.
  eddy::solve_and_write(data);
}

void run(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  run(args);
}

}  // namespace foucault_flat
