// The plain result files of the 2D programs: a nodal field as text (.mff, also read
// back as a temperature input) and a per-triangle vector as one binary record or, for
// conduction_flat, as text. A text file is one free-format record: the count, then the
// values in single precision, blank-separated, on one line, which the free-format
// reader gives back bit for bit.
#pragma once

#include <span>
#include <string_view>

#include "fem_array.hpp"

namespace kernel2d {

// Writes the text file: nver, then v(1..nver) in single precision, as one record;
// v must hold at least nver values. A file that cannot be written ends the run
// (status 1) and is not left behind.
void wrtcmp(const fem::array1<double>& v, int nver, std::string_view file);

// Writes the text file: nel, then v(1, k), v(2, k) for k = 1..nel in single precision,
// as one record; v must be (2, >= nel). Failures as for wrtcmp.
void wrtcmpv_text(const fem::array2<double>& v, int nel, std::string_view file);

// Writes one binary record framed by its 4-byte little-endian length: the 32-bit count
// nel, then v(1, k), v(2, k) in single precision for k = 1..nel (8 nel + 12 bytes in
// all). v must be (2, >= nel).
void wrtcmpv(const fem::array2<double>& v, int nel, std::string_view file);

// A value of a single-precision result file, as a 32-bit real. One that is not finite
// there (Infinity, NaN, or a magnitude beyond 3.4E+38) ends the run (status 1) naming
// the routine, the file, the value's place (1-based) and the value; the writers convert
// every value before they open the file, so nothing is left behind.
float single_value(std::string_view routine, std::string_view file, std::size_t place, double value);

// One binary record framed by its 4-byte little-endian length: the 32-bit count, then
// the values in single precision. `routine` names the writer in messages. A record
// longer than a 32-bit length, or a file that cannot be written, ends the run (status
// 1) and leaves no file.
void write_binary_record(std::string_view routine, std::string_view file, int count, std::span<const float> values);

}  // namespace kernel2d
