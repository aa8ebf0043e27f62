/*
 * Holds the operating-system tag that picks the path separator; set_so stores a given tag cut to
 * 260 characters, or guesses WINDOWS from a backslash in the current path.
 */
#include "module_so_dependant.hpp"

#include <filesystem>
#include <system_error>

namespace module_so_dependant {
namespace {
std::string tag = "LINUX";

std::string_view trim_right(std::string_view s) {
  const auto end = s.find_last_not_of(' ');
  return end == std::string_view::npos ? std::string_view{} : s.substr(0, end + 1);
}
}  // namespace

void set_so(std::optional<std::string_view> given) {
  if (given) {
    tag = std::string(given->substr(0, 260));
    return;
  }
  std::error_code ec;
  const auto here = std::filesystem::current_path(ec).string();
  if (!ec && here.find('\\') != std::string::npos) tag = "WINDOWS";
}

const std::string& so() { return tag; }

// Trailing blanks are ignored, so "WINDOWS  " still gives a backslash.
char slash() { return trim_right(tag) == "WINDOWS" ? '\\' : '/'; }

}  // namespace module_so_dependant
