#include "command_line.hpp"

#include "module_report.hpp"

namespace kernel2d {

void warn_unused_arguments(std::span<const std::string> unused, std::string_view reads) {
  if (unused.empty()) return;
  // The XML mode reports on the screen only (its readers set this level first): the
  // warning must not start a report file.
  module_report::set_report_level(1);
  for (const std::string& argument : unused)
    module_report::warning("the argument \"" + argument + "\" is not used: this program reads its data from " +
                           std::string(reads));
}

}  // namespace kernel2d
