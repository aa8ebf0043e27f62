/*
 * Builds the conductor data of a mesh and the matrix terms the conductors add in each time step.
 * domain_conductor_lists must run first, because integra, integra_sa, cmua2_blocks and matelmasa
 * read the triangle lists it fills. integra and integra_su fill the conductances that
 * couple_factor and matelmasa divide by, and integra_su also sizes the flux linkage vectors that
 * integra_sa_su clears and refills. domain_support and line_support turn a conductor into its
 * weight vector g, merged per vertex by gather; matelmasa adds c g gᵀ blocks and the couples'
 * cross blocks to the skyline system. Conductor numbers are 1-based and index every vector at i-1.
 */
#include "conductors.hpp"

#include <algorithm>
#include <bitset>
#include <cmath>
#include <iostream>
#include <utility>

#include "functions.hpp"
#include "module_report.hpp"

namespace fluxfield_flat_voltage {
namespace {

using table_t = derivados::potential_drop_table;

// Edge ends are vertex numbers into z, whose row 1 holds x and row 2 holds y; the result is the
// Euclidean length.
double edge_length(const kernel2d::malla_2dp1& mesh, const std::array<int, 2>& edge) {
  const auto a = static_cast<std::size_t>(edge[0]), b = static_cast<std::size_t>(edge[1]);
  return std::hypot(mesh.z(1, b) - mesh.z(1, a), mesh.z(2, b) - mesh.z(2, a));
}

// Conductivity of domain conductor i (1-based), evaluated by sigma_vol from the conductor's mode,
// constant and function name.
double sigma_of_vol(const table_t& table, int i) {
  const auto& c = table.at(i);
  return sigma_vol(i, c.sigma_modo, c.sigma_valor, c.sigma_fname);
}
// Conductivity times thickness (S) of a line conductor.
double sigma_of_sur(const table_t& table, int i) {
  const auto& c = table.at(i);
  return sigma_sur(i, c.sigma_modo, c.sigma_valor, c.sigma_fname) * c.thickness;
}

// g(v) over the vertices of one conductor, ascending by vertex: the weights that spread a
// uniform density over it (det/6 per triangle vertex, len/2 per edge end).
struct support {
  // Ascending with no repeats once gather has run; weight[k] belongs to vertex[k].
  std::vector<int> vertex;
  std::vector<double> weight;
  std::size_t size() const { return vertex.size(); }
};

// Sorts the (vertex, weight) pairs by vertex and sums the weights of equal vertices: (5,0.1),
// (3,0.2), (5,0.3) gives vertices 3 and 5 with weights 0.2 and 0.4. parts is reordered in place.
support gather(std::vector<std::pair<int, double>>& parts) {
  std::stable_sort(parts.begin(), parts.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  support s;
  for (const auto& [v, w] : parts) {
    if (!s.vertex.empty() && s.vertex.back() == v)
      s.weight.back() += w;
    else {
      s.vertex.push_back(v);
      s.weight.push_back(w);
    }
  }
  return s;
}

support domain_support(const kernel2d::malla_2dp1& mesh, const std::vector<int>& triangles) {
  std::vector<std::pair<int, double>> parts;
  // A vertex shared by several triangles of the conductor is pushed once per triangle, and gather
  // merges the copies.
  parts.reserve(3 * triangles.size());
  for (const int e : triangles) {
    // det/6 is a third of the triangle's signed area, which is the integral of each linear hat
    // function over the triangle.
    const double w = triangle_det(mesh, e) / 6.0;
    for (int j = 1; j <= 3; ++j) parts.emplace_back(mesh.mm(j, e), w);
  }
  return gather(parts);
}

support line_support(const kernel2d::malla_2dp1& mesh, const potenciales_sur::tables& sur, int i) {
  std::vector<std::pair<int, double>> parts;
  // Scans every line edge and keeps those whose conductor number is i; with none, the support is
  // empty.
  for (int l = 0; l < sur.ntapo(); ++l)
    if (sur.edges.indblone[static_cast<std::size_t>(l)] == i) {
      const auto& edge = sur.edges.nvane[static_cast<std::size_t>(l)];
      const double w = 0.5 * edge_length(mesh, edge);
      parts.emplace_back(edge[0], w);
      parts.emplace_back(edge[1], w);
    }
  return gather(parts);
}

// c g gᵀ over one support, each vertex pair once.
void add_block(kernel2d::skyline_system& system, const support& s, double c) {
  // Only b ≤ a is visited, diagonal included. Weights 0.5 and 1 with c = 2 add 0.5 at (0,0), 1 at
  // (1,0) and 2 at (1,1).
  for (std::size_t a = 0; a < s.size(); ++a) {
    const double ca = c * s.weight[a];
    for (std::size_t b = 0; b <= a; ++b) system.add(s.vertex[a], s.vertex[b], ca * s.weight[b]);
  }
}

}  // namespace

double triangle_det(const kernel2d::malla_2dp1& mesh, int e) {
  const auto& z = mesh.z;
  const auto p = [&](int j) { return static_cast<std::size_t>(mesh.mm(j, e)); };
  // Positive when the three vertices run counter-clockwise and negative otherwise; its absolute
  // value is twice the area.
  return (z(1, p(2)) - z(1, p(1))) * (z(2, p(3)) - z(2, p(1))) - (z(2, p(2)) - z(2, p(1))) * (z(1, p(3)) - z(1, p(1)));
}

void domain_conductor_lists(const kernel2d::malla_2dp1& mesh, const table_t& table, potenciales_vol::tables& vol) {
  const auto n = static_cast<std::size_t>(table.numero());
  vol.ensdpo.assign(n, {});
  vol.areapo.assign(n, 0.0);
  vol.xintsvol.assign(n, 0.0);
  vol.xintsavol.assign(n, 0.0);
  vol.xintsavol0.assign(n, 0.0);
  // Triangles are visited in ascending order, so each list comes out ascending; the break keeps a
  // triangle in one conductor even if two conductors share its reference.
  for (int e = 1; e <= mesh.nel; ++e)
    for (std::size_t j = 0; j < n; ++j)
      if (table.conductors[j].refs == mesh.nsd(static_cast<std::size_t>(e))) {
        vol.ensdpo[j].push_back(e);
        // Signed sum of det/2, so a conductor of clockwise triangles gets a negative area.
        vol.areapo[j] += triangle_det(mesh, e) / 2.0;
        break;
      }
}

void integra(const kernel2d::malla_2dp1& mesh, const table_t& table, potenciales_vol::tables& vol) {
  for (int i = 1; i <= table.numero(); ++i) {
    const double sigma = sigma_of_vol(table, i);
    double s = 0.0;
    // Three equal nodal values times det/6 sum to σ det/2, so S is σ times the conductor's signed
    // area.
    for (const int e : vol.ensdpo[static_cast<std::size_t>(i) - 1]) s += (sigma + sigma + sigma) * triangle_det(mesh, e) / 6.0;
    vol.xintsvol[static_cast<std::size_t>(i) - 1] = s;
  }
}

void integra_su(const kernel2d::malla_2dp1& mesh, const table_t& table, potenciales_sur::tables& sur) {
  // Resizes and zeroes the conductance and both flux linkage vectors, one entry per line
  // conductor.
  sur.xintssur.assign(static_cast<std::size_t>(table.numero()), 0.0);
  sur.xintsasur.assign(sur.xintssur.size(), 0.0);
  sur.xintsasur0.assign(sur.xintssur.size(), 0.0);
  for (int l = 0; l < sur.ntapo(); ++l) {
    // indblone holds the 1-based conductor of edge l, so each edge adds d·(L/2)·2σ = dσL: an edge
    // of length 2 with d = 0.1 and σ = 5 adds 1.
    const int j = sur.edges.indblone[static_cast<std::size_t>(l)];
    const double sigma = sigma_sur(j, table.at(j).sigma_modo, table.at(j).sigma_valor, table.at(j).sigma_fname);
    sur.xintssur[static_cast<std::size_t>(j) - 1] +=
        table.at(j).thickness * (edge_length(mesh, sur.edges.nvane[static_cast<std::size_t>(l)]) / 2.0) * (sigma + sigma);
  }
}

void integra_sa(const kernel2d::malla_2dp1& mesh, const table_t& table, const fem::array1<double>& a,
                potenciales_vol::tables& vol) {
  for (int i = 1; i <= table.numero(); ++i) {
    const double sigma = sigma_of_vol(table, i);
    double phi = 0.0;
    for (const int e : vol.ensdpo[static_cast<std::size_t>(i) - 1]) {
      const auto at = [&](int j) { return a(static_cast<std::size_t>(mesh.mm(j, e))); };
      // With a linear over the triangle, the integral of σa is σ(a1 + a2 + a3) det/6.
      phi += (sigma * at(1) + sigma * at(2) + sigma * at(3)) * triangle_det(mesh, e) / 6.0;
    }
    vol.xintsavol[static_cast<std::size_t>(i) - 1] = phi;
  }
}

void integra_sa_su(const kernel2d::malla_2dp1& mesh, const table_t& table, const fem::array1<double>& a,
                   potenciales_sur::tables& sur) {
  // Cleared first because the loop below only accumulates.
  std::fill(sur.xintsasur.begin(), sur.xintsasur.end(), 0.0);
  // Both line rules integrate a potential that is linear along the edge exactly:
  // d σ L (a_first + a_second) / 2 per edge.
  for (int l = 0; l < sur.ntapo(); ++l) {
    const int j = sur.edges.indblone[static_cast<std::size_t>(l)];
    const auto& edge = sur.edges.nvane[static_cast<std::size_t>(l)];
    const double sigma = sigma_sur(j, table.at(j).sigma_modo, table.at(j).sigma_valor, table.at(j).sigma_fname);
    const double a1 = a(static_cast<std::size_t>(edge[0])), a2 = a(static_cast<std::size_t>(edge[1]));
    sur.xintsasur[static_cast<std::size_t>(j) - 1] +=
        table.at(j).thickness * (edge_length(mesh, edge) / 2.0) * (sigma * a1 + sigma * a2);
  }
}

double couple_factor(const table_t& table, const std::vector<double>& s, int i) {
  const int q = table.couple_of(i);
  if (q == 0) return 1.0;
  const auto& c = table.couple_at(q);
  const auto S = [&](int k) { return s[static_cast<std::size_t>(k) - 1]; };
  // With S₁ = S₂ = 2, conductor 1 gets 1/(2·(0.5 + 0.5)) = 0.5.
  return 1.0 / (S(i) * (1.0 / S(c.first) + 1.0 / S(c.second)));
}

std::vector<kernel2d::dense_block> cmua2_blocks(const table_t& vol_table, const potenciales_vol::tables& vol,
                                                const kernel2d::malla_2dp1& mesh, const table_t& sur_table,
                                                const potenciales_sur::tables& sur) {
  std::vector<kernel2d::dense_block> blocks;
  // The conductors whose vertices each conductor's rows must reach: itself, widened by the
  // couples in table order (first member takes the second's, the second the first's).
  const auto add_table = [&](const table_t& table, const std::vector<std::vector<int>>& vertices) {
    using set = std::bitset<derivados::potential_drop_table::capacity>;
    // reach[i] holds the 0-based conductors whose vertices row block i must reach; it starts with
    // i alone.
    std::vector<set> reach(vertices.size());
    for (std::size_t i = 0; i < reach.size(); ++i) reach[i].set(i);
    for (const auto& q : table.couples) {
      const auto p = static_cast<std::size_t>(q.first) - 1, pp = static_cast<std::size_t>(q.second) - 1;
      // Couples apply in table order: with couples (1,2) then (2,3), conductor 1 ends with {1,2},
      // and conductors 2 and 3 with {1,2,3}.
      reach[p] |= reach[pp];
      reach[pp] = reach[p];
    }
    for (std::size_t i = 0; i < vertices.size(); ++i) {
      // A conductor without vertices adds no block.
      if (vertices[i].empty()) continue;
      kernel2d::dense_block block;
      block.vertices = vertices[i];
      for (std::size_t k = 0; k < vertices.size(); ++k)
        if (reach[i].test(k)) block.reach.insert(block.reach.end(), vertices[k].begin(), vertices[k].end());
      blocks.push_back(std::move(block));
    }
  };
  std::vector<std::vector<int>> vertices(static_cast<std::size_t>(vol_table.numero()));
  // Only the vertex list of each support is used here; the weights are dropped.
  for (std::size_t i = 0; i < vertices.size(); ++i) vertices[i] = domain_support(mesh, vol.ensdpo[i]).vertex;
  add_table(vol_table, vertices);
  vertices.assign(static_cast<std::size_t>(sur_table.numero()), {});
  for (std::size_t i = 0; i < vertices.size(); ++i)
    vertices[i] = line_support(mesh, sur, static_cast<int>(i) + 1).vertex;
  add_table(sur_table, vertices);
  return blocks;
}

void matelmasa(kernel2d::skyline_system& system, const kernel2d::malla_2dp1& mesh, double dt,
               const table_t& vol_table, const potenciales_vol::tables& vol, const table_t& sur_table,
               const potenciales_sur::tables& sur) {
  std::vector<support> g(static_cast<std::size_t>(vol_table.numero()));
  for (std::size_t i = 0; i < g.size(); ++i) g[i] = domain_support(mesh, vol.ensdpo[i]);
  std::vector<support> hl(static_cast<std::size_t>(sur_table.numero()));
  for (std::size_t i = 0; i < hl.size(); ++i) hl[i] = line_support(mesh, sur, static_cast<int>(i) + 1);
  const auto at = [](const std::vector<double>& v, int i) { return v[static_cast<std::size_t>(i) - 1]; };

  // 1. Domain conductors: (σᵢκᵢ/(Δt Aᵢ)) gᵢgᵢᵀ.
  for (int i = 1; i <= vol_table.numero(); ++i) {
    const support& s = g[static_cast<std::size_t>(i) - 1];
    if (s.size() == 0) continue;
    // κ is 1 for a conductor outside any couple; coupled ones take it from the conductances in
    // xintsvol, so integra must have run.
    const double kappa = couple_factor(vol_table, vol.xintsvol, i);
    add_block(system, s, sigma_of_vol(vol_table, i) * kappa / (dt * at(vol.areapo, i)));
  }
  // 2. Line conductors: (σᵢκᵢ/(Δt Λᵢ)) hᵢhᵢᵀ, σ times the thickness.
  for (int i = 1; i <= sur_table.numero(); ++i) {
    const support& s = hl[static_cast<std::size_t>(i) - 1];
    if (s.size() == 0) continue;
    const double kappa = couple_factor(sur_table, sur.xintssur, i);
    // Λ comes from the edge table's xlong, and sigma_of_sur already includes the thickness.
    add_block(system, s, sigma_of_sur(sur_table, i) * kappa / (dt * at(sur.edges.xlong, i)));
  }
  // 3. Domain couples: the cross block of the two members, each vertex pair in its lower
  // place with the coefficient of that orientation (both are equal when S = σA).
  for (const auto& q : vol_table.couples) {
    const int p = q.first, pp = q.second;
    // below is used where v < u and above otherwise; the two differ only in which member's σ, area
    // and conductance they take.
    const double sp = sigma_of_vol(vol_table, p), spp = sigma_of_vol(vol_table, pp);
    const double d = 1.0 / at(vol.xintsvol, p) + 1.0 / at(vol.xintsvol, pp);
    const double below = -spp / (dt * at(vol.areapo, p) * at(vol.xintsvol, pp) * d);
    const double above = -sp / (dt * at(vol.areapo, pp) * at(vol.xintsvol, p) * d);
    const support& a = g[static_cast<std::size_t>(p) - 1];
    const support& b = g[static_cast<std::size_t>(pp) - 1];
    for (std::size_t r = 0; r < a.size(); ++r)
      for (std::size_t s = 0; s < b.size(); ++s) {
        const int u = a.vertex[r], v = b.vertex[s];
        if (u == v) {
          std::cout << "error in matelmasa" << std::endl;
          module_report::halt();
        }
        // Each pair lands in its lower place with the coefficient of that orientation.
        system.add(u, v, a.weight[r] * b.weight[s] * (v < u ? below : above));
      }
  }
  // 4. Line couples: the same with the line weights; a vertex shared by the two members
  // gets no cross term.
  for (const auto& q : sur_table.couples) {
    const int F = q.first, G = q.second;
    // A couple of a conductor with itself adds nothing.
    if (F == G) continue;
    const double d = 1.0 / at(sur.xintssur, F) + 1.0 / at(sur.xintssur, G);
    // One coefficient serves every pair, built from G's σ and conductance and F's length.
    const double w = -sigma_of_sur(sur_table, G) / (dt * at(sur.xintssur, G) * at(sur.edges.xlong, F) * d);
    const support& a = hl[static_cast<std::size_t>(F) - 1];
    const support& b = hl[static_cast<std::size_t>(G) - 1];
    for (std::size_t r = 0; r < a.size(); ++r)
      for (std::size_t s = 0; s < b.size(); ++s)
        if (a.vertex[r] != b.vertex[s]) system.add(a.vertex[r], b.vertex[s], w * a.weight[r] * b.weight[s]);
  }
}

}  // namespace fluxfield_flat_voltage
