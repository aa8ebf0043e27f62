// The stops of foucault_solid that carry the program's own message: its items as one
// free-format line on standard error (after the output written so far), status 1.
#pragma once

#include <iostream>
#include <sstream>
#include <string>

#include "module_report.hpp"
#include "sparse_aux.hpp"

namespace foucault_solid {

template <class... Items>
[[noreturn]] void stop_with(const Items&... items) {
  std::ostringstream line;
  sparse_aux::free_line(line, items...);
  const std::string text = line.str().substr(1);
  std::cout.flush();
  std::cerr << text << std::flush;
  module_report::halt(text.substr(0, text.size() - 1));
}

}  // namespace foucault_solid
