/*
 * Writes a mesh of one cell type and its fields as a binary VTU file through lib_vtk_io. writevtu
 * and writevtu4 do everything in one call: cell table lookup, size and value checks, points,
 * cells, one data section with one field, then closing. The incremental calls keep the mesh sizes
 * and the file name in the file-scope `inc`, so they must come in the order vtu_open,
 * vtu_write_mesh, data sections, vtu_close. Any failed step after the file is opened ends the run
 * through stop_writing or guarded, both of which call lib_vtk_io::vtk_abort_xml first.
 */
#include "module_writevtu.hpp"

#include <algorithm>
#include <cmath>
#include <iostream>
#include <ranges>

#include "module_convers.hpp"
#include "module_report.hpp"

namespace module_writevtu {
namespace {
using lib_vtk_io::E_IO;

// One cell kind. lnn is the number of rows of mm read per cell and sets the offsets, dim sets the
// rows of z and the vector width, and ctype is the type code written for every cell.
struct cell_row {
  std::string_view name;
  std::int32_t dim, lnv, lnn, lne, lnf;
  std::int8_t ctype;
};
// cell_type scans this table for an exact lower-case name. For example, "tetra2" gives lnn 10, so
// mm needs 10 rows, and dim 3, so z needs 3 rows.
constexpr cell_row cell_table[] = {
    {"hexahedron", 3, 8, 8, 12, 6, 12}, {"line", 1, 2, 2, 1, 0, 3},
    {"pyramid", 3, 5, 5, 8, 5, 14},     {"quad", 2, 4, 4, 4, 1, 9},
    {"tetra", 3, 4, 4, 6, 4, 10},       {"tetra2", 3, 4, 10, 6, 4, 24},
    {"triangle", 2, 3, 3, 3, 1, 5},     {"triangle2", 2, 3, 6, 3, 1, 22},
    {"wedge", 3, 6, 6, 9, 5, 13}};

// Only the character ' ' is trimmed, not TAB. An empty or all-blank text gives an empty view, and
// "ab  " gives "ab".
std::string_view trim_right(std::string_view text) {
  const auto end = text.find_last_not_of(' ');
  return end == std::string_view::npos ? std::string_view{} : text.substr(0, end + 1);
}

// Lower case with trailing blanks ignored; leading blanks count.
std::string word(std::string_view text) { return lcase(trim_right(text)); }

// std::endl flushes, so each message appears before the slower write that follows it.
void progress(std::string_view text) { std::cout << ' ' << text << std::endl; }

// Ends the run on a failure while the file is open: the unfinished file goes first.
[[noreturn]] void stop_writing(const std::string& message) {
  // The abort comes before the stop so that the writer is dealt with while the run is still alive.
  lib_vtk_io::vtk_abort_xml();
  module_report::stop(message);
}

// A failed step of the writer, named with its file.
void check(E_IO status, std::string_view routine, std::string_view step, std::string_view file) {
  // A status of 0 is success. Any other status gives a message such as "writeVTU/vtk_var_xml
  // (out.vtu), #5".
  if (status != 0)
    stop_writing(std::string(routine) + "/" + std::string(step) + " (" + std::string(file) +
                 "), #" + std::to_string(status));
}

// Runs a step of the writer; whatever ends the run on the way removes the open file.
template <class Body>
void guarded(Body&& body) {
  // Whatever the body throws is handed to lib_vtk_io::vtk_abort_xml and then rethrown unchanged,
  // so callers see the same exception.
  try {
    body();
  } catch (...) {
    lib_vtk_io::vtk_abort_xml();
    throw;
  }
}

// The counts must lie within the arrays: nothing is read outside them.
void check_mesh(std::string_view routine, std::string_view file, std::int32_t nel,
                std::int32_t nnod, const fem::array2<int>& mm, const fem::array2<double>& z,
                std::size_t rows_needed, std::int32_t lnn) {
  const std::string where = std::string(routine) + "/mesh (" + std::string(file) + "): ";
  // Negative counts are refused before they are cast to size_t below, where they would become
  // huge.
  if (nel < 0 || nnod < 0)
    module_report::stop(where + "negative counts, nel = " + std::to_string(nel) +
                        ", nnod = " + std::to_string(nnod));
  // z holds one column per node. For example, nnod 100 in three dimensions needs at least 3 by
  // 100.
  if (z.extent1() < rows_needed || z.extent2() < static_cast<std::size_t>(nnod))
    module_report::stop(where + "z has " + std::to_string(z.extent1()) + " rows and " +
                        std::to_string(z.extent2()) + " columns; " + std::to_string(rows_needed) +
                        " rows and " + std::to_string(nnod) + " columns are needed");
  // mm holds one column per cell with at least lnn rows. Extra rows are allowed and are skipped
  // through the stride.
  if (mm.extent1() < static_cast<std::size_t>(lnn) || mm.extent2() < static_cast<std::size_t>(nel))
    module_report::stop(where + "mm has " + std::to_string(mm.extent1()) + " rows and " +
                        std::to_string(mm.extent2()) + " columns; " + std::to_string(lnn) +
                        " rows and " + std::to_string(nel) + " columns are needed");
}

// A result is never written with a value that is not a number a reader can use: a
// field that is not finite (or, in a float32 file, beyond single precision) ends the run
// naming the field, the value and its place, and the unfinished file goes.
void check_field(std::string_view routine, std::string_view file, std::string_view name,
                 std::span<const double> field, std::int64_t needed, bool single) {
  if (static_cast<std::int64_t>(field.size()) < needed)
    stop_writing(std::string(routine) + "/field (" + std::string(file) + "): " +
                 std::string(trim_right(name)) + " has " + std::to_string(field.size()) +
                 " values; " + std::to_string(needed) + " are needed");
  // A negative `needed` reads nothing instead of wrapping around when cast to size_t.
  for (std::size_t i = 0; i < static_cast<std::size_t>(std::max<std::int64_t>(needed, 0)); ++i) {
    const double v = field[i];
    // A double such as 1e39 is finite, but it becomes infinity as a float, so only float32 files
    // refuse it. In float64 files, only NaN and infinity stop the run.
    const bool finite = single ? std::isfinite(static_cast<float>(v)) : std::isfinite(v);
    if (!finite)
      stop_writing(std::string(routine) + "/field (" + std::string(file) + "): " +
                   std::string(trim_right(name)) + " value " + std::to_string(i + 1) + " is " +
                   module_convers::string_dbl(v) +
                   (std::isfinite(v) ? ", beyond single precision" : ", not a finite number"));
  }
}

// A lazy view that converts each double to Real when it is read. No converted copy of the field is
// built.
template <class Real, class View>
auto as(View&& view) {
  return std::forward<View>(view) | std::views::transform([](double v) { return static_cast<Real>(v); });
}

// Points: rows 1 and 2 of z and zeros when flat, rows 1 to 3 otherwise.
template <class Real>
E_IO write_points(std::int32_t nel, std::int32_t nnod, const fem::array2<double>& z, bool flat) {
  // z is stored column after column, so one coordinate of successive nodes lies `rows` doubles
  // apart, starting at that coordinate's row.
  const double* p = z.data();
  const std::size_t rows = z.extent1();
  const auto n = static_cast<std::size_t>(nnod);
  auto x = as<Real>(lib_vtk_io::strided(p, n, rows));
  // The pointer moves to the next row only when there are points, so an empty z is never indexed
  // past its start.
  auto y = as<Real>(lib_vtk_io::strided(p + (n > 0 ? 1 : 0), n, rows));
  // Flat meshes get a zero third coordinate, because VTK points always have three coordinates.
  if (flat) return lib_vtk_io::vtk_geo_xml(nnod, nel, x, y, lib_vtk_io::repeated(Real{0}, n));
  return lib_vtk_io::vtk_geo_xml(nnod, nel, x, y, as<Real>(lib_vtk_io::strided(p + (n > 0 ? 2 : 0), n, rows)));
}

// Cells: 0-based connectivity, offsets lnn·i, one type for all.
E_IO write_cells(std::int32_t nel, const fem::array2<int>& mm, std::int32_t lnn, std::int8_t ctype) {
  const int* p = mm.data();
  const auto rows = static_cast<std::int64_t>(mm.extent1());
  // Entry i belongs to cell i/lnn and local node i%lnn, and the 1-based node number becomes
  // 0-based. With lnn 4, rows 4 and i 6, the entry read is p[1*4+2], which is mm(3,2), and then 1
  // is subtracted.
  auto connect = std::views::iota(std::int64_t{0}, std::int64_t{lnn} * nel) |
                 std::views::transform([p, rows, lnn](std::int64_t i) -> std::int32_t {
                   return p[(i / lnn) * rows + i % lnn] - 1;
                 });
  // End offsets of the cells, lnn·1 to lnn·nel. With nel 3 and lnn 4, they are 4, 8 and 12.
  auto offsets = std::views::iota(std::int64_t{1}, std::int64_t{nel} + 1) |
                 std::views::transform([lnn](std::int64_t i) { return static_cast<std::int32_t>(lnn * i); });
  return lib_vtk_io::vtk_con_xml(nel, connect, offsets,
                                 lib_vtk_io::repeated(ctype, static_cast<std::size_t>(nel)));
}

// One field of n items: scalar, or vector of d interleaved components stored with 3.
template <class Real>
E_IO write_field(std::int32_t n, std::span<const double> field, std::string_view name, bool vector,
                 std::int32_t d) {
  // Vector components lie d apart. With d 3 and n 2, the field x1,y1,z1,x2,y2,z2 gives x from
  // indices 0 and 3.
  const auto count = static_cast<std::size_t>(n);
  const std::string var(trim_right(name));
  if (!vector) return lib_vtk_io::vtk_var_xml(n, var, as<Real>(field.first(count)));
  const double* p = field.data();
  auto x = as<Real>(lib_vtk_io::strided(p, count, static_cast<std::size_t>(d)));
  auto y = as<Real>(lib_vtk_io::strided(p + (count > 0 ? 1 : 0), count, static_cast<std::size_t>(d)));
  // A two-component vector is written with a zero third component.
  if (d == 2) return lib_vtk_io::vtk_var_xml(n, var, x, y, lib_vtk_io::repeated(Real{0}, count));
  return lib_vtk_io::vtk_var_xml(
      n, var, x, y, as<Real>(lib_vtk_io::strided(p + (count > 0 ? 2 : 0), count, static_cast<std::size_t>(d))));
}

// writevtu and writevtu4: the same steps, float64 or float32 values.
template <class Real>
void write_file(std::int32_t nel, std::int32_t nnod, const fem::array2<int>& mm,
                const fem::array2<double>& z, std::string_view cell_name,
                std::span<const double> field, std::string_view field_name,
                std::string_view field_kind, std::string_view location, std::string_view filename,
                const lib_vtk_io::data_attributes& attributes) {
  // twin selects the float32 variant. It changes only the stored type and the messages.
  constexpr bool twin = std::is_same_v<Real, float>;
  constexpr std::string_view routine = twin ? "writeVTU4" : "writeVTU";
  const std::string file(trim_right(filename));
  std::int32_t dim = 0, lnv = 0, lnn = 0, lne = 0, lnf = 0;
  std::int8_t ctype = 0;
  // An unknown cell name stops the run before any file is opened.
  if (cell_type(cell_name, dim, lnv, lnn, lne, lnf, ctype) != 0)
    module_report::stop("writeVTU: cell_type error");
  check_mesh(routine, file, nel, nnod, mm, z, dim == 3 ? 3 : 2, lnn);
  // In float32 files, every coordinate must fit single precision. This is checked before opening,
  // so a plain stop is enough.
  if (twin)
    for (std::size_t j = 1; j <= static_cast<std::size_t>(nnod); ++j)
      for (std::size_t i = 1; i <= (dim == 3 ? 3u : 2u); ++i)
        if (!std::isfinite(static_cast<float>(z(i, j))))
          module_report::stop(std::string(routine) + "/points (" + file + "): coordinate " + std::to_string(i) +
                              " of point " + std::to_string(j) + " is " + module_convers::string_dbl(z(i, j)) +
                              ", beyond single precision");
  progress("Writing a VTU binary file...");
  progress("Saving mesh data...");
  // From here on, failures go through stop_writing or guarded so that the open file is aborted.
  if (lib_vtk_io::vtk_ini_xml("BINARY", filename, "UnstructuredGrid") != 0)
    stop_writing("writeVTU: vtk_ini_xml error");
  guarded([&] {
    // Lines, triangles and quads are written with zero third coordinates.
    const bool flat = dim <= 2;
    if (write_points<Real>(nel, nnod, z, flat) != 0)
      stop_writing(flat ? "writeVTU: vtk_geo_xml error 1" : "writeVTU: vtk_geo_xml error 2");
    if (write_cells(nel, mm, lnn, ctype) != 0) stop_writing("writeVTU: vtk_con_xml error");

    progress("Saving field data...");
    // The location is matched in lower case with trailing blanks dropped. Leading blanks still
    // count, so " node" is refused.
    const std::string where = word(location);
    const bool cell = where == "cell";
    if (!cell && where != "node") stop_writing(twin ? "Not implemented" : "Not implemented (close)");
    const std::int32_t n = cell ? nel : nnod;
    const char* word_location = cell ? "cell" : "node";
    check(lib_vtk_io::vtk_dat_xml(word_location, "OPEN", attributes), routine, "vtk_dat_xml", file);
    const std::string kind = word(field_kind);
    const bool vector = kind == "vector";
    // A vector field needs a cell dimension of 2 or 3 to know its width.
    if ((!vector && kind != "scalar") || (vector && dim != 2 && dim != 3))
      stop_writing(twin ? "Not implemented" : cell ? "Not implemented (cell)" : "Not implemented (node)");
    // For example, a node vector field with nnod 100 and dim 2 needs 200 values.
    check_field(routine, file, field_name, field, std::int64_t{n} * (vector ? dim : 1), twin);
    check(write_field<Real>(n, field, field_name, vector, dim), routine, "vtk_var_xml", file);
    // The closing order matters: the data section first, then the piece, then vtk_end_xml, which
    // writes the appended data.
    check(lib_vtk_io::vtk_dat_xml(word_location, "CLOSE"), routine, "vtk_dat_xml", file);
    check(lib_vtk_io::vtk_geo_xml_closep(), routine, "vtk_geo_xml_closep", file);
    progress("Saving appended data...");
    check(lib_vtk_io::vtk_end_xml(), routine, "vtk_end_xml", file);
    progress("Done!");
  });
}

// Incremental writer state: sizes of the mesh written last, and the file being written.
struct incremental_state {
  // nl and nd are the cell and node counts of the last mesh written, and they size every later
  // cell or point field. dim is taken from the rows of z, not from the cell table.
  std::int32_t nl = 0, nd = 0, dim = 0, lnv = 0, lnn = 0, lne = 0, lnf = 0;
  std::int8_t ctype = 0;
  std::string file;
};
// There is one incremental state, so only one incremental file can be written at a time.
incremental_state inc;

// Incremental fields are always written as float64, with inc.dim components when they are vectors.
void write_data(std::string_view routine, std::span<const double> field, std::string_view field_name,
                std::string_view field_kind, std::int32_t n, std::string_view label) {
  guarded([&] {
    progress(std::string(label) + std::string(trim_right(field_name)) + "...");
    const std::string kind = word(field_kind);
    const bool vector = kind == "vector";
    if ((!vector && kind != "scalar") || (vector && inc.dim != 2 && inc.dim != 3))
      stop_writing("Not implemented");
    check_field(routine, inc.file, field_name, field, std::int64_t{n} * (vector ? inc.dim : 1), false);
    check(write_field<double>(n, field, field_name, vector, inc.dim), routine, "vtk_var_xml", inc.file);
  });
}

// Opens or closes the point ("node") or cell ("cell") data section of the current file.
void section(std::string_view routine, const char* location, const char* action,
             const lib_vtk_io::data_attributes& attributes) {
  guarded([&] { check(lib_vtk_io::vtk_dat_xml(location, action, attributes), routine, "vtk_dat_xml", inc.file); });
}
}  // namespace

// Only ASCII A to Z are changed; other bytes are left as they are.
std::string lcase(std::string_view text) {
  std::string low(text);
  for (char& c : low)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return low;
}

std::int32_t cell_type(std::string_view cell_name, std::int32_t& dim, std::int32_t& lnv,
                       std::int32_t& lnn, std::int32_t& lne, std::int32_t& lnf, std::int8_t& ctype) {
  std::string_view name = trim_right(cell_name);
  // All-blank input makes find_first_not_of return npos, and std::min then turns it into the size,
  // leaving an empty name.
  name.remove_prefix(std::min(name.find_first_not_of(' '), name.size()));
  const std::string low = lcase(name);
  for (const auto& row : cell_table) {
    // For example, " Tetra2 " matches the row "tetra2".
    if (row.name != low) continue;
    dim = row.dim;
    lnv = row.lnv;
    lnn = row.lnn;
    lne = row.lne;
    lnf = row.lnf;
    ctype = row.ctype;
    return 0;
  }
  // On -1 the outputs keep whatever the caller had in them.
  return -1;
}

void writevtu(std::int32_t nel, std::int32_t nnod, const fem::array2<int>& mm,
              const fem::array2<double>& z, std::string_view cell_name,
              std::span<const double> field, std::string_view field_name,
              std::string_view field_kind, std::string_view location, std::string_view filename,
              const lib_vtk_io::data_attributes& attributes) {
  write_file<double>(nel, nnod, mm, z, cell_name, field, field_name, field_kind, location, filename,
                     attributes);
}

void writevtu4(std::int32_t nel, std::int32_t nnod, const fem::array2<int>& mm,
               const fem::array2<double>& z, std::string_view cell_name,
               std::span<const double> field, std::string_view field_name,
               std::string_view field_kind, std::string_view location, std::string_view filename) {
  // The float32 file is written with empty data attributes.
  write_file<float>(nel, nnod, mm, z, cell_name, field, field_name, field_kind, location, filename, {});
}

void vtu_open(std::string_view filename) {
  // The name is stored before the open so that every later message names the file.
  inc.file = std::string(trim_right(filename));
  if (lib_vtk_io::vtk_ini_xml("BINARY", filename, "UnstructuredGrid") != 0)
    stop_writing("writeVTU: vtk_ini_xml error");
  progress("Writing a VTU binary file " + inc.file + "...");
}

void vtu_write_mesh(std::int32_t nel, std::int32_t nnod, const fem::array2<int>& mm,
                    const fem::array2<double>& z, std::string_view cell_name) {
  guarded([&] {
    inc.nl = nel;
    inc.nd = nnod;
    if (cell_type(cell_name, inc.dim, inc.lnv, inc.lnn, inc.lne, inc.lnf, inc.ctype) != 0)
      stop_writing("writeVTU: cell_type error");
    // This overrides the cell's dimension. Triangles given a z of 3 rows keep row 3 as their z
    // coordinate, and their vector fields take 3 components.
    inc.dim = static_cast<std::int32_t>(z.extent1());
    // Two rows are demanded whatever the cell, since the rows of z now decide the dimension.
    check_mesh("vtu_write_mesh", inc.file, nel, nnod, mm, z, 2, inc.lnn);
    progress("Saving mesh data...");
    const bool flat = inc.dim <= 2;
    if (write_points<double>(nel, nnod, z, flat) != 0)
      stop_writing(flat ? "writeVTU: vtk_geo_xml error 1" : "writeVTU: vtk_geo_xml error 2");
    if (write_cells(nel, mm, inc.lnn, inc.ctype) != 0) stop_writing("writeVTU: vtk_con_xml error");
  });
}

void vtu_begin_pointdata(const lib_vtk_io::data_attributes& attributes) {
  section("vtu_begin_pointdata", "node", "OPEN", attributes);
}

void vtu_write_pointdata(std::span<const double> field, std::string_view field_name,
                         std::string_view field_kind) {
  // Point fields have inc.nd items, the node count of the last mesh.
  write_data("vtu_write_pointdata", field, field_name, field_kind, inc.nd, "Saving pointdata field ");
}

void vtu_end_pointdata() { section("vtu_end_pointdata", "node", "CLOSE", {}); }

void vtu_begin_celldata(const lib_vtk_io::data_attributes& attributes) {
  section("vtu_begin_celldata", "cell", "OPEN", attributes);
}

void vtu_write_celldata(std::span<const double> field, std::string_view field_name,
                        std::string_view field_kind) {
  // Cell fields have inc.nl items, the cell count of the last mesh.
  write_data("vtu_write_celldata", field, field_name, field_kind, inc.nl, "Saving celldata field ");
}

void vtu_end_celldata() { section("vtu_end_celldata", "cell", "CLOSE", {}); }

void vtu_close() {
  // Any data section must be ended before this call, because the piece is closed here and the
  // appended data are written after it.
  guarded([&] {
    check(lib_vtk_io::vtk_geo_xml_closep(), "vtu_close", "vtk_geo_xml_closep", inc.file);
    progress("Saving appended data...");
    check(lib_vtk_io::vtk_end_xml(), "vtu_close", "vtk_end_xml", inc.file);
    progress("Done!");
  });
}

}  // namespace module_writevtu
