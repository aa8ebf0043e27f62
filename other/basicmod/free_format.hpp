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
// Positive status of the readers that must fill every target (mesh files, the lists of
// H-B curves): a slash or an empty value left targets unset.
inline constexpr int unset_status = 5012;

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
  // n reals in one read, appended to `values` as they are found, so that a count
  // larger than the input holds allocates no more than the input backs; the same
  // statuses (after eof_status, values.size() tells how many were there). A slash
  // ends the read with fewer values; an empty value ends it with unset_status, line()
  // being its line, as every value of such a list is meant.
  int read_values(std::vector<double>& values, std::size_t n);
  // The next line whole (for a character target read with a format).
  int read_line(std::string& line);
  // Lines taken so far: after a failed read, the number of the line that failed.
  long long line() const { return line_; }
  // Targets of the last read left as they were by a slash or an empty value.
  std::size_t unset() const { return unset_; }

 private:
  std::istream& in_;
  long long line_ = 0;
  std::size_t unset_ = 0;
};


// The question-answer input of the older input modes (the standard-input dialogues and
// the question-answer data files): each read starts at a new line and takes its values
// in free format (reader). A read that meets the end of the input or a value of the
// wrong form ends the run through module_report::error, naming the reader and the
// answer expected: "endat/read (mesh file name), end of the data input" or
// "endat/read (mesh file name), wrong value, #5010". A real out of range names the
// line of the input: "endat/read (x), not a finite number on line 7 of the data input".
// Answers a slash or an empty value leaves unset keep their former values, with the
// warning the data file gives: "WARNING: endat/read (x), 1 of 2 values left unset by a
// slash or an empty value" (the counted lists of values() are refused instead).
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
  // n reals whose count the input itself gave: they are taken as they are found, and an
  // input that ends (or a slash that ends the list) before them ends the run naming
  // the count ("endat/read (array h), the data input ends after 6 of the 100000000
  // values"); an empty value ends it naming its line ("endat/read (array b), values
  // left unset by a slash or an empty value on line 40 of the data input").
  void values(std::string_view what, std::vector<double>& values, std::size_t n);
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
