// Preprocessing of a linear tetrahedral mesh for the 3D static solvers: per element
// the determinant of its affine map and the inverse of its Jacobian, and the Morse
// (compressed-row) pattern of the vertex adjacency.
//
// Morse pattern: ib(1) = 0 and row i holds, at positions ib(i)+1 .. ib(i+1) of jb, the
// vertices that share an element with vertex i in ascending order, then i itself (the
// diagonal last); both triangles of the symmetric pattern are stored and a vertex in
// no element has a row with only its diagonal. nemm = ib(nver+1).
#pragma once

#include <span>
#include <vector>

#include "fem_array.hpp"

namespace module_conver3d {

// Capacities of the preprocessing: elements, vertices, Morse entries, distinct
// neighbours of one vertex.
inline constexpr int mnel = 400000;
inline constexpr int mnver = 80000;
inline constexpr int mbm = 4000000;
inline constexpr int mneighbours = 400;

// The whole preprocessing of the mesh mm(4, nel), z(3, nver):
//   det(k)        determinant of (P2 - P1, P3 - P1, P4 - P1), six times the volume;
//   binv(9, k)    the inverse of M = (P1 - P4, P2 - P4, P3 - P4), binv(j + 3(c-1), k) =
//                 d(lambda_j)/d(x_c) for the barycentric coordinates of vertices 1..3;
//   ib, jb, nemm  the Morse pattern.
// The outputs are (re)allocated. A mesh beyond a capacity stops the run with
// "Dimensiones de fcommon incorrectas" and the limit lines on standard output, then an
// "ERROR: " line naming the limit passed and the way out (status 1), before anything
// is built; an element with det <= 1e-15 writes "El elemento k tiene volumen negativo
// = v" and stops with "malla mal construida(por volumen negativo o nulo)"; a vertex
// number outside 1..nver ends the run with a message naming the element. The line
// "nemm <count>" is written once the pattern size is known.
void conver3d(int nel, int nver, const fem::array2<int>& mm, const fem::array2<double>& z, int& nemm,
              fem::array1<double>& det, fem::array2<double>& binv, fem::array1<int>& ib,
              fem::array1<int>& jb);

// det and binv (first index fastest) of element k alone, without checks: what matbinv
// stores, for comparing a stored preprocessing with its mesh.
void element_map(const fem::array2<int>& mm, const fem::array2<double>& z, int k, double& det,
                 std::span<double, 9> binv);

// det and binv of every element (stops as conver3d on the first flat or inverted one).
void matbinv(int nel, const fem::array2<int>& mm, const fem::array2<double>& z, fem::array1<double>& det,
             fem::array2<double>& binv);

// The elements around each vertex of mm(4, nel) (vertex numbers in 1..nver), and each
// vertex's neighbours found through them: what the Morse pattern is built from and
// what a stored pattern is compared with.
class vertex_elements {
 public:
  vertex_elements(int nel, int nver, const fem::array2<int>& mm);
  // The elements that hold vertex v, in ascending order.
  std::span<const int> of(int v) const {
    const auto i = static_cast<std::size_t>(v);
    return {elements_.data() + first_[i], static_cast<std::size_t>(first_[i + 1] - first_[i])};
  }
  // Calls visit(w, k) once for each vertex w other than v that shares an element with
  // it, k the first of v's elements that holds w; returns how many there are.
  template <class Visit>
  int neighbours(int v, Visit&& visit) {
    ++pass_;
    int count = 0;
    for (const int k : of(v))
      for (int j = 1; j <= 4; ++j) {
        const int w = mm_(j, k);
        if (w == v || mark_[static_cast<std::size_t>(w)] == pass_) continue;
        mark_[static_cast<std::size_t>(w)] = pass_;
        ++count;
        visit(w, k);
      }
    return count;
  }

 private:
  const fem::array2<int>& mm_;
  std::vector<int> first_;     // elements of vertex v: elements_[first_[v] .. first_[v+1])
  std::vector<int> elements_;
  std::vector<int> mark_;      // the pass of neighbours() that last met each vertex
  int pass_ = 0;
};

// The Morse pattern of the vertex adjacency (checks the neighbour and entry capacities,
// stopping as conver3d, before the pattern is filled).
void puntmorse2(int nel, int nver, const fem::array2<int>& mm, fem::array1<int>& ib, fem::array1<int>& jb);

}  // namespace module_conver3d
