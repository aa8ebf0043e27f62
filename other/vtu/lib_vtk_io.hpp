// VTK file writer: XML files (unstructured, structured and rectilinear grids) in ASCII
// or BINARY mode. BINARY files carry every array in one raw big-endian appended block
// after the XML lines; each array is staged in an unnamed scratch file as it is given
// and copied into the block when the file ends, so no array stays in memory.
//
// One VTK file is open at a time, written or read: the module state below is shared
// with the VTU reader and the legacy writer.
//
// Statuses (E_IO) are 0 for success, otherwise the errno of the first file operation
// that failed since the file was opened (a failed file stays failed).
#pragma once

#include <algorithm>
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <ranges>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

namespace lib_vtk_io {

using E_IO = std::int32_t;

// A byte-stream output file with its own large buffer. Keeps the first failure of
// its operations; writes after a failure do nothing.
class output_file {
 public:
  output_file() = default;
  ~output_file();
  output_file(const output_file&) = delete;
  output_file& operator=(const output_file&) = delete;

  // Creates or replaces `path`.
  E_IO open(const std::string& path);
  // An unnamed scratch file, opened for reading and writing, gone when closed.
  E_IO open_temporary();
  bool is_open() const { return file_ != nullptr; }
  const std::string& path() const { return path_; }
  E_IO status() const { return status_; }

  void write(std::string_view bytes);
  void write(std::span<const std::byte> bytes);
  // Values converted to big-endian.
  template <class T>
  void write_be(T value);

  // Flushes and closes; the first failure of the file's life, 0 if none.
  E_IO close();
  // Closes and removes the named file unless it was closed complete: an unfinished
  // result must not stay.
  void discard();
  // Copies the whole content of `scratch` (from its start) to this file.
  void append_from(output_file& scratch);

 private:
  void fail(int error);
  std::FILE* file_ = nullptr;
  std::unique_ptr<char[]> buffer_;
  std::string path_;
  bool named_ = false;
  E_IO status_ = 0;
};

// State of the one open VTK file.
struct vtk_state {
  std::int32_t f_out = 0;            // 0 ASCII, 1 BINARY
  std::int32_t unit_vtk = 0;         // unit of the open VTK file (written or read)
  std::int32_t unit_vtk_append = 0;  // unit of the scratch file (BINARY)
  std::int64_t ioffset = 0;          // offset of the next appended array
  std::int64_t n_byte = 0;           // byte count of the last staged array
  std::int32_t indent = 0;           // blanks in front of the next XML line
  std::string topology;              // topology name, without trailing blanks
  output_file out;                   // the file being written
  output_file append;                // the scratch file of the appended arrays
};
vtk_state& state();

constexpr std::int32_t f_ascii = 0;
constexpr std::int32_t f_binary = 1;

// Lowest free unit from 1 upward, skipping 5, 6 and 9.
std::int32_t getunit();
// a-z turned into A-Z, every other byte unchanged.
std::string upper_case(std::string_view text);

// Fixed-width number fields of the ASCII forms. format_e(v, 23, 15, 3) gives
// " 0.100000000000000E+001" for 1.0; a value that does not fit fills the field with '*'.
std::string format_e(double value, int width, int digits, int exponent_digits);
// Integer right-justified in `width` characters ('*' when it does not fit).
std::string format_i(long long value, int width);

// ASCII line packer: tokens one blank apart on lines of at most 1024 characters,
// written to the open VTK file.
void feed(std::string_view token);
void empty();
void feed_array_r8p(std::span<const double> values);
void feed_array_i4p(std::span<const std::int32_t> values);
void feed_array_i1p(std::span<const std::int8_t> values);

// Begins a file. `output_format` "ASCII" or "BINARY" (any case, trailing blanks
// ignored); `mesh_topology` "UnstructuredGrid", "StructuredGrid" or "RectilinearGrid".
// The last two need the extent (second overload).
E_IO vtk_ini_xml(std::string_view output_format, std::string_view filename,
                 std::string_view mesh_topology);
E_IO vtk_ini_xml(std::string_view output_format, std::string_view filename,
                 std::string_view mesh_topology, std::int32_t nx1, std::int32_t nx2,
                 std::int32_t ny1, std::int32_t ny2, std::int32_t nz1, std::int32_t nz2);
// Ends the file: closing lines, appended block (BINARY), close.
E_IO vtk_end_xml();
// Abandons the file being written: both files closed, the output removed.
void vtk_abort_xml();

// Closes the open piece.
E_IO vtk_geo_xml_closep();

// Optional attribute values of a PointData/CellData opening line.
struct data_attributes {
  std::optional<std::string> scalars{}, vectors{}, normals{}, tensors{}, tcoords{};
};
// Opens ("OPEN") or closes ("CLOSE") the point ("node") or cell ("cell") data section.
E_IO vtk_dat_xml(std::string_view var_location, std::string_view var_block_action,
                 const data_attributes& attributes = {});

// ---------------------------------------------------------------------------------
// Array writers. Every array argument is a sized range (std::vector, std::span,
// fem::array1, or a view such as strided()/repeated() below) whose value type is one
// of int8, int16, int32, int64, float, double; nothing is copied.

template <class T>
concept vtk_element = std::is_same_v<T, std::int8_t> || std::is_same_v<T, std::int16_t> ||
                      std::is_same_v<T, std::int32_t> || std::is_same_v<T, std::int64_t> ||
                      std::is_same_v<T, float> || std::is_same_v<T, double>;
template <class R>
concept vtk_range = std::ranges::input_range<R> && std::ranges::sized_range<R> &&
                    vtk_element<std::ranges::range_value_t<R>>;
template <class R>
concept vtk_real_range = vtk_range<R> && std::is_floating_point_v<std::ranges::range_value_t<R>>;
template <class R>
concept vtk_integer_range = std::ranges::input_range<R> && std::ranges::sized_range<R> &&
                            std::is_integral_v<std::ranges::range_value_t<R>>;

// Every `stride`-th value from `first`, `count` values (a row of a column-major array).
template <class T>
auto strided(const T* first, std::size_t count, std::size_t stride) {
  return std::views::iota(std::size_t{0}, count) |
         std::views::transform([first, stride](std::size_t i) -> T { return first[i * stride]; });
}
// `count` copies of `value`.
template <class T>
auto repeated(T value, std::size_t count) {
  return std::views::iota(std::size_t{0}, count) |
         std::views::transform([value](std::size_t) -> T { return value; });
}

namespace detail {
template <class T>
struct element;
template <>
struct element<std::int8_t> {
  static constexpr std::string_view type = "Int8";
  static constexpr int width = 5;
};
template <>
struct element<std::int16_t> {
  static constexpr std::string_view type = "Int16";
  static constexpr int width = 7;
};
template <>
struct element<std::int32_t> {
  static constexpr std::string_view type = "Int32";
  static constexpr int width = 12;
};
template <>
struct element<std::int64_t> {
  static constexpr std::string_view type = "Int64";
  static constexpr int width = 21;
};
template <>
struct element<float> {
  static constexpr std::string_view type = "Float32";
  static constexpr int width = 14;
};
template <>
struct element<double> {
  static constexpr std::string_view type = "Float64";
  static constexpr int width = 23;
};

template <class T>
std::string ascii_field(T value) {
  if constexpr (std::is_same_v<T, double>)
    return format_e(value, 23, 15, 3);
  else if constexpr (std::is_same_v<T, float>)
    return format_e(value, 14, 6, 2);
  else
    return format_i(value, element<T>::width);
}

template <class T>
void to_big_endian(T value, std::byte* out) {
  std::memcpy(out, &value, sizeof(T));
  if constexpr (std::endian::native == std::endian::little && sizeof(T) > 1)
    for (std::size_t i = 0; i < sizeof(T) / 2; ++i) std::swap(out[i], out[sizeof(T) - 1 - i]);
}

// Non-template parts (lib_vtk_io.cpp).
bool binary();
// indent blanks, text, line end.
void line(std::string_view text);
// text, line end (no indentation).
void raw_line(std::string_view text);
void add_indent(int delta);
// BINARY: writes `head` + offset + "\">" as a line, checks that the block's byte count
// fits its int32 header (otherwise the file is abandoned and the run stopped), writes
// that header to the scratch file and advances the offset.
void begin_appended(std::string_view head, std::int64_t n_byte);
void stage(std::span<const std::byte> bytes);
E_IO status();
// EINVAL: an array holds fewer values than the count given.
E_IO short_array();
std::string trimmed(std::string_view text);

// Stages n tuples taking one value from each iterator per tuple, big-endian.
template <class T, class... It>
void stage_tuples(std::int64_t n, It... its) {
  std::array<std::byte, 1 << 16> buffer;
  std::size_t used = 0;
  constexpr std::size_t tuple = sizeof(T) * sizeof...(It);
  for (std::int64_t i = 0; i < n; ++i) {
    if (used + tuple > buffer.size()) {
      stage(std::span<const std::byte>(buffer.data(), used));
      used = 0;
    }
    ((to_big_endian(static_cast<T>(*its), buffer.data() + used), used += sizeof(T), ++its), ...);
  }
  stage(std::span<const std::byte>(buffer.data(), used));
}

// ASCII: one line per tuple, the fields of its values side by side; an empty line
// when there is no tuple.
template <class T, class... It>
void ascii_tuples(std::int64_t n, It... its) {
  if (n == 0) raw_line("");
  std::string text;
  for (std::int64_t i = 0; i < n; ++i) {
    text.clear();
    ((text += ascii_field(static_cast<T>(*its)), ++its), ...);
    raw_line(text);
  }
}

// ASCII: values through the line packer, each as its field without leading blanks.
template <class T, class It>
void ascii_packed(std::int64_t n, It it) {
  for (std::int64_t i = 0; i < n; ++i, ++it) {
    const std::string field = ascii_field(static_cast<T>(*it));
    feed(std::string_view(field).substr(std::min(field.find_first_not_of(' '), field.size())));
  }
  empty();
}

template <class R>
bool holds(const R& range, std::int64_t n) {
  return n >= 0 && static_cast<std::int64_t>(std::ranges::size(range)) >= n;
}
}  // namespace detail

// Piece of an unstructured grid with its points (float64 or float32 by x's type).
template <vtk_real_range X, vtk_range Y, vtk_range Z>
E_IO vtk_geo_xml(std::int32_t nn, std::int32_t nc, const X& x, const Y& y, const Z& z) {
  using T = std::ranges::range_value_t<X>;
  using detail::line;
  if (!detail::holds(x, nn) || !detail::holds(y, nn) || !detail::holds(z, nn))
    return detail::short_array();
  line("<Piece NumberOfPoints=\"" + format_i(nn, 12) + "\" NumberOfCells=\"" +
       format_i(nc, 12) + "\">");
  detail::add_indent(2);
  line("<Points>");
  detail::add_indent(2);
  const std::string type(detail::element<T>::type);
  if (detail::binary()) {
    detail::begin_appended("<DataArray type=\"" + type +
                               "\" NumberOfComponents=\"3\" Name=\"Point\" format=\"appended\" offset=\"",
                           3 * std::int64_t{nn} * sizeof(T));
    detail::stage_tuples<T>(nn, std::ranges::begin(x), std::ranges::begin(y), std::ranges::begin(z));
  } else {
    line("<DataArray type=\"" + type + "\" NumberOfComponents=\"3\" Name=\"Point\" format=\"ascii\">");
    if constexpr (std::is_same_v<T, double>) {
      // Packed lines, as feed_array_r8p writes them.
      auto ix = std::ranges::begin(x);
      auto iy = std::ranges::begin(y);
      auto iz = std::ranges::begin(z);
      for (std::int32_t i = 0; i < nn; ++i, ++ix, ++iy, ++iz)
        for (const double v : {static_cast<double>(*ix), static_cast<double>(*iy), static_cast<double>(*iz)}) {
          const std::string field = detail::ascii_field(v);
          feed(std::string_view(field).substr(field.find_first_not_of(' ')));
        }
      empty();
    } else {
      detail::ascii_tuples<T>(nn, std::ranges::begin(x), std::ranges::begin(y), std::ranges::begin(z));
    }
  }
  line("</DataArray>");
  detail::add_indent(-2);
  line("</Points>");
  return detail::status();
}

// Piece of a structured grid with its extent and its nn points.
template <vtk_real_range X, vtk_range Y, vtk_range Z>
E_IO vtk_geo_xml(std::int32_t nx1, std::int32_t nx2, std::int32_t ny1, std::int32_t ny2,
                 std::int32_t nz1, std::int32_t nz2, std::int32_t nn, const X& x, const Y& y,
                 const Z& z) {
  using T = std::ranges::range_value_t<X>;
  using detail::line;
  if (!detail::holds(x, nn) || !detail::holds(y, nn) || !detail::holds(z, nn))
    return detail::short_array();
  line("<Piece Extent=\"" + format_i(nx1, 12) + format_i(nx2, 12) + format_i(ny1, 12) +
       format_i(ny2, 12) + format_i(nz1, 12) + format_i(nz2, 12) + "\">");
  detail::add_indent(2);
  line("<Points>");
  detail::add_indent(2);
  const std::string type(detail::element<T>::type);
  if (detail::binary()) {
    detail::begin_appended("<DataArray type=\"" + type +
                               "\" NumberOfComponents=\"3\" Name=\"Point\" format=\"appended\" offset=\"",
                           3 * std::int64_t{nn} * sizeof(T));
    detail::stage_tuples<T>(nn, std::ranges::begin(x), std::ranges::begin(y), std::ranges::begin(z));
  } else {
    line("<DataArray type=\"" + type + "\" NumberOfComponents=\"3\" Name=\"Point\" format=\"ascii\">");
    detail::ascii_tuples<T>(nn, std::ranges::begin(x), std::ranges::begin(y), std::ranges::begin(z));
  }
  line("</DataArray>");
  detail::add_indent(-2);
  line("</Points>");
  return detail::status();
}

// Piece of a rectilinear grid with its extent and its three coordinate axes.
template <vtk_real_range X, vtk_range Y, vtk_range Z>
E_IO vtk_geo_xml(std::int32_t nx1, std::int32_t nx2, std::int32_t ny1, std::int32_t ny2,
                 std::int32_t nz1, std::int32_t nz2, const X& x, const Y& y, const Z& z) {
  using T = std::ranges::range_value_t<X>;
  using detail::line;
  const std::int64_t counts[3] = {std::int64_t{nx2} - nx1 + 1, std::int64_t{ny2} - ny1 + 1,
                                  std::int64_t{nz2} - nz1 + 1};
  if (!detail::holds(x, counts[0]) || !detail::holds(y, counts[1]) || !detail::holds(z, counts[2]))
    return detail::short_array();
  line("<Piece Extent=\"" + format_i(nx1, 12) + format_i(nx2, 12) + format_i(ny1, 12) +
       format_i(ny2, 12) + format_i(nz1, 12) + format_i(nz2, 12) + "\">");
  detail::add_indent(2);
  line("<Coordinates>");
  detail::add_indent(2);
  const std::string type(detail::element<T>::type);
  auto axis = [&](const auto& values, std::int64_t n, const char* name) {
    if (detail::binary()) {
      detail::begin_appended("<DataArray type=\"" + type + "\" Name=\"" + name +
                                 "\" format=\"appended\" offset=\"",
                             n * std::int64_t{sizeof(T)});
      detail::stage_tuples<T>(n, std::ranges::begin(values));
    } else {
      line("<DataArray type=\"" + type + "\" Name=\"" + name + "\" format=\"ascii\">");
      detail::ascii_tuples<T>(n, std::ranges::begin(values));
    }
    line("</DataArray>");
  };
  axis(x, counts[0], "X");
  axis(y, counts[1], "Y");
  axis(z, counts[2], "Z");
  detail::add_indent(-2);
  line("</Coordinates>");
  return detail::status();
}

// Cells of the open unstructured piece: connectivity (all of `connect`, int32),
// offsets (nc, int32) and types (nc, int8), each written unchanged.
template <vtk_integer_range C, vtk_integer_range O, vtk_integer_range K>
E_IO vtk_con_xml(std::int32_t nc, const C& connect, const O& offset, const K& cell_type) {
  using detail::line;
  if (!detail::holds(offset, nc) || !detail::holds(cell_type, nc)) return detail::short_array();
  const auto nconn = static_cast<std::int64_t>(std::ranges::size(connect));
  line("<Cells>");
  detail::add_indent(2);
  if (detail::binary()) {
    detail::begin_appended(
        "<DataArray type=\"Int32\" Name=\"connectivity\" format=\"appended\" offset=\"", 4 * nconn);
    detail::stage_tuples<std::int32_t>(nconn, std::ranges::begin(connect));
    line("</DataArray>");
    detail::begin_appended("<DataArray type=\"Int32\" Name=\"offsets\" format=\"appended\" offset=\"",
                           4 * std::int64_t{nc});
    detail::stage_tuples<std::int32_t>(nc, std::ranges::begin(offset));
    line("</DataArray>");
    detail::begin_appended("<DataArray type=\"Int8\" Name=\"types\" format=\"appended\" offset=\"",
                           std::int64_t{nc});
    detail::stage_tuples<std::int8_t>(nc, std::ranges::begin(cell_type));
    line("</DataArray>");
  } else {
    line("<DataArray type=\"Int32\" Name=\"connectivity\" format=\"ascii\">");
    detail::ascii_packed<std::int32_t>(nconn, std::ranges::begin(connect));
    line("</DataArray>");
    line("<DataArray type=\"Int32\" Name=\"offsets\" format=\"ascii\">");
    detail::ascii_packed<std::int32_t>(nc, std::ranges::begin(offset));
    line("</DataArray>");
    line("<DataArray type=\"Int8\" Name=\"types\" format=\"ascii\">");
    detail::ascii_packed<std::int8_t>(nc, std::ranges::begin(cell_type));
    line("</DataArray>");
  }
  detail::add_indent(-2);
  line("</Cells>");
  return detail::status();
}

// One field array with one component per tuple (nc_nn tuples), element type of `var`.
template <vtk_range V>
E_IO vtk_var_xml(std::int32_t nc_nn, std::string_view varname, const V& var) {
  using T = std::ranges::range_value_t<V>;
  using detail::line;
  if (!detail::holds(var, nc_nn)) return detail::short_array();
  const std::string head = "<DataArray type=\"" + std::string(detail::element<T>::type) +
                           "\" Name=\"" + detail::trimmed(varname) + "\" NumberOfComponents=\"1\"";
  if (detail::binary()) {
    detail::begin_appended(head + " format=\"appended\" offset=\"", std::int64_t{nc_nn} * sizeof(T));
    detail::stage_tuples<T>(nc_nn, std::ranges::begin(var));
    line("</DataArray>");
  } else {
    line(head + " format=\"ascii\">");
    detail::ascii_tuples<T>(nc_nn, std::ranges::begin(var));
    // The int64 writer has always put this closing line at column 0.
    if constexpr (std::is_same_v<T, std::int64_t>)
      detail::raw_line("</DataArray>");
    else
      line("</DataArray>");
  }
  return detail::status();
}

// One field array with three components per tuple, stored interleaved.
template <vtk_range X, vtk_range Y, vtk_range Z>
E_IO vtk_var_xml(std::int32_t nc_nn, std::string_view varname, const X& varx, const Y& vary,
                 const Z& varz) {
  using T = std::ranges::range_value_t<X>;
  using detail::line;
  if (!detail::holds(varx, nc_nn) || !detail::holds(vary, nc_nn) || !detail::holds(varz, nc_nn))
    return detail::short_array();
  const std::string head = "<DataArray type=\"" + std::string(detail::element<T>::type) +
                           "\" Name=\"" + detail::trimmed(varname) + "\" NumberOfComponents=\"3\"";
  if (detail::binary()) {
    detail::begin_appended(head + " format=\"appended\" offset=\"",
                           3 * std::int64_t{nc_nn} * sizeof(T));
    detail::stage_tuples<T>(nc_nn, std::ranges::begin(varx), std::ranges::begin(vary),
                            std::ranges::begin(varz));
  } else {
    line(head + " format=\"ascii\">");
    detail::ascii_tuples<T>(nc_nn, std::ranges::begin(varx), std::ranges::begin(vary),
                            std::ranges::begin(varz));
  }
  line("</DataArray>");
  return detail::status();
}

// The writers under their element-typed names.
#define LIB_VTK_IO_NAMED(suffix, T)                                                          \
  inline E_IO vtk_var_xml_scal_##suffix(std::int32_t n, std::string_view name,               \
                                        std::span<const T> v) {                              \
    return vtk_var_xml(n, name, v);                                                          \
  }                                                                                          \
  inline E_IO vtk_var_xml_vect_##suffix(std::int32_t n, std::string_view name,               \
                                        std::span<const T> x, std::span<const T> y,          \
                                        std::span<const T> z) {                              \
    return vtk_var_xml(n, name, x, y, z);                                                    \
  }
LIB_VTK_IO_NAMED(i1, std::int8_t)
LIB_VTK_IO_NAMED(i2, std::int16_t)
LIB_VTK_IO_NAMED(i4, std::int32_t)
LIB_VTK_IO_NAMED(i8, std::int64_t)
LIB_VTK_IO_NAMED(r4, float)
LIB_VTK_IO_NAMED(r8, double)
#undef LIB_VTK_IO_NAMED

inline E_IO vtk_geo_xml_unst_r8(std::int32_t nn, std::int32_t nc, std::span<const double> x,
                                std::span<const double> y, std::span<const double> z) {
  return vtk_geo_xml(nn, nc, x, y, z);
}
inline E_IO vtk_geo_xml_unst_r4(std::int32_t nn, std::int32_t nc, std::span<const float> x,
                                std::span<const float> y, std::span<const float> z) {
  return vtk_geo_xml(nn, nc, x, y, z);
}
inline E_IO vtk_geo_xml_strg_r8(std::int32_t nx1, std::int32_t nx2, std::int32_t ny1, std::int32_t ny2,
                                std::int32_t nz1, std::int32_t nz2, std::int32_t nn, std::span<const double> x,
                                std::span<const double> y, std::span<const double> z) {
  return vtk_geo_xml(nx1, nx2, ny1, ny2, nz1, nz2, nn, x, y, z);
}
inline E_IO vtk_geo_xml_strg_r4(std::int32_t nx1, std::int32_t nx2, std::int32_t ny1, std::int32_t ny2,
                                std::int32_t nz1, std::int32_t nz2, std::int32_t nn, std::span<const float> x,
                                std::span<const float> y, std::span<const float> z) {
  return vtk_geo_xml(nx1, nx2, ny1, ny2, nz1, nz2, nn, x, y, z);
}
inline E_IO vtk_geo_xml_rect_r8(std::int32_t nx1, std::int32_t nx2, std::int32_t ny1, std::int32_t ny2,
                                std::int32_t nz1, std::int32_t nz2, std::span<const double> x,
                                std::span<const double> y, std::span<const double> z) {
  return vtk_geo_xml(nx1, nx2, ny1, ny2, nz1, nz2, x, y, z);
}
inline E_IO vtk_geo_xml_rect_r4(std::int32_t nx1, std::int32_t nx2, std::int32_t ny1, std::int32_t ny2,
                                std::int32_t nz1, std::int32_t nz2, std::span<const float> x,
                                std::span<const float> y, std::span<const float> z) {
  return vtk_geo_xml(nx1, nx2, ny1, ny2, nz1, nz2, x, y, z);
}

}  // namespace lib_vtk_io
