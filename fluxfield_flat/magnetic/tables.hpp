// The mesh entities that the conditions and sources of a magnetic run name, built once
// after the mesh is read: the Dirichlet vertices, the Neumann and surface-source edges
// with the length of each entry, and the triangles and area of each volume source.
// Assembly and right-hand sides read these tables, never the references again.
#pragma once

#include <array>
#include <span>
#include <vector>

#include "magnetic_records.hpp"
#include "malla_2dp1.hpp"

namespace dirichlet {

// Every vertex of every edge carrying a Dirichlet line reference, once, in the order
// first met, with the line reference of that edge and its condition index (1-based).
struct table {
  std::vector<int> nvd;     // vertex number
  std::vector<int> nrvd;    // line reference of the edge it was taken from
  std::vector<int> indblo;  // condition index

  int nvdi() const { return static_cast<int>(nvd.size()); }
  bool operator==(const table&) const = default;
};

}  // namespace dirichlet

namespace neumann {

// Every triangle edge carrying one of the line references, once, as (start, end) in the
// direction its first triangle lists them, with its reference and entry index
// (1-based); xlong[j-1] is the total length of the edges of entry j.
struct edge_table {
  std::vector<std::array<int, 2>> nvane;
  std::vector<int> nrane;
  std::vector<int> indblone;
  std::vector<double> xlong;

  int ntane() const { return static_cast<int>(nvane.size()); }
  bool operator==(const edge_table&) const = default;
};

}  // namespace neumann

namespace sourcevolumic {

// The triangles of each volume source (a triangle goes to the first source whose
// subdomain it has) and their total signed area (m²).
struct elements {
  std::vector<std::vector<int>> ensd;  // ensd[j-1]: triangles of source j
  std::vector<double> area;            // area[j-1]

  int nelem(int j) const { return static_cast<int>(ensd[static_cast<std::size_t>(j) - 1].size()); }
  bool operator==(const elements&) const = default;
};

}  // namespace sourcevolumic

namespace magnetic2d {

// Dirichlet vertex table of the line references refs: a vertex belongs to the first
// entry, then the first triangle and edge, that reaches it.
dirichlet::table tabbloq(const kernel2d::malla_2dp1& mesh, std::span<const int> refs);

// Edge table of the line references refs (Neumann conditions, surface sources): an
// edge reached twice (an interior line, or two entries) is listed and measured once,
// for the first entry that reaches it.
neumann::edge_table tabnesu(const kernel2d::malla_2dp1& mesh, std::span<const int> refs);

// Triangle lists and areas of the volume sources refs (subdomain references).
sourcevolumic::elements tabvol(const kernel2d::malla_2dp1& mesh, std::span<const int> refs);

// The triangle lists of tabvol alone: area is left empty.
sourcevolumic::elements refsourcevol(const kernel2d::malla_2dp1& mesh, std::span<const int> refs);

// All the tables of one magnetostatic run.
struct tables {
  dirichlet::table dirichlet;
  neumann::edge_table neumann;
  neumann::edge_table sourcesurface;
  sourcevolumic::elements sourcevolumic;
};

// Builds every table from the records: volume sources, Dirichlet vertices, Neumann
// edges, surface-source edges. A record without entries leaves its table empty.
tables punteros(const kernel2d::malla_2dp1& mesh, const derivados::bc_block& dirichlet_bc,
                const derivados::bc_block& neumann_bc, const derivados::source_block& sourcevol,
                const derivados::source_block& sourcesur);

}  // namespace magnetic2d
