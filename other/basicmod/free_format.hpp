// The free (list-directed) format in which numbers and words are read from texts,
// data files and the standard-input dialogue: values separated by blanks, commas or
// line ends, a slash ends the list, words may be quoted, reals take E or D exponents.
#pragma once

#include <cstdint>
#include <istream>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace free_format {

inline constexpr int eof_status = -1;
// Positive status for a value that does not have its target's form.
inline constexpr int bad_value_status = 5010;

// The values of one record. A null value (nothing between two commas) leaves its
// target unchanged; `slash` tells that a slash ended the record early.
struct record {
  std::vector<std::optional<std::string>> values;
  bool slash = false;
};
record split(std::string_view line);

// Conversions of one value's text; 0 on success, bad_value_status otherwise.
int to_int(std::string_view text, int& value);
int to_int64(std::string_view text, std::int64_t& value);
int to_float(std::string_view text, float& value);
int to_double(std::string_view text, double& value);
int to_logical(std::string_view text, bool& value);

using target = std::variant<int*, std::int64_t*, float*, double*, bool*, std::string*>;

// Reads the targets in order from the text; 0, eof_status or bad_value_status.
int read_text(std::string_view text, const std::vector<target>& targets);

// Reads from a stream as a list-directed read statement does: values may spread over
// several lines, and each read consumes the rest of the last line it touched.
class reader {
 public:
  explicit reader(std::istream& in) : in_(in) {}
  int read(const std::vector<target>& targets);
  template <class... T>
  int operator()(T&... targets) {
    return read({target(&targets)...});
  }
  // The next line whole (for a character target read with a format).
  int read_line(std::string& line);

 private:
  std::istream& in_;
};

}  // namespace free_format
