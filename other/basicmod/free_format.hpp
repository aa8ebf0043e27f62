// The free (list-directed) format in which numbers and words are read from texts,
// data files and the standard-input dialogue: values separated by blanks, commas or
// line ends, a slash ends the list, words may be quoted, reals take E or D exponents.
#pragma once

#include <cstdint>
#include <istream>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace free_format {

inline constexpr int eof_status = -1;
// Positive status for a value that does not have its target's form.
inline constexpr int bad_value_status = 5010;
// Positive status for a real too large for its target (it would be infinite): no reader
// of the suite takes a value that is not finite.
inline constexpr int non_finite_status = 5011;

// The values of one record. A null value (nothing between two commas) leaves its
// target unchanged; `slash` tells that a slash ended the record early. `quoted[k]`
// tells that value k was written in quotation marks: a word, never a number.
struct record {
  std::vector<std::optional<std::string>> values;
  std::vector<bool> quoted;
  bool slash = false;
};
record split(std::string_view line);

// Conversions of one value's text; 0 on success, bad_value_status otherwise
// (non_finite_status for a real out of range).
int to_int(std::string_view text, int& value);
int to_int64(std::string_view text, std::int64_t& value);
int to_float(std::string_view text, float& value);
int to_double(std::string_view text, double& value);
int to_logical(std::string_view text, bool& value);

using target = std::variant<int*, std::int64_t*, float*, double*, bool*, std::string*>;

// Value k of a record into its target: 0, or bad_value_status for a value of the wrong
// form (a quoted value suits only a text). A null value leaves the target unchanged.
int assign(const record& rec, std::size_t k, const target& dst);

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
  // Lines taken so far: after a failed read, the number of the line that failed.
  long long line() const { return line_; }

 private:
  std::istream& in_;
  long long line_ = 0;
};


// The question-answer input of the older input modes (the standard-input dialogues and
// the question-answer data files): each read starts at a new line and takes its values
// in free format (reader). A read that meets the end of the input or a value of the
// wrong form ends the run through module_report::error, naming the reader and the
// answer expected: "endat/read (mesh file name), end of the data input" or
// "endat/read (mesh file name), wrong value, #5010". A real out of range names the
// line of the input: "endat/read (x), not a finite number on line 7 of the data input".
class answers {
 public:
  // `questions`: write each answer's description as a line on standard output before
  // reading it (the question-answer data files do; the dialogues do not).
  answers(std::istream& in, std::string reader_name, bool questions = false)
      : in_(in), name_(std::move(reader_name)), questions_(questions) {}

  template <class... T>
  void operator()(std::string_view what, T&... targets) {
    read(what, {target(&targets)...});
  }
  void read(std::string_view what, const std::vector<target>& targets);
  // As many values as the span holds, in one read.
  void list(std::string_view what, std::span<int> values);
  void list(std::string_view what, std::span<double> values);
  // A text answer, cut to `length` characters and without trailing blanks.
  void text(std::string_view what, std::string& value, std::size_t length);
  // A file name: a text answer that may hold no control character (a NUL would cut
  // the name where the file system sees it, so two files could open under one name).
  void file_name(std::string_view what, std::string& value, std::size_t length);

 private:
  reader in_;
  std::string name_;
  bool questions_;
};

}  // namespace free_format
