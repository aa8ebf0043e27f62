// The constraints of the non-conducting region: the curl of H integrated over each
// non-conducting element (n), the faces of each boundary component, and the coupling
// of the element multipliers with the face multipliers (p).
#include <algorithm>
#include <cmath>
#include <numeric>
#include <vector>

#include "element_geometry.hpp"
#include "formulation.hpp"
#include "module_convers.hpp"
#include "morse.hpp"
#include "run_stop.hpp"

namespace {

std::size_t ext(int i) { return static_cast<std::size_t>(i); }

// The constraints pair the k-th non-conducting element of the total mesh with the
// dielectric mesh: both must count the same elements.
void check_counts(const globales::state& g) {
  if (static_cast<int>(g.dofdiel.size()) != g.meshdiel.nel)
    foucault_solid::stop_with("Error: the total mesh has", g.dofdiel.size(),
                              "elements of non-conducting materials but the dielectric mesh has",
                              g.meshdiel.nel);
}

small_dense::vec3 barycentre(const mesh::mfm_mesh& m, int k) {
  small_dense::vec3 b{};
  for (int v = 1; v <= 4; ++v)
    for (int c = 0; c < 3; ++c) b[ext(c)] += m.z(ext(c + 1), ext(m.mm(ext(v), ext(k))));
  for (auto& c : b) c /= 4.0;
  return b;
}

// match(k) = the first dielectric element (ascending) whose barycentre lies within tol
// of that of total-mesh element dofdiel(k) in every coordinate. The candidates come
// from the dielectric barycentres sorted by x, so the pairing costs n·log n rather
// than a comparison of every pair; the element chosen is the same.
fem::array1<int> match_elements(const globales::state& g) {
  const int nd = g.meshdiel.nel;
  double zmax = 0.0;
  for (const double c : g.meshdiel.z.vec()) zmax = std::max(zmax, std::abs(c));
  const double tol = static_cast<double>(1e-6f) * zmax;
  std::vector<small_dense::vec3> bd(ext(nd) + 1);
  std::vector<int> by_x(ext(nd));
  for (int j = 1; j <= nd; ++j) bd[ext(j)] = barycentre(g.meshdiel, j);
  std::iota(by_x.begin(), by_x.end(), 1);
  std::sort(by_x.begin(), by_x.end(), [&](int a, int b) { return bd[ext(a)][0] < bd[ext(b)][0]; });

  sparse_aux::free_line(std::cout, "matriz_Crouzeix_Raviart: loop1: before");
  fem::array1<int> match(ext(nd));
  for (int k = 1; k <= nd; ++k) {
    const auto bt = barycentre(g.meshcond, g.dofdiel(ext(k)));
    auto it = std::lower_bound(by_x.begin(), by_x.end(), bt[0] - tol,
                               [&](int j, double x) { return bd[ext(j)][0] < x; });
    int best = 0;
    for (; it != by_x.end() && bd[ext(*it)][0] <= bt[0] + tol; ++it) {
      const auto& b = bd[ext(*it)];
      const double d = std::max({std::abs(bt[0] - b[0]), std::abs(bt[1] - b[1]), std::abs(bt[2] - b[2])});
      if (d < tol && (best == 0 || *it < best)) best = *it;
    }
    if (best == 0) {
      module_math::find_1l1(fem::array1<bool>(ext(nd), false));  // its "no valid value" line
      foucault_solid::stop_with("Error: matriz_Crouzeix_Raviart: index not found");
    }
    match(ext(k)) = best;
  }
  sparse_aux::free_line(std::cout, "matriz_Crouzeix_Raviart: loop1: after");
  return match;
}

}  // namespace

namespace dielectrico_caras_mod {

void dielectrico_caras(globales::state& g) {
  const int components = static_cast<int>(g.ref_front_omegad.size());
  g.ncm1 = components - 1;
  g.nod_comp_con.assign(ext(components), {});
  std::vector<int> all;
  for (std::size_t c = 0; c < ext(components); ++c) {
    fem::array1<int> lf, el;
    module_math::find_2v(g.meshdiel.nrc, g.ref_front_omegad[c].span(), lf, el);
    std::vector<int> faces(lf.size());
    for (std::size_t i = 1; i <= lf.size(); ++i) faces[i - 1] = g.meshdiel.nn(ext(lf(i)), ext(el(i)));
    module_set::unique(faces, g.nod_comp_con[c]);
    all.insert(all.end(), g.nod_comp_con[c].begin(), g.nod_comp_con[c].end());
  }
  g.nod_frontera_total.allocate(all.size());
  std::copy(all.begin(), all.end(), g.nod_frontera_total.begin());
  std::vector<int> every(ext(g.meshdiel.nnod));
  std::iota(every.begin(), every.end(), 1);
  fem::array1<int> interior;
  module_set::setdiff(every, all, interior);
  g.caras_int = static_cast<int>(interior.size());
}

}  // namespace dielectrico_caras_mod

namespace matriz_lagrange_mod {

void matriz_lagrange(globales::state& g) {
  check_counts(g);
  const auto& mc = g.meshcond;
  const int nd = g.meshdiel.nel;
  morse_nd_mod::morse_nd(g.n, mc.nn, mc.nnod, nd, g.dofdiel.span());
  fem::array2<double> block(6, 3);
  for (int k = 1; k <= nd; ++k) {
    const int el = g.dofdiel(ext(k));
    std::array<small_dense::vec3, 4> grad;
    if (!element_geometry::gradients(element_geometry::corners(mc, el), grad))
      sparse_aux::sperror("Unable to find matrix inverse in \"matriz_Lagrange(...)\" subroutine");
    for (int j = 1; j <= 6; ++j) {
      const auto r = module_math::cross3(grad[ext(g.e(1, ext(j)) - 1)], grad[ext(g.e(2, ext(j)) - 1)]);
      const double f = 2.0 * g.volt(ext(el)) * g.sga(ext(j), ext(el));
      for (int c = 1; c <= 3; ++c) block(ext(j), ext(c)) = f * r[ext(c - 1)];
    }
    const int cols[3] = {3 * (k - 1) + 1, 3 * (k - 1) + 2, 3 * (k - 1) + 3};
    sparse_real_class::sparse_real_add(g.n, block, mc.nn.column(ext(el)), cols);
  }
}

}  // namespace matriz_lagrange_mod

namespace matriz_crouzeix_raviart_mod {

void matriz_crouzeix_raviart(globales::state& g) {
  check_counts(g);
  const auto& md = g.meshdiel;
  const int nd = md.nel;
  const auto match = match_elements(g);
  morse_crd_mod::morse_crd(g.p, md.nnod, nd, md.nn, match.span());
  static constexpr int opposite[4] = {4, 2, 3, 1};  // the vertex that local face a does not hold
  fem::array2<double> block(3, 4);
  for (int k = 1; k <= nd; ++k) {
    const int el = g.dofdiel(ext(k));
    std::array<small_dense::vec3, 4> grad;
    if (!element_geometry::gradients(element_geometry::corners(g.meshcond, el), grad))
      sparse_aux::sperror("Unable to find matrix inverse in \"matriz_Crouczeix_Raviart(...)\" subroutine");
    const double f = -3.0 * g.volt(ext(el));
    for (int a = 1; a <= 4; ++a)
      for (int c = 1; c <= 3; ++c) block(ext(c), ext(a)) = f * grad[ext(opposite[a - 1] - 1)][ext(c - 1)];
    const int rows[3] = {3 * (k - 1) + 1, 3 * (k - 1) + 2, 3 * (k - 1) + 3};
    sparse_real_class::sparse_real_add(g.p, block, rows, md.nn.column(ext(match(ext(k)))));
  }
  // Every boundary component after the first keeps one multiplier: the sum of its faces' columns.
  for (std::size_t c = 1; c < g.nod_comp_con.size(); ++c) {
    fem::array2<double> sum(ext(g.p.nr), 1);
    fem::array1<double> col;
    for (const int f : g.nod_comp_con[c]) {
      sparse_real_class::sparse_real_get_col(g.p, f, col);
      for (std::size_t i = 1; i <= col.size(); ++i) sum(i, 1) += col(i);
    }
    sparse_real_class::sparse_real column;
    sparse_real_class::sparse_real_from_dense(column, sum);
    sparse_real_class::sparse_real_add_last_column(g.p, column);
    sparse_real_class::sparse_real_free(column);
  }
  sparse_real_class::sparse_real_remove_cols(g.p, g.nod_frontera_total.span());
}

}  // namespace matriz_crouzeix_raviart_mod
