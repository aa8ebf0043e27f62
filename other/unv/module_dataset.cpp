/*
 * Reads universal files line by line through a growing buffer, handing each line out as a view
 * into that buffer, and parses the fixed-column integer and real fields of those lines. read_ints
 * and read_reals combine read_line with the field parsers, and is_dataset_delimiter builds on
 * read_ints and backspace. Any read may refill and move the buffer, so a view from read_line must
 * be used before the next read.
 */
#include "module_dataset.hpp"

#include <array>
#include <charconv>
#include <cstring>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "module_convers.hpp"
#include "module_report.hpp"

namespace module_dataset {

line_source::line_source(std::unique_ptr<std::istream> in) : in_(std::move(in)) { rewind(); }

// Data from the start of the last line read is moved to the front, so backspace still finds that
// line; all earlier data is dropped.
void line_source::refill() {
  // Keep the last line read, for a step back.
  const std::size_t keep = last_ != std::string::npos ? last_ : pos_;
  std::copy(buf_.begin() + static_cast<std::ptrdiff_t>(keep),
            buf_.begin() + static_cast<std::ptrdiff_t>(end_), buf_.begin());
  end_ -= keep;
  pos_ -= keep;
  if (last_ != std::string::npos) last_ -= keep;
  // The buffer grows only when a single line fills it, starting at 64 KiB and then doubling.
  if (end_ == buf_.size()) buf_.resize(buf_.empty() ? std::size_t{1} << 16 : 2 * buf_.size());
  in_->read(buf_.data() + end_, static_cast<std::streamsize>(buf_.size() - end_));
  const auto got = static_cast<std::size_t>(in_->gcount());
  end_ += got;
  // A read that gets nothing marks the end; read_line then hands out any remaining text without a
  // newline as the last line.
  if (got == 0) eof_ = true;
}

int line_source::read_line(std::string_view& line) {
  while (true) {
    const auto* nl = pos_ < end_ ? static_cast<const char*>(
                                       std::memchr(buf_.data() + pos_, '\n', end_ - pos_))
                                 : nullptr;
    std::size_t stop = 0;
    if (nl != nullptr) {
      stop = static_cast<std::size_t>(nl - buf_.data());
    } else if (eof_) {
      if (pos_ >= end_) return eof_status;
      stop = end_;  // a last line without its end
    } else {
      // refill may move the data, so the search starts again from the new pos_.
      refill();
      continue;
    }
    last_ = pos_;
    // A last line without a newline ends at end_, so pos_ is not moved past it.
    pos_ = stop < end_ ? stop + 1 : stop;
    std::size_t len = stop - last_;
    if (len > 0 && buf_[last_ + len - 1] == '\r') --len;
    line = std::string_view(buf_.data() + last_, len);
    ++line_;
    return 0;
  }
}

int line_source::backspace() {
  // Only one step back is possible: last_ is cleared, so a second backspace fails until another
  // line is read.
  if (last_ == std::string::npos) return eof_status;
  pos_ = last_;
  last_ = std::string::npos;
  --line_;
  return 0;
}

void line_source::rewind() {
  pos_ = end_ = 0;
  line_ = 0;
  last_ = std::string::npos;
  // Without a stream the source is at its end at once. clear() comes before seekg because a stream
  // that has hit its end keeps its error flags and would not seek.
  eof_ = in_ == nullptr;
  if (in_) {
    in_->clear();
    in_->seekg(0);
  }
}

namespace {

// The non-blank characters of field k; false when they do not fit the buffer.
template <std::size_t N>
std::size_t squeeze(std::string_view line, std::size_t k, std::size_t width,
                    std::array<char, N>& buf) {
  // Returns the number of non-blank characters copied; returns N when they do not fit, which the
  // callers take as a bad value. A field starting past the end of the line gives 0, read as a
  // blank field.
  std::size_t n = 0;
  const std::size_t first = k * width;
  if (first >= line.size()) return 0;
  const auto field = line.substr(first, width);
  for (const char c : field) {
    if (c == ' ' || c == '\t') continue;
    if (n + 1 >= N) return N;  // cannot be a number of this width anyway
    buf[n++] = c;
  }
  return n;
}

}  // namespace

int int_field(std::string_view line, std::size_t k, int& value, std::size_t width) {
  std::array<char, 32> buf{};
  const std::size_t n = squeeze(line, k, width, buf);
  if (n == 0) {
    value = 0;
    return 0;
  }
  if (n >= buf.size()) return bad_value_status;
  std::size_t i = 0;
  bool negative = false;
  if (buf[0] == '+' || buf[0] == '-') {
    negative = buf[0] == '-';
    i = 1;
  }
  if (i == n) return bad_value_status;
  std::int64_t v = 0;
  for (; i < n; ++i) {
    const char c = buf[i];
    if (c < '0' || c > '9') return bad_value_status;
    v = v * 10 + (c - '0');
    // Stops before the 64-bit value could overflow. It allows INT32_MAX + 1 so that -2147483648
    // can still be read.
    if (v > INT32_MAX + std::int64_t{1}) return bad_value_status;
  }
  if (negative) v = -v;
  if (v > INT32_MAX || v < INT32_MIN) return bad_value_status;
  value = static_cast<int>(v);
  return 0;
}

int real_field(std::string_view line, std::size_t k, double& value, std::size_t width) {
  std::array<char, 64> raw{};
  const std::size_t n = squeeze(line, k, width, raw);
  if (n == 0) {
    value = 0.0;
    return 0;
  }
  if (n >= raw.size()) return bad_value_status;
  // Exponents may be written with D, or as a bare signed number after the digits
  // (1.5-03); the conversion below wants an E.
  std::array<char, 72> buf{};
  std::size_t m = 0;
  for (std::size_t i = 0; i < n; ++i) {
    char c = raw[i];
    if (c == 'D' || c == 'd' || c == 'Q' || c == 'q') c = 'E';
    // An E is put in before a sign that does not follow an exponent letter or start the field:
    // "1.5-03" becomes "1.5E-03", while "-1.5" and "1.5E-03" stay as they are.
    if ((c == '+' || c == '-') && i > 0 && buf[m - 1] != 'E' && buf[m - 1] != 'e') buf[m++] = 'E';
    buf[m++] = c;
  }
  const char* first = buf.data();
  const char* last = buf.data() + m;
  // std::from_chars takes no leading plus sign, so it is skipped here; a lone "+" is then a bad
  // value.
  if (*first == '+') ++first;
  if (first == last) return bad_value_status;
  double v = 0.0;
  const auto [ptr, ec] = std::from_chars(first, last, v);
  // On an out-of-range result, strtod gives 0 or a tiny value for underflow and infinity for
  // overflow, and only overflow is refused.
  if (ec == std::errc::result_out_of_range && ptr == last) {
    // Too small is a number (it reads as 0 or nearly); too large is no number.
    v = std::strtod(std::string(first, last).c_str(), nullptr);
    if (!std::isfinite(v)) return non_finite_status;
  } else if (ec != std::errc() || ptr != last) {
    return bad_value_status;
  }
  value = v;
  return 0;
}

int read_ints(line_source& in, std::span<int> values, std::size_t per_line) {
  if (per_line == 0) per_line = values.size();
  std::size_t done = 0;
  // At least one line is always read. For example, 10 values at 8 per line take one line of 8 and
  // one of 2; fields missing from a short line read as 0.
  do {
    std::string_view line;
    if (const int status = in.read_line(line); status != 0) return status;
    for (std::size_t k = 0; k < per_line && done < values.size(); ++k, ++done)
      if (const int status = int_field(line, k, values[done]); status != 0) return status;
  } while (done < values.size());
  return 0;
}

int read_reals(line_source& in, std::span<double> values) {
  std::string_view line;
  // All values come from one line, so a record wider than the line reads its missing fields as 0.
  if (const int status = in.read_line(line); status != 0) return status;
  for (std::size_t k = 0; k < values.size(); ++k)
    if (const int status = real_field(line, k, values[k]); status != 0) return status;
  return 0;
}

bool is_dataset_delimiter(line_source& in, bool backspace) {
  int value = 0;
  const int status = read_ints(in, std::span<int>(&value, 1));
  // A failed read, including the end of the file, ends the run instead of counting as "not a
  // delimiter".
  if (status != 0)
    module_report::fail("dataset/is_dataset_delimiter/read, #" + module_convers::string_int(status));
  if (value == -1) return true;
  if (backspace) {
    if (const int back = in.backspace(); back != 0)
      module_report::fail("dataset/is_dataset_delimiter/backspace, #" +
                          module_convers::string_int(back));
  }
  return false;
}

}  // namespace module_dataset
