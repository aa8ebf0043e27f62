/*
 * Writes the single-precision result files. Each writer passes every value through single_value
 * before opening the file, so a non-finite value, or one too large for a float, ends the run with
 * nothing written. write_record then builds the text record in blocks. write_binary_record
 * assembles the whole framed record in memory and writes it in one call. Every file is opened and
 * closed through result_file, and the array sizes are checked against the count first.
 */
#include "plain_files.hpp"

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include "module_convers.hpp"
#include "module_report.hpp"
#include "result_file.hpp"

namespace kernel2d {
namespace {

// One free-format record as text: the count, then the n values in single precision,
// blank-separated, on one line. The line is built in blocks, so a field of a million
// values costs a few large writes.
template <class Value>
void write_record(std::string_view routine, std::string_view file, int count, std::size_t n, Value&& value) {
  // This first pass only validates, so value is called twice for each index.
  for (std::size_t i = 0; i < n; ++i) single_value(routine, file, i + 1, value(i));
  result_file out(routine, file, std::ios::out);
  auto& s = out.stream();
  std::string line = module_convers::string_int(count);
  // The line is written out whenever it passes 65504 characters, so it stays near its 64 KiB
  // reservation.
  line.reserve(1 << 16);
  for (std::size_t i = 0; i < n; ++i) {
    line += ' ';
    line += module_convers::string_real(static_cast<float>(value(i)));
    if (line.size() > (1 << 16) - 32) {
      s << line;
      line.clear();
    }
  }
  // One newline ends the single record.
  s << line << '\n';
  out.close();
}

}  // namespace

float single_value(std::string_view routine, std::string_view file, std::size_t place, double value) {
  const auto single = static_cast<float>(value);
  // A value finite as a double but too large for a float, such as 1E+39, is reported as beyond
  // single precision. NaN and infinities are reported as not finite.
  if (!std::isfinite(single))
    module_report::fail(std::string(routine) + " (" + std::string(module_convers::trim(file)) + "), value " +
                        module_convers::string_int(static_cast<long long>(place)) + " is " +
                        module_convers::string_dbl(value) +
                        (std::isfinite(value) ? ", beyond single precision" : ", not a finite number"));
  return single;
}

void wrtcmp(const fem::array1<double>& v, int nver, std::string_view file) {
  // A negative nver, or a field shorter than nver, fails before anything is written.
  if (nver < 0 || v.size() < static_cast<std::size_t>(nver))
    module_report::fail("wrtcmp (" + std::string(module_convers::trim(file)) + "), the field holds " +
                        module_convers::string_int(static_cast<long long>(v.size())) + " values for " +
                        module_convers::string_int(nver) + " vertices");
  write_record("wrtcmp", file, nver, static_cast<std::size_t>(nver), [&](std::size_t i) { return v(i + 1); });
}

void wrtcmpv_text(const fem::array2<double>& v, int nel, std::string_view file) {
  const auto n = static_cast<std::size_t>(nel);
  if (nel < 0 || v.extent1() < 2 || v.extent2() < n)
    module_report::fail("wrtcmpv (" + std::string(module_convers::trim(file)) +
                        "), the field does not hold 2 values for each of " + module_convers::string_int(nel) +
                        " triangles");
  // Even i takes row 1 and odd i takes row 2, both of column i/2+1. For example, i = 5 gives v(2,
  // 3), so each triangle's pair stays together.
  write_record("wrtcmpv", file, nel, 2 * n, [&](std::size_t i) { return v(i % 2 + 1, i / 2 + 1); });
}

void wrtcmpv(const fem::array2<double>& v, int nel, std::string_view file) {
  const auto n = static_cast<std::size_t>(nel);
  if (nel < 0 || v.extent1() < 2 || v.extent2() < n)
    module_report::fail("wrtcmpv (" + std::string(module_convers::trim(file)) + "), the field does not fit " +
                        module_convers::string_int(nel) + " triangles in one record");
  std::vector<float> values(2 * n);
  for (std::size_t k = 1; k <= n; ++k) {
    // Places 2k-1 and 2k are the values' positions in the record, as reported on failure.
    values[2 * k - 2] = single_value("wrtcmpv", file, 2 * k - 1, v(1, k));
    values[2 * k - 1] = single_value("wrtcmpv", file, 2 * k, v(2, k));
  }
  write_binary_record("wrtcmpv", file, nel, values);
}

void write_binary_record(std::string_view routine, std::string_view file, int count, std::span<const float> values) {
  static_assert(std::endian::native == std::endian::little, "records are written little-endian");
  const auto n = values.size();
  // The length 4 + 4n must fit an int32, so n may be at most 536870910.
  if (n > (static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max()) - 4) / 4)
    module_report::fail(std::string(routine) + " (" + std::string(module_convers::trim(file)) + "), " +
                        module_convers::string_int(static_cast<long long>(n)) + " values do not fit in one record");
  // The length counts the count and the values but not the two framing words. For n = 2, length is
  // 12 and the file holds 20 bytes.
  const auto length = static_cast<std::int32_t>(4 + 4 * n);
  std::vector<char> bytes(12 + 4 * n);
  char* p = bytes.data();
  const auto put = [&p](const auto value) {
    std::memcpy(p, &value, sizeof value);
    p += sizeof value;
  };
  put(length);
  put(static_cast<std::int32_t>(count));
  // The floats are copied in native order, which the static_assert requires to be little-endian.
  // An empty span copies nothing.
  if (n > 0) std::memcpy(p, values.data(), 4 * n);
  p += 4 * n;
  put(length);
  result_file out(routine, file, std::ios::out | std::ios::binary);
  out.stream().write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  out.close();
}

}  // namespace kernel2d
