#include "malla_2dp1.hpp"

#include <array>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <new>
#include <span>
#include <string>
#include <vector>

#include "allocation.hpp"
#include "free_format.hpp"
#include "mesh.hpp"
#include "module_convers.hpp"
#include "module_report.hpp"
#include "sequential_records.hpp"
#include "value_stream.hpp"

namespace kernel2d {
namespace {

using module_convers::string_int;

std::string name_of(std::string_view fichma) { return std::string(module_convers::trim(fichma)); }

// A real out of range is named with its line (`line`: lines taken by the read).
[[noreturn]] void read_failure(const std::string& file, std::string_view what, int status, long long line = 0) {
  if (status == free_format::non_finite_status)
    module_report::fail("leema/read (" + file + "), " + std::string(what) + ", not a finite number on line " +
                        string_int(line));
  if (status == free_format::unset_status)
    module_report::fail("leema/read (" + file + "), " + std::string(what) +
                        ", values left unset by a slash or an empty value on line " + string_int(line));
  // Text that is not a number is named with its line too; the end of the file is not.
  module_report::fail("leema/read (" + file + "), " + std::string(what) + ", #" + string_int(status) +
                      (line > 0 && status != free_format::eof_status ? " on line " + string_int(line) : ""));
}


void allocate_mesh(malla_2dp1& mesh) {
  allocate_or_halt(mesh.mm, "mm", mesh.nel, 3, mesh.nel);
  allocate_or_halt(mesh.nra, "nra", mesh.nel, 3, mesh.nel);
  allocate_or_halt(mesh.nrv, "nrv", mesh.nel, 3, mesh.nel);
  allocate_or_halt(mesh.nsd, "nsd", mesh.nel, mesh.nel);
  allocate_or_halt(mesh.z, "z", mesh.nver, 2, mesh.nver);
}

[[noreturn]] void record_length_failure(const std::string& file, std::string_view what, std::size_t bytes,
                                        std::size_t expected) {
  module_report::fail("leema/read (" + file + "), " + std::string(what) + " holds " + string_int(static_cast<long long>(bytes)) +
                      " bytes, not the " + string_int(static_cast<long long>(expected)) + " of the header's counts");
}

// A header of eight values says which mesh the file holds: one of another kind (a
// tetrahedral or an edge mesh) would be read as nonsense triangles.
void check_kind(const std::string& file, bool binary) {
  std::array<int, 8> header{};
  if (!mesh::read_full_header(file, binary, header)) return;
  if (const std::string why = mesh::kind_mismatch(header, 2, 3); !why.empty())
    module_report::fail("leema/read (" + file + "), header: " + why);
}

void check_counts(const std::string& file, int nel, int nver) {
  if (nel < 0 || nver < 0)
    module_report::fail("leema/read (" + file + "), header: nel = " + string_int(nel) +
                        " and nver = " + string_int(nver) + " must not be negative");
}

// ---- mfm: free-format values; each read starts on a new line -------------------------

void read_mfm(malla_2dp1& mesh, const std::string& file, mesh_header header) {
  std::ifstream in(file);
  if (!in)
    module_report::fail("leema/open (" + file + "), the mesh file cannot be opened: " +
                        std::strerror(errno));
  int nel = 0, nnod = 0, nver = 0;
  free_format::reader reader(in);
  const int head = header == mesh_header::nel_nnod_nver ? reader(nel, nnod, nver) : reader(nel, nver);
  if (head != 0) read_failure(file, "header", head, reader.line());
  if (reader.unset() > 0) read_failure(file, "header", free_format::unset_status, reader.line());
  check_kind(file, false);
  check_counts(file, nel, nver);

  // Every value takes at least one character: a file too small to hold the body ends
  // early, and is reported before arrays of the header's size are allocated.
  std::error_code ec;
  const auto bytes = std::filesystem::file_size(file, ec);
  const auto needed = 10ULL * static_cast<unsigned long long>(nel) + 2ULL * static_cast<unsigned long long>(nver);
  if (!ec && needed > bytes) read_failure(file, "the file ends before the mesh body", free_format::eof_status);

  mesh.nel = nel;
  mesh.nver = nver;
  allocate_mesh(mesh);

  // The body is one read: mm, nra, nrv (each 3 x nel), then z (2 x nver); the
  // subdomain references are the next read.
  value_stream values(in);
  values.start_at(reader.line());
  int status = values.read(mesh.mm.data(), mesh.mm.size());
  if (status == 0) status = values.read(mesh.nra.data(), mesh.nra.size());
  if (status == 0) status = values.read(mesh.nrv.data(), mesh.nrv.size());
  if (status == 0) status = values.read(mesh.z.data(), mesh.z.size());
  if (status == 0) status = values.end_read();
  if (status != 0) read_failure(file, "mesh body", status, values.lines());
  status = values.read(mesh.nsd.data(), mesh.nsd.size());
  if (status == 0) status = values.end_read();
  if (status != 0) read_failure(file, "subdomain references", status, values.lines());
}

// ---- mum: three records framed by their lengths -------------------------------------

void read_mum(malla_2dp1& mesh, const std::string& file, mesh_header header) {
  sequential_records::input in(file);
  if (!in.is_open())
    module_report::fail("leema/open (" + file + "), the mesh file cannot be opened: " +
                        std::strerror(errno));
  sequential_records::record record;
  std::array<int, 3> counts{};
  const std::size_t items = header == mesh_header::nel_nnod_nver ? 3 : 2;
  int status = in.read(record);
  if (status == 0 && !record.get(std::span<int>(counts.data(), items))) status = free_format::eof_status;
  if (status != 0) read_failure(file, "header record", status);
  check_kind(file, true);
  const int nel = counts[0], nver = counts[items - 1];
  check_counts(file, nel, nver);

  // The body record is read before the arrays of the header's size are allocated: a
  // file that ends early is reported, not allocated for.
  status = in.read(record);
  const std::size_t n3 = 3 * static_cast<std::size_t>(nel);
  const std::size_t body_bytes = 4 * 3 * n3 + 8 * 2 * static_cast<std::size_t>(nver);
  if (status == 0 && record.size() < body_bytes) status = free_format::eof_status;
  if (status != 0) read_failure(file, "mesh body record", status);
  // A longer record is another layout, whose values would be taken for these.
  if (record.size() != body_bytes) record_length_failure(file, "mesh body record", record.size(), body_bytes);
  mesh.nel = nel;
  mesh.nver = nver;
  allocate_mesh(mesh);
  const bool body = record.get(std::span<int>(mesh.mm.data(), n3)) && record.get(std::span<int>(mesh.nra.data(), n3)) &&
                    record.get(std::span<int>(mesh.nrv.data(), n3)) &&
                    record.get(std::span<double>(mesh.z.data(), mesh.z.size()));
  if (!body) read_failure(file, "mesh body record", free_format::eof_status);
  if (const std::string bad = mesh::check_finite_coordinates(file, mesh.z); !bad.empty())
    module_report::fail("leema/read, " + bad);

  status = in.read(record);
  if (status == 0 && !record.get(std::span<int>(mesh.nsd.data(), mesh.nsd.size()))) status = free_format::eof_status;
  if (status != 0) read_failure(file, "subdomain reference record", status);
  if (record.size() != 4 * mesh.nsd.size())
    record_length_failure(file, "subdomain reference record", record.size(), 4 * mesh.nsd.size());
}

}  // namespace

void leema(malla_2dp1& mesh, std::string_view fichma, int format, mesh_header header) {
  std::cout << (header == mesh_header::nel_nnod_nver ? "Loading the mesh..." : "Loading the mesh")
            << std::endl;
  const std::string file = name_of(fichma);
  if (format == 1)
    read_mfm(mesh, file, header);
  else if (format == 2)
    read_mum(mesh, file, header);
  else
    return;
  check_vertex_numbers(mesh, file);
}

void check_vertex_numbers(const malla_2dp1& mesh, std::string_view source) {
  if (const std::string message = mesh::check_vertex_numbers(source, mesh.mm, mesh.nver); !message.empty())
    module_report::fail("leema, " + message);
}

}  // namespace kernel2d
