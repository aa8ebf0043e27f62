// The values of a list-directed read of a mesh or cache file, taken line by line from a
// text stream, so that a read of millions of values needs no target list.
#pragma once

#include <charconv>
#include <cstddef>
#include <istream>
#include <string>
#include <string_view>
#include <system_error>

#include "free_format.hpp"

namespace kernel2d {

namespace value_stream_detail {
// The plain forms (what the mesh writers put: optional minus sign, digits, point,
// E exponent) are converted where they stand, the text scanned once; any other text,
// or a value the fast conversion does not take whole, goes through free_format, which
// decides as always.
inline const char* convert_plain(const char* first, const char* last, int& value) {
  const auto [end, ec] = std::from_chars(first, last, value);
  return ec == std::errc{} ? end : nullptr;
}
inline const char* convert_plain(const char* first, const char* last, double& value) {
  // from_chars also takes "inf" and "nan", which are not numbers here.
  const char* lead = first < last && *first == '-' ? first + 1 : first;
  if (lead == last || !((*lead >= '0' && *lead <= '9') || *lead == '.')) return nullptr;
  const auto [end, ec] = std::from_chars(first, last, value);
  return ec == std::errc{} ? end : nullptr;
}
inline int convert(std::string_view text, int& value) { return free_format::to_int(text, value); }
inline int convert(std::string_view text, double& value) { return free_format::to_double(text, value); }
}  // namespace value_stream_detail

// The values of a list-directed read spread over lines. A read that ends drops the
// rest of the last line it touched, and takes one line even when it has no values to
// read (the writer puts an empty section on a line of its own). Every target must be
// given: a slash or an empty value before the last one gives
// free_format::unset_status, as a mesh or cache with values missing is not one.
// Lines of blank-separated values alone (no comma, slash or quotation mark) are
// taken in place; others through free_format::split.
class value_stream {
 public:
  explicit value_stream(std::istream& in) : in_(in) {}

  template <class T>
  int read(T* out, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) {
      int status = 0;
      if (plain_ && take_plain(out[i], status)) continue;
      if (status != 0) return status;
      std::string_view value;
      if (const int status = next(value); status != 0) return status;
      if (const int status = value_stream_detail::convert(value, out[i]); status != 0) return status;
    }
    return 0;
  }
  int end_read() {
    const bool untouched = !touched_;
    drop_line();
    touched_ = false;
    if (untouched && !std::getline(in_, text_)) return free_format::eof_status;
    if (untouched) ++lines_;
    drop_line();
    return 0;
  }
  // Lines taken so far (counted from start_at): after a failed read, the line that
  // failed, for the message.
  long long lines() const { return lines_; }
  void start_at(long long line) { lines_ = line; }

 private:
  static bool blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

  void drop_line() {
    line_ = {};
    next_ = 0;
    plain_ = true;
    text_.clear();
    pos_ = 0;
  }

  // The next value of plain lines, converted where it stands, taking lines as needed
  // (so the first value of a line too). False when free_format must decide (a line
  // that is not plain, or a value the fast conversion does not take whole), or when a
  // line could not be taken (`status`).
  template <class T>
  bool take_plain(T& out, int& status) {
    while (plain_) {
      const char* const last = text_.data() + text_.size();
      const char* at = text_.data() + pos_;
      while (at < last && blank(*at)) ++at;
      if (at == last) {
        if ((status = take_line()) != 0) return false;
        continue;
      }
      T v{};
      const char* end = value_stream_detail::convert_plain(at, last, v);
      if (end == nullptr || (end != last && !blank(*end))) return false;
      out = v;
      pos_ = static_cast<std::size_t>(end - text_.data());
      return true;
    }
    return false;
  }

  int take_line() {
    touched_ = true;
    if (!std::getline(in_, text_)) return free_format::eof_status;
    ++lines_;
    pos_ = 0;
    next_ = 0;
    bool special = false;
    for (const char c : text_) special |= c == ',' || c == '/' || c == '"' || c == '\'';
    plain_ = !special;
    line_ = plain_ ? free_format::record{} : free_format::split(text_);
    return 0;
  }

  // The text of the next value, taking lines as needed.
  int next(std::string_view& value) {
    while (true) {
      if (plain_) {
        while (pos_ < text_.size() && blank(text_[pos_])) ++pos_;
        if (pos_ < text_.size()) {
          const std::size_t begin = pos_;
          while (pos_ < text_.size() && !blank(text_[pos_])) ++pos_;
          value = std::string_view(text_).substr(begin, pos_ - begin);
          return 0;
        }
      } else if (next_ < line_.values.size()) {
        const auto& v = line_.values[next_++];
        if (!v) return free_format::unset_status;
        value = *v;
        return 0;
      } else if (line_.slash) {
        return free_format::unset_status;
      }
      if (const int status = take_line(); status != 0) return status;
    }
  }

  std::istream& in_;
  std::string text_;
  std::size_t pos_ = 0;
  bool plain_ = true;
  free_format::record line_;
  std::size_t next_ = 0;
  bool touched_ = false;
  long long lines_ = 0;
};

}  // namespace kernel2d
