// Tables of a linear tetrahedral mesh held in the mesh record (mesh::mfm_mesh, three
// dimensions, four vertices per element), beside the preprocessing of module_conver3d:
// reading a text mesh, the element of each vertex, a vertex of each vertex reference,
// the face table and the neighbour across each face, and the small sorts they use.
// No program calls them; they serve meshes handled outside the solvers.
//
// Local faces of a tetrahedron: 1 = (1,3,2), 2 = (1,4,3), 3 = (1,2,4), 4 = (2,3,4).
#pragma once

#include <span>
#include <string_view>
#include <vector>

#include "fem_array.hpp"
#include "mesh.hpp"

namespace module_conver3d_source {

// Reads a text mesh file (header, vertices, face, edge and vertex references,
// coordinates, subdomains) into `mesh` through the mfm reader. A file that cannot be
// read, or whose mesh is not of linear tetrahedra (dimension 3, 4 vertices and 4
// faces per element), ends the run with a message naming the file.
void lee(std::string_view filename, mesh::mfm_mesh& mesh);

// For every vertex v: element(v) = the first element, in element order, that contains
// v, and local(v) its local position there (1..4); both 0 for a vertex in no element.
struct vertex_element {
  fem::array1<int> element;
  fem::array1<int> local;
};
vertex_element calit(const mesh::mfm_mesh& mesh);

// For each reference refs[i], a vertex that carries it as a vertex reference (nrv):
// the first found element by element, local vertex by local vertex; 0 when no vertex
// carries it. result(i + 1) answers refs[i].
fem::array1<int> calivref(const mesh::mfm_mesh& mesh, std::span<const int> refs);

// The distinct x, y and z values of the points z(1..3, 1..n), each ascending; a value
// within 0.001 of the last value kept on its axis is merged into it.
struct coordinate_values {
  std::vector<double> x, y, z;
};
coordinate_values cmalla(const fem::array2<double>& z, int n);

// The faces of the tetrahedra, each numbered once, in the order in which they are met
// (element by element, local face by local face):
//   vertices(1..3, f)  the vertices of face f as its first element lists them;
//   elements(1..2, f)  that element, then the other element of the face (0 on the
//                      boundary);
//   faces(j, k)        the number of local face j of element k.
// A face shared by more than two elements ends the run naming it.
struct face_table {
  int nfac = 0;
  fem::array2<int> vertices;
  fem::array2<int> elements;
  fem::array2<int> faces;
};
face_table ct3fac(const mesh::mfm_mesh& mesh);

// nua(j, k): the element across local face j of element k, 0 on the boundary.
fem::array2<int> ct3nua(const mesh::mfm_mesh& mesh, const face_table& table);

// The element adjacency of ct3nua, through ct3fac; writes "nfac <count>".
fem::array2<int> nelad3(const mesh::mfm_mesh& mesh);

// Ascending sorts in place.
void ordena(std::span<double> a);
void ordenae(std::span<int> a);

// Sorts i, j, k descending in place and returns the sign of the permutation that did
// it: +1 even, -1 odd (equal values are not exchanged).
int ordsg3(int& i, int& j, int& k);

}  // namespace module_conver3d_source
