/*
 * Reads the mesh and the nodal temperature of a run, choosing the reader by the file's extension.
 * read_mesh sends .mfm and .mum files to leema with a form number, and .unv files to read_unv,
 * which keeps the first two coordinate rows and then checks the vertex numbers. read_temperature
 * empties teta and hands the trimmed name to read_mff or read_vtu. read_mff reads the count and
 * then the values as free-format text. read_vtu takes the Temperature point data through the VTK
 * reader. Both require the count to equal nver, and they stop or fail otherwise.
 */
#include "mesh_input.hpp"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

#include "free_format.hpp"
#include "lib_vtk_io_read.hpp"
#include "module_convers.hpp"
#include "module_readunv.hpp"
#include "module_report.hpp"
#include "run_files.hpp"

namespace kernel2d {

namespace {

void read_unv(const std::string& file, malla_2dp1& mesh) {
  // The mesh is reset first, so no field of a mesh read earlier survives into this one.
  mesh = malla_2dp1{};
  auto u = module_readunv::readunv(file);
  // The mesh must have 3 vertices and 3 edge references per element and at least 2 coordinate
  // rows, or the run fails with the vertex count and dimension found.
  if (u.mm.extent1() != 3 || u.nra.extent1() != 3 || u.z.extent1() < 2)
    module_report::fail("readunv (" + file + "), the universal file holds no linear-triangle mesh (" +
                        module_convers::string_int(static_cast<long long>(u.mm.extent1())) +
                        " vertices per element, dimension " + module_convers::string_int(u.dim) + ")");
  mesh.nel = u.nel;
  mesh.nver = u.nver;
  mesh.mm = std::move(u.mm);
  mesh.nra = std::move(u.nra);
  mesh.nrv = std::move(u.nrv);
  mesh.nsd = std::move(u.nsd);
  // Coordinates with a third row (a mesh written in 3D) keep only x and y. For example, z of
  // extent (3, nver) becomes (2, nver).
  if (u.z.extent1() == 2) {
    mesh.z = std::move(u.z);
  } else {
    mesh.z.allocate(2, u.z.extent2());
    for (std::size_t v = 1; v <= u.z.extent2(); ++v) {
      mesh.z(1, v) = u.z(1, v);
      mesh.z(2, v) = u.z(2, v);
    }
  }
  // The vertex numbers are checked only once every array of the mesh is in place.
  check_vertex_numbers(mesh, file);
}

// The count, the first value of the file, read from its text up to the separator after
// it: a one-record file holds every value on that line, which the values' read takes
// again.
int read_count(std::istream& in, int& n) {
  // Blank, tab, CR and LF separate values. A comma or slash also ends the count.
  const auto separator = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  std::string head;
  char c = 0;
  // Leading separators are skipped, and the first other character starts the count.
  while (in.get(c))
    if (!separator(c)) {
      head += c;
      break;
    }
  // The closing character is kept, so read_text sees where the value ends. For "3 1.0 2.0", head
  // is "3 ".
  while (in.get(c)) {
    head += c;
    if (separator(c) || c == ',' || c == '/') break;
  }
  // Returns read_text's status, with 0 meaning the count was read into n.
  return free_format::read_text(head, {&n});
}

void read_mff(const std::string& file, int nver, fem::array1<double>& teta) {
  std::ifstream in(file);
  if (!in) module_report::fail("read_temperature/open (" + file + "), the temperature file cannot be opened");
  int n = 0;
  if (const int status = read_count(in, n); status != 0)
    module_report::fail("read_temperature/read (" + file + "), count, #" + module_convers::string_int(status));
  // A count other than the mesh's vertex count stops before any value is read.
  if (n != nver) module_report::stop("Error (temperature): nverteta /= nver");
  // Each value takes a character at least: a file too small for the count ends where
  // the read would, before room is made for the values.
  std::error_code ec;
  // If the size cannot be found, ec is set and the check is skipped, leaving the read to report. A
  // count of 1000000 in a 20-byte file fails here without allocating.
  if (const auto bytes = std::filesystem::file_size(file, ec); !ec && bytes < static_cast<std::uintmax_t>(n))
    module_report::fail("read_temperature/read (" + file + "), values, #" +
                        module_convers::string_int(free_format::eof_status));
  teta.allocate(static_cast<std::size_t>(n));
  // The stream is rewound after the count's read and its flags are cleared, because the values'
  // read starts again at the count.
  in.clear();
  in.seekg(0);
  std::vector<free_format::target> targets;
  targets.reserve(static_cast<std::size_t>(n) + 1);
  // The count is the first target, so the n values follow it in the same free-format read.
  targets.emplace_back(&n);
  for (auto& t : teta) targets.emplace_back(&t);
  free_format::reader values(in);
  // A non-finite value is reported with its line. Any other nonzero status is reported by number.
  if (const int status = values.read(targets); status == free_format::non_finite_status)
    module_report::fail("read_temperature/read (" + file + "), values, not a finite number on line " +
                        module_convers::string_int(values.line()));
  else if (status != 0)
    module_report::fail("read_temperature/read (" + file + "), values, #" + module_convers::string_int(status));
}

void read_vtu(const std::string& file, int nver, fem::array1<double>& teta) {
  namespace vtk = lib_vtk_io_read;
  // The text is printed before the file is opened.
  std::cout << "Reading a VTU binary file for temperature..." << std::endl;
  int pieces = 0;
  if (vtk::vtk_ini_xml_read("Binary", file, "UnstructuredGrid", pieces) != 0)
    module_report::stop("Error (temperature): unable open vtu file");
  // Every stop after a successful open closes the XML read first.
  const auto stop = [](std::string_view text) {
    vtk::vtk_end_xml_read();
    module_report::stop(text);
  };
  // Only a single piece is read.
  if (pieces > 1) stop("Error (temperature): too many pieces");
  teta.deallocate();
  int count = 0, components = 0;
  if (vtk::vtk_var_xml_r8_read("node", count, components, "Temperature", teta) != 0)
    stop("Error (temperature): unable to read pointdata");
  if (count != nver) stop("Error (temperature): nverteta /= nver");
  // A vector field is reported with its component count, so it ends through fail after closing
  // rather than through the fixed stop text.
  if (components != 1) {
    vtk::vtk_end_xml_read();
    module_report::fail("read_temperature (" + file + "), the point data Temperature has " +
                        module_convers::string_int(components) + " components, not 1");
  }
  // The close is checked before the values are examined.
  if (vtk::vtk_end_xml_read() != 0) module_report::stop("Error (temperature): close");
  // Binary values can be anything: a temperature must be a number.
  for (std::size_t v = 1; v <= teta.size(); ++v)
    if (!std::isfinite(teta(v)))
      module_report::fail("read_temperature (" + file + "), point data Temperature, the value at vertex " +
                          module_convers::string_int(static_cast<long long>(v)) + " is not a finite number");
}

}  // namespace

// The extension is taken from the name as given, and the reader gets the name trimmed.
void read_mesh(std::string_view fichma, malla_2dp1& mesh, mesh_header header) {
  const auto extension = file_extension(fichma);
  if (!extension) module_report::stop("Mesh file has not extension: unable to identify mesh format");
  const std::string file(module_convers::trim(fichma));
  if (*extension == "mfm")
    leema(mesh, file, 1, header);
  else if (*extension == "mum")
    leema(mesh, file, 2, header);
  else if (*extension == "unv")
    read_unv(file, mesh);
  else
    unrecognized_mesh_extension(file, *extension);
}

// The message names the extension and the trimmed file, lists the readable formats, and gives a
// route from a mesh generator.
void unrecognized_mesh_extension(std::string_view fichma, std::string_view extension, std::string_view readable) {
  // A user with a mesh generator's own file needs the way in, not only the refusal.
  module_report::stop("Unrecognized mesh file extension \"" + std::string(extension) + "\" (" +
                      std::string(module_convers::trim(fichma)) + "): meshes are read from " + std::string(readable) +
                      " files; from a mesh generator, export a universal file (.unv) and convert it with "
                      "scripts/convert-unv (docs/formats.md, \"Mesh files\")");
}

void read_temperature(std::string_view fichteta, int nver, fem::array1<double>& teta,
                      std::string_view unrecognized) {
  // teta is emptied before any check, so it never keeps a field from an earlier call.
  teta.deallocate();
  const auto extension = file_extension(fichteta);
  if (!extension) module_report::stop("Error (temperature): file has not extension");
  const std::string file(module_convers::trim(fichteta));
  if (*extension == "mff")
    read_mff(file, nver, teta);
  else if (*extension == "vtu")
    read_vtu(file, nver, teta);
  else
    module_report::stop(unrecognized);
}

}  // namespace kernel2d
