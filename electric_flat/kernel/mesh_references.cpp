/*
 * Records, for each reference kind, the sorted distinct references a mesh carries. This makes
 * carries a binary search, and warn_missing can name each data entry whose reference is absent.
 * The 2D constructor reads only the first entries of nra, nsd and nrv for nel cells, while the
 * other takes the arrays of any mesh with its cell name. dirichlet_misses_mesh uses the line set
 * to find Dirichlet data touching no edge.
 */
#include "mesh_references.hpp"

#include <algorithm>
#include <string>

#include "module_convers.hpp"
#include "module_report.hpp"

namespace kernel2d {
namespace {

// Sorts, then drops adjacent repeats. For example, {3, 1, 3} becomes {1, 3}.
std::vector<int> distinct(std::span<const int> values) {
  std::vector<int> v(values.begin(), values.end());
  std::sort(v.begin(), v.end());
  v.erase(std::unique(v.begin(), v.end()), v.end());
  return v;
}

// The enum order line, subdomain, vertex indexes carried_ and both message tables.
std::size_t slot(reference_kind kind) { return static_cast<std::size_t>(kind); }

}  // namespace

mesh_references::mesh_references(const malla_2dp1& mesh) {
  // A negative nel counts as no cells.
  const auto nel = static_cast<std::size_t>(std::max(mesh.nel, 0));
  // The entries of the mesh's nel cells (an array may be longer, or absent).
  const auto first = [nel](const auto& array, std::size_t per_cell) {
    // nra and nrv hold 3 entries per triangle and nsd holds 1. With nel 4 and nra of size 15, only
    // 12 are read. A shorter array is read whole.
    return std::span<const int>(array.data(), std::min(array.size(), per_cell * nel));
  };
  carried_[slot(reference_kind::line)] = distinct(first(mesh.nra, 3));
  carried_[slot(reference_kind::subdomain)] = distinct(first(mesh.nsd, 1));
  carried_[slot(reference_kind::vertex)] = distinct(first(mesh.nrv, 3));
}

mesh_references::mesh_references(std::span<const int> lines, std::span<const int> subdomains,
                                 std::span<const int> vertices, std::string_view cell)
    : carried_{distinct(lines), distinct(subdomains), distinct(vertices)}, cell_(cell) {}

bool mesh_references::carries(reference_kind kind, int reference) const {
  const auto& v = carried_[slot(kind)];
  return std::binary_search(v.begin(), v.end(), reference);
}

int mesh_references::warn_missing(reference_kind kind, std::string_view what, std::span<const int> refs) const {
  static constexpr std::string_view kinds[] = {"line", "subdomain", "vertex"};
  // The subdomain entity is the cell name, so a 3D mesh's messages say "tetrahedron".
  const std::string_view entities[] = {"edge", cell_, "vertex"};
  int missing = 0;
  for (std::size_t i = 0; i < refs.size(); ++i) {
    if (carries(kind, refs[i])) continue;
    ++missing;
    // Entries are numbered from 1 in the order of refs.
    module_report::warning(std::string(what) + " entry " + module_convers::string_int(static_cast<long long>(i) + 1) +
                           ": " + std::string(kinds[slot(kind)]) + " reference " + module_convers::string_int(refs[i]) +
                           " is on no " + std::string(entities[slot(kind)]) + " of the mesh");
  }
  return missing;
}

bool dirichlet_misses_mesh(const mesh_references& carried, int iopblo, std::span<const int> irefd,
                           std::span<const int> blofron) {
  // With no Dirichlet option, or with no references given, nothing is warned and false is
  // returned.
  if (iopblo != 1 || (irefd.empty() && blofron.empty())) return false;
  const auto on_mesh = [&](int r) { return carried.carries(reference_kind::line, r); };
  // A single reference on an edge is enough for the problem not to be pure Neumann.
  if (std::any_of(irefd.begin(), irefd.end(), on_mesh) || std::any_of(blofron.begin(), blofron.end(), on_mesh))
    return false;
  module_report::warning("no Dirichlet condition is on an edge of the mesh: the problem is a pure Neumann one");
  return true;
}

}  // namespace kernel2d
