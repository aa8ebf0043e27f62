// The suite's mesh file and the record that holds one such file whole.
//
// File layout, in three groups:
//   header  nel nnod nver dim lnn lnv lne lnf
//   body    nn (lnn x nel, only when nnod != nver), mm (lnv x nel),
//           nrc (lnf x nel, only when dim > 2), nra (lne x nel, only when dim > 1),
//           nrv (lnv x nel), z (dim x nver); element by element, vertex by vertex
//   nsd     (nel), the subdomain reference of each element
// Text form (mfm): free-format values; each group starts on a new line, whatever
// follows the last value of a group on its line is ignored. Sequential record form
// (mum): the three groups as three framed records (sequential_records.hpp), 32-bit
// little-endian integers and 64-bit little-endian reals; further records may follow.
//
// Operations that touch a file return a status (0 = success, see mesh_error_string)
// and never end the run: the caller decides what a failure means.
#pragma once

#include <array>
#include <span>
#include <string>
#include <string_view>

#include "fem_array.hpp"

namespace mesh {

// Status codes.
inline constexpr int ok = 0;
inline constexpr int open_failed = 1;
inline constexpr int header_read_failed = 2;
inline constexpr int body_read_failed = 3;
inline constexpr int nsd_read_failed = 4;
inline constexpr int header_write_failed = 5;
inline constexpr int body_write_failed = 6;
inline constexpr int nsd_write_failed = 7;
inline constexpr int close_failed = 10;
// The file was read whole but an entry of mm lies outside 1..nver.
inline constexpr int vertex_out_of_range = 11;

// One mesh file. The reference arrays are held in the order nrv, nra, nrc, the
// reverse of the file's. Arrays are 1-based and column-major: mm(k, e) is the k-th
// vertex of element e. nn has 0 rows when nnod == nver, nra unless dim > 1, nrc
// unless dim > 2.
struct mfm_mesh {
  int nel = 0;
  int nnod = 0;
  int nver = 0;
  int dim = 0;
  int lnn = 0;
  int lnv = 0;
  int lne = 0;
  int lnf = 0;
  fem::array2<int> nn;
  fem::array2<int> mm;
  fem::array2<int> nrv;
  fem::array2<int> nra;
  fem::array2<int> nrc;
  fem::array2<double> z;
  fem::array1<int> nsd;

  bool operator==(const mfm_mesh&) const = default;
};

// Reads a whole text mesh file and prints its header. Codes 0, 1, 2, 3, 4, 10, 11.
// Every value must be given: a slash or an empty value before the last value of a
// group gives the group's code, with the line. After 3, 4 or 11 the record keeps
// its header and arrays with what was read. On a failure, `message` (when given)
// receives a line naming the file and the fault.
int mesh_read(std::string_view filename, mfm_mesh& mesh_data, std::string* message = nullptr);
// The same for a sequential record file (mum): records 1 to 3 are the three groups;
// a record shorter than its group gives the group's code.
int mesh_read_unformatted(std::string_view filename, mfm_mesh& mesh_data,
                          std::string* message = nullptr);
// Releases the arrays, then reads the eight header integers of a text mesh file.
// Codes 0, 1, 2, 10. On a failure, `message` (when given) receives a line naming the
// file and the fault (for an open, the system's reason), as mesh_read's.
int mesh_read_header(std::string_view filename, mfm_mesh& mesh_data, std::string* message = nullptr);
// Writes the record as a text mesh file (replaced when it exists); coordinates with
// 17 significant digits, so that mesh_read gives them back bit for bit.
// Codes 0, 1, 5, 6, 7, 10.
int mesh_write(std::string_view filename, const mfm_mesh& mesh_data);
// The first n integers of a text file (one free-format read), into a(1..n); n larger
// than a gives 2 rather than writing past it. Codes 0, 1, 2, 10.
int mesh_read_array_formatted(std::string_view filename, int n, std::span<int> a);
// The first n 32-bit integers of the first record of a sequential record file; a
// shorter first record gives 2. Codes 0, 1, 2, 10.
int mesh_read_array_unformatted(std::string_view filename, int n, std::span<int> a);

// Releases the arrays; the header stays.
void mesh_free(mfm_mesh& mesh_data);
// mesh_free, then the header to 0.
void mesh_clear(mfm_mesh& mesh_data);
// The eight header integers as one line on standard output, 12 columns each.
void mesh_print(const mfm_mesh& mesh_data);
// The text of a status code; "unknown error" for codes that are not ours.
std::string mesh_error_string(int code);

// The eight header integers of a text (`binary` false) or sequential record file when
// its first line (record) holds them all; false for a shorter header, the counts-only
// form some files keep ("nel nver").
bool read_full_header(std::string_view filename, bool binary, std::array<int, 8>& header);
// What a header (nel nnod nver dim lnn lnv lne lnf) declares, e.g. "a mesh of triangles
// (dimension 2, 3 vertices per element, 4 nodes for 4 vertices)".
std::string kind_of(const std::array<int, 8>& header);
// Readers that take one kind of mesh only: empty when the header (nel nnod nver dim lnn
// lnv lne lnf) declares elements of dimension `dim` with `lnv` vertices and as many
// nodes as vertices, otherwise what it declares and what is read, e.g. "the file holds
// a mesh of tetrahedra (dimension 3, 4 vertices per element, 225 nodes for 225
// vertices); this program reads a mesh of triangles (dimension 2, 3 vertices per
// element, nodes = vertices)".
std::string kind_mismatch(const std::array<int, 8>& header, int dim, int lnv);

// Node numbers (nnod != nver: edges, faces) for the programs that size tables by nnod:
// empty when every entry of nn lies in 1..nnod and every number of 1..nnod is used (nnod
// is the largest), so that those tables are backed by the file; otherwise a message
// naming the file, the count and the first fault.
std::string check_node_numbers(std::string_view filename, const fem::array2<int>& nn, int nnod);

// Vertex numbers come from files and must be checked once where they are loaded:
// empty when every entry of mm lies in 1..nver, otherwise a message naming the file,
// the element, the local vertex and the value found (the first bad entry, element by
// element).
std::string check_vertex_numbers(std::string_view filename, const fem::array2<int>& mm, int nver);
// Coordinates from a binary file likewise: empty when all are finite, otherwise a
// message naming the file, the vertex and the coordinate (the first bad one).
std::string check_finite_coordinates(std::string_view filename, const fem::array2<double>& z);

}  // namespace mesh
