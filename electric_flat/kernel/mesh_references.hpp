// Which references a mesh carries, and the warning for data that name one it lacks: a
// condition, source, charge or material entry whose reference is on no entity of the
// mesh has no effect, and the user is told so, one line per entry.
#pragma once

#include <array>
#include <span>
#include <string_view>
#include <vector>

#include "malla_2dp1.hpp"

namespace kernel2d {

// The kinds of entity a reference of the data names.
enum class reference_kind { line, subdomain, vertex };

class mesh_references {
 public:
  // The line references of the edges (nra), the subdomain references of the triangles
  // (nsd) and the vertex references (nrv) of a 2D mesh.
  explicit mesh_references(const malla_2dp1& mesh);
  // Any other mesh: the reference arrays of each kind, and the name of its cells in
  // messages ("tetrahedron").
  mesh_references(std::span<const int> lines, std::span<const int> subdomains, std::span<const int> vertices,
                  std::string_view cell);

  bool carries(reference_kind kind, int reference) const;

  // Writes "WARNING: <what> entry <i>: <kind> reference <r> is on no <entity> of the
  // mesh" for every entry i (from 1) of refs that no entity of the kind carries, and
  // returns how many it wrote. `what` names the data: a data-file block or a dialogue
  // table ("Dirichlet B.C. by constant").
  int warn_missing(reference_kind kind, std::string_view what, std::span<const int> refs) const;

 private:
  std::array<std::vector<int>, 3> carried_;  // sorted, without repeats, by kind
  std::string_view cell_ = "triangle";
};

// The references of a material table, in entry order (for warn_missing).
template <class Table>
std::vector<int> references_of(const Table& table) {
  std::vector<int> refs;
  refs.reserve(table.entries.size());
  for (const auto& e : table.entries) refs.push_back(e.referencia);
  return refs;
}

// Whether Dirichlet line conditions are given (iopblo, function references irefd,
// constant references blofron) and none of their references is on an edge of the mesh.
// The problem is then a pure Neumann one: this writes a warning line saying so and
// returns true, and the caller makes the checks of such a problem (ichneu = 1).
bool dirichlet_misses_mesh(const mesh_references& carried, int iopblo, std::span<const int> irefd,
                           std::span<const int> blofron);

}  // namespace kernel2d
