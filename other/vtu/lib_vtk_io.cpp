/*
 * Writes VTK XML files through one program-wide state returned by state(). vtk_ini_xml opens the
 * output and writes the file and grid headers, vtk_dat_xml opens and closes data sections, and
 * vtk_end_xml closes the grid and the file. In binary mode each array body goes to a temporary
 * scratch file as a big-endian 4-byte count plus its bytes, while the XML line carries its offset;
 * vtk_end_xml copies the scratch file after a '_' inside AppendedData. output_file wraps a C
 * stream and keeps its first error, so a status check at the end of a step covers all of it.
 */
#include "lib_vtk_io.hpp"

#include <cerrno>
#include <climits>
#include <cmath>
#include <filesystem>
#include <vector>

#include "module_files.hpp"
#include "module_report.hpp"

namespace lib_vtk_io {
namespace {
// Size of each stream's stdio buffer and of the chunks copied from the scratch file.
constexpr std::size_t file_buffer = std::size_t{1} << 20;
constexpr std::size_t topology_length = 500;
constexpr std::size_t attribute_length = 500;
// ASCII values are packed into lines shorter than this.
constexpr std::size_t packer_line = 1024;

// A failure that left errno unset is still reported, as EIO.
int error_code() { return errno != 0 ? errno : EIO; }

std::string packer;  // the packer's current line

std::string_view trim_right(std::string_view text) {
  const auto end = text.find_last_not_of(' ');
  return end == std::string_view::npos ? std::string_view{} : text.substr(0, end + 1);
}

std::string_view trim_both(std::string_view text) {
  text = trim_right(text);
  const auto first = text.find_first_not_of(' ');
  return first == std::string_view::npos ? std::string_view{} : text.substr(first);
}

std::string right(std::string text, int width) {
  // Text wider than the field becomes a field of asterisks: right("12",4) is "  12", and
  // right("12345",4) is "****".
  if (static_cast<int>(text.size()) > width) return std::string(static_cast<std::size_t>(width), '*');
  return std::string(static_cast<std::size_t>(width) - text.size(), ' ') + text;
}

std::string extent_text(const std::array<std::int32_t, 6>& e) {
  std::string text;
  for (const auto v : e) text += format_i(v, 12);
  return text;
}

void release_units() {
  auto& s = state();
  if (s.unit_vtk > 0) module_files::disconnect(s.unit_vtk);
  if (s.unit_vtk_append > 0) module_files::disconnect(s.unit_vtk_append);
}

E_IO start(std::string_view output_format, std::string_view filename,
           std::string_view mesh_topology, const std::optional<std::array<std::int32_t, 6>>& extent) {
  auto& s = state();
  // A file begun and never ended is unfinished: it does not stay behind.
  if (s.out.is_open() || s.append.is_open()) vtk_abort_xml();
  s.topology = std::string(trim_right(mesh_topology.substr(0, std::min(mesh_topology.size(), topology_length))));
  // The unit is only reserved here; it is connected to the name once the file opens.
  s.unit_vtk = getunit();
  const std::string format = upper_case(trim_right(output_format));
  const bool gridded = s.topology == "StructuredGrid" || s.topology == "RectilinearGrid";
  // An unknown format, or a gridded topology without an extent, returns EINVAL before any file is
  // opened; the format is compared in upper case.
  if ((format != "ASCII" && format != "BINARY") || (gridded && !extent)) return EINVAL;

  s.f_out = format == "ASCII" ? f_ascii : f_binary;
  const std::string name(trim_right(filename));
  if (const E_IO e = s.out.open(name); e != 0) return e;
  module_files::connect(s.unit_vtk, name);
  s.out.write("<?xml version=\"1.0\"?>\n");
  // Binary data is written big-endian by write_be, as this header declares.
  s.out.write("<VTKFile type=\"" + s.topology + "\" version=\"0.1\" byte_order=\"BigEndian\">\n");
  s.indent = 2;
  // Other topologies get no opening grid line here.
  if (gridded)
    detail::line("<" + s.topology + " WholeExtent=\"" + extent_text(*extent) + "\">");
  else if (s.topology == "UnstructuredGrid")
    detail::line("<" + s.topology + ">");
  s.indent += 2;
  if (s.f_out == f_binary) {
    s.unit_vtk_append = getunit();
    // The scratch file has no name, so discard never removes a path for it; offsets restart at 0
    // for each file.
    if (const E_IO e = s.append.open_temporary(); e != 0) return e;
    module_files::connect(s.unit_vtk_append, "scratch");
    s.ioffset = 0;
    s.n_byte = 0;
  }
  return detail::status();
}
}  // namespace

// ---------------------------------------------------------------------------------
output_file::~output_file() {
  // Closing in the destructor body runs before the buffer member is freed, so the stream never
  // outlives its buffer.
  if (file_ != nullptr) std::fclose(file_);
}

void output_file::fail(int error) {
  // Only the first error is kept; later failures leave it unchanged.
  if (status_ == 0) status_ = error != 0 ? error : EIO;
}

E_IO output_file::open(const std::string& path) {
  if (file_ != nullptr) close();
  status_ = 0;
  path_ = path;
  named_ = false;
  errno = 0;
  file_ = std::fopen(path.c_str(), "wb");
  if (file_ == nullptr) {
    fail(error_code());
    return status_;
  }
  // named_ is set only after a successful open, so discard removes only a file this object
  // created.
  named_ = true;
  if (!buffer_) buffer_ = std::make_unique<char[]>(file_buffer);
  // setvbuf is called before any output, as the C library requires; the buffer is allocated once
  // and reused by later opens.
  std::setvbuf(file_, buffer_.get(), _IOFBF, file_buffer);
  return 0;
}

E_IO output_file::open_temporary() {
  if (file_ != nullptr) close();
  status_ = 0;
  path_.clear();
  named_ = false;
  errno = 0;
  file_ = std::tmpfile();
  if (file_ == nullptr) {
    fail(error_code());
    return status_;
  }
  if (!buffer_) buffer_ = std::make_unique<char[]>(file_buffer);
  std::setvbuf(file_, buffer_.get(), _IOFBF, file_buffer);
  return 0;
}

void output_file::write(std::string_view bytes) {
  write(std::as_bytes(std::span<const char>(bytes.data(), bytes.size())));
}

void output_file::write(std::span<const std::byte> bytes) {
  if (file_ == nullptr) return fail(EBADF);
  // After an error, further writes are dropped, so the first error stays the one reported.
  if (status_ != 0 || bytes.empty()) return;
  errno = 0;
  if (std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size()) fail(error_code());
}

E_IO output_file::close() {
  if (file_ != nullptr) {
    errno = 0;
    if (std::fclose(file_) != 0) fail(error_code());
    file_ = nullptr;
  }
  // A complete file is kept for good; a failed one may still be discarded.
  if (status_ == 0) named_ = false;
  return status_;
}

void output_file::discard() {
  if (file_ != nullptr) {
    std::fclose(file_);
    file_ = nullptr;
  }
  // Only a regular file is ours to remove (never a device such as /dev/null).
  std::error_code ec;
  if (named_ && std::filesystem::is_regular_file(path_, ec)) std::filesystem::remove(path_, ec);
  named_ = false;
}

void output_file::append_from(output_file& scratch) {
  if (scratch.file_ == nullptr) return scratch.fail(EBADF);
  errno = 0;
  // Flushing first makes every staged byte visible to the reads after the rewind.
  if (std::fflush(scratch.file_) != 0) scratch.fail(error_code());
  std::rewind(scratch.file_);
  std::vector<char> chunk(file_buffer);
  while (scratch.status_ == 0 && status_ == 0) {
    const std::size_t got = std::fread(chunk.data(), 1, chunk.size(), scratch.file_);
    if (got > 0) write(std::string_view(chunk.data(), got));
    // A short read ends the copy, either at end of file or on a read error, which is recorded on
    // the scratch file.
    if (got < chunk.size()) {
      if (std::ferror(scratch.file_)) scratch.fail(error_code());
      break;
    }
  }
}

template <class T>
void output_file::write_be(T value) {
  std::array<std::byte, sizeof(T)> bytes;
  // The value's bytes are put in big-endian order to match the byte_order the header declares.
  detail::to_big_endian(value, bytes.data());
  write(std::span<const std::byte>(bytes));
}
// Explicit instantiations: only these six types can be written from other translation units.
template void output_file::write_be(std::int8_t);
template void output_file::write_be(std::int16_t);
template void output_file::write_be(std::int32_t);
template void output_file::write_be(std::int64_t);
template void output_file::write_be(float);
template void output_file::write_be(double);

// ---------------------------------------------------------------------------------
vtk_state& state() {
  // One state shared by every call, created on first use.
  static vtk_state s;
  return s;
}

std::int32_t getunit() {
  for (std::int32_t n = 1;; ++n) {
    // Units 5, 6 and 9 are never handed out; the search returns the lowest other free one.
    if (n == 5 || n == 6 || n == 9) continue;
    if (!module_files::is_connected(n)) return n;
  }
}

std::string upper_case(std::string_view text) {
  std::string up(text);
  for (char& c : up)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return up;
}

std::string format_e(double value, int width, int digits, int exponent_digits) {
  if (std::isnan(value)) return right("NaN", width);
  if (std::isinf(value)) {
    const std::string text = value < 0 ? "-Infinity" : "Infinity";
    if (static_cast<int>(text.size()) <= width) return right(text, width);
    return right(value < 0 ? "-Inf" : "Inf", width);
  }
  // For zero the mantissa stays all zeros and the exponent 0, e.g. 0.0000E+00.
  std::string mantissa(static_cast<std::size_t>(digits), '0');
  int exponent = 0;
  if (value != 0.0) {
    std::vector<char> text(static_cast<std::size_t>(digits) + 16);
    std::snprintf(text.data(), text.size(), "%.*e", digits - 1, std::fabs(value));
    // d.ddddde±XX: the digits without the point, the exponent one higher for 0.ddd.
    const std::string_view t(text.data());
    mantissa = std::string(1, t[0]) + std::string(t.substr(2, static_cast<std::size_t>(digits) - 1));
    // Example: 123.456 with 4 digits prints 1.235e+02, giving mantissa 1235 and exponent 3, so the
    // result is 0.1235E+03.
    exponent = std::atoi(t.data() + t.find('e') + 1) + 1;
  }
  std::string exp = std::to_string(std::abs(exponent));
  // An exponent with more digits than exponent_digits fills the whole field with asterisks.
  if (static_cast<int>(exp.size()) > exponent_digits) return std::string(static_cast<std::size_t>(width), '*');
  exp.insert(0, static_cast<std::size_t>(exponent_digits) - exp.size(), '0');
  return right((std::signbit(value) ? "-0." : "0.") + mantissa + "E" + (exponent < 0 ? "-" : "+") + exp,
               width);
}

std::string format_i(long long value, int width) { return right(std::to_string(value), width); }

void feed(std::string_view token) {
  const std::size_t l = packer.size();
  // A token that would take the line past packer_line - 1 characters flushes the line and starts
  // the next one.
  if (l + token.size() > packer_line - 1) {
    detail::raw_line(packer);
    packer = std::string(token);
  } else if (l != 0) {
    packer += ' ';
    packer += token;
  } else {
    packer = std::string(token);
  }
}

void empty() {
  // The packed line is written without indentation, even when it is empty.
  detail::raw_line(trim_right(packer));
  packer.clear();
}

void feed_array_r8p(std::span<const double> values) {
  detail::ascii_packed<double>(static_cast<std::int64_t>(values.size()), values.begin());
}
void feed_array_i4p(std::span<const std::int32_t> values) {
  detail::ascii_packed<std::int32_t>(static_cast<std::int64_t>(values.size()), values.begin());
}
void feed_array_i1p(std::span<const std::int8_t> values) {
  detail::ascii_packed<std::int8_t>(static_cast<std::int64_t>(values.size()), values.begin());
}

E_IO vtk_ini_xml(std::string_view output_format, std::string_view filename,
                 std::string_view mesh_topology) {
  return start(output_format, filename, mesh_topology, std::nullopt);
}

E_IO vtk_ini_xml(std::string_view output_format, std::string_view filename,
                 std::string_view mesh_topology, std::int32_t nx1, std::int32_t nx2,
                 std::int32_t ny1, std::int32_t ny2, std::int32_t nz1, std::int32_t nz2) {
  // The extent is nx1, nx2, ny1, ny2, nz1, nz2, written as WholeExtent.
  return start(output_format, filename, mesh_topology,
               std::array<std::int32_t, 6>{nx1, nx2, ny1, ny2, nz1, nz2});
}

E_IO vtk_end_xml() {
  auto& s = state();
  // Undoes the indent that start added for the grid contents.
  s.indent -= 2;
  detail::line("</" + s.topology + ">");
  if (s.f_out == f_binary) {
    detail::line("<AppendedData encoding=\"raw\">");
    // The '_' marks where the appended bytes begin: offset 0 names the first byte after it.
    s.out.write("_");
    s.out.append_from(s.append);
    s.out.write("\n");
    detail::line("</AppendedData>");
  }
  detail::raw_line("</VTKFile>");
  E_IO e = s.out.close();
  if (s.f_out == f_binary) {
    // The scratch file's error counts only if the output itself closed cleanly.
    const E_IO scratch = s.append.close();
    if (e == 0) e = scratch;
  }
  // A file whose end could not be written is no result.
  if (e != 0) s.out.discard();
  release_units();
  return e;
}

void vtk_abort_xml() {
  auto& s = state();
  s.out.discard();
  s.append.discard();
  release_units();
  // Clearing the packer keeps a half-filled line from reaching the next file.
  packer.clear();
}

E_IO vtk_geo_xml_closep() {
  state().indent -= 2;
  detail::line("</Piece>");
  return detail::status();
}

E_IO vtk_dat_xml(std::string_view var_location, std::string_view var_block_action,
                 const data_attributes& attributes) {
  auto& s = state();
  std::string text;
  const std::pair<const char*, const std::optional<std::string>*> names[] = {
      {"Scalars", &attributes.scalars}, {"Vectors", &attributes.vectors},
      {"Normals", &attributes.normals}, {"Tensors", &attributes.tensors},
      {"TCoords", &attributes.tcoords}};
  // Attributes come in a fixed order; e.g. scalars "p" and vectors "v" give ' Scalars="p"
  // Vectors="v"', and the text is cut to 500 characters.
  for (const auto& [name, value] : names) {
    if (!*value) continue;
    text = std::string(trim_right(text)) + " " + name + "=\"" + std::string(trim_both(**value)) + "\"";
    if (text.size() > attribute_length) text.resize(attribute_length);
  }
  text = std::string(trim_right(text));
  const std::string location = upper_case(trim_right(var_location));
  const std::string action = upper_case(trim_right(var_block_action));
  const char* section = location == "NODE" ? "PointData" : location == "CELL" ? "CellData" : nullptr;
  // A location other than NODE or CELL, or an action other than OPEN or CLOSE, writes nothing and
  // returns EINVAL; both are matched in upper case.
  if (section == nullptr || (action != "OPEN" && action != "CLOSE")) return EINVAL;
  if (action == "OPEN") {
    detail::line(std::string("<") + section + text + ">");
    s.indent += 2;
  } else {
    s.indent -= 2;
    detail::line(std::string("</") + section + ">");
  }
  return detail::status();
}

// ---------------------------------------------------------------------------------
namespace detail {
bool binary() { return state().f_out == f_binary; }

void line(std::string_view text) {
  auto& s = state();
  std::string out(static_cast<std::size_t>(std::max(s.indent, 0)), ' ');
  out += text;
  out += '\n';
  s.out.write(out);
}

void raw_line(std::string_view text) {
  auto& s = state();
  s.out.write(text);
  s.out.write("\n");
}

void add_indent(int delta) { state().indent += delta; }

void begin_appended(std::string_view head, std::int64_t n_byte) {
  auto& s = state();
  // Each block's count is a signed 4-byte integer, so a larger array abandons the file and stops
  // the run.
  if (n_byte > INT32_MAX) {
    const std::string name = s.out.path();
    vtk_abort_xml();
    module_report::stop("lib_vtk_io/appended data (" + name + "): an array of " +
                        std::to_string(n_byte) + " bytes does not fit the 4-byte count of its block");
  }
  char offset[32];
  std::snprintf(offset, sizeof offset, "%8lld", static_cast<long long>(s.ioffset));
  // head is expected to end inside an opened attribute value: the offset, printed 8 wide, and the
  // closing quote follow it.
  line(std::string(head) + offset + "\">");
  s.n_byte = n_byte;
  // Each block takes 4 count bytes plus its data: a first array of 100 bytes at offset 0 puts the
  // next one at 104.
  s.ioffset += 4 + n_byte;
  s.append.write_be(static_cast<std::int32_t>(n_byte));
}

void stage(std::span<const std::byte> bytes) { state().append.write(bytes); }

E_IO status() {
  auto& s = state();
  E_IO e = s.out.status();
  // In binary mode an error on the scratch file counts as well.
  if (e == 0 && binary()) e = s.append.status();
  return e;
}

E_IO short_array() { return EINVAL; }

std::string trimmed(std::string_view text) { return std::string(trim_right(text)); }
}  // namespace detail

}  // namespace lib_vtk_io
