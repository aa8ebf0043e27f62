// Reads a mesh from a universal file (.unv) into the mesh arrays of the solvers: the
// mesh of the highest element dimension in the file, its groups as references
// (0 = none), vertices numbered 1..nver.
#pragma once

#include <string_view>

#include "fem_array.hpp"

namespace module_readunv {

// The mesh read, in the form of the mesh files: nn(lnn, nel) node labels in local order,
// mm(lnv, nel) vertex numbers, nrc(lnf, nel), nra(lne, nel), nrv(lnv, nel) face, edge
// and vertex references, z(dim, nver) vertex coordinates, nsd(nel) element references.
// nrc has 0 rows for triangles and segments.
struct unv_arrays {
  int nel = 0, nnod = 0, nver = 0, dim = 0;
  int lnn = 0, lnv = 0, lne = 0, lnf = 0;
  fem::array2<int> nn, mm, nrc, nra, nrv;
  fem::array2<double> z;
  fem::array1<int> nsd;
};

// Reads the file (trailing blanks of the name ignored). Any fault of the file ends the
// run with status 1 and an ERROR message.
unv_arrays readunv(std::string_view filename);

// The same into the caller's arrays, which must be unallocated on entry (an allocated
// one ends the run).
void readunv(std::string_view filename, int& nel, int& nnod, int& nver, int& dim, int& lnn,
             int& lnv, int& lne, int& lnf, fem::array2<int>& nn, fem::array2<int>& mm,
             fem::array2<int>& nrc, fem::array2<int>& nra, fem::array2<int>& nrv,
             fem::array2<double>& z, fem::array1<int>& nsd);

}  // namespace module_readunv
