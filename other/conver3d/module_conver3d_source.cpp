/*
 * Builds tables of a tetrahedral mesh record. lee reads the mesh and checks its shape. calit,
 * calivref and cmalla index vertices, references and coordinates. ct3fac numbers the faces through
 * a map keyed by the sorted vertices of each face, and ct3nua reads the neighbour across each face
 * from that table. Each table routine first calls require_tetrahedra, so mm(1..4, k) and
 * vertex-indexed arrays are in range before the loops use them; nelad3 chains ct3fac and ct3nua.
 * Every failure ends the run through module_report::fail with a message naming the routine.
 */
#include "module_conver3d_source.hpp"

#include <algorithm>
#include <array>
#include <iostream>
#include <map>
#include <string>

#include "module_convers.hpp"
#include "module_report.hpp"

namespace module_conver3d_source {
namespace {

using module_convers::string_int;

// Row j - 1 lists local face j in local vertex numbers, so face 4 of element k is (mm(2,k),
// mm(3,k), mm(4,k)).
constexpr int local_face[4][3] = {{1, 3, 2}, {1, 4, 3}, {1, 2, 4}, {2, 3, 4}};

// Negative values would wrap to huge sizes, which is why nel and nver are checked for sign before
// they are passed here.
std::size_t ext(int i) { return static_cast<std::size_t>(i); }

// The tables index mm(1..4, k) and arrays of nver vertices: a record that does not hold
// that much would be read past its end.
void require_tetrahedra(const mesh::mfm_mesh& m, std::string_view routine) {
  const std::string who(routine);
  // The shape is checked before the loop below reads mm(j, k), so a short record fails here
  // instead of being read past its end.
  if (m.nel < 0 || m.nver < 0 || m.mm.extent1() != 4 || m.mm.extent2() != ext(m.nel))
    module_report::fail(who + ", the mesh is not of tetrahedra: mm holds " + string_int(m.mm.extent1()) +
                        " x " + string_int(m.mm.extent2()) + " values for " + string_int(m.nel) + " elements");
  for (int k = 1; k <= m.nel; ++k)
    for (int j = 1; j <= 4; ++j)
      if (const int v = m.mm(ext(j), ext(k)); v < 1 || v > m.nver)
        module_report::fail(who + ", element " + string_int(k) + " names vertex " + string_int(v) +
                            " (local vertex " + string_int(j) + "), outside 1.." + string_int(m.nver));
}

}  // namespace

void lee(std::string_view filename, mesh::mfm_mesh& mesh) {
  std::string message;
  if (mesh::mesh_read(filename, mesh, &message) != mesh::ok) module_report::fail("lee, " + message);
  // Requiring nnod == nver keeps only meshes whose nodes are their vertices, as the other routines
  // of this file assume.
  if (mesh.dim != 3 || mesh.lnv != 4 || mesh.lnf != 4 || mesh.nnod != mesh.nver)
    module_report::fail("lee, " + std::string(filename) + " is not a mesh of linear tetrahedra: dimension " +
                        string_int(mesh.dim) + ", " + string_int(mesh.lnv) + " vertices and " +
                        string_int(mesh.lnf) + " faces per element, " + string_int(mesh.nnod) + " nodes for " +
                        string_int(mesh.nver) + " vertices");
}

vertex_element calit(const mesh::mfm_mesh& mesh) {
  require_tetrahedra(mesh, "calit");
  vertex_element r;
  r.element.allocate(ext(mesh.nver));
  r.local.allocate(ext(mesh.nver));
  // An entry still 0 marks a vertex not yet met, and element numbers start at 1, so the first
  // element in element order keeps the vertex.
  for (int k = 1; k <= mesh.nel; ++k)
    for (int j = 1; j <= 4; ++j)
      if (const auto v = ext(mesh.mm(ext(j), ext(k))); r.element(v) == 0) {
        r.element(v) = k;
        r.local(v) = j;
      }
  return r;
}

fem::array1<int> calivref(const mesh::mfm_mesh& mesh, std::span<const int> refs) {
  require_tetrahedra(mesh, "calivref");
  if (mesh.nrv.extent1() != 4 || mesh.nrv.extent2() != ext(mesh.nel))
    module_report::fail("calivref, nrv holds " + string_int(mesh.nrv.extent1()) + " x " +
                        string_int(mesh.nrv.extent2()) + " references for " + string_int(mesh.nel) + " elements");
  // Entries whose reference no vertex carries stay 0.
  fem::array1<int> vertex(refs.size());
  // The first vertex of each reference (0 is none), then one look-up per asked one.
  std::map<int, int> first;
  // try_emplace keeps only the first vertex found per reference, element by element and then local
  // vertex by local vertex; reference 0 is skipped as "none". Repeated entries in refs get the
  // same vertex.
  for (int k = 1; k <= mesh.nel; ++k)
    for (int j = 1; j <= 4; ++j)
      if (const int ref = mesh.nrv(ext(j), ext(k)); ref != 0) first.try_emplace(ref, mesh.mm(ext(j), ext(k)));
  for (std::size_t i = 0; i < refs.size(); ++i)
    if (const auto it = first.find(refs[i]); it != first.end()) vertex(i + 1) = it->second;
  return vertex;
}

coordinate_values cmalla(const fem::array2<double>& z, int n) {
  if (n < 0 || z.extent1() < 3 || z.extent2() < ext(n))
    module_report::fail("cmalla, " + string_int(n) + " points asked of coordinates for " +
                        string_int(z.extent2()) + " points of " + string_int(z.extent1()) + " components");
  coordinate_values r;
  std::vector<double>* axes[3] = {&r.x, &r.y, &r.z};
  for (std::size_t c = 1; c <= 3; ++c) {
    std::vector<double> all(ext(n));
    // Coordinates are sorted per axis and then merged against the last kept value, not the last
    // seen one. For 0, 0.0008, 0.0016: 0.0008 is dropped (gap 0.0008 is at most 0.001), while
    // 0.0016 is kept (gap 0.0016 from 0).
    for (std::size_t p = 1; p <= ext(n); ++p) all[p - 1] = z(c, p);
    ordena(all);
    auto& kept = *axes[c - 1];
    for (const double v : all)
      if (kept.empty() || v - kept.back() > 0.001) kept.push_back(v);
  }
  return r;
}

face_table ct3fac(const mesh::mfm_mesh& mesh) {
  require_tetrahedra(mesh, "ct3fac");
  face_table t;
  // At most four faces per element; trimmed to the count at the end.
  std::vector<std::array<int, 3>> vertices;
  std::vector<std::array<int, 2>> elements;
  t.faces.allocate(4, ext(mesh.nel));
  std::map<std::array<int, 3>, int> number;  // face by its vertices in descending order
  for (int k = 1; k <= mesh.nel; ++k)
    for (int j = 1; j <= 4; ++j) {
      std::array<int, 3> v{};
      // v keeps the face in its element's orientation, while key is sorted descending. Both
      // elements of a shared face list it in opposite orders, e.g. (5,9,2) and (2,9,5), and both
      // map to key (9,5,2).
      for (int p = 0; p < 3; ++p) v[ext(p)] = mesh.mm(ext(local_face[j - 1][p]), ext(k));
      std::array<int, 3> key = v;
      ordsg3(key[0], key[1], key[2]);
      // A new face takes number vertices.size() + 1, so faces are numbered from 1 in the order
      // they are met.
      const auto [it, added] = number.try_emplace(key, static_cast<int>(vertices.size()) + 1);
      const int f = it->second;
      if (added) {
        vertices.push_back(v);
        // The second slot stays 0, meaning boundary, until another element meets the same face.
        elements.push_back({k, 0});
      } else {
        auto& e = elements[ext(f - 1)];
        // A third element on one face cannot belong to a valid tetrahedral mesh, so the run ends.
        if (e[1] != 0)
          module_report::fail("ct3fac, face (" + string_int(v[0]) + ", " + string_int(v[1]) + ", " +
                              string_int(v[2]) + ") of element " + string_int(k) +
                              " is already a face of elements " + string_int(e[0]) + " and " + string_int(e[1]));
        e[1] = k;
      }
      t.faces(ext(j), ext(k)) = f;
    }
  t.nfac = static_cast<int>(vertices.size());
  // The growing lists are copied into 1-based arrays of exactly nfac columns.
  t.vertices.allocate(3, vertices.size());
  t.elements.allocate(2, elements.size());
  for (std::size_t f = 1; f <= vertices.size(); ++f) {
    for (std::size_t p = 1; p <= 3; ++p) t.vertices(p, f) = vertices[f - 1][p - 1];
    for (std::size_t s = 1; s <= 2; ++s) t.elements(s, f) = elements[f - 1][s - 1];
  }
  return t;
}

fem::array2<int> ct3nua(const mesh::mfm_mesh& mesh, const face_table& table) {
  require_tetrahedra(mesh, "ct3nua");
  // Checks that the table matches this mesh before faces(j, k) and elements(s, f) are indexed.
  if (table.faces.extent1() != 4 || table.faces.extent2() != ext(mesh.nel) || table.elements.extent1() != 2 ||
      table.elements.extent2() != ext(table.nfac))
    module_report::fail("ct3nua, the face table is not that of a mesh of " + string_int(mesh.nel) + " elements");
  fem::array2<int> nua(4, ext(mesh.nel));
  for (int k = 1; k <= mesh.nel; ++k)
    for (int j = 1; j <= 4; ++j) {
      const int f = table.faces(ext(j), ext(k));
      if (f < 1 || f > table.nfac)
        module_report::fail("ct3nua, face " + string_int(f) + " of element " + string_int(k) + " outside 1.." +
                            string_int(table.nfac));
      const int a = table.elements(1, ext(f)), b = table.elements(2, ext(f));
      // The neighbour is the element of the face that is not k. For a face of elements 3 and 7,
      // element 3 gets 7 and element 7 gets 3; on the boundary a == k and b == 0, giving 0.
      nua(ext(j), ext(k)) = a == k ? b : a;
    }
  return nua;
}

fem::array2<int> nelad3(const mesh::mfm_mesh& mesh) {
  const auto table = ct3fac(mesh);
  std::cout << "nfac " << table.nfac << std::endl;
  return ct3nua(mesh, table);
}

void ordena(std::span<double> a) { std::sort(a.begin(), a.end()); }

void ordenae(std::span<int> a) { std::sort(a.begin(), a.end()); }

// Three compare-and-swaps sort the values descending, and each swap flips the sign. For (1,2,3):
// the first swap gives (2,1,3) with sign -1, the second gives (2,3,1) with +1, and the third gives
// (3,2,1) with -1, an odd permutation. The strict < means equal values never swap.
int ordsg3(int& i, int& j, int& k) {
  int sign = 1;
  auto order = [&sign](int& a, int& b) {
    if (a < b) {
      std::swap(a, b);
      sign = -sign;
    }
  };
  order(i, j);
  order(j, k);
  order(i, j);
  return sign;
}

}  // namespace module_conver3d_source
