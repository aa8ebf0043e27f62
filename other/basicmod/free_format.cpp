/*
 * Splits each input line into a record of optional value texts with quote flags and a slash flag,
 * then converts each value into a typed target picked through a variant. A reader pulls lines from
 * a stream until its targets are filled or a slash stops it, counting lines taken and targets left
 * unset. An answers object wraps a reader and turns a nonzero status into a module_report::fail
 * message, and unset targets into a warning. Each conversion returns 0 or a status and writes its
 * output only on success.
 */
#include "free_format.hpp"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <iostream>

#include "module_report.hpp"

namespace free_format {
namespace {

bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// One optional sign, then one or more decimal digits and nothing else, so "", "+" and " 3" all
// fail.
bool valid_integer(std::string_view t) {
  std::size_t i = 0;
  if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
  if (i == t.size()) return false;
  for (; i < t.size(); ++i)
    if (t[i] < '0' || t[i] > '9') return false;
  return true;
}

// Sign, digits with an optional point, optional exponent (E or D, either case).
std::optional<std::string> real_text(std::string_view t) {
  // Builds the text handed to strtod or strtof, rewriting a D exponent as E: "1.5d3" becomes
  // "1.5E3". Without a digit ("." or "inf") it fails, as does any trailing character that is not
  // an exponent mark ("1.5x") and an exponent with no digits ("1e").
  std::string out;
  std::size_t i = 0;
  if (i < t.size() && (t[i] == '+' || t[i] == '-')) out += t[i++];
  bool digits = false, point = false;
  for (; i < t.size(); ++i) {
    const char c = t[i];
    if (c >= '0' && c <= '9') {
      digits = true;
      out += c;
    } else if (c == '.' && !point) {
      point = true;
      out += c;
    } else {
      break;
    }
  }
  if (!digits) return std::nullopt;
  if (i < t.size()) {
    const char c = t[i];
    if (c != 'e' && c != 'E' && c != 'd' && c != 'D') return std::nullopt;
    out += 'E';
    ++i;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) out += t[i++];
    if (i == t.size()) return std::nullopt;
    for (; i < t.size(); ++i) {
      if (t[i] < '0' || t[i] > '9') return std::nullopt;
      out += t[i];
    }
  }
  return out;
}

int assign(const target& dst, const std::string& text) {
  // Each alternative of the variant picks its own conversion; a text target takes the value as it
  // stands.
  return std::visit(
      [&](auto* p) -> int {
        using T = std::remove_pointer_t<decltype(p)>;
        if constexpr (std::is_same_v<T, int>) return to_int(text, *p);
        if constexpr (std::is_same_v<T, std::int64_t>) return to_int64(text, *p);
        if constexpr (std::is_same_v<T, float>) return to_float(text, *p);
        if constexpr (std::is_same_v<T, double>) return to_double(text, *p);
        if constexpr (std::is_same_v<T, bool>) return to_logical(text, *p);
        if constexpr (std::is_same_v<T, std::string>) {
          *p = text;
          return 0;
        }
      },
      dst);
}

}  // namespace

record split(std::string_view line) {
  record rec;
  std::size_t i = 0;
  const std::size_t n = line.size();
  // Room for about as many values as the line has blank-separated words and commas,
  // reserved at once, so that a line of a million values is not copied over and over as
  // the list grows.
  std::size_t words = 1;
  // Starts at 1 and adds one for each word that follows a blank and one for each comma: "1 2,3"
  // gives 3.
  for (std::size_t k = 1; k < n; ++k) words += (is_blank(line[k - 1]) && !is_blank(line[k])) || line[k] == ',';
  rec.values.reserve(words);
  rec.quoted.reserve(words);
  bool after_comma = true;  // a comma at the start gives a null value
  while (true) {
    while (i < n && is_blank(line[i])) ++i;
    if (i >= n) break;
    const char c = line[i];
    // A slash ends the record, and the rest of the line is ignored.
    if (c == '/') {
      rec.slash = true;
      break;
    }
    if (c == ',') {
      // A leading comma or two commas in a row give a null value: ",,5" gives null, null, "5". A
      // trailing comma adds nothing, so "1," holds one value.
      if (after_comma) {
        rec.values.emplace_back(std::nullopt);
        rec.quoted.push_back(false);
      }
      after_comma = true;
      ++i;
      continue;
    }
    std::string value;
    const bool quoted = c == '"' || c == '\'';
    if (quoted) {
      const char quote = c;
      ++i;
      while (i < n) {
        if (line[i] == quote) {
          // Inside quotes, a doubled quote stands for one quote character. A quote that is never
          // closed takes the rest of the line.
          if (i + 1 < n && line[i + 1] == quote) {
            value += quote;
            i += 2;
            continue;
          }
          ++i;
          break;
        }
        value += line[i++];
      }
    } else {
      // An unquoted value stops at a blank, a comma or a slash, so "3/" gives "3" and then the
      // slash.
      const std::size_t begin = i;
      while (i < n && !is_blank(line[i]) && line[i] != ',' && line[i] != '/') ++i;
      value.assign(line.substr(begin, i - begin));
    }
    rec.values.emplace_back(std::move(value));
    rec.quoted.push_back(quoted);
    // The separator after a value: blanks, optionally one comma.
    while (i < n && is_blank(line[i])) ++i;
    after_comma = false;
    if (i < n && line[i] == ',') {
      ++i;
      after_comma = true;
    }
  }
  return rec;
}

int to_int(std::string_view text, int& value) {
  std::int64_t wide = 0;
  // Parsed as 64-bit first and then range-checked, so "3000000000" gives bad_value_status rather
  // than wrapping around.
  if (to_int64(text, wide) != 0 || wide < INT32_MIN || wide > INT32_MAX) return bad_value_status;
  value = static_cast<int>(wide);
  return 0;
}

int to_int64(std::string_view text, std::int64_t& value) {
  if (!valid_integer(text)) return bad_value_status;
  const std::string s(text);
  // strtoll sets errno only on overflow, so errno must be cleared first for the ERANGE test to
  // mean this call.
  errno = 0;
  const long long v = std::strtoll(s.c_str(), nullptr, 10);
  if (errno == ERANGE) return bad_value_status;
  value = v;
  return 0;
}

int to_float(std::string_view text, float& value) {
  const auto t = real_text(text);
  if (!t) return bad_value_status;
  const float v = std::strtof(t->c_str(), nullptr);
  // An overflowing text such as "1e40" becomes infinite as a float and is refused with
  // non_finite_status.
  if (!std::isfinite(v)) return non_finite_status;
  value = v;
  return 0;
}

int to_double(std::string_view text, double& value) {
  const auto t = real_text(text);
  if (!t) return bad_value_status;
  const double v = std::strtod(t->c_str(), nullptr);
  if (!std::isfinite(v)) return non_finite_status;
  value = v;
  return 0;
}

int to_logical(std::string_view text, bool& value) {
  std::size_t i = 0;
  // An optional leading point, then only the first letter counts: ".TRUE.", "T" and "tiger" all
  // give true.
  if (i < text.size() && text[i] == '.') ++i;
  if (i == text.size()) return bad_value_status;
  const char c = text[i];
  if (c == 't' || c == 'T') {
    value = true;
    return 0;
  }
  if (c == 'f' || c == 'F') {
    value = false;
    return 0;
  }
  return bad_value_status;
}

int assign(const record& rec, std::size_t k, const target& dst) {
  const auto& v = rec.values[k];
  // A null value succeeds without touching the target.
  if (!v) return 0;
  // A quoted value into a numeric or logical target is refused, so "'3'" is never read as a
  // number.
  if (rec.quoted[k] && !std::holds_alternative<std::string*>(dst)) return bad_value_status;
  return assign(dst, *v);
}

int read_text(std::string_view text, const std::vector<target>& targets) {
  const record rec = split(text);
  std::size_t k = 0;
  for (const auto& dst : targets) {
    // Only one line is read: fewer values than targets is eof_status unless a slash ended the
    // line. Values beyond the last target are ignored.
    if (k >= rec.values.size()) return rec.slash ? 0 : eof_status;
    if (const int status = assign(rec, k++, dst); status != 0) return status;
  }
  return 0;
}

int reader::read(const std::vector<target>& targets) {
  std::size_t filled = 0;
  // Counts from zero on every read, so unset() describes only the latest read.
  unset_ = 0;
  while (filled < targets.size()) {
    std::string line;
    if (!std::getline(in_, line)) return eof_status;
    ++line_;
    const record rec = split(line);
    for (std::size_t k = 0; k < rec.values.size(); ++k) {
      // Values left on the line after the last target is filled are dropped with the rest of the
      // line.
      if (filled == targets.size()) break;
      if (!rec.values[k]) ++unset_;
      // A failing status returns at once, leaving the targets already assigned changed.
      if (const int status = assign(rec, k, targets[filled++]); status != 0) return status;
    }
    if (rec.slash) {
      // A slash leaves every target not yet reached unset.
      unset_ += targets.size() - filled;
      return 0;
    }
  }
  return 0;
}

int reader::read_values(std::vector<double>& values, std::size_t n) {
  const std::size_t start = values.size();
  unset_ = 0;
  // Appends after whatever `values` already held, so the count is measured from `start`.
  while (values.size() - start < n) {
    std::string line;
    if (!std::getline(in_, line)) return eof_status;
    ++line_;
    const record rec = split(line);
    for (std::size_t k = 0; k < rec.values.size() && values.size() - start < n; ++k) {
      double v = 0;
      if (!rec.values[k]) {
        ++unset_;
        return unset_status;
      }
      if (rec.quoted[k]) return bad_value_status;
      if (const int status = to_double(*rec.values[k], v); status != 0) return status;
      values.push_back(v);
    }
    if (rec.slash) {
      unset_ += n - (values.size() - start);
      return 0;
    }
  }
  return 0;
}

int reader::read_line(std::string& line) {
  // Drops a trailing carriage return. split needs no such step, because it treats '\r' as a blank.
  if (!std::getline(in_, line)) return eof_status;
  ++line_;
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return 0;
}


namespace {

void warn_unset(const std::string& name, std::string_view what, std::size_t unset, std::size_t n) {
  // Nothing is written when every target received a value.
  if (unset > 0)
    module_report::warning(name + "/read (" + std::string(what) + "), " + std::to_string(unset) + " of " +
                           std::to_string(n) + " values left unset by a slash or an empty value");
}

}  // namespace

void answers::read(std::string_view what, const std::vector<target>& targets) {
  // The question goes out before the read, so a dialogue shows it before waiting for input.
  if (questions_) std::cout << what << std::endl;
  const int status = in_.read(targets);
  if (status == 0) {
    warn_unset(name_, what, in_.unset(), targets.size());
    return;
  }
  std::string message = name_ + "/read (" + std::string(what) + "), ";
  if (status == eof_status)
    message += "end of the data input";
  else if (status == non_finite_status)
    message += "not a finite number on line " + std::to_string(in_.line()) + " of the data input";
  else
    message += "wrong value, #" + std::to_string(status);
  module_report::fail(message);
}

void answers::list(std::string_view what, std::span<int> values) {
  std::vector<target> targets;
  targets.reserve(values.size());
  // Each target points into the caller's span, so values land directly in the caller's storage.
  for (auto& v : values) targets.emplace_back(&v);
  read(what, targets);
}

void answers::list(std::string_view what, std::span<double> values) {
  std::vector<target> targets;
  targets.reserve(values.size());
  for (auto& v : values) targets.emplace_back(&v);
  read(what, targets);
}

void answers::values(std::string_view what, std::vector<double>& values, std::size_t n) {
  if (questions_) std::cout << what << std::endl;
  // Cleared first, so values.size() in the messages counts only what this read found.
  values.clear();
  const int status = in_.read_values(values, n);
  // Only exactly n values pass. A short list ended by a slash is refused here, unlike in read().
  if (status == 0 && values.size() == n) return;
  // A slash before the count is reached is a count the input does not back either:
  // the rest is not made up. Nor is a value left empty: every point of the list counts.
  std::string message = name_ + "/read (" + std::string(what) + "), ";
  if (status == 0 || status == eof_status)
    message += std::string(status == 0 ? "a slash ends" : "the data input ends") + " after " +
               std::to_string(values.size()) + " of the " + std::to_string(n) + " values";
  else if (status == unset_status)
    message += "values left unset by a slash or an empty value on line " + std::to_string(in_.line()) +
               " of the data input";
  else if (status == non_finite_status)
    message += "not a finite number on line " + std::to_string(in_.line()) + " of the data input";
  else
    message += "wrong value, #" + std::to_string(status);
  module_report::fail(message);
}

void answers::text(std::string_view what, std::string& value, std::size_t length) {
  read(what, {target(&value)});
  // Cuts to `length` first, then strips trailing spaces (not tabs): "abc  " with length 4 gives
  // "abc ", then "abc".
  if (value.size() > length) value.resize(length);
  const auto end = value.find_last_not_of(' ');
  value.resize(end == std::string::npos ? 0 : end + 1);
}

void answers::file_name(std::string_view what, std::string& value, std::size_t length) {
  text(what, value, length);
  // Checked after the cut, so a control character past `length` is never seen. The first one found
  // ends the run.
  for (const char c : value)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
      module_report::fail(name_ + "/read (" + std::string(what) + "), the file name holds control character " +
                          std::to_string(static_cast<unsigned char>(c)) + " on line " +
                          std::to_string(in_.line()) + " of the data input");
}

}  // namespace free_format
