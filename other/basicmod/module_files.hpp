// File units: small integers naming the files that are open. Files themselves are
// RAII streams; the registry only keeps which unit numbers are in use and by whom.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace module_files {

// Lowest unit from 10 to 999 not in use. Reserves nothing: connect() the unit first.
int get_unit();
// True when the file exists and is open here or can be opened now.
bool file_exists(std::string_view name);

bool is_connected(int unit);
void connect(int unit, std::string_view name);
void disconnect(int unit);
// The unit on which a file of this name is open, if any.
std::optional<int> unit_of(std::string_view name);

}  // namespace module_files
