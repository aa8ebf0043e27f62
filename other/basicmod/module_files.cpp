/*
 * Keeps a registry, shared by the whole program, of unit numbers and the file names open on them;
 * connect and disconnect only edit this map, while get_unit, file_exists and unit_of search it.
 */
#include "module_files.hpp"

#include <filesystem>
#include <fstream>
#include <map>

#include "module_report.hpp"

namespace module_files {
namespace {
// A function-local static, so the map is built on first use whatever the order of static
// initialization.
std::map<int, std::string>& units() {
  static std::map<int, std::string> open_units;
  return open_units;
}
}  // namespace

int get_unit() {
  for (int unit = 10; unit <= 999; ++unit)
    if (!is_connected(unit)) return unit;
  // Reached only when all 990 units are taken; fail never returns, so no value follows.
  module_report::fail("get_unit, unused unit number not found");
}

bool file_exists(std::string_view name) {
  if (unit_of(name)) return true;
  // A folder exists but cannot be opened as a file.
  std::error_code ec;
  // Passing ec keeps a filesystem error from throwing.
  if (std::filesystem::is_directory(std::string(name), ec)) return false;
  std::ifstream probe{std::string(name)};
  return probe.is_open();
}

bool is_connected(int unit) { return units().count(unit) != 0; }

void connect(int unit, std::string_view name) { units()[unit] = std::string(name); }

void disconnect(int unit) { units().erase(unit); }

std::optional<int> unit_of(std::string_view name) {
  for (const auto& [unit, file] : units())
    if (file == name) return unit;
  return std::nullopt;
}

}  // namespace module_files
