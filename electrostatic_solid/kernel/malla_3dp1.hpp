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

#include <cstdint>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>

#include "fem_array.hpp"

namespace kernel3d {

enum class mesh_form { text = 1, binary = 2 };

// What tells one file's content on disk from another's: a file put in the place of
// another (renamed over it, written anew by a mesh generator) has another inode, one
// written in place another size or modification time.
struct file_identity {
  std::uintmax_t device = 0, inode = 0, size = 0;
  std::int64_t modified_s = 0, modified_ns = 0;
  bool operator==(const file_identity&) const = default;
};

// The mesh file a mesh was read from (none for a universal file), and what the run
// still has to do with it.
struct mesh_source {
  std::string file;  // as the data name it
  // The file read, noted before it was opened (a symbolic link followed); none when it
  // could not be looked at. The preprocessing is stored only into that same file.
  std::optional<file_identity> identity;
  // What followed the subdomain references could not be taken for a stored
  // preprocessing: records one value short take its first numbers for mesh values.
  bool cache_damaged = false;
  // A preprocessing computed by this run that is still to be stored in the file
  // (store_preprocessing), after the `keep` bytes that precede a cache.
  bool store_due = false;
  mesh_form form = mesh_form::text;
  std::uintmax_t keep = 0;
};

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

  mesh_source source;      // the file it was read from, for storing the preprocessing

  // d(lambda_j)/d(x_c) of element e, j and c in 1..3.
  double dl(int j, int c, int e) const {
    return binv(static_cast<std::size_t>(j + 3 * (c - 1)), static_cast<std::size_t>(e));
  }
};

// Reads an mfm (text) or mum (binary) mesh file with its cache. Writes "Number of mesh
// elements      : nel" and "Number of degrees of freedom : nver". A missing cache is
// computed (module_conver3d::conver3d) and stored; a cache that fails its checks is
// computed again after a line saying so. With cache_storing::deferred the computed
// cache is only noted (mesh.source) and store_preprocessing stores it: a program calls
// it once nothing in the run can still stop it, so that a run that ends on an error
// leaves its input as it was. The mesh file is opened for reading only; the
// cache is stored by writing a copy of the file with the cache beside it and renaming
// it over the original, so the file is never left half-written. It is stored only into
// the file that was read: a mesh named through a symbolic link is stored into the file
// the link points to, and the link stays; a file replaced or written since it was read
// is left as it is. When the cache cannot be stored a line says so ("the mesh file
// changed during the run", or another reason) and the run goes on. A file that cannot
// be read as a mesh (a slash or an empty value for a value, text that is not a number:
// named with its line;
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
enum class cache_storing { now, deferred };
void leema3d(std::string_view fichma, mesh_form form, malla_3dp1& mesh,
             cache_reading reading = cache_reading::repair, cache_storing storing = cache_storing::now);

// Stores the preprocessing that leema3d left due (cache_storing::deferred), as leema3d
// would have; nothing when none is due.
void store_preprocessing(malla_3dp1& mesh);

// For a stop on an element whose subdomain reference has no material: when the mesh
// file's cache could not be read on this run, a line on standard output saying that
// the file's records may be short (a subdomain record one value short takes the
// cache's entry count for the last reference).
void note_short_records(const malla_3dp1& mesh);

// Reads a universal file and computes its preprocessing; the file must hold linear
// tetrahedra.
void read_unv(std::string_view fichma, malla_3dp1& mesh);

// The mesh by the extension of its name (lower-cased text after the last "."): "mfm"
// and "mum" through leema3d (the cache stored later, cache_storing::deferred), "unv"
// through read_unv. No "." stops with "Mesh file has
// not extension: unable to identify mesh format", another extension with
// kernel2d::unrecognized_mesh_extension (status 1).
void read_mesh(std::string_view fichma, malla_3dp1& mesh);

// Empty when the stored preprocessing fits the mesh (row pointers from 0 and
// non-decreasing up to nemm, each row's columns ascending in 1..nver and ending with
// its own vertex, determinants above 1e-15 and finite inverse Jacobians, and all of
// them those of this mesh: the determinants and inverse Jacobians computed again and
// equal to within rounding of the magnitudes they come from, the pattern holding
// exactly the vertex pairs of its elements); otherwise what is wrong.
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
