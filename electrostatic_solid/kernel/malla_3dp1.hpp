// The linear tetrahedral mesh of the 3D static programs, its preprocessing (element
// determinants, inverse Jacobians, Morse pattern) and their readers: mfm (text) and mum
// (binary record) files, whose preprocessing is cached at the end of the file, and
// universal files (.unv), whose preprocessing is computed at every run.
//
// The mesh cache follows record 3 (the subdomain references) of an mfm or mum file:
//   record 4   nemm
//   record 5   det(1..nel); binv (nine values per element, first index fastest);
//              ib(1..nver+1); jb(1..nemm)
// In text form each record starts on a new line (reals with 17 significant digits, so
// they read back unchanged); in binary form each is one framed record.
#pragma once

#include <set>
#include <span>
#include <string_view>

#include "fem_array.hpp"

namespace kernel3d {

struct malla_3dp1 {
  int nel = 0;             // number of tetrahedra
  int nver = 0;            // number of vertices (unknowns)
  int nemm = 0;            // number of Morse entries, ib(nver+1)
  fem::array2<int> mm;     // (4, nel) vertex numbers
  fem::array2<int> nrc;    // (4, nel) face references; face j has the local vertices indc(., j)
  fem::array2<int> nra;    // (6, nel) edge references; edge j joins inda(1, j), inda(2, j)
  fem::array2<int> nrv;    // (4, nel) vertex references (kept, not used)
  fem::array1<int> nsd;    // (nel) domain (material) reference
  fem::array2<double> z;   // (3, nver) coordinates, in metres
  fem::array1<double> det; // (nel) det(P2-P1, P3-P1, P4-P1): six times the volume
  fem::array2<double> binv;  // (9, nel) d(lambda_j)/d(x_c) at row j + 3(c-1)
  fem::array1<int> ib;     // (nver+1) Morse row pointers, ib(1) = 0
  fem::array1<int> jb;     // (nemm) Morse columns, each row ascending, diagonal last

  // d(lambda_j)/d(x_c) of element e, j and c in 1..3.
  double dl(int j, int c, int e) const {
    return binv(static_cast<std::size_t>(j + 3 * (c - 1)), static_cast<std::size_t>(e));
  }
};

enum class mesh_form { text = 1, binary = 2 };

// Reads an mfm (text) or mum (binary) mesh file with its cache. Writes "Number of mesh
// elements      : nel" and "Number of degrees of freedom : nver". A missing cache is
// computed (module_conver3d::conver3d) and stored; a cache that fails its checks is
// computed again after a line saying so. The mesh file is opened for reading only; the
// cache is stored by writing a copy of the file with the cache beside it and renaming
// it over the original, so the file is never left half-written; when that cannot be
// done a line says so and the run goes on. A file that cannot be read as a mesh (a
// slash or an empty value for a value, text that is not a number: named with its line;
// a mum record longer than the counts), whose eight-value header declares another kind
// of mesh than linear tetrahedra, a vertex number outside 1..nver or a coordinate that
// is not finite ends the run (status 1) with a message naming the file, before anything
// is written to it.
//
// What follows the subdomain references and cannot be read as a cache at all (a value
// of the wrong form, or a cache cut short) is, with cache_reading::strict, not taken
// for a cache: the run ends (status 1) with a message naming the file, which is left as
// it is. With cache_reading::repair it is replaced by a computed cache.
enum class cache_reading { repair, strict };
void leema3d(std::string_view fichma, mesh_form form, malla_3dp1& mesh,
             cache_reading reading = cache_reading::repair);

// Reads a universal file and computes its preprocessing; the file must hold linear
// tetrahedra.
void read_unv(std::string_view fichma, malla_3dp1& mesh);

// The mesh by the extension of its name (lower-cased text after the last "."): "mfm"
// and "mum" through leema3d, "unv" through read_unv. No "." stops with "Mesh file has
// not extension: unable to identify mesh format", another extension with
// kernel2d::unrecognized_mesh_extension (status 1).
void read_mesh(std::string_view fichma, malla_3dp1& mesh);

// Empty when the stored preprocessing fits the mesh (row pointers from 0 and
// non-decreasing up to nemm, each row's columns ascending in 1..nver and ending with
// its own vertex, determinants above 1e-15 and finite inverse Jacobians, and all of
// them those of this mesh: the determinants and inverse Jacobians computed again, the
// pattern holding exactly the vertex pairs of its elements); otherwise what is wrong.
std::string check_cache(const malla_3dp1& mesh);

// The references a mesh carries, for the warning about data naming one it lacks.
struct reference_sets {
  std::set<int> faces, edges, domains;
};
reference_sets references_of(const malla_3dp1& mesh);
// "Warning: <what> reference <r> is not in the mesh" on standard output for each
// reference of refs (but 0) that `present` lacks; the run goes on.
void warn_absent(std::string_view what, std::span<const int> refs, const std::set<int>& present);

}  // namespace kernel3d
