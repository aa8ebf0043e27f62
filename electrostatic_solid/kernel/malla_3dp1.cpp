#include "malla_3dp1.hpp"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "allocation.hpp"
#include "mesh.hpp"
#include "mesh_input.hpp"
#include "module_conver3d.hpp"
#include "module_convers.hpp"
#include "module_readunv.hpp"
#include "module_report.hpp"
#include "run_files.hpp"
#include "sequential_records.hpp"
#include "value_stream.hpp"

namespace kernel3d {
namespace {

namespace fs = std::filesystem;
using module_convers::string_int;

// `line` (text files: the line the read stopped on) names where the fault is; the end of
// the file needs none.
[[noreturn]] void read_failure(const std::string& file, std::string_view what, int status, long long line = 0) {
  std::string message = "leema3d/read (" + file + "), " + std::string(what) + ", ";
  if (status == free_format::unset_status)
    message += "values left unset by a slash or an empty value";
  else if (status == free_format::non_finite_status)
    message += "not a finite number";
  else
    message += "#" + string_int(status);
  if (line > 0 && status != free_format::eof_status) message += " on line " + string_int(line);
  module_report::fail(message);
}

[[noreturn]] void record_length_failure(const std::string& file, std::string_view what, std::size_t bytes,
                                        std::size_t expected) {
  module_report::fail("leema3d/read (" + file + "), " + std::string(what) + " holds " +
                      string_int(static_cast<long long>(bytes)) + " bytes, not the " +
                      string_int(static_cast<long long>(expected)) + " of the header's counts");
}

// A header of eight values says which mesh the file holds: a triangle or an edge mesh
// would be read as nonsense tetrahedra.
void check_kind(const std::string& file, bool binary) {
  std::array<int, 8> header{};
  if (!mesh::read_full_header(file, binary, header)) return;
  if (const std::string why = mesh::kind_mismatch(header, 3, 4); !why.empty())
    module_report::fail("leema3d/read (" + file + "), header: " + why);
}


void allocate_mesh(malla_3dp1& mesh) {
  kernel2d::allocate_or_halt(mesh.mm, "mm", mesh.nel, 4, mesh.nel);
  kernel2d::allocate_or_halt(mesh.nra, "nra", mesh.nel, 6, mesh.nel);
  kernel2d::allocate_or_halt(mesh.nrv, "nrv", mesh.nel, 4, mesh.nel);
  kernel2d::allocate_or_halt(mesh.nrc, "nrvc", mesh.nel, 4, mesh.nel);
  kernel2d::allocate_or_halt(mesh.nsd, "nsd", mesh.nel, mesh.nel);
  kernel2d::allocate_or_halt(mesh.z, "z", mesh.nver, 3, mesh.nver);
}

void allocate_cache(malla_3dp1& mesh) {
  const auto fit = [](auto& array, const char* name, auto... extents) {
    array.deallocate();
    if (!kernel2d::try_allocate([&] { array.allocate(static_cast<std::size_t>(extents)...); }))
      module_report::stop(std::string("ERROR: leema3D, unable to allocate ") + name);
  };
  fit(mesh.det, "det", mesh.nel);
  fit(mesh.binv, "binv", 9, mesh.nel);
  fit(mesh.ib, "ib", mesh.nver + 1);
  fit(mesh.jb, "jb", mesh.nemm);
}

void check_counts(const std::string& file, int nel, int nver, unsigned long long bytes,
                  unsigned long long bytes_per_value) {
  if (nel < 0 || nver < 0)
    module_report::fail("leema3d/read (" + file + "), header: nel = " + string_int(nel) + " and nver = " +
                        string_int(nver) + " must not be negative");
  // A file too small for the body of its header is reported before arrays of that size
  // are made.
  const auto values = 19ULL * static_cast<unsigned long long>(nel) + 3ULL * static_cast<unsigned long long>(nver);
  if (values * bytes_per_value > bytes + bytes_per_value)
    read_failure(file, "the file ends before the mesh body", free_format::eof_status);
}

void check_mesh(const std::string& file, const malla_3dp1& mesh) {
  if (const std::string message = mesh::check_vertex_numbers(file, mesh.mm, mesh.nver); !message.empty())
    module_report::fail("leema3d, " + message);
  for (int v = 1; v <= mesh.nver; ++v)
    for (int c = 1; c <= 3; ++c)
      if (!std::isfinite(mesh.z(c, v)))
        module_report::fail("leema3d (" + file + "), coordinate " + string_int(c) + " of vertex " +
                            string_int(v) + " is not a finite number");
}

void print_counts(const malla_3dp1& mesh) {
  std::cout << "Number of mesh elements      : " << mesh.nel << '\n'
            << "Number of degrees of freedom : " << mesh.nver << std::endl;
}

// What follows record 3 of a mesh file.
enum class cache_state { absent, present, damaged };
struct cache_read {
  cache_state state = cache_state::absent;
  std::string fault;          // why a cache is damaged
  bool unreadable = false;    // damaged because it cannot be read as a cache at all
  std::uintmax_t mesh_end = 0;  // bytes of records 1 to 3
};

// ---- mfm ---------------------------------------------------------------------------

cache_read read_mfm(const std::string& file, malla_3dp1& mesh) {
  std::error_code ec;
  const auto bytes = fs::file_size(file, ec);
  std::ifstream in(file);
  if (!in || ec)
    module_report::fail("leema3d/open (" + file + "), the mesh file cannot be opened: " + std::strerror(errno));
  int nel = 0, nver = 0;
  free_format::reader head(in);
  if (const int status = head(nel, nver); status != 0) read_failure(file, "header", status, head.line());
  if (head.unset() > 0) read_failure(file, "header", free_format::unset_status, head.line());
  check_kind(file, false);
  check_counts(file, nel, nver, bytes, 2);
  mesh.nel = nel;
  mesh.nver = nver;
  allocate_mesh(mesh);
  print_counts(mesh);

  kernel2d::value_stream values(in);
  values.start_at(head.line());
  int status = values.read(mesh.mm.data(), mesh.mm.size());
  if (status == 0) status = values.read(mesh.nrc.data(), mesh.nrc.size());
  if (status == 0) status = values.read(mesh.nra.data(), mesh.nra.size());
  if (status == 0) status = values.read(mesh.nrv.data(), mesh.nrv.size());
  if (status == 0) status = values.read(mesh.z.data(), mesh.z.size());
  if (status == 0) status = values.end_read();
  if (status != 0) read_failure(file, "mesh body", status, values.lines());
  status = values.read(mesh.nsd.data(), mesh.nsd.size());
  if (status == 0) status = values.end_read();
  if (status != 0) read_failure(file, "subdomain references", status, values.lines());

  cache_read cache;
  const auto here = in.tellg();
  cache.mesh_end = here < 0 ? bytes : static_cast<std::uintmax_t>(here);
  // Record 4: the end of the file means no cache; anything else that is not one count
  // is a damaged cache.
  int nemm = 0;
  status = values.read(&nemm, 1);
  if (status == free_format::eof_status) return cache;
  cache.state = cache_state::damaged;
  if (status != 0) {
    cache.fault = "its entry count cannot be read, #" + string_int(status);
    cache.unreadable = true;
    return cache;
  }
  values.end_read();
  const auto left = bytes - std::min(bytes, cache.mesh_end);
  if (nemm < nver || static_cast<std::uintmax_t>(nemm) > left) {
    cache.fault = "entry count " + string_int(nemm);
    return cache;
  }
  mesh.nemm = nemm;
  allocate_cache(mesh);
  status = values.read(mesh.det.data(), mesh.det.size());
  if (status == 0) status = values.read(mesh.binv.data(), mesh.binv.size());
  if (status == 0) status = values.read(mesh.ib.data(), mesh.ib.size());
  if (status == 0) status = values.read(mesh.jb.data(), mesh.jb.size());
  if (status != 0) {
    cache.fault = "its values cannot be read, #" + string_int(status);
    cache.unreadable = true;
    return cache;
  }
  cache.state = cache_state::present;
  return cache;
}

std::string cache_text(const malla_3dp1& mesh) {
  std::string t = string_int(mesh.nemm) + '\n';
  t.reserve(t.size() + 25 * (mesh.det.size() + mesh.binv.size()) + 8 * (mesh.ib.size() + mesh.jb.size()));
  const auto reals = [&t](std::span<const double> v, std::size_t per_line) {
    for (std::size_t i = 0; i < v.size(); ++i) {
      t += module_convers::string_dbl(v[i]);
      t += (i + 1) % per_line == 0 || i + 1 == v.size() ? '\n' : ' ';
    }
  };
  const auto ints = [&t](std::span<const int> v) {
    for (std::size_t i = 0; i < v.size(); ++i) {
      t += string_int(v[i]);
      t += (i + 1) % 20 == 0 || i + 1 == v.size() ? '\n' : ' ';
    }
  };
  reals(mesh.det.span(), 4);
  reals(mesh.binv.vec(), 9);
  ints(mesh.ib.span());
  ints(mesh.jb.span());
  return t;
}

// ---- mum ---------------------------------------------------------------------------

cache_read read_mum(const std::string& file, malla_3dp1& mesh) {
  sequential_records::input in(file);
  if (!in.is_open())
    module_report::fail("leema3d/open (" + file + "), the mesh file cannot be opened: " + std::strerror(errno));
  sequential_records::record r;
  std::array<int, 2> counts{};
  int status = in.read(r);
  if (status == 0 && !r.get(std::span<int>(counts))) status = free_format::eof_status;
  if (status != 0) read_failure(file, "header record", status);
  check_kind(file, true);
  cache_read cache;
  cache.mesh_end = r.size() + 8;
  const int nel = counts[0], nver = counts[1];
  if (nel < 0 || nver < 0)
    module_report::fail("leema3d/read (" + file + "), header: nel = " + string_int(nel) + " and nver = " +
                        string_int(nver) + " must not be negative");
  status = in.read(r);
  const auto n4 = 4 * static_cast<std::size_t>(nel), n6 = 6 * static_cast<std::size_t>(nel);
  const std::size_t body_bytes = 4 * (3 * n4 + n6) + 8 * 3 * static_cast<std::size_t>(nver);
  if (status == 0 && r.size() < body_bytes) status = free_format::eof_status;
  if (status != 0) read_failure(file, "mesh body record", status);
  // A longer record is another layout, whose values would be taken for these.
  if (r.size() != body_bytes) record_length_failure(file, "mesh body record", r.size(), body_bytes);
  cache.mesh_end += r.size() + 8;
  mesh.nel = nel;
  mesh.nver = nver;
  allocate_mesh(mesh);
  print_counts(mesh);
  const bool body = r.get(std::span<int>(mesh.mm.data(), n4)) && r.get(std::span<int>(mesh.nrc.data(), n4)) &&
                    r.get(std::span<int>(mesh.nra.data(), n6)) && r.get(std::span<int>(mesh.nrv.data(), n4)) &&
                    r.get(std::span<double>(mesh.z.data(), mesh.z.size()));
  if (!body) read_failure(file, "mesh body record", free_format::eof_status);
  status = in.read(r);
  if (status == 0 && !r.get(std::span<int>(mesh.nsd.data(), mesh.nsd.size()))) status = free_format::eof_status;
  if (status != 0) read_failure(file, "subdomain reference record", status);
  if (r.size() != 4 * mesh.nsd.size())
    record_length_failure(file, "subdomain reference record", r.size(), 4 * mesh.nsd.size());
  cache.mesh_end += r.size() + 8;

  status = in.read(r);
  if (status == sequential_records::end_of_file) return cache;
  cache.state = cache_state::damaged;
  int nemm = 0;
  if (status != 0 || r.size() != 4 || !r.get(nemm) || nemm < nver) {
    cache.fault = "its entry-count record is not one valid count";
    return cache;
  }
  status = in.read(r);
  const auto expected = 8 * 10 * static_cast<std::size_t>(nel) +
                        4 * (static_cast<std::size_t>(nver) + 1 + static_cast<std::size_t>(nemm));
  if (status != 0 || r.size() != expected) {
    cache.fault = "its data record does not hold " + string_int(static_cast<long long>(expected)) + " bytes";
    return cache;
  }
  mesh.nemm = nemm;
  allocate_cache(mesh);
  const bool data = r.get(std::span<double>(mesh.det.data(), mesh.det.size())) &&
                    r.get(std::span<double>(mesh.binv.data(), mesh.binv.size())) &&
                    r.get(std::span<int>(mesh.ib.data(), mesh.ib.size())) &&
                    r.get(std::span<int>(mesh.jb.data(), mesh.jb.size()));
  if (!data || in.skip() != sequential_records::end_of_file) {
    cache.fault = "the file holds more than the cache";
    return cache;
  }
  cache.state = cache_state::present;
  return cache;
}

std::string cache_records(const malla_3dp1& mesh) {
  sequential_records::record count, data;
  count.put(mesh.nemm);
  data.put(mesh.det.vec());
  data.put(mesh.binv.vec());
  data.put(mesh.ib.vec());
  data.put(mesh.jb.vec());
  std::string bytes;
  for (const auto* r : {&count, &data}) {
    const auto length = static_cast<std::int32_t>(r->size());
    sequential_records::record frame;
    frame.put(length);
    const auto* f = reinterpret_cast<const char*>(frame.bytes().data());
    bytes.append(f, 4);
    bytes.append(reinterpret_cast<const char*>(r->bytes().data()), r->size());
    bytes.append(f, 4);
  }
  return bytes;
}

// ---- storing the cache ------------------------------------------------------------

// A file descriptor closed when it goes out of scope.
class descriptor {
 public:
  explicit descriptor(int fd) : fd_(fd) {}
  descriptor(const descriptor&) = delete;
  descriptor& operator=(const descriptor&) = delete;
  ~descriptor() { close(); }
  explicit operator bool() const { return fd_ >= 0; }
  int get() const { return fd_; }
  // False when the data did not all reach the file.
  bool close() {
    const bool done = fd_ < 0 || ::close(fd_) == 0;
    fd_ = -1;
    return done;
  }

 private:
  int fd_;
};

file_identity identity_of(const struct ::stat& st) {
  return {static_cast<std::uintmax_t>(st.st_dev), static_cast<std::uintmax_t>(st.st_ino),
          static_cast<std::uintmax_t>(st.st_size), static_cast<std::int64_t>(st.st_mtim.tv_sec),
          static_cast<std::int64_t>(st.st_mtim.tv_nsec)};
}

std::optional<file_identity> identity_of(const std::string& file) {
  struct ::stat st {};
  if (::stat(file.c_str(), &st) != 0) return std::nullopt;
  return identity_of(st);
}

bool write_all(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const auto n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

// Copies the first `keep` bytes of the mesh file that was read beside it, appends the
// cache and renames the copy over the file; the file stays as it was on any failure.
// Empty on success, else the reason.
std::string store_cache(const mesh_source& source, const malla_3dp1& mesh) {
  const std::string changed = "the mesh file changed during the run";
  std::error_code ec;
  // A mesh named through a symbolic link (case folders often link one shared mesh) is
  // stored into the file the link points to: replacing the link by a copy would keep
  // this folder on the old mesh once the shared one is made again.
  const fs::path target = fs::canonical(source.file, ec);
  if (ec || !source.identity) return changed;
  const descriptor in(::open(target.c_str(), O_RDONLY | O_CLOEXEC));
  if (!in) return std::strerror(errno);
  struct ::stat st {};
  // The mesh written again or replaced while the run went on is another mesh: the
  // preprocessing of the one read would spoil it.
  if (::fstat(in.get(), &st) != 0 || identity_of(st) != *source.identity) return changed;
  const auto permissions = fs::status(target, ec).permissions();
  if (ec) return ec.message();
  // A mesh file that may not be written keeps its content: the copy would replace it.
  if (!descriptor(::open(target.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC))) return "the mesh file cannot be written";
  fs::path temporary = target;
  temporary += ".cache-" + std::to_string(std::random_device{}());
  descriptor out(::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
  if (!out) return "the copy beside the mesh file cannot be created";
  const auto fail = [&](std::string why) {
    out.close();
    std::error_code ignored;
    fs::remove(temporary, ignored);
    return why;
  };
  std::vector<char> buffer(1 << 20);
  std::uintmax_t left = source.keep;
  char last = '\n';
  while (left > 0) {
    const auto n = ::read(in.get(), buffer.data(), static_cast<std::size_t>(std::min<std::uintmax_t>(left, buffer.size())));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0 || !write_all(out.get(), {buffer.data(), static_cast<std::size_t>(n)}))
      return fail("the copy of the mesh file cannot be written");
    last = buffer[static_cast<std::size_t>(n) - 1];
    left -= static_cast<std::uintmax_t>(n);
  }
  std::string cache;
  if (source.form == mesh_form::text)
    cache = (last != '\n' ? "\n" : "") + cache_text(mesh);
  else
    cache = cache_records(mesh);
  if (!write_all(out.get(), cache) || !out.close()) return fail("the copy of the mesh file cannot be written");
  fs::permissions(temporary, permissions, ec);
  // A last look just before the rename, for a mesh put in place while the copy was made.
  if (identity_of(target.string()) != source.identity) return fail(changed);
  fs::rename(temporary, target, ec);
  if (ec) return fail(ec.message());
  return {};
}

// How far rounding alone can move det and binv of element k: the products they are
// computed from can be far larger than the results (an edge parallel to an axis makes
// entries that are zero in exact arithmetic and come out as +-1e-17 or so, in either
// sign, by the order of evaluation), and another computation may take the coordinate
// differences between other vertices. Each bound is a multiple of the magnitudes the
// value is computed from, not of the value.
struct rounding_bounds {
  double det = 0, binv = 0;
};
rounding_bounds rounding_of(const malla_3dp1& mesh, int k, double det, std::span<const double, 9> binv) {
  double m[3][3];
  double reach = 0;  // largest coordinate magnitude of the element
  const auto e = static_cast<std::size_t>(k);
  const auto v4 = static_cast<std::size_t>(mesh.mm(4, e));
  for (std::size_t c = 0; c < 3; ++c)
    for (std::size_t r = 0; r < 3; ++r) {
      const double p = mesh.z(r + 1, static_cast<std::size_t>(mesh.mm(c + 1, e))), q = mesh.z(r + 1, v4);
      m[r][c] = std::abs(p - q);
      reach = std::max({reach, std::abs(p), std::abs(q)});
    }
  // The magnitudes of the two products of each cofactor, and of the determinant's terms.
  double cofactors = 0, largest_cofactor_terms = 0, det_terms = 0;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      const int i1 = (i + 1) % 3, i2 = (i + 2) % 3, j1 = (j + 1) % 3, j2 = (j + 2) % 3;
      const double terms = m[i1][j1] * m[i2][j2] + m[i1][j2] * m[i2][j1];
      cofactors += terms;
      largest_cofactor_terms = std::max(largest_cofactor_terms, terms);
      if (i == 0) det_terms += m[0][j] * terms;
    }
  double b = 0;
  for (const double v : binv) b = std::max(b, std::abs(v));
  const double d = std::abs(det);
  // A coordinate difference taken another way is off by up to two roundings of
  // `reach`: that moves det by the cofactors times it and binv = M^-1 by
  // binv * dM * binv, at most 9 b^2 times it.
  rounding_bounds r;
  r.det = det_terms + 2 * reach * cofactors;
  r.binv = b * det_terms / d + largest_cofactor_terms / d + 18 * b * b * reach;
  return r;
}

// A cache that fits its own rules may still belong to another mesh (the mesh was
// edited after it was stored, or its values were): the determinants and inverse
// Jacobians are computed again, which costs less than reading them, and every pair of
// vertices of an element must be an entry of the pattern and every entry such a pair.
// A stored value may differ from the one computed here by rounding only: another
// build, another evaluation order or another program computes the same quantities
// to within a few roundings of the magnitudes they come from. An element that is not
// valid here (det <= 1e-15) is left to the preprocessing, which stops on it.
std::string cache_against_mesh(const malla_3dp1& mesh) {
  if (!mesh::check_vertex_numbers("", mesh.mm, mesh.nver).empty()) return "the mesh names a vertex outside 1..nver";
  constexpr double roundings = 64 * std::numeric_limits<double>::epsilon();
  for (int k = 1; k <= mesh.nel; ++k) {
    const auto e = static_cast<std::size_t>(k);
    double det = 0;
    std::array<double, 9> binv{};
    module_conver3d::element_map(mesh.mm, mesh.z, k, det, binv);
    const auto bound = rounding_of(mesh, k, det, binv);
    if (!(det > 1e-15) || !(std::abs(mesh.det(e) - det) <= roundings * bound.det))
      return "the determinant of element " + string_int(k) + " is not that of the mesh";
    for (std::size_t i = 0; i < 9; ++i)
      if (!(std::abs(mesh.binv(i + 1, e) - binv[i]) <= roundings * bound.binv))
        return "the inverse Jacobian of element " + string_int(k) + " is not that of the mesh";
  }
  // Row v must hold exactly the vertices that share an element with v (and v last,
  // checked before): the rows are strictly ascending, so it is enough that every
  // column is such a vertex and that the row has as many as there are.
  const auto n = static_cast<std::size_t>(mesh.nver);
  module_conver3d::vertex_elements around(mesh.nel, mesh.nver, mesh.mm);
  std::vector<int> shares(n + 1, 0), listed(n + 1, 0);
  for (int self = 1; self <= mesh.nver; ++self) {
    const auto v = static_cast<std::size_t>(self);
    const int count = around.neighbours(self, [&](int w, int) { shares[static_cast<std::size_t>(w)] = self; });
    const int from = mesh.ib(v), to = mesh.ib(v + 1) - 1;  // the row without its diagonal
    for (int p = from + 1; p <= to; ++p) {
      const int c = mesh.jb(static_cast<std::size_t>(p));
      if (shares[static_cast<std::size_t>(c)] != self)
        return "the pattern holds vertex " + string_int(c) + " in the row of vertex " + string_int(self) +
               ", which shares no element with it";
      listed[static_cast<std::size_t>(c)] = self;
    }
    if (to - from == count) continue;
    std::string lacking;
    around.neighbours(self, [&](int w, int k) {
      if (lacking.empty() && listed[static_cast<std::size_t>(w)] != self)
        lacking = "the pattern lacks vertex " + string_int(w) + " in the row of vertex " + string_int(self) +
                  " (element " + string_int(k) + ")";
    });
    if (!lacking.empty()) return lacking;
  }
  return {};
}

}  // namespace

std::string check_cache(const malla_3dp1& mesh) {
  const auto nver = static_cast<std::size_t>(mesh.nver);
  if (mesh.ib.size() != nver + 1 || mesh.jb.size() != static_cast<std::size_t>(mesh.nemm) ||
      mesh.det.size() != static_cast<std::size_t>(mesh.nel) || mesh.binv.size() != 9 * mesh.det.size())
    return "its sizes do not fit the mesh";
  if (mesh.ib(1) != 0) return "the first row pointer is not 0";
  if (mesh.ib(nver + 1) != mesh.nemm) return "the last row pointer is not the entry count";
  for (std::size_t i = 1; i <= nver; ++i) {
    const int from = mesh.ib(i), to = mesh.ib(i + 1);
    if (to <= from || to > mesh.nemm) return "the row pointers of vertex " + string_int(static_cast<long long>(i)) + " are not increasing";
    if (mesh.jb(static_cast<std::size_t>(to)) != static_cast<int>(i))
      return "row " + string_int(static_cast<long long>(i)) + " does not end with its own vertex";
    int previous = 0;
    for (int p = from + 1; p < to; ++p) {
      const int c = mesh.jb(static_cast<std::size_t>(p));
      if (c <= previous || c < 1 || c > mesh.nver || c == static_cast<int>(i))
        return "row " + string_int(static_cast<long long>(i)) + " holds column " + string_int(c);
      previous = c;
    }
  }
  for (std::size_t k = 1; k <= mesh.det.size(); ++k)
    if (!(mesh.det(k) > 1e-15) || !std::isfinite(mesh.det(k)))
      return "the determinant of element " + string_int(static_cast<long long>(k)) + " is not positive";
  for (const double v : mesh.binv.vec())
    if (!std::isfinite(v)) return "an inverse Jacobian is not finite";
  return cache_against_mesh(mesh);
}

namespace {
void say_not_stored(const std::string& file, const std::string& why) {
  std::cout << "leema3d (" << file << "), the preprocessing cannot be stored in the mesh file (" << why
            << "): the run goes on without it" << std::endl;
}
}  // namespace

void leema3d(std::string_view fichma, mesh_form form, malla_3dp1& mesh, cache_reading reading,
             cache_storing storing) {
  const std::string file(module_convers::trim(fichma));
  mesh = malla_3dp1{};
  // Noted before the file is opened: a file put in its place after this is not the one
  // read, and the preprocessing is then not stored into it.
  const auto identity = identity_of(file);
  const cache_read cache = form == mesh_form::text ? read_mfm(file, mesh) : read_mum(file, mesh);
  if (cache.unreadable && reading == cache_reading::strict)
    module_report::fail("leema3d/read (" + file + "), what follows the subdomain references is not a stored "
                        "preprocessing (" + cache.fault + "): remove it to have the preprocessing computed");
  check_mesh(file, mesh);
  mesh.source.file = file;
  mesh.source.identity = identity;
  mesh.source.form = form;
  mesh.source.cache_damaged = cache.state == cache_state::damaged;
  std::string fault = cache.fault;
  if (cache.state == cache_state::present) {
    fault = check_cache(mesh);
    if (fault.empty()) return;
  }
  if (cache.state != cache_state::absent)
    std::cout << "leema3d (" << file << "), the stored preprocessing is not valid (" << fault
              << "): it is computed again" << std::endl;
  mesh.det.deallocate();
  mesh.binv.deallocate();
  mesh.ib.deallocate();
  mesh.jb.deallocate();
  module_conver3d::conver3d(mesh.nel, mesh.nver, mesh.mm, mesh.z, mesh.nemm, mesh.det, mesh.binv, mesh.ib,
                            mesh.jb);
  mesh.source.keep = cache.state == cache_state::absent && identity ? identity->size : cache.mesh_end;
  mesh.source.store_due = true;
  if (storing == cache_storing::now) store_preprocessing(mesh);
}

void store_preprocessing(malla_3dp1& mesh) {
  if (!mesh.source.store_due) return;
  mesh.source.store_due = false;
  if (const std::string why = store_cache(mesh.source, mesh); !why.empty()) say_not_stored(mesh.source.file, why);
}

void note_short_records(const malla_3dp1& mesh) {
  if (mesh.source.cache_damaged)
    std::cout << "Mesh file " << mesh.source.file
              << ": what follows its subdomain references could not be read as a stored preprocessing; its records "
                 "may be short, so that a value of the preprocessing was taken for a subdomain reference"
              << std::endl;
}

void read_unv(std::string_view fichma, malla_3dp1& mesh) {
  const std::string file(module_convers::trim(fichma));
  mesh = malla_3dp1{};
  auto u = module_readunv::readunv(file);
  if (u.mm.extent1() != 4 || u.nrc.extent1() != 4 || u.nra.extent1() != 6 || u.z.extent1() != 3)
    module_report::fail("readunv (" + file + "), the universal file holds no linear-tetrahedron mesh (" +
                        string_int(static_cast<long long>(u.mm.extent1())) + " vertices per element, dimension " +
                        string_int(u.dim) + ")");
  mesh.nel = u.nel;
  mesh.nver = u.nver;
  mesh.mm = std::move(u.mm);
  mesh.nrc = std::move(u.nrc);
  mesh.nra = std::move(u.nra);
  mesh.nrv = std::move(u.nrv);
  mesh.z = std::move(u.z);
  mesh.nsd = std::move(u.nsd);
  check_mesh(file, mesh);
  module_conver3d::conver3d(mesh.nel, mesh.nver, mesh.mm, mesh.z, mesh.nemm, mesh.det, mesh.binv, mesh.ib,
                            mesh.jb);
}

void read_mesh(std::string_view fichma, malla_3dp1& mesh) {
  const auto extension = kernel2d::file_extension(fichma);
  if (!extension) module_report::stop("Mesh file has not extension: unable to identify mesh format");
  if (*extension == "mfm")
    leema3d(fichma, mesh_form::text, mesh, cache_reading::repair, cache_storing::deferred);
  else if (*extension == "mum")
    leema3d(fichma, mesh_form::binary, mesh, cache_reading::repair, cache_storing::deferred);
  else if (*extension == "unv")
    read_unv(fichma, mesh);
  else
    kernel2d::unrecognized_mesh_extension(fichma, *extension);
}

reference_sets references_of(const malla_3dp1& mesh) {
  reference_sets s;
  s.faces.insert(mesh.nrc.vec().begin(), mesh.nrc.vec().end());
  s.edges.insert(mesh.nra.vec().begin(), mesh.nra.vec().end());
  s.domains.insert(mesh.nsd.begin(), mesh.nsd.end());
  return s;
}

void warn_absent(std::string_view what, std::span<const int> refs, const std::set<int>& present) {
  std::set<int> told;
  for (const int r : refs)
    if (r != 0 && !present.contains(r) && told.insert(r).second)
      std::cout << "Warning: " << what << " reference " << r << " is not in the mesh" << std::endl;
}

}  // namespace kernel3d
