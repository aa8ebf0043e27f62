#include "electric_input.hpp"

#include "module_convers.hpp"
#include "module_report.hpp"

namespace kernel2d {

std::string cut(std::string_view text, std::size_t length) {
  return std::string(module_convers::trim(text.substr(0, length)));
}

void check_room(std::size_t used, std::size_t adding, std::size_t capacity, std::string_view what,
                std::string_view reader) {
  if (used + adding <= capacity) return;
  module_report::fail(std::string(reader) + ": too many entries in " + std::string(what) + " (" +
                      module_convers::string_int(static_cast<long long>(used + adding)) + ", at most " +
                      module_convers::string_int(static_cast<long long>(capacity)) + ")");
}

int no_dirichlet(int iopblo, int nrd, const derivados::const_block& blofron) {
  const bool dirichlet = iopblo == 1 && (nrd > 0 || blofron.numero() > 0);
  return dirichlet ? 0 : 1;
}

}  // namespace kernel2d
