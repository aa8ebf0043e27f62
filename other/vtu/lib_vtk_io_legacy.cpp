/*
 * Writes legacy VTK files through the shared module state. vtk_ini opens the file and writes the
 * four header lines. The geometry writers (structured points, structured, rectilinear or
 * unstructured grid) and vtk_con add the mesh, vtk_dat opens a point or cell data section, the var
 * writers add fields, and vtk_end closes. Every value block goes through block, which writes
 * fixed-width text fields or raw big-endian bytes depending on the f_out chosen by vtk_ini. The
 * writers that check their input return EINVAL before writing anything; all others return the
 * output file's sticky status.
 */
#include "lib_vtk_io_legacy.hpp"

#include <cerrno>
#include <string>
#include <type_traits>
#include <vector>

#include "module_files.hpp"

namespace lib_vtk_io {
namespace {

// Only trailing blanks go, so "  ab  " becomes "  ab"; an empty or all-blank text gives an empty
// view.
std::string_view trim_blanks(std::string_view text) {
  const auto end = text.find_last_not_of(' ');
  return end == std::string_view::npos ? std::string_view{} : text.substr(0, end + 1);
}

// The leading blank lets the word follow a count or name directly; every type that is neither
// int32 nor float is written as " double".
template <class T>
constexpr std::string_view type_word() {
  if constexpr (std::is_same_v<T, std::int32_t>)
    return " int";
  else if constexpr (std::is_same_v<T, float>)
    return " float";
  else
    return " double";
}

// The ASCII field of one value: I12, E14.6E2 or E23.15E3.
template <class T>
std::string field(T value) {
  // Widths 12, 14 and 23 keep the columns aligned in ASCII, and also in BINARY header lines such
  // as ORIGIN and SPACING, which are always text.
  if constexpr (std::is_same_v<T, std::int32_t>)
    return format_i(value, 12);
  else if constexpr (std::is_same_v<T, float>)
    return format_e(value, 14, 6, 2);
  else
    return format_e(value, 23, 15, 3);
}

// Any f_out other than f_ascii is treated as BINARY.
bool ascii() { return state().f_out == f_ascii; }

// No indentation, unlike the XML writer's line; the same call writes text lines in both formats.
void text_line(std::string_view text) {
  auto& out = state().out;
  out.write(text);
  out.write(std::string_view("\n"));
}

// One block of values. ASCII: `per_line` values per line, each through `form`
// (an empty line when there is none). BINARY: the values big-endian, then LF.
template <class T, class Form>
void block(const std::vector<T>& values, std::size_t per_line, Form form) {
  // Fields are joined on one line, and a line ends after every per_line-th value and after the
  // last. Example: 7 values with per_line 3 give lines of 3, 3 and 1 fields.
  if (ascii()) {
    if (values.empty()) return text_line("");
    std::string text;
    for (std::size_t i = 0; i < values.size(); ++i) {
      text += form(values[i]);
      if ((i + 1) % per_line == 0 || i + 1 == values.size()) {
        text_line(text);
        text.clear();
      }
    }
    return;
  }
  // One buffer holds every value plus the closing line feed, so a block is a single write; with no
  // values only the line feed is written.
  std::vector<std::byte> bytes(values.size() * sizeof(T) + 1);
  for (std::size_t i = 0; i < values.size(); ++i) detail::to_big_endian(values[i], bytes.data() + i * sizeof(T));
  bytes.back() = std::byte{'\n'};
  state().out.write(std::span<const std::byte>(bytes));
}

template <class T>
void block(const std::vector<T>& values, std::size_t per_line) {
  // Default form: each value as its type's fixed-width field.
  block(values, per_line, [](T v) { return field(v); });
}

// x, y, z of each entity one after the other.
template <class T>
std::vector<T> interleave(std::size_t n, std::span<const T> x, std::span<const T> y,
                          std::span<const T> z) {
  // Spans are indexed without checks, so n must not exceed any span's size; every caller verifies
  // this with holds first. Example: n = 2 gives x0 y0 z0 x1 y1 z1.
  std::vector<T> xyz;
  xyz.reserve(3 * n);
  for (std::size_t i = 0; i < n; ++i) xyz.insert(xyz.end(), {x[i], y[i], z[i]});
  return xyz;
}

// A negative count fails before the cast, so -1 cannot become a huge size that any array would
// seem to hold.
bool holds(std::size_t size, std::int32_t n) { return n >= 0 && size >= static_cast<std::size_t>(n); }

// The first failure since open is kept, so a write that failed earlier shows up in every later
// return.
E_IO status() { return state().out.status(); }

std::string dimensions(std::int32_t nx, std::int32_t ny, std::int32_t nz) {
  return "DIMENSIONS " + format_i(nx, 12) + format_i(ny, 12) + format_i(nz, 12);
}

template <class T>
E_IO geo_strp(std::int32_t nx, std::int32_t ny, std::int32_t nz, T x0, T y0, T z0, T dx, T dy, T dz) {
  // No arrays here, so there is nothing to check.
  text_line(dimensions(nx, ny, nz));
  text_line("ORIGIN " + field(x0) + field(y0) + field(z0));
  text_line("SPACING " + field(dx) + field(dy) + field(dz));
  return status();
}

template <class T>
E_IO points(std::int32_t nn, std::span<const T> x, std::span<const T> y, std::span<const T> z) {
  // Points are interleaved and written three values per line in ASCII, one point per line.
  text_line("POINTS " + format_i(nn, 12) + std::string(type_word<T>()));
  block(interleave<T>(static_cast<std::size_t>(nn), x, y, z), 3);
  return status();
}

template <class T>
E_IO geo_strg(std::int32_t nx, std::int32_t ny, std::int32_t nz, std::int32_t nn,
              std::span<const T> x, std::span<const T> y, std::span<const T> z) {
  // Only the array lengths are checked against nn.
  if (!holds(x.size(), nn) || !holds(y.size(), nn) || !holds(z.size(), nn)) return EINVAL;
  text_line(dimensions(nx, ny, nz));
  return points(nn, x, y, z);
}

template <class T>
E_IO geo_rect(std::int32_t nx, std::int32_t ny, std::int32_t nz, std::span<const T> x,
              std::span<const T> y, std::span<const T> z) {
  // Each axis has its own count. first(n) keeps just the first n values of a longer span, and the
  // count in the header is that truncated size.
  if (!holds(x.size(), nx) || !holds(y.size(), ny) || !holds(z.size(), nz)) return EINVAL;
  text_line(dimensions(nx, ny, nz));
  const std::pair<std::string_view, std::span<const T>> axes[] = {
      {"X_COORDINATES ", x.first(static_cast<std::size_t>(nx))},
      {"Y_COORDINATES ", y.first(static_cast<std::size_t>(ny))},
      {"Z_COORDINATES ", z.first(static_cast<std::size_t>(nz))}};
  for (const auto& [head, values] : axes) {
    text_line(std::string(head) + format_i(static_cast<std::int32_t>(values.size()), 12) +
              std::string(type_word<T>()));
    block(std::vector<T>(values.begin(), values.end()), 1);
  }
  return status();
}

template <class T>
E_IO geo_unst(std::int32_t nn, std::span<const T> x, std::span<const T> y, std::span<const T> z) {
  // No DIMENSIONS line: an unstructured grid's size comes from the POINTS count alone.
  if (!holds(x.size(), nn) || !holds(y.size(), nn) || !holds(z.size(), nn)) return EINVAL;
  return points(nn, x, y, z);
}

template <class T>
E_IO var_scal(std::int32_t n, std::string_view varname, std::span<const T> var) {
  // Only the first n values are copied; the LOOKUP_TABLE line goes between the header and the
  // values.
  if (!holds(var.size(), n)) return EINVAL;
  text_line("SCALARS " + std::string(trim_blanks(varname)) + std::string(type_word<T>()) + " 1");
  text_line("LOOKUP_TABLE default");
  block(std::vector<T>(var.begin(), var.begin() + n), 1);
  return status();
}

template <class T>
E_IO var_vect(std::string_view head, std::int32_t n, std::string_view varname, std::span<const T> x,
              std::span<const T> y, std::span<const T> z) {
  if (!holds(x.size(), n) || !holds(y.size(), n) || !holds(z.size(), n)) return EINVAL;
  // head ends with a blank, so the trimmed name follows it directly.
  text_line(std::string(head) + std::string(trim_blanks(varname)) + std::string(type_word<T>()));
  block(interleave<T>(static_cast<std::size_t>(n), x, y, z), 3);
  return status();
}

// Vectors or normals by the kind word; another word would leave a file the format
// does not accept, so nothing is written.
template <class T>
E_IO var_vect_kind(std::string_view vec_type, std::int32_t n, std::string_view varname,
                   std::span<const T> x, std::span<const T> y, std::span<const T> z) {
  // The word is compared after trimming and upper-casing, so "vect", "Norm " and "NORM" match,
  // while "VECTORS" does not and gives EINVAL.
  const std::string kind = upper_case(trim_blanks(vec_type));
  if (kind == "VECT") return var_vect<T>("VECTORS ", n, varname, x, y, z);
  if (kind == "NORM") return var_vect<T>("NORMALS ", n, varname, x, y, z);
  return EINVAL;
}

template <class T>
E_IO var_text(std::int32_t n, std::int32_t dimm, std::string_view varname, const fem::array2<T>& tc) {
  // tc must have at least n rows and dimm columns; it is read 1-based, row by row, so each
  // entity's dimm coordinates stay together on one ASCII line.
  if (n < 0 || dimm < 1 || tc.extent1() < static_cast<std::size_t>(n) ||
      tc.extent2() < static_cast<std::size_t>(dimm))
    return EINVAL;
  text_line("TEXTURE_COORDINATES " + std::string(trim_blanks(varname)) + " " + format_i(dimm, 12) +
            " " + std::string(type_word<T>()));
  std::vector<T> values;
  values.reserve(static_cast<std::size_t>(n) * static_cast<std::size_t>(dimm));
  for (std::size_t i = 1; i <= static_cast<std::size_t>(n); ++i)
    for (std::size_t k = 1; k <= static_cast<std::size_t>(dimm); ++k) values.push_back(tc(i, k));
  // Both real types take the 14-character form in ASCII.
  block(values, static_cast<std::size_t>(dimm), [](T v) { return format_e(v, 14, 6, 2); });
  return status();
}

}  // namespace

E_IO vtk_ini(std::string_view output_format, std::string_view filename, std::string_view title,
             std::string_view mesh_topology) {
  // The old file is abandoned before the new topology and unit are set, so nothing from it carries
  // over.
  auto& s = state();
  // A VTK file begun and never ended is unfinished: it does not stay behind.
  if (s.out.is_open() || s.append.is_open()) vtk_abort_xml();
  // The topology is cut to 500 characters and trailing blanks are removed; DATASET uses it.
  s.topology = std::string(trim_blanks(mesh_topology.substr(0, std::min<std::size_t>(mesh_topology.size(), 500))));
  // The unit is taken before the format check, so an EINVAL return still leaves unit_vtk changed.
  s.unit_vtk = getunit();
  const std::string format = upper_case(trim_blanks(output_format));
  if (format != "ASCII" && format != "BINARY") return EINVAL;
  s.f_out = format == "ASCII" ? f_ascii : f_binary;
  const std::string name(trim_blanks(filename));
  // When the open fails, its errno is returned and the unit is never connected.
  if (const E_IO e = s.out.open(name); e != 0) return e;
  // Pairs the unit with the file name through module_files; vtk_end undoes this.
  module_files::connect(s.unit_vtk, name);
  // Header order: version line, title, the normalised format word, then DATASET with the topology.
  text_line("# vtk DataFile Version 3.0");
  text_line(trim_blanks(title));
  text_line(format);
  text_line("DATASET " + s.topology);
  return status();
}

E_IO vtk_geo_strp_r4(std::int32_t nx, std::int32_t ny, std::int32_t nz, float x0, float y0,
                     float z0, float dx, float dy, float dz) {
  return geo_strp(nx, ny, nz, x0, y0, z0, dx, dy, dz);
}
E_IO vtk_geo_strp_r8(std::int32_t nx, std::int32_t ny, std::int32_t nz, double x0, double y0,
                     double z0, double dx, double dy, double dz) {
  return geo_strp(nx, ny, nz, x0, y0, z0, dx, dy, dz);
}

E_IO vtk_geo_strg_r4(std::int32_t nx, std::int32_t ny, std::int32_t nz, std::int32_t nn,
                     std::span<const float> x, std::span<const float> y, std::span<const float> z) {
  return geo_strg(nx, ny, nz, nn, x, y, z);
}
E_IO vtk_geo_strg_r8(std::int32_t nx, std::int32_t ny, std::int32_t nz, std::int32_t nn,
                     std::span<const double> x, std::span<const double> y,
                     std::span<const double> z) {
  return geo_strg(nx, ny, nz, nn, x, y, z);
}

E_IO vtk_geo_rect_r4(std::int32_t nx, std::int32_t ny, std::int32_t nz, std::span<const float> x,
                     std::span<const float> y, std::span<const float> z) {
  return geo_rect(nx, ny, nz, x, y, z);
}
E_IO vtk_geo_rect_r8(std::int32_t nx, std::int32_t ny, std::int32_t nz,
                     std::span<const double> x, std::span<const double> y,
                     std::span<const double> z) {
  return geo_rect(nx, ny, nz, x, y, z);
}

E_IO vtk_geo_unst_r4(std::int32_t nn, std::span<const float> x, std::span<const float> y,
                     std::span<const float> z) {
  return geo_unst(nn, x, y, z);
}
E_IO vtk_geo_unst_r8(std::int32_t nn, std::span<const double> x, std::span<const double> y,
                     std::span<const double> z) {
  return geo_unst(nn, x, y, z);
}

// connect is written whole and unchanged, and its length becomes the second CELLS number, so it
// must already be laid out as the format expects. Only cell_type is checked against nc.
E_IO vtk_con(std::int32_t nc, std::span<const std::int32_t> connect,
             std::span<const std::int32_t> cell_type) {
  if (!holds(cell_type.size(), nc)) return EINVAL;
  text_line("CELLS " + format_i(nc, 12) + format_i(static_cast<long long>(connect.size()), 12));
  block(std::vector<std::int32_t>(connect.begin(), connect.end()), 1);
  text_line("CELL_TYPES " + format_i(nc, 12));
  block(std::vector<std::int32_t>(cell_type.begin(), cell_type.begin() + nc), 1);
  return status();
}

// n is written as given and must match the count of the fields that follow.
E_IO vtk_dat(std::int32_t n, std::string_view var_location) {
  const std::string location = upper_case(trim_blanks(var_location));
  if (location == "NODE")
    text_line("POINT_DATA " + format_i(n, 12));
  else if (location == "CELL")
    text_line("CELL_DATA " + format_i(n, 12));
  else
    return EINVAL;
  return status();
}

E_IO vtk_var_scal_i4(std::int32_t n, std::string_view varname, std::span<const std::int32_t> var) {
  return var_scal(n, varname, var);
}
E_IO vtk_var_scal_r4(std::int32_t n, std::string_view varname, std::span<const float> var) {
  return var_scal(n, varname, var);
}
E_IO vtk_var_scal_r8(std::int32_t n, std::string_view varname, std::span<const double> var) {
  return var_scal(n, varname, var);
}

// The int32 form always writes VECTORS; only the real forms choose through a kind word.
E_IO vtk_var_vect_i4(std::int32_t n, std::string_view varname, std::span<const std::int32_t> varx,
                     std::span<const std::int32_t> vary, std::span<const std::int32_t> varz) {
  return var_vect<std::int32_t>("VECTORS ", n, varname, varx, vary, varz);
}
E_IO vtk_var_vect_r4(std::string_view vec_type, std::int32_t n, std::string_view varname,
                     std::span<const float> varx, std::span<const float> vary,
                     std::span<const float> varz) {
  return var_vect_kind(vec_type, n, varname, varx, vary, varz);
}
E_IO vtk_var_vect_r8(std::string_view vec_type, std::int32_t n, std::string_view varname,
                     std::span<const double> varx, std::span<const double> vary,
                     std::span<const double> varz) {
  return var_vect_kind(vec_type, n, varname, varx, vary, varz);
}

E_IO vtk_var_text_r4(std::int32_t n, std::int32_t dimm, std::string_view varname,
                     const fem::array2<float>& tc) {
  return var_text(n, dimm, varname, tc);
}
E_IO vtk_var_text_r8(std::int32_t n, std::int32_t dimm, std::string_view varname,
                     const fem::array2<double>& tc) {
  return var_text(n, dimm, varname, tc);
}

E_IO vtk_end() {
  auto& s = state();
  // close reports the first failure of the file's life, and on failure discard removes the file so
  // an unfinished result does not stay.
  const E_IO e = s.out.close();
  if (e != 0) s.out.discard();
  // unit_vtk is not reset afterwards, so it still holds this file's unit.
  if (s.unit_vtk > 0) module_files::disconnect(s.unit_vtk);
  return e;
}

}  // namespace lib_vtk_io
