/*
 * Turns the references named by the conditions and sources into lists of mesh vertices, edges and
 * triangles, scanning every triangle edge or triangle once per reference. punteros builds all four
 * tables from the records. tabnesu serves both the Neumann edges and the surface-source edges,
 * with a separate set each time, so one edge may appear in both tables. Indices are 1-based
 * throughout, like the mesh arrays.
 */
#include "tables.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <unordered_set>

namespace magnetic2d {
namespace {

// Local edge e of triangle k: (start, end) in the triangle's own order.
std::array<int, 2> edge(const kernel2d::malla_2dp1& mesh, int e, int k) {
  const auto ku = static_cast<std::size_t>(k);
  // e % 3 + 1 wraps the third edge back to vertex 1, so the edges are (1,2), (2,3) and (3,1).
  return {mesh.mm(static_cast<std::size_t>(e), ku), mesh.mm(static_cast<std::size_t>(e % 3 + 1), ku)};
}

// The same edge whichever way it is walked.
std::uint64_t edge_key(int a, int b) {
  // Casting through uint32 keeps a negative number from spreading sign bits into the high half;
  // the smaller number goes high, so (5, 2) and (2, 5) give the same key.
  const auto lo = static_cast<std::uint64_t>(static_cast<std::uint32_t>(std::min(a, b)));
  const auto hi = static_cast<std::uint64_t>(static_cast<std::uint32_t>(std::max(a, b)));
  return lo << 32 | hi;
}

}  // namespace

// The tables list each entity once; a mark per vertex (or a set of edges) finds repeats
// in constant time where a scan of the table would cost its length.
dirichlet::table tabbloq(const kernel2d::malla_2dp1& mesh, std::span<const int> refs) {
  dirichlet::table t;
  if (refs.empty()) return t;
  // Vertex numbers are 1-based, hence nver + 1 marks.
  std::vector<char> taken(static_cast<std::size_t>(mesh.nver) + 1, 0);
  // References are the outer loop, so a vertex shared by two entries is recorded for the earlier
  // one.
  for (std::size_t j = 0; j < refs.size(); ++j)
    for (int k = 1; k <= mesh.nel; ++k)
      for (int e = 1; e <= 3; ++e) {
        const int ref = mesh.nra(static_cast<std::size_t>(e), static_cast<std::size_t>(k));
        if (ref != refs[j]) continue;
        for (const int v : edge(mesh, e, k)) {
          if (taken[static_cast<std::size_t>(v)]) continue;
          taken[static_cast<std::size_t>(v)] = 1;
          t.nvd.push_back(v);
          t.nrvd.push_back(ref);
          t.indblo.push_back(static_cast<int>(j) + 1);
        }
      }
  return t;
}

neumann::edge_table tabnesu(const kernel2d::malla_2dp1& mesh, std::span<const int> refs) {
  neumann::edge_table t;
  if (refs.empty()) return t;
  t.xlong.assign(refs.size(), 0.0);
  std::unordered_set<std::uint64_t> listed;
  for (std::size_t j = 0; j < refs.size(); ++j)
    for (int k = 1; k <= mesh.nel; ++k)
      for (int e = 1; e <= 3; ++e) {
        const int ref = mesh.nra(static_cast<std::size_t>(e), static_cast<std::size_t>(k));
        if (ref != refs[j]) continue;
        const auto [a, b] = edge(mesh, e, k);
        if (!listed.insert(edge_key(a, b)).second) continue;
        t.nvane.push_back({a, b});
        t.nrane.push_back(ref);
        t.indblone.push_back(static_cast<int>(j) + 1);
        const auto au = static_cast<std::size_t>(a), bu = static_cast<std::size_t>(b);
        const double dx = mesh.z(1, bu) - mesh.z(1, au), dy = mesh.z(2, bu) - mesh.z(2, au);
        // Length is added only for a newly listed edge, so xlong[j] never counts an edge twice.
        t.xlong[j] += std::sqrt(dx * dx + dy * dy);
      }
  return t;
}

sourcevolumic::elements refsourcevol(const kernel2d::malla_2dp1& mesh, std::span<const int> refs) {
  sourcevolumic::elements s;
  if (refs.empty()) return s;
  s.ensd.resize(refs.size());
  for (int k = 1; k <= mesh.nel; ++k) {
    // If refs repeats a subdomain, find returns the first match, so the later entry gets no
    // triangles.
    const auto j = std::find(refs.begin(), refs.end(), mesh.nsd(static_cast<std::size_t>(k)));
    if (j != refs.end()) s.ensd[static_cast<std::size_t>(j - refs.begin())].push_back(k);
  }
  return s;
}

// Each source's area is summed over its triangles in ascending order, the order in
// which the triangles are met.
sourcevolumic::elements tabvol(const kernel2d::malla_2dp1& mesh, std::span<const int> refs) {
  auto s = refsourcevol(mesh, refs);
  s.area.assign(s.ensd.size(), 0.0);
  for (std::size_t j = 0; j < s.ensd.size(); ++j)
    for (const int k : s.ensd[j]) {
      const auto ku = static_cast<std::size_t>(k);
      const auto p1 = static_cast<std::size_t>(mesh.mm(1, ku)), p2 = static_cast<std::size_t>(mesh.mm(2, ku)),
                 p3 = static_cast<std::size_t>(mesh.mm(3, ku));
      // Half the cross product of two edge vectors: positive when the vertices are listed
      // counterclockwise and negative otherwise, so a clockwise triangle reduces the sum.
      s.area[j] += ((mesh.z(1, p2) - mesh.z(1, p1)) * (mesh.z(2, p3) - mesh.z(2, p1)) -
                    (mesh.z(2, p2) - mesh.z(2, p1)) * (mesh.z(1, p3) - mesh.z(1, p1))) /
                   2;
    }
  return s;
}

tables punteros(const kernel2d::malla_2dp1& mesh, const derivados::bc_block& dirichlet_bc,
                const derivados::bc_block& neumann_bc, const derivados::source_block& sourcevol,
                const derivados::source_block& sourcesur) {
  tables t;
  t.sourcevolumic = tabvol(mesh, sourcevol.refs);
  t.dirichlet = tabbloq(mesh, dirichlet_bc.refs);
  t.neumann = tabnesu(mesh, neumann_bc.refs);
  t.sourcesurface = tabnesu(mesh, sourcesur.refs);
  return t;
}

}  // namespace magnetic2d
