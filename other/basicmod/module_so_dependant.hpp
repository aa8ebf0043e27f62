// Operating-system tag and the path separator it implies.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace module_so_dependant {

// With a tag: stores it. Without: "WINDOWS" when the current directory's name holds
// a backslash, otherwise the tag is left as it is (initially "LINUX").
void set_so(std::optional<std::string_view> tag = std::nullopt);
const std::string& so();
char slash();

}  // namespace module_so_dependant
