// The triangle mesh of the 2D programs and its reader for mfm (text) and mum (binary
// record) files.
#pragma once

#include <string_view>

#include "fem_array.hpp"

namespace kernel2d {

// One linear-triangle mesh, 1-based, first index fastest. Every program owns one and
// passes it to the kernel routines.
struct malla_2dp1 {
  int nel = 0;              // number of triangles
  int nver = 0;             // number of vertices
  fem::array2<int> mm;      // (3, nel) vertex numbers of each triangle, counter-clockwise
  fem::array2<int> nra;     // (3, nel) edge references; edge j joins vertices j and j mod 3 + 1
  fem::array2<int> nrv;     // (3, nel) vertex references
  fem::array2<double> z;    // (2, nver) x and y of each vertex, in metres
  fem::array1<int> nsd;     // (nel) subdomain (material) reference of each triangle
};

// Which header items hold the counts: "nel nnod nver" (electrostatic_flat) or
// "nel nver" (conduction_flat and the magnetic programs).
enum class mesh_header { nel_nnod_nver, nel_nver };

// Reads the mesh file `fichma` into `mesh`: format 1 = mfm text, 2 = mum binary records;
// any other format only writes the progress line. The electrostatic header form writes
// "Loading the mesh...", the other "Loading the mesh". A file that is missing, short or
// malformed (a slash or an empty value for a value, text that is not a number: named
// with its line; a mum record longer than the counts), whose eight-value header declares
// another kind of mesh than linear triangles, or whose vertex numbers leave 1..nver, ends
// the run with a message naming the file (status 1); an array that cannot be allocated
// ends it with the allocation line.
void leema(malla_2dp1& mesh, std::string_view fichma, int format, mesh_header header);

// Ends the run (status 1, naming `source`) when a vertex number of mm is outside 1..nver.
// leema calls it; drivers call it after other mesh readers.
void check_vertex_numbers(const malla_2dp1& mesh, std::string_view source);

}  // namespace kernel2d
