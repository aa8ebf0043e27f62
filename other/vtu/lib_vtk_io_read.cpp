#include "lib_vtk_io_read.hpp"

#include <bit>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <limits>
#include <new>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "free_format.hpp"
#include "module_convers.hpp"
#include "module_report.hpp"

namespace lib_vtk_io_read {
namespace {

// Only this many characters of a line are examined.
constexpr std::size_t line_length = 500;
// Status of a read that met the end of the file, and of a failure the platform gives
// no code for.
constexpr int eof_status = -1;
constexpr int io_error_status = 5;

struct reader_state {
  std::ifstream in;
  std::string fname;
  std::string topology;
  bool opened_once = false;  // reading before any open is refused
  bool big_endian = true;
  int header_bytes = 4;
  bool appended = false;
  std::streamoff append_offset = 0;  // first byte after the "_" marker, 0-based
  std::streamoff size = 0;
  std::streamoff pos = 0;  // position of the next byte the line reader takes
};

reader_state& state() {
  static reader_state s;
  return s;
}

// One line of the text part: its first characters without leading blanks and TABs,
// and the same upper-cased, which every search looks at.
struct text_line {
  std::string raw;
  std::string upper;
  std::streamoff start = 0;  // file position of the first character kept in raw
};

std::string upper_case(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return out;
}

std::string_view adjustlt(std::string_view text) {
  const auto first = text.find_first_not_of(" \t");
  return first == std::string_view::npos ? std::string_view{} : text.substr(first);
}

// Upper-cased, leading blanks and TABs dropped, trailing blanks removed: how names,
// locations and attribute values are compared.
std::string key(std::string_view text) {
  return upper_case(module_convers::trim(adjustlt(text)));
}

std::string quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

std::string file_context() { return "file " + quoted(state().fname); }

[[noreturn]] void refuse(std::string_view where, std::string_view context, std::string_view what) {
  module_report::stop(std::string(where) + " (" + std::string(context) + "): " + std::string(what));
}

void seek(std::streamoff position) {
  auto& s = state();
  s.in.clear();
  s.in.seekg(position);
  s.pos = position;
}

// Next line up to its LF (consumed, not kept); false at the end of the file when
// nothing was left to read.
bool read_record(text_line& line) {
  auto& s = state();
  auto* buf = s.in.rdbuf();
  std::string raw;
  const std::streamoff first = s.pos;
  bool any = false;
  for (;;) {
    const auto c = buf->sbumpc();
    if (c == std::char_traits<char>::eof()) break;
    any = true;
    ++s.pos;
    if (c == '\n') break;
    if (raw.size() < line_length) raw += static_cast<char>(c);
  }
  if (!any) return false;
  const auto lead = raw.find_first_not_of(" \t");
  line.start = first + static_cast<std::streamoff>(lead == std::string::npos ? raw.size() : lead);
  line.raw = lead == std::string::npos ? std::string() : raw.substr(lead);
  line.upper = upper_case(line.raw);
  return true;
}

bool opens(const text_line& line, std::string_view name) {
  return line.upper.find("<" + upper_case(name)) != std::string::npos;
}
bool closes(const text_line& line, std::string_view name) {
  return line.upper.find("</" + upper_case(name)) != std::string::npos;
}

// The value of an attribute written name="value" on the line, letter case kept; the
// name must stand at the start of an attribute (header_type is not type).
std::optional<std::string> attribute(const text_line& line, std::string_view name) {
  const std::string wanted = key(name) + "=\"";
  for (auto at = line.upper.find(wanted); at != std::string::npos;
       at = line.upper.find(wanted, at + 1)) {
    if (at > 0 && line.upper[at - 1] != ' ' && line.upper[at - 1] != '\t') continue;
    const auto first = at + wanted.size();
    const auto last = line.raw.find('"', first);
    return line.raw.substr(first, last == std::string::npos ? std::string::npos : last - first);
  }
  return std::nullopt;
}

std::string get_char(const text_line& line, std::string_view name) {
  auto value = attribute(line, name);
  if (!value) module_report::stop("Attrib not found");
  return *value;
}

int to_int(std::string_view where, std::string_view name, const std::string& value) {
  int number = 0;
  if (free_format::read_text(value, {free_format::target(&number)}) != 0)
    refuse(where, file_context(), std::string(name) + "=" + quoted(value) + " is not an integer");
  return number;
}

int get_int(const text_line& line, std::string_view where, std::string_view name) {
  return to_int(where, name, get_char(line, name));
}

// The opening line of the cont-th element to_find inside the next element inside.
text_line move(std::string_view inside, std::string_view to_find, int cont) {
  text_line line;
  do {
    if (!read_record(line)) module_report::stop("Too few marks inside");
  } while (!opens(line, inside));
  if (cont < 1) module_report::stop("Too few marks inside");
  for (int left = cont; left > 0;) {
    if (!read_record(line) || closes(line, inside)) module_report::stop("Too few marks inside");
    if (opens(line, to_find)) --left;
  }
  return line;
}

// From `from`, inside the next element `inside` of the same piece, the element to_find
// whose attribute has the given value (the first one when the value is blank). The
// piece's end bounds the search, so a piece without the section never lends the
// section of the next piece.
text_line search(std::streamoff from, std::string_view inside, std::string_view to_find,
                 std::string_view attr, std::string_view of_value) {
  constexpr const char* not_found = "Mark not found or attribute does not match";
  seek(from);
  text_line line;
  do {
    if (!read_record(line) || closes(line, "Piece")) module_report::stop(not_found);
  } while (!opens(line, inside));
  const std::string wanted = key(of_value);
  for (;;) {
    if (!read_record(line) || closes(line, inside) || closes(line, "Piece"))
      module_report::stop(not_found);
    if (!opens(line, to_find)) continue;
    if (wanted.empty() || key(get_char(line, attr)) == wanted) return line;
  }
}

void require_open() {
  if (!state().opened_once) module_report::stop("Not implemented");
}

// The opening line of piece npiece; the file then stands at the line after it.
text_line piece_line(int npiece) {
  seek(0);
  return move("UnstructuredGrid", "Piece", npiece);
}

// ---- array blocks ----------------------------------------------------------------

enum class kind { signed_int, unsigned_int, real };
struct vtk_type {
  std::string_view name;
  int size;
  kind k;
};
constexpr vtk_type vtk_types[] = {
    {"Int8", 1, kind::signed_int},    {"UInt8", 1, kind::unsigned_int},
    {"Int16", 2, kind::signed_int},   {"UInt16", 2, kind::unsigned_int},
    {"Int32", 4, kind::signed_int},   {"UInt32", 4, kind::unsigned_int},
    {"Int64", 8, kind::signed_int},   {"UInt64", 8, kind::unsigned_int},
    {"Float32", 4, kind::real},       {"Float64", 8, kind::real}};

const vtk_type* find_type(std::string_view name) {
  for (const auto& t : vtk_types)
    if (key(t.name) == key(name)) return &t;
  return nullptr;
}

void to_native(char* bytes, std::size_t count, int size) {
  const bool swap = state().big_endian != (std::endian::native == std::endian::big);
  if (!swap || size == 1) return;
  for (std::size_t i = 0; i < count; ++i) {
    char* v = bytes + i * static_cast<std::size_t>(size);
    for (int a = 0, b = size - 1; a < b; ++a, --b) std::swap(v[a], v[b]);
  }
}

// Reads `count` values of type Src at the current position; false on a short read.
template <class Src>
bool read_raw(std::vector<Src>& values, std::size_t count) {
  values.resize(count);
  auto& in = state().in;
  const auto bytes = static_cast<std::streamsize>(count * sizeof(Src));
  if (bytes > 0 && !in.read(reinterpret_cast<char*>(values.data()), bytes)) return false;
  to_native(reinterpret_cast<char*>(values.data()), count, sizeof(Src));
  return true;
}

// One DataArray of the piece: what a caller asked for and what it accepts.
struct array_request {
  std::string_view routine;
  std::string context;  // file and array, for messages
  std::vector<std::string_view> accepted;  // type attributes that can be read
  long long count = 0;                     // values the piece calls for
};

// Checks the array's line and block header and leaves the file at its first value;
// returns the type found, or a nonzero status in `status` when the file is cut short.
const vtk_type* open_block(const text_line& line, const array_request& req, int& status) {
  auto& s = state();
  // An inline array has no offset: its format tells first what is wrong.
  if (key(get_char(line, "format")) != "APPENDED") module_report::stop("Format not implemented");
  const int offset = get_int(line, req.routine, "offset");
  const std::string where = std::string(req.routine) + "/read";
  const std::string type_name = get_char(line, "type");
  const vtk_type* type = nullptr;
  for (const auto accepted : req.accepted)
    if (key(accepted) == key(type_name)) type = find_type(accepted);
  if (!type) {
    std::string expected;
    for (const auto accepted : req.accepted)
      expected += (expected.empty() ? "" : " or ") + quoted(accepted);
    refuse(std::string(req.routine) + "/type", req.context,
           "type " + quoted(type_name) + " found, " + expected + " expected");
  }
  if (!s.appended) refuse(where, req.context, "the file has no raw appended data");
  if (offset < 0) refuse(where, req.context, "offset " + quoted(std::to_string(offset)));

  const long long expected = req.count * type->size;
  const std::streamoff start = s.append_offset + offset;
  if (start + s.header_bytes > s.size) {
    status = eof_status;
    return type;
  }
  seek(start);
  unsigned long long header = 0;
  if (s.header_bytes == 4) {
    std::vector<std::uint32_t> h;
    if (!read_raw(h, 1)) return status = eof_status, type;
    header = h[0];
  } else {
    std::vector<std::uint64_t> h;
    if (!read_raw(h, 1)) return status = eof_status, type;
    header = h[0];
  }
  if (header != static_cast<unsigned long long>(expected))
    refuse(where, req.context,
           "block of " + std::to_string(header) + " bytes, " + std::to_string(expected) +
               " expected for " + std::to_string(req.count) + " values of " +
               std::string(type->name));
  if (start + s.header_bytes + expected > s.size) status = eof_status;
  return type;
}

template <class Src, class Dst>
int convert(const array_request& req, std::vector<Dst>& out) {
  if constexpr (std::is_same_v<Src, Dst>) {
    return read_raw(out, static_cast<std::size_t>(req.count)) ? 0 : eof_status;
  }
  std::vector<Src> raw;
  if (!read_raw(raw, static_cast<std::size_t>(req.count))) return eof_status;
  out.resize(raw.size());
  for (std::size_t i = 0; i < raw.size(); ++i) {
    if constexpr (std::is_integral_v<Dst> && std::is_integral_v<Src>) {
      if (!std::in_range<Dst>(raw[i]))
        refuse(std::string(req.routine) + "/read", req.context,
               "value " + std::to_string(raw[i]) + " does not fit the array");
    }
    out[i] = static_cast<Dst>(raw[i]);
  }
  return 0;
}

// The values of the block into `out`, converted from the file's type when it is one
// of the accepted ones.
template <class Dst>
int read_block(const text_line& line, const array_request& req, std::vector<Dst>& out) {
  int status = 0;
  const vtk_type* type = open_block(line, req, status);
  if (status != 0) return status;
  try {
    const auto n = type->name;
    if (n == "Float64") return convert<double>(req, out);
    if (n == "Float32") return convert<float>(req, out);
    if (n == "Int64") return convert<std::int64_t>(req, out);
    if (n == "Int32") return convert<std::int32_t>(req, out);
    if (n == "Int8") return convert<std::int8_t>(req, out);
    if (n == "UInt8") return convert<std::uint8_t>(req, out);
  } catch (const std::bad_alloc&) {
    return io_error_status;
  }
  return io_error_status;
}

std::string array_context(std::string_view name, int npiece) {
  return file_context() + ", piece " + std::to_string(npiece) + ", array " + quoted(name);
}

template <class Real>
int var_read(std::string_view routine, std::string_view type_name, std::string_view var_location,
             int& nc_nn, int& ncomp, std::string_view varname, fem::array1<Real>& var,
             int npiece) {
  var.deallocate();
  require_open();
  if (!state().in.is_open()) return io_error_status;
  const text_line piece = piece_line(npiece);
  const std::streamoff after_piece = state().pos;
  // Only trailing blanks are ignored: a location with leading blanks names nothing.
  const std::string location = upper_case(module_convers::trim(var_location));
  std::string_view section;
  if (location == "NODE") {
    nc_nn = get_int(piece, routine, "NumberOfPoints");
    section = "PointData";
  } else if (location == "CELL") {
    nc_nn = get_int(piece, routine, "NumberOfCells");
    section = "CellData";
  } else {
    module_report::stop("Attrib not found");
  }
  const text_line array = search(after_piece, section, "DataArray", "Name", varname);
  // A one-component array may leave out NumberOfComponents.
  const auto components = attribute(array, "NumberOfComponents");
  ncomp = components ? to_int(routine, "NumberOfComponents", *components) : 1;

  array_request req{routine, array_context(module_convers::trim(varname), npiece), {type_name}, 0};
  if (nc_nn < 0) refuse(std::string(routine) + "/read", req.context, "negative count " + std::to_string(nc_nn));
  if (ncomp < 1)
    refuse(std::string(routine) + "/read", req.context, "NumberOfComponents " + std::to_string(ncomp));
  req.count = static_cast<long long>(nc_nn) * ncomp;
  std::vector<Real> values;
  const int status = read_block(array, req, values);
  if (status != 0) return status;
  var.allocate(0);
  var.vec() = std::move(values);
  return 0;
}

}  // namespace

int vtk_ini_xml_read(std::string_view input_format, std::string_view filename,
                     std::string_view mesh_topology, int& npieces) {
  auto& s = state();
  if (s.in.is_open()) s.in.close();
  s.topology = std::string(module_convers::trim(mesh_topology));
  s.fname = std::string(module_convers::trim(filename).substr(0, line_length));
  s.appended = false;
  s.big_endian = true;
  s.header_bytes = 4;
  if (upper_case(module_convers::trim(input_format)) != "BINARY")
    module_report::stop("Not implemented");
  s.opened_once = true;
  if (s.topology != "UnstructuredGrid") module_report::stop("Not implemented");

  errno = 0;
  s.in.clear();
  s.in.open(s.fname, std::ios::in | std::ios::binary);
  if (!s.in.is_open()) return errno != 0 ? errno : io_error_status;
  s.in.seekg(0, std::ios::end);
  s.size = s.in.tellg();
  seek(0);

  const std::string where = "vtk_ini_xml_read";
  npieces = 0;
  text_line line;
  bool header_seen = false;
  for (;;) {
    if (!read_record(line))
      refuse(where + "/read", file_context(), "no </UnstructuredGrid> line: not an unstructured grid file");
    if (!header_seen && opens(line, "VTKFile")) {
      header_seen = true;
      if (const auto type = attribute(line, "type"); type && key(*type) != key(s.topology))
        refuse(where + "/type", file_context(), quoted(*type) + " found, " + quoted(s.topology) + " expected");
      if (const auto order = attribute(line, "byte_order")) {
        if (key(*order) == "LITTLEENDIAN")
          s.big_endian = false;
        else if (key(*order) != "BIGENDIAN")
          refuse(where + "/byte_order", file_context(),
                 quoted(*order) + " found, \"BigEndian\" or \"LittleEndian\" expected");
      }
      if (const auto header = attribute(line, "header_type")) {
        if (key(*header) == "UINT64")
          s.header_bytes = 8;
        else if (key(*header) != "UINT32")
          refuse(where + "/header_type", file_context(),
                 quoted(*header) + " found, \"UInt32\" or \"UInt64\" expected");
      }
      if (const auto compressor = attribute(line, "compressor"); compressor && !key(*compressor).empty())
        refuse(where + "/compressor", file_context(),
               quoted(*compressor) + " found, uncompressed data expected");
    }
    if (closes(line, "UnstructuredGrid")) break;
    if (opens(line, "Piece")) ++npieces;
  }

  // The appended block starts after the "_" that follows the AppendedData opening tag
  // (blanks and line ends may stand between them). A file without one may still hold
  // arrays that are refused one by one.
  while (read_record(line)) {
    if (closes(line, "VTKFile")) break;
    if (!opens(line, "AppendedData")) continue;
    const std::string encoding = attribute(line, "encoding").value_or("");
    if (key(encoding) != "RAW")
      refuse(where + "/encoding", file_context(), quoted(encoding) + " found, \"raw\" expected");
    const auto tag = line.upper.find("<APPENDEDDATA");
    const auto end = line.upper.find('>', tag);
    if (end == std::string::npos || line.upper[end - 1] == '/')
      refuse(where + "/read", file_context(), "no \"_\" after <AppendedData>");
    seek(line.start + static_cast<std::streamoff>(end) + 1);
    auto* buf = s.in.rdbuf();
    for (;;) {
      const auto c = buf->sbumpc();
      ++s.pos;
      if (c == ' ' || c == '\t' || c == '\r' || c == '\n') continue;
      if (c != '_') refuse(where + "/read", file_context(), "no \"_\" after <AppendedData>");
      break;
    }
    s.append_offset = s.pos;
    s.appended = true;
    break;
  }
  seek(0);
  return 0;
}

int vtk_var_xml_r8_read(std::string_view var_location, int& nc_nn, int& ncomp,
                        std::string_view varname, fem::array1<double>& var, int npiece) {
  return var_read("vtk_var_xml_r8_read", "Float64", var_location, nc_nn, ncomp, varname, var,
                  npiece);
}

int vtk_var_xml_r4_read(std::string_view var_location, int& nc_nn, int& ncomp,
                        std::string_view varname, fem::array1<float>& var, int npiece) {
  return var_read("vtk_var_xml_r4_read", "Float32", var_location, nc_nn, ncomp, varname, var,
                  npiece);
}

int vtk_geo_xml_unst_r8_read(int& nn, int& nc, fem::array1<double>& x, fem::array1<double>& y,
                             fem::array1<double>& z, int npiece) {
  constexpr std::string_view routine = "vtk_geo_xml_unst_r8_read";
  x.deallocate();
  y.deallocate();
  z.deallocate();
  require_open();
  if (!state().in.is_open()) return io_error_status;
  const text_line piece = piece_line(npiece);
  const std::streamoff after_piece = state().pos;
  nn = get_int(piece, routine, "NumberOfPoints");
  nc = get_int(piece, routine, "NumberOfCells");
  // The one DataArray of Points, whatever its name.
  const text_line array = search(after_piece, "Points", "DataArray", "Name", "");
  array_request req{routine, file_context() + ", piece " + std::to_string(npiece) + ", points",
                    {"Float64", "Float32"}, 0};
  if (nn < 0) refuse(std::string(routine) + "/read", req.context, "negative count " + std::to_string(nn));
  if (const auto c = attribute(array, "NumberOfComponents"); c && to_int(routine, "NumberOfComponents", *c) != 3)
    refuse(std::string(routine) + "/read", req.context, "NumberOfComponents " + quoted(*c) + ", 3 expected");
  req.count = 3LL * nn;
  std::vector<double> xyz;
  const int status = read_block(array, req, xyz);
  if (status != 0) return status;
  x.allocate(static_cast<std::size_t>(nn));
  y.allocate(static_cast<std::size_t>(nn));
  z.allocate(static_cast<std::size_t>(nn));
  for (std::size_t i = 0; i < static_cast<std::size_t>(nn); ++i) {
    x(i + 1) = xyz[3 * i];
    y(i + 1) = xyz[3 * i + 1];
    z(i + 1) = xyz[3 * i + 2];
  }
  return 0;
}

int vtk_con_xml_read(int& nc, fem::array1<int>& connect, fem::array1<int>& offset,
                     fem::array1<std::int8_t>& cell_type, int npiece) {
  constexpr std::string_view routine = "vtk_con_xml_read";
  connect.deallocate();
  offset.deallocate();
  cell_type.deallocate();
  require_open();
  if (!state().in.is_open()) return io_error_status;
  const text_line piece = piece_line(npiece);
  const std::streamoff after_piece = state().pos;
  nc = get_int(piece, routine, "NumberOfCells");
  const std::string where = file_context() + ", piece " + std::to_string(npiece) + ", array ";
  if (nc < 0) refuse(std::string(routine) + "/read", where + "\"offsets\"", "negative count " + std::to_string(nc));

  std::vector<int> offsets;
  array_request req{routine, where + "\"offsets\"", {"Int32", "Int64"}, nc};
  if (const int status = read_block(search(after_piece, "Cells", "DataArray", "Name", "Offsets"), req, offsets))
    return status;

  std::vector<std::int8_t> types;
  req = {routine, where + "\"types\"", {"Int8", "UInt8"}, nc};
  if (const int status = read_block(search(after_piece, "Cells", "DataArray", "Name", "Types"), req, types))
    return status;

  std::vector<int> connectivity;
  const int entries = offsets.empty() ? 0 : offsets.back();
  req = {routine, where + "\"connectivity\"", {"Int32", "Int64"}, entries};
  if (entries < 0) refuse(std::string(routine) + "/read", req.context, "last offset " + std::to_string(entries));
  if (const int status = read_block(search(after_piece, "Cells", "DataArray", "Name", "Connectivity"), req, connectivity))
    return status;

  offset.allocate(0);
  offset.vec() = std::move(offsets);
  cell_type.allocate(0);
  cell_type.vec() = std::move(types);
  connect.allocate(0);
  connect.vec() = std::move(connectivity);
  return 0;
}

int vtk_end_xml_read() {
  auto& s = state();
  require_open();
  if (!s.in.is_open()) return 0;
  s.in.close();
  return s.in.fail() ? io_error_status : 0;
}

}  // namespace lib_vtk_io_read
