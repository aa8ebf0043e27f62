// Legacy VTK files ("# vtk DataFile Version 3.0"): text lines with the values as text
// (ASCII) or as big-endian binary blocks each followed by LF (BINARY). Structured
// points, structured, rectilinear and unstructured grids; point or cell data as
// scalars, vectors, normals and texture coordinates.
//
// The writer works on the open VTK file of lib_vtk_io (one VTK file at a time, XML
// or legacy). Each call writes its section and returns a status: 0, or the errno of
// the first failed operation since vtk_ini (a failed file stays failed); EINVAL for
// a call it cannot carry out (unknown format, location or vector kind, an array
// shorter than its count), which writes nothing. Nothing is printed, nothing stops.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "fem_array.hpp"
#include "lib_vtk_io.hpp"

namespace lib_vtk_io {

// Creates or replaces the file and writes the four header lines. `output_format`
// "ASCII" or "BINARY" in any letter case; `mesh_topology` the DATASET keyword,
// copied unchanged.
E_IO vtk_ini(std::string_view output_format, std::string_view filename, std::string_view title,
             std::string_view mesh_topology);

E_IO vtk_geo_strp_r4(std::int32_t nx, std::int32_t ny, std::int32_t nz, float x0, float y0,
                     float z0, float dx, float dy, float dz);
E_IO vtk_geo_strp_r8(std::int32_t nx, std::int32_t ny, std::int32_t nz, double x0, double y0,
                     double z0, double dx, double dy, double dz);

E_IO vtk_geo_strg_r4(std::int32_t nx, std::int32_t ny, std::int32_t nz, std::int32_t nn,
                     std::span<const float> x, std::span<const float> y, std::span<const float> z);
E_IO vtk_geo_strg_r8(std::int32_t nx, std::int32_t ny, std::int32_t nz, std::int32_t nn,
                     std::span<const double> x, std::span<const double> y,
                     std::span<const double> z);

E_IO vtk_geo_rect_r4(std::int32_t nx, std::int32_t ny, std::int32_t nz, std::span<const float> x,
                     std::span<const float> y, std::span<const float> z);
E_IO vtk_geo_rect_r8(std::int32_t nx, std::int32_t ny, std::int32_t nz,
                     std::span<const double> x, std::span<const double> y,
                     std::span<const double> z);

E_IO vtk_geo_unst_r4(std::int32_t nn, std::span<const float> x, std::span<const float> y,
                     std::span<const float> z);
E_IO vtk_geo_unst_r8(std::int32_t nn, std::span<const double> x, std::span<const double> y,
                     std::span<const double> z);

// Cells: `connect` holds, cell after cell, the point count and the 0-based point
// indices; `cell_type` the nc VTK cell types. Both are written unchanged.
E_IO vtk_con(std::int32_t nc, std::span<const std::int32_t> connect,
             std::span<const std::int32_t> cell_type);

// POINT_DATA (location "NODE") or CELL_DATA ("CELL") for n entities.
E_IO vtk_dat(std::int32_t n, std::string_view var_location);

E_IO vtk_var_scal_i4(std::int32_t n, std::string_view varname, std::span<const std::int32_t> var);
E_IO vtk_var_scal_r4(std::int32_t n, std::string_view varname, std::span<const float> var);
E_IO vtk_var_scal_r8(std::int32_t n, std::string_view varname, std::span<const double> var);

E_IO vtk_var_vect_i4(std::int32_t n, std::string_view varname, std::span<const std::int32_t> varx,
                     std::span<const std::int32_t> vary, std::span<const std::int32_t> varz);
// `vec_type` "VECT" (vectors) or "NORM" (normals), any letter case.
E_IO vtk_var_vect_r4(std::string_view vec_type, std::int32_t n, std::string_view varname,
                     std::span<const float> varx, std::span<const float> vary,
                     std::span<const float> varz);
E_IO vtk_var_vect_r8(std::string_view vec_type, std::int32_t n, std::string_view varname,
                     std::span<const double> varx, std::span<const double> vary,
                     std::span<const double> varz);

// Texture coordinates: tc(i, k) is component k of entity i (n rows, dimm columns).
E_IO vtk_var_text_r4(std::int32_t n, std::int32_t dimm, std::string_view varname,
                     const fem::array2<float>& tc);
E_IO vtk_var_text_r8(std::int32_t n, std::int32_t dimm, std::string_view varname,
                     const fem::array2<double>& tc);

// Closes the file; a file whose writing failed is removed.
E_IO vtk_end();

}  // namespace lib_vtk_io
