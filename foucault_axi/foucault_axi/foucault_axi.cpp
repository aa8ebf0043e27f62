#include "foucault_axi.hpp"

#include <vector>

#include "run.hpp"

namespace foucault_axi {

void run(std::span<const std::string> args) {
  // 1. Data: the XML data file (with its summary), or the question/answer file the
  //    argument names; a voltage-driven conductor is given the voltage of one turn.
  const eddy::input_data data = eddy::read_data(args, true);
  // 2. Mesh (radius, axial coordinate), tables with the checks of the axis, profile;
  //    assembly with the weights 1/r, solution for r·A_θ turned into A_θ, B and H;
  //    result files, the power of each domain that of its whole ring.
  eddy::solve_and_write(data);
}

void run(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  run(args);
}

}  // namespace foucault_axi
