// Edge elements on the total mesh: the reference direction of every edge, the sign of
// every local edge, and the global edge mass and curl-curl matrices.
#include <cmath>
#include <vector>

#include "element_geometry.hpp"
#include "formulation.hpp"
#include "morse.hpp"
#include "run_stop.hpp"

namespace {
// Turns the code's 1-based int indices into size_t for the arrays.
std::size_t ext(int i) { return static_cast<std::size_t>(i); }
}  // namespace

namespace signo_mod {

// The first element that meets an edge fixes the edge's direction as the global vertices at its
// local ends, given by g.e. Later elements get +1 or -1 by comparing their own ends. For example,
// if an edge is stored as (5, 9), an element that reaches it as (9, 5) gets -1 there. mlocalt
// reads sga, so signo must run first.
void signo(globales::state& g) {
  const auto& mc = g.meshcond;
  g.sga.allocate(6, ext(mc.nel));
  g.exa.allocate(2, ext(mc.nnod));
  // Indexed by edge number 1..nnod; slot 0 is unused.
  std::vector<char> seen(ext(mc.nnod) + 1, 0);
  for (int k = 1; k <= mc.nel; ++k)
    for (int j = 1; j <= 6; ++j) {
      const int ed = mc.nn(ext(j), ext(k));
      const int p = mc.mm(ext(g.e(1, ext(j))), ext(k)), q = mc.mm(ext(g.e(2, ext(j))), ext(k));
      if (!seen[ext(ed)]) {
        seen[ext(ed)] = 1;
        g.exa(1, ext(ed)) = p;
        g.exa(2, ext(ed)) = q;
        g.sga(ext(j), ext(k)) = 1;
      } else if (p == g.exa(1, ext(ed)) && q == g.exa(2, ext(ed))) {
        g.sga(ext(j), ext(k)) = 1;
      } else if (p == g.exa(2, ext(ed)) && q == g.exa(1, ext(ed))) {
        g.sga(ext(j), ext(k)) = -1;
      } else {
        // An element whose ends match the stored pair in neither order stops the run.
        foucault_solid::stop_with("Invalid option in \"signo()\" subroutine");
      }
    }
}

void signo_diel() {}

}  // namespace signo_mod

namespace mlocalt_mod {

void mlocalt(globales::state& g, int k, element_matrix& mass, element_matrix& curl) {
  using element_geometry::dot;
  const auto x = element_geometry::corners(g.meshcond, k);
  // The signed volume is kept in volt. The block entries use its absolute value below.
  g.volt(ext(k)) = element_geometry::signed_volume(x);
  std::array<small_dense::vec3, 4> grad;
  if (!element_geometry::gradients(x, grad))
    sparse_aux::sperror("Unable to find matrix inverse in \"mlocalt(...)\" subroutine");
  // gm holds the dot products of the barycentric gradients, which are all that the entries need.
  double gm[4][4];
  for (int a = 0; a < 4; ++a)
    for (int c = 0; c < 4; ++c) gm[a][c] = dot(grad[ext(a)], grad[ext(c)]);
  // The blocks are integrals over the element: its size, whatever the vertex order
  // (a negatively oriented element would otherwise subtract its contribution).
  const double vol = std::abs(g.volt(ext(k)));
  const double tenth = static_cast<double>(0.1f), twentieth = static_cast<double>(0.05f);
  int a[6], b[6];
  for (int j = 0; j < 6; ++j) {
    a[j] = g.e(1, ext(j + 1)) - 1;
    b[j] = g.e(2, ext(j + 1)) - 1;
  }
  for (int i = 0; i < 6; ++i)
    for (int j = i; j < 6; ++j) {
      // The curl of a Whitney edge function is 2·grad a × grad b. The Lagrange identity turns the
      // dot product of two such curls into this 2×2 determinant of gm entries, and the two factors
      // of 2 give the 4.
      const double c = 4.0 * vol *
                       (gm[a[i]][a[j]] * gm[b[i]][b[j]] - gm[a[i]][b[j]] * gm[b[i]][a[j]]);
      double ms;
      if (i == j) {
        // The factors one tenth and one twentieth come from integrals over the element of products
        // of barycentric coordinates. The extra term t covers pairs of edges that share a vertex.
        ms = tenth * (gm[a[i]][a[i]] + gm[b[i]][b[i]] - gm[a[i]][b[i]]);
      } else {
        const double s = gm[a[i]][a[j]] + gm[b[i]][b[j]] - gm[a[i]][b[j]] - gm[b[i]][a[j]];
        double t = 0.0;
        if (b[i] == a[j])
          t = -gm[a[i]][b[j]];
        else if (a[i] == b[j])
          t = -gm[b[i]][a[j]];
        else if (b[i] == b[j])
          t = gm[a[i]][a[j]];
        else if (a[i] == a[j])
          t = gm[b[i]][b[j]];
        ms = twentieth * (s + t);
      }
      // The product of the two local signs expresses the entries in the globally oriented edge
      // unknowns.
      const double sign = g.sga(ext(i + 1), ext(k)) * g.sga(ext(j + 1), ext(k));
      mass[ext(i)][ext(j)] = mass[ext(j)][ext(i)] = sign * vol * ms;
      curl[ext(i)][ext(j)] = curl[ext(j)][ext(i)] = sign * c;
    }
}

}  // namespace mlocalt_mod

namespace matriz_nedelec_mod {

void matriz_nedelec(globales::state& g) {
  const auto& mc = g.meshcond;
  // Both matrices share the sparsity pattern of the edge connectivity nn.
  morse_nn_mod::morse_nn(g.m, mc.nnod, mc.nel, mc.nn);
  morse_nn_mod::morse_nn(g.kc, mc.nnod, mc.nel, mc.nn);
  g.volt.allocate(ext(mc.nel));
  mlocalt_mod::element_matrix mass{}, curl{};
  fem::array2<double> block(6, 6);
  for (int k = 1; k <= mc.nel; ++k) {
    mlocalt_mod::mlocalt(g, k, mass, curl);
    const int ref = mc.nsd(ext(k));
    double mu = globales::mu0;
    // The first matching reference wins, and an unlisted domain keeps mu0.
    for (int j = 1; j <= g.all_num; ++j)
      if (g.all_refs(ext(j)) == ref) {
        mu = g.all_mus(ext(j));
        break;
      }
    const auto edges = mc.nn.column(ext(k));
    // The mass block is scaled by omega1·mu and added for every element.
    const double factor = g.omega1 * mu;
    for (std::size_t q = 1; q <= 6; ++q)
      for (std::size_t p = 1; p <= 6; ++p) block(p, q) = factor * mass[p - 1][q - 1];
    sparse_real_class::sparse_real_add(g.m, block, edges, edges);
    // Only elements of a conductor domain add their curl block, weighted by the resistivity
    // 1/sigma, to kc; the other elements add nothing to kc.
    for (int j = 1; j <= g.conductor_num; ++j)
      if (g.conductor_refs(ext(j)) == ref) {
        const double resistivity = 1.0 / g.conductor_sigmas(ext(j));
        for (std::size_t q = 1; q <= 6; ++q)
          for (std::size_t p = 1; p <= 6; ++p) block(p, q) = curl[p - 1][q - 1] * resistivity;
        sparse_real_class::sparse_real_add(g.kc, block, edges, edges);
        break;
      }
  }
}

}  // namespace matriz_nedelec_mod
