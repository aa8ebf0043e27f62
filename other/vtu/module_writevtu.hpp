// The programs' result files: a mesh of one cell type with nodal or cell fields as a
// binary VTU file (VTK XML unstructured grid, one raw big-endian appended block).
// writevtu writes one field per file in one call; the incremental writer (vtu_open ...
// vtu_close) puts any number of fields over one copy of the mesh. Every failure stops
// the run (status 1) and removes the unfinished file.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "fem_array.hpp"
#include "lib_vtk_io.hpp"

namespace module_writevtu {

// Row of the cell table for `cell_name` (case and surrounding blanks ignored): 0 and
// the six outputs set, or -1 with the outputs untouched.
std::int32_t cell_type(std::string_view cell_name, std::int32_t& dim, std::int32_t& lnv,
                       std::int32_t& lnn, std::int32_t& lne, std::int32_t& lnf,
                       std::int8_t& ctype);

// A-Z turned into a-z.
std::string lcase(std::string_view text);

// One complete file: `nel` cells of `cell_name` whose 1-based node numbers are the
// columns of `mm` (lnn rows), `nnod` nodes whose coordinates are the columns of `z`
// (row 3 read for cells of dimension 3 only), and one float64 field: `field_kind`
// "scalar" (one value per item) or "vector" (dim values per item, interleaved), at
// `location` "node" or "cell".
void writevtu(std::int32_t nel, std::int32_t nnod, const fem::array2<int>& mm,
              const fem::array2<double>& z, std::string_view cell_name,
              std::span<const double> field, std::string_view field_name,
              std::string_view field_kind, std::string_view location, std::string_view filename,
              const lib_vtk_io::data_attributes& attributes = {});

// The same with the points and the field stored as float32.
void writevtu4(std::int32_t nel, std::int32_t nnod, const fem::array2<int>& mm,
               const fem::array2<double>& z, std::string_view cell_name,
               std::span<const double> field, std::string_view field_name,
               std::string_view field_kind, std::string_view location, std::string_view filename);

// Incremental writer. Order: vtu_open; vtu_write_mesh once; sections (begin, any
// number of writes, end); vtu_close. The number of rows of `z` decides flat points
// and the components of a vector field.
void vtu_open(std::string_view filename);
void vtu_write_mesh(std::int32_t nel, std::int32_t nnod, const fem::array2<int>& mm,
                    const fem::array2<double>& z, std::string_view cell_name);
void vtu_begin_pointdata(const lib_vtk_io::data_attributes& attributes = {});
void vtu_write_pointdata(std::span<const double> field, std::string_view field_name,
                         std::string_view field_kind);
void vtu_end_pointdata();
void vtu_begin_celldata(const lib_vtk_io::data_attributes& attributes = {});
void vtu_write_celldata(std::span<const double> field, std::string_view field_name,
                        std::string_view field_kind);
void vtu_end_celldata();
void vtu_close();

}  // namespace module_writevtu
