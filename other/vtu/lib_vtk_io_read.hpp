// Reads arrays back from a VTK XML unstructured-grid file with raw appended data:
// the nodal temperature fields that come from outside the suite, and the suite's own
// result files. Elements and attributes are found by plain text search on whole
// lines, letter case ignored; it is not a general XML parser.
//
// What it reads: appended arrays with raw encoding, big- or little-endian, block
// headers of UInt32 or UInt64, no compressor. What it cannot read (ASCII or inline
// arrays, compressed or base64 data, an array of another type than asked for, a
// block whose byte count does not match the piece) stops the run with a message
// and exit status 1; nothing is ever taken for what it is not.
//
// One file is read at a time: a second vtk_ini_xml_read closes the first file.
#pragma once

#include <cstdint>
#include <string_view>

#include "fem_array.hpp"

namespace lib_vtk_io_read {

// Opens `filename` ("BINARY" format in any letter case, topology "UnstructuredGrid")
// and counts its pieces. Returns 0, or the nonzero status of a failed open (nothing
// else is done then). Files of a form that cannot be read stop the run.
int vtk_ini_xml_read(std::string_view input_format, std::string_view filename,
                     std::string_view mesh_topology, int& npieces);

// The Float64 (Float32) array `varname` of the point data ("node") or cell data
// ("cell") of piece `npiece`: nc_nn points or cells, ncomp components, values point
// after point with their components together. Returns 0, or a nonzero status when
// the values could not be read (file cut short) or stored.
int vtk_var_xml_r8_read(std::string_view var_location, int& nc_nn, int& ncomp,
                        std::string_view varname, fem::array1<double>& var, int npiece = 1);
int vtk_var_xml_r4_read(std::string_view var_location, int& nc_nn, int& ncomp,
                        std::string_view varname, fem::array1<float>& var, int npiece = 1);

// The points of piece `npiece` (Float64 or Float32 in the file) and its numbers of
// points and cells.
int vtk_geo_xml_unst_r8_read(int& nn, int& nc, fem::array1<double>& x, fem::array1<double>& y,
                             fem::array1<double>& z, int npiece = 1);

// The cells of piece `npiece`: end offsets, cell types and the connectivity (as many
// entries as the last offset). Int32 or Int64 offsets and connectivity, Int8 or
// UInt8 types are accepted.
int vtk_con_xml_read(int& nc, fem::array1<int>& connect, fem::array1<int>& offset,
                     fem::array1<std::int8_t>& cell_type, int npiece = 1);

// Closes the file; 0 or the status of the close.
int vtk_end_xml_read();

}  // namespace lib_vtk_io_read
