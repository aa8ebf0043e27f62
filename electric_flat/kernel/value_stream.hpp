// The values of a list-directed read of a mesh or cache file, taken line by line from a
// text stream (free_format::split), so that a read of millions of values needs no
// target list.
#pragma once

#include <cstddef>
#include <istream>
#include <string>

#include "free_format.hpp"

namespace kernel2d {

namespace value_stream_detail {
inline int convert(const std::string& text, int& value) { return free_format::to_int(text, value); }
inline int convert(const std::string& text, double& value) { return free_format::to_double(text, value); }
}  // namespace value_stream_detail

// The values of a list-directed read spread over lines. A read that ends drops the
// rest of the last line it touched, and takes one line even when it has no values to
// read (the writer puts an empty section on a line of its own). Every target must be
// given: a slash or an empty value before the last one gives
// free_format::unset_status, as a mesh or cache with values missing is not one.
class value_stream {
 public:
  explicit value_stream(std::istream& in) : in_(in) {}

  template <class T>
  int read(T* out, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
      while (next_ == line_.values.size()) {
        if (line_.slash) return free_format::unset_status;
        std::string text;
        touched_ = true;
        if (!std::getline(in_, text)) return free_format::eof_status;
        ++lines_;
        line_ = free_format::split(text);
        next_ = 0;
      }
      const auto& value = line_.values[next_++];
      if (!value) return free_format::unset_status;
      if (const int status = value_stream_detail::convert(*value, out[i]); status != 0) return status;
    }
    return 0;
  }
  int end_read() {
    const bool untouched = !touched_;
    line_ = {};
    next_ = 0;
    touched_ = false;
    std::string text;
    if (untouched && !std::getline(in_, text)) return free_format::eof_status;
    if (untouched) ++lines_;
    return 0;
  }
  // Lines taken so far (counted from start_at): after a failed read, the line that
  // failed, for the message.
  long long lines() const { return lines_; }
  void start_at(long long line) { lines_ = line; }

 private:
  std::istream& in_;
  free_format::record line_;
  std::size_t next_ = 0;
  bool touched_ = false;
  long long lines_ = 0;
};

}  // namespace kernel2d
