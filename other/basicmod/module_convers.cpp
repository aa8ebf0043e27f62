#include "module_convers.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "free_format.hpp"
#include "module_report.hpp"

namespace module_convers {
namespace {

bool all_of(std::string_view text, std::string_view allowed) {
  for (const char c : text)
    if (!(c >= '0' && c <= '9') && allowed.find(c) == std::string_view::npos) return false;
  return true;
}

// Fixed notation with `digits` significant digits for 0.1 <= |x| < 10^digits after
// rounding, otherwise d.ddddE+xx with `exp_digits` exponent digits. Values that are
// not finite have fixed words (those of the VTK writer's text numbers). The digits
// are those of printf's %e and %f (to_chars with a precision rounds as they do), at a
// fraction of their cost: result files hold millions of these numbers.
std::string real_form(double x, int digits, int exp_digits) {
  if (std::isnan(x)) return "NaN";
  if (std::isinf(x)) return x < 0 ? "-Infinity" : "Infinity";
  if (x == 0.0) return "0." + std::string(static_cast<std::size_t>(digits - 1), '0');
  char buf[400];
  char* const end = buf + sizeof buf;
  const auto sci = std::to_chars(buf, end, x, std::chars_format::scientific, digits - 1).ptr;
  const char* const e = std::find(buf, sci, 'e');
  int e10 = 0;
  std::from_chars(e + (e[1] == '+' ? 2 : 1), sci, e10);
  if (e10 >= -1 && e10 < digits) {
    const int decimals = e10 < 0 ? digits : digits - (e10 + 1);
    std::string fixed(buf, std::to_chars(buf, end, x, std::chars_format::fixed, decimals).ptr);
    if (decimals == 0) fixed += '.';
    return fixed;
  }
  std::string text(buf, static_cast<std::size_t>(e - buf));
  text += e10 < 0 ? "E-" : "E+";
  const std::string magnitude = std::to_string(std::abs(e10));
  if (static_cast<int>(magnitude.size()) < exp_digits)
    text.append(static_cast<std::size_t>(exp_digits) - magnitude.size(), '0');
  return text + magnitude;
}

template <class T>
T read_one(std::string_view text, const char* routine) {
  T value{};
  const int status = free_format::read_text(text, {free_format::target(&value)});
  if (status != 0) module_report::fail(std::string(routine) + "/read, #" + string_int(status));
  return value;
}

// A word cut to its text's length, moved left over its leading blanks (a quoted word
// may begin with blanks).
std::string left_adjusted(const std::string& word) {
  const auto first = word.find_first_not_of(' ');
  return first == std::string::npos ? std::string() : word.substr(first);
}

}  // namespace

std::string_view trim(std::string_view text) {
  const auto end = text.find_last_not_of(' ');
  return end == std::string_view::npos ? std::string_view{} : text.substr(0, end + 1);
}

bool is_numeric(std::string_view text) {
  const auto t = trim(text);
  return t.size() == 1 && t[0] >= '0' && t[0] <= '9';
}

bool can_be_an_integer(std::string_view text) { return all_of(text, "+- "); }

bool can_be_a_real(std::string_view text) { return all_of(text, "+- .eE"); }

std::string adjustlt(std::string_view text) {
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return std::string(text.size(), ' ');
  std::string out(text.substr(first));
  out.append(first, ' ');
  return out;
}

std::string lcase(std::string_view text) {
  std::string out(text);
  const auto last = trim(text).size();
  for (std::size_t i = 0; i < last; ++i)
    if (out[i] >= 'A' && out[i] <= 'Z') out[i] = static_cast<char>(out[i] - 'A' + 'a');
  return out;
}

std::string string_char(std::string_view text) {
  return left_adjusted(read_one<std::string>(text, "string_char").substr(0, 260));
}

std::string word(std::string_view text) {
  return left_adjusted(read_one<std::string>(text, "word").substr(0, 260));
}

int int_char(std::string_view text) { return read_one<int>(text, "int_char"); }

float real_char(std::string_view text) { return read_one<float>(text, "real_char"); }

void int_char_alloc(std::span<int> values, std::span<const std::string> texts) {
  for (std::size_t i = 0; i < texts.size(); ++i) {
    int value = 0;
    const int status = free_format::read_text(texts[i], {free_format::target(&value)});
    if (status != 0) module_report::fail("int_char_alloc/read, #" + string_int(status));
    values[i] = value;
  }
}

std::string string_int(long long value) { return std::to_string(value); }

std::string string_real(float value) { return real_form(value, 9, 2); }

std::string string_dbl(double value) { return real_form(value, 17, 3); }

std::string string_log(bool value) { return value ? "T" : "F"; }

}  // namespace module_convers
