// Conversions between texts and numbers. The output forms appear in file names,
// attribute values and messages, so they are exact: integers without blanks, 32-bit
// reals with 9 and 64-bit reals with 17 significant digits.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace module_convers {

bool is_numeric(std::string_view text);
bool can_be_an_integer(std::string_view text);
bool can_be_a_real(std::string_view text);
std::string adjustlt(std::string_view text);
std::string lcase(std::string_view text);

// The first free-format value of the text; a failure ends the run with the routine's message.
std::string string_char(std::string_view text);
std::string word(std::string_view text);
int int_char(std::string_view text);
float real_char(std::string_view text);
// values[i] = int_char(texts[i]) for every text; values must hold at least texts.size().
void int_char_alloc(std::span<int> values, std::span<const std::string> texts);

std::string string_int(long long value);
std::string string_real(float value);
std::string string_dbl(double value);
std::string string_log(bool value);

// Text without its trailing blanks (fixed-length texts compare this way).
std::string_view trim(std::string_view text);

}  // namespace module_convers
