#include "mesh.hpp"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <variant>
#include <vector>

#include "free_format.hpp"
#include "module_convers.hpp"
#include "sequential_records.hpp"

namespace mesh {
namespace {

// Consecutive targets of one free-format read.
using segment = std::variant<std::span<int>, std::span<double>>;

std::size_t extent(const segment& s) {
  return std::visit([](const auto& v) { return v.size(); }, s);
}

bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// Calls take(value) for each value of a line, in the separators of the free format
// (blanks, commas, line ends; a slash ends the list; nothing between two commas is a
// null value, passed as an empty view with null = true). take returns a status and
// whether it wants more; the line's values are not copied, as a mesh body may be one
// very long line.
template <class Take>
int scan_line(std::string_view line, bool& slash, Take&& take) {
  std::size_t i = 0;
  const std::size_t n = line.size();
  bool after_comma = true;
  bool more = true;
  while (more) {
    while (i < n && is_blank(line[i])) ++i;
    if (i >= n) break;
    const char c = line[i];
    if (c == '/') {
      slash = true;
      break;
    }
    if (c == ',') {
      if (after_comma) {
        if (const int status = take(std::string_view{}, true, more); status != 0) return status;
      }
      after_comma = true;
      ++i;
      continue;
    }
    const std::size_t start = i;
    while (i < n && !is_blank(line[i]) && line[i] != ',' && line[i] != '/') ++i;
    if (const int status = take(line.substr(start, i - start), false, more); status != 0)
      return status;
    while (i < n && is_blank(line[i])) ++i;
    after_comma = false;
    if (i < n && line[i] == ',') {
      ++i;
      after_comma = true;
    }
  }
  return 0;
}

// One free-format read into the segments in order: the values may run over several
// lines, and the rest of the last line read is passed over, so the next read starts
// on a new line. A read with no targets still passes over one line. 0,
// free_format::eof_status, free_format::unset_status when a slash or an empty value
// would leave a target unset, or the status of the value that failed; `line` counts
// the lines taken.
int read_list(std::istream& in, std::span<const segment> segments, long long& line) {
  std::size_t s = 0, i = 0;
  const auto next_open = [&] {
    while (s < segments.size() && i == extent(segments[s])) {
      ++s;
      i = 0;
    }
  };
  next_open();
  std::string text;
  bool first = true;
  while (first || s < segments.size()) {
    first = false;
    if (!std::getline(in, text)) return free_format::eof_status;
    ++line;
    bool slash = false;
    const int status = scan_line(text, slash, [&](std::string_view text, bool null, bool& more) {
      // A read with no targets (every segment empty) only passes over its line.
      if (s == segments.size()) {
        more = false;
        return 0;
      }
      if (null) return free_format::unset_status;
      {
        const int st = std::visit(
            [&](const auto& target) {
              using T = typename std::decay_t<decltype(target)>::value_type;
              if constexpr (std::is_same_v<T, int>)
                return free_format::to_int(text, target[i]);
              else
                return free_format::to_double(text, target[i]);
            },
            segments[s]);
        if (st != 0) return st;
      }
      ++i;
      next_open();
      more = s < segments.size();
      return 0;
    });
    if (status != 0) return status;
    if (slash) return s < segments.size() ? free_format::unset_status : 0;
  }
  return 0;
}

std::string file_name(std::string_view filename) {
  return std::string(module_convers::trim(filename));
}

std::size_t positive(int n) { return n > 0 ? static_cast<std::size_t>(n) : 0; }

// Step 5 of reading: the arrays with the extents the header gives.
void allocate(mfm_mesh& m) {
  const std::size_t nel = positive(m.nel);
  m.nn.allocate(m.nnod == m.nver ? 0 : positive(m.lnn), nel);
  m.mm.allocate(positive(m.lnv), nel);
  m.nrc.allocate(m.dim > 2 ? positive(m.lnf) : 0, nel);
  m.nra.allocate(m.dim > 1 ? positive(m.lne) : 0, nel);
  m.nrv.allocate(positive(m.lnv), nel);
  m.z.allocate(positive(m.dim), positive(m.nver));
  m.nsd.allocate(nel);
}

std::span<int> all(fem::array2<int>& a) { return a.vec(); }

void set_header(mfm_mesh& m, const int (&h)[8]) {
  m.nel = h[0], m.nnod = h[1], m.nver = h[2], m.dim = h[3];
  m.lnn = h[4], m.lnv = h[5], m.lne = h[6], m.lnf = h[7];
}

// The eight header integers in one read; the values read before a failure stay in
// the record, as a failed read leaves its targets.
int read_header(std::istream& in, mfm_mesh& m, long long& line) {
  int h[8] = {m.nel, m.nnod, m.nver, m.dim, m.lnn, m.lnv, m.lne, m.lnf};
  const int status = read_list(in, std::vector<segment>{std::span<int>(h)}, line);
  set_header(m, h);
  return status;
}

// `detail` says what was wrong, where the code alone does not.
int fail(int code, std::string_view routine, std::string_view filename, std::string* message,
         std::string_view detail = {}) {
  if (message) {
    *message = std::string(routine) + " (" + file_name(filename) + "), #" +
               std::to_string(code) + ": " + mesh_error_string(code);
    if (!detail.empty()) *message += ": " + std::string(detail);
  }
  return code;
}

// The system's reason for an open that failed (errno cleared before the open).
std::string open_reason() { return errno != 0 ? std::strerror(errno) : std::string(); }

// The detail of a failed text read: a real out of range, a value left unset or text
// that is not a number is named with its line.
std::string text_detail(int status, long long line) {
  if (status == free_format::non_finite_status) return "not a finite number on line " + std::to_string(line);
  if (status == free_format::unset_status)
    return "values left unset by a slash or an empty value on line " + std::to_string(line);
  if (status == free_format::bad_value_status) return "a value that is not a number on line " + std::to_string(line);
  return {};
}

// The header sizes the arrays only when the file can hold what it announces: a text
// value takes one character at least, a binary one its bytes. A damaged header would
// otherwise ask for gigabytes before the first value is read. Empty when it can.
std::string unbacked_header(std::string_view filename, const mfm_mesh& m, bool binary) {
  const auto n = [](int v) { return static_cast<long double>(positive(v)); };
  const long double nel = n(m.nel);
  const long double ints = nel * ((m.nnod == m.nver ? 0 : n(m.lnn)) + 2 * n(m.lnv) +
                                  (m.dim > 2 ? n(m.lnf) : 0) + (m.dim > 1 ? n(m.lne) : 0) + 1);
  const long double reals = n(m.dim) * n(m.nver);
  const long double needed = binary ? 4 * ints + 8 * reals : ints + reals;
  std::error_code ec;
  const auto bytes = std::filesystem::file_size(file_name(filename), ec);
  if (ec || needed <= static_cast<long double>(bytes)) return {};
  return "the header announces more values than the file's " + std::to_string(bytes) +
         " bytes can hold";
}

// The last check of both readers: the file was read whole.
int check_read(std::string_view routine, std::string_view filename, const mfm_mesh& m,
               std::string* message) {
  std::string bad = check_vertex_numbers(file_name(filename), m.mm, m.nver);
  if (bad.empty()) return ok;
  if (message) *message = std::string(routine) + ": " + bad;
  return vertex_out_of_range;
}

// Values written one after another on one line, with a blank between them.
class line_writer {
 public:
  explicit line_writer(std::ostream& out) : out_(out) {}
  void put(int v) {
    sep();
    char b[16];
    const auto r = std::to_chars(b, b + sizeof b, v);
    buf_.append(b, r.ptr);
  }
  // 17 significant digits: enough to give every 64-bit value back exactly.
  void put(double v) {
    sep();
    char b[40];
    const auto r = std::to_chars(b, b + sizeof b, v, std::chars_format::scientific, 16);
    for (char* p = b; p != r.ptr; ++p)
      if (*p == 'e') *p = 'E';
    buf_.append(b, r.ptr);
  }
  template <class T>
  void put(std::span<const T> values) {
    for (const T& v : values) put(v);
  }
  // Ends the line; false when the stream failed.
  bool end() {
    buf_ += '\n';
    flush();
    first_ = true;
    return static_cast<bool>(out_);
  }

 private:
  void sep() {
    if (!first_) buf_ += ' ';
    first_ = false;
    if (buf_.size() > (1u << 16)) flush();
  }
  void flush() {
    out_.write(buf_.data(), static_cast<std::streamsize>(buf_.size()));
    buf_.clear();
  }
  std::ostream& out_;
  std::string buf_;
  bool first_ = true;
};

}  // namespace

int mesh_read(std::string_view filename, mfm_mesh& mesh_data, std::string* message) {
  constexpr std::string_view routine = "mesh_read";
  mesh_free(mesh_data);
  errno = 0;
  std::ifstream in(file_name(filename));
  if (!in.is_open()) return fail(open_failed, routine, filename, message, open_reason());
  mfm_mesh& m = mesh_data;
  long long line = 0;
  if (const int status = read_header(in, m, line); status != 0)
    return fail(header_read_failed, routine, filename, message, text_detail(status, line));
  mesh_print(m);
  if (const auto why = unbacked_header(filename, m, false); !why.empty())
    return fail(body_read_failed, routine, filename, message, why);
  allocate(m);
  const std::vector<segment> body{all(m.nn), all(m.mm), all(m.nrc), all(m.nra), all(m.nrv),
                                  std::span<double>(m.z.vec())};
  if (const int status = read_list(in, body, line); status != 0)
    return fail(body_read_failed, routine, filename, message, text_detail(status, line));
  if (const int status = read_list(in, std::vector<segment>{std::span<int>(m.nsd.vec())}, line);
      status != 0)
    return fail(nsd_read_failed, routine, filename, message, text_detail(status, line));
  in.close();
  return check_read(routine, filename, m, message);
}

int mesh_read_unformatted(std::string_view filename, mfm_mesh& mesh_data, std::string* message) {
  constexpr std::string_view routine = "mesh_read_unformatted";
  mesh_free(mesh_data);
  errno = 0;
  sequential_records::input in(file_name(filename));
  if (!in.is_open()) return fail(open_failed, routine, filename, message, open_reason());
  mfm_mesh& m = mesh_data;
  sequential_records::record r;
  int header[8] = {};
  if (in.read(r) != 0 || !r.get(std::span<int>(header)))
    return fail(header_read_failed, routine, filename, message);
  set_header(m, header);
  mesh_print(m);
  if (const auto why = unbacked_header(filename, m, true); !why.empty())
    return fail(body_read_failed, routine, filename, message, why);
  allocate(m);
  if (in.read(r) != 0 || !r.get(m.nn.vec()) || !r.get(m.mm.vec()) || !r.get(m.nrc.vec()) ||
      !r.get(m.nra.vec()) || !r.get(m.nrv.vec()) || !r.get(m.z.vec()))
    return fail(body_read_failed, routine, filename, message);
  if (const auto bad = check_finite_coordinates(file_name(filename), m.z); !bad.empty())
    return fail(body_read_failed, routine, filename, message, bad);
  if (in.read(r) != 0 || !r.get(m.nsd.vec()))
    return fail(nsd_read_failed, routine, filename, message);
  return check_read(routine, filename, m, message);
}

int mesh_read_header(std::string_view filename, mfm_mesh& mesh_data, std::string* message) {
  constexpr std::string_view routine = "mesh_read_header";
  mesh_free(mesh_data);
  errno = 0;
  std::ifstream in(file_name(filename));
  if (!in.is_open()) return fail(open_failed, routine, filename, message, open_reason());
  long long line = 0;
  if (const int status = read_header(in, mesh_data, line); status != 0)
    return fail(header_read_failed, routine, filename, message, text_detail(status, line));
  return ok;
}

int mesh_write(std::string_view filename, const mfm_mesh& mesh_data) {
  std::ofstream out(file_name(filename), std::ios::trunc);
  if (!out.is_open()) return open_failed;
  const mfm_mesh& m = mesh_data;
  line_writer w(out);
  for (const int v : {m.nel, m.nnod, m.nver, m.dim, m.lnn, m.lnv, m.lne, m.lnf}) w.put(v);
  if (!w.end()) return header_write_failed;
  if (m.nnod != m.nver) w.put(std::span<const int>(m.nn.vec()));
  w.put(std::span<const int>(m.mm.vec()));
  if (m.dim > 2) w.put(std::span<const int>(m.nrc.vec()));
  if (m.dim > 1) w.put(std::span<const int>(m.nra.vec()));
  w.put(std::span<const int>(m.nrv.vec()));
  w.put(std::span<const double>(m.z.vec()));
  if (!w.end()) return body_write_failed;
  w.put(std::span<const int>(m.nsd.vec()));
  if (!w.end()) return nsd_write_failed;
  out.close();
  return out.fail() ? close_failed : ok;
}

int mesh_read_array_formatted(std::string_view filename, int n, std::span<int> a) {
  std::ifstream in(file_name(filename));
  if (!in.is_open()) return open_failed;
  if (n < 0 || static_cast<std::size_t>(n) > a.size()) return header_read_failed;
  long long line = 0;
  if (read_list(in, std::vector<segment>{a.first(static_cast<std::size_t>(n))}, line) != 0)
    return header_read_failed;
  return ok;
}

int mesh_read_array_unformatted(std::string_view filename, int n, std::span<int> a) {
  sequential_records::input in(file_name(filename));
  if (!in.is_open()) return open_failed;
  if (n < 0 || static_cast<std::size_t>(n) > a.size()) return header_read_failed;
  sequential_records::record r;
  if (in.read(r) != 0 || !r.get(a.first(static_cast<std::size_t>(n)))) return header_read_failed;
  return ok;
}

void mesh_free(mfm_mesh& mesh_data) {
  mesh_data.nn.deallocate();
  mesh_data.mm.deallocate();
  mesh_data.nrv.deallocate();
  mesh_data.nra.deallocate();
  mesh_data.nrc.deallocate();
  mesh_data.z.deallocate();
  mesh_data.nsd.deallocate();
}

void mesh_clear(mfm_mesh& mesh_data) {
  mesh_free(mesh_data);
  mfm_mesh& m = mesh_data;
  m.nel = m.nnod = m.nver = m.dim = m.lnn = m.lnv = m.lne = m.lnf = 0;
}

void mesh_print(const mfm_mesh& mesh_data) {
  const mfm_mesh& m = mesh_data;
  char line[8 * 12 + 2];
  std::snprintf(line, sizeof line, "%12d%12d%12d%12d%12d%12d%12d%12d\n", m.nel, m.nnod, m.nver,
                m.dim, m.lnn, m.lnv, m.lne, m.lnf);
  std::cout << line;
}

std::string mesh_error_string(int code) {
  switch (code) {
    case ok: return "no error";
    case open_failed: return "error opening mesh file";
    case header_read_failed: return "error reading mesh file header";
    case body_read_failed: return "error reading mesh file body (1)";
    case nsd_read_failed: return "error reading mesh file body (2)";
    case header_write_failed: return "error writing mesh file header";
    case body_write_failed: return "error writing mesh file body (1)";
    case nsd_write_failed: return "error writing mesh file body (2)";
    case close_failed: return "error closing mesh file";
    case vertex_out_of_range: return "vertex number out of range in mesh file";
    default: return "unknown error";
  }
}

std::string check_vertex_numbers(std::string_view filename, const fem::array2<int>& mm,
                                 int nver) {
  const auto& v = mm.vec();
  const auto bad = std::find_if(v.begin(), v.end(), [nver](int x) { return x < 1 || x > nver; });
  if (bad == v.end()) return {};
  const auto pos = static_cast<std::size_t>(bad - v.begin());
  const std::size_t rows = mm.extent1();
  return "mesh file " + file_name(filename) + ": element " + std::to_string(pos / rows + 1) +
         ", local vertex " + std::to_string(pos % rows + 1) + ": vertex number " +
         std::to_string(*bad) + " is outside 1.." + std::to_string(nver);
}

bool read_full_header(std::string_view filename, bool binary, std::array<int, 8>& header) {
  if (binary) {
    sequential_records::input in(file_name(filename));
    sequential_records::record r;
    return in.is_open() && in.read(r) == 0 && r.size() >= sizeof header && r.get(std::span<int>(header));
  }
  std::ifstream in(file_name(filename));
  std::string line;
  if (!std::getline(in, line)) return false;
  // The header's values are short: a first line that holds the whole body is not split.
  const free_format::record rec = free_format::split(std::string_view(line).substr(0, 1024));
  if (rec.values.size() < header.size()) return false;
  for (std::size_t k = 0; k < header.size(); ++k)
    if (!rec.values[k] || free_format::to_int(*rec.values[k], header[k]) != 0) return false;
  return true;
}

namespace {

std::string kind_text(int dim, int lnv) {
  if (dim == 2 && lnv == 3) return "triangles";
  if (dim == 3 && lnv == 4) return "tetrahedra";
  return "elements";
}

}  // namespace

std::string kind_of(const std::array<int, 8>& header) {
  const int nnod = header[1], nver = header[2], dim = header[3], lnv = header[5];
  // Nodes other than the vertices: edges, faces or higher-order points.
  const std::string nodes = nnod != nver ? " whose nodes are not their vertices" : "";
  return "a mesh of " + kind_text(dim, lnv) + nodes + " (dimension " + std::to_string(dim) + ", " +
         std::to_string(lnv) + " vertices per element, " + std::to_string(nnod) + " nodes for " +
         std::to_string(nver) + " vertices)";
}

std::string kind_mismatch(const std::array<int, 8>& header, int dim, int lnv) {
  if (header[3] == dim && header[5] == lnv && header[1] == header[2]) return {};
  return "the file holds " + kind_of(header) + "; this program reads a mesh of " + kind_text(dim, lnv) +
         " (dimension " + std::to_string(dim) + ", " + std::to_string(lnv) + " vertices per element, nodes = vertices)";
}

std::string check_node_numbers(std::string_view filename, const fem::array2<int>& nn, int nnod) {
  const std::string head = "mesh file " + file_name(filename) + ": nnod = " + std::to_string(nnod) + ": ";
  const auto& v = nn.vec();
  const std::size_t rows = nn.extent1();
  const auto bad = std::find_if(v.begin(), v.end(), [nnod](int x) { return x < 1 || x > nnod; });
  if (bad != v.end()) {
    const auto pos = static_cast<std::size_t>(bad - v.begin());
    return head + "element " + std::to_string(pos / rows + 1) + ", local node " + std::to_string(pos % rows + 1) +
           ": node number " + std::to_string(*bad) + " is outside 1.." + std::to_string(nnod);
  }
  // Tables are sized by nnod: it must be the largest number used, and no number may
  // be left out (the entries can then number at most as many nodes as they are).
  const int largest = v.empty() ? 0 : *std::max_element(v.begin(), v.end());
  if (largest != nnod) return head + "the largest node number used is " + std::to_string(largest);
  if (static_cast<std::size_t>(nnod) > v.size())
    return head + "more nodes than the " + std::to_string(v.size()) + " node entries of the elements";
  std::vector<bool> used(static_cast<std::size_t>(nnod) + 1, false);
  for (const int x : v) used[static_cast<std::size_t>(x)] = true;
  for (int k = 1; k <= nnod; ++k)
    if (!used[static_cast<std::size_t>(k)]) return head + "node number " + std::to_string(k) + " is used by no element";
  return {};
}

std::string check_finite_coordinates(std::string_view filename, const fem::array2<double>& z) {
  const auto& v = z.vec();
  const auto bad = std::find_if(v.begin(), v.end(), [](double x) { return !std::isfinite(x); });
  if (bad == v.end()) return {};
  const auto pos = static_cast<std::size_t>(bad - v.begin());
  const std::size_t rows = z.extent1();
  return "mesh file " + file_name(filename) + ": coordinate " + std::to_string(pos % rows + 1) +
         " of vertex " + std::to_string(pos / rows + 1) + " is not a finite number";
}

}  // namespace mesh
