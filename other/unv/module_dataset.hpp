// Universal files as the reader sees them: lines read one at a time from a file held in
// memory (with a step back over the last line, as the dataset readers need), and the
// fixed-column fields of their records: integers in 10 columns, reals in 25 columns
// with an E or D exponent.
#pragma once

#include <cstddef>
#include <istream>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace module_dataset {

// Status of a read: 0, end of the file, or a field that does not have its form.
inline constexpr int eof_status = -1;
inline constexpr int bad_value_status = 5010;
// A real too large to be finite.
inline constexpr int non_finite_status = 5011;

// A file read line by line like a sequential file, through a buffer of its own (a
// universal file may be hundreds of megabytes and is searched from its top once per
// dataset, so it is not held in memory whole).
class line_source {
 public:
  line_source() = default;
  // Reads the stream (a file, or a text in memory).
  explicit line_source(std::unique_ptr<std::istream> in);

  // The next line without its end (a trailing carriage return is dropped); eof_status
  // at the end of the file. The view is valid until the next read.
  int read_line(std::string_view& line);
  // Steps back over the last line read, so that it is read again; eof_status when no
  // line was read since the last rewind or step back.
  int backspace();
  void rewind();
  // The number of the last line read (1 for the first line of the file).
  long long line() const { return line_; }

 private:
  void refill();

  std::unique_ptr<std::istream> in_;
  std::vector<char> buf_;
  std::size_t pos_ = 0;                       // start of the next line in buf_
  std::size_t end_ = 0;                       // end of the data in buf_
  std::size_t last_ = std::string::npos;      // start of the last line read
  bool eof_ = true;
  long long line_ = 0;
};

// Field k (0-based) of `width` columns of a line. Blanks are ignored and a blank or
// missing field reads as 0, as a fixed-column read of a short line does.
int int_field(std::string_view line, std::size_t k, int& value, std::size_t width = 10);
int real_field(std::string_view line, std::size_t k, double& value, std::size_t width = 25);

// Reads values.size() integers in 10 columns, `per_line` to a line (all on one line
// when per_line is 0), going on to the next line as a repeated format does.
int read_ints(line_source& in, std::span<int> values, std::size_t per_line = 0);
// Reads values.size() reals in 25 columns from one line.
int read_reals(line_source& in, std::span<double> values);

// Reads one line: true when it holds -1 in its first 10 columns; otherwise false, and
// with `backspace` the line is stepped back over so that it can be read again as data.
bool is_dataset_delimiter(line_source& in, bool backspace = false);

}  // namespace module_dataset
