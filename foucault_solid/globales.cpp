/*
 * Sets up and releases the parts of globales::state that need it: the local edge table at the
 * start of a run, and the meshes, lists, arrays and sparse matrices at the end.
 */
#include "globales.hpp"

namespace globales {

void globales_init(state& g) {
  // Edges 1 to 3 run around vertices 1 → 2 → 3 → 1, and edges 4 to 6 run from vertices 1, 2 and 3
  // to vertex 4. For example, e(1,5) = 2 and e(2,5) = 4.
  static constexpr int from[6] = {1, 2, 3, 1, 2, 3}, to[6] = {2, 3, 1, 4, 4, 4};
  g.e.allocate(2, 6);
  for (std::size_t j = 1; j <= 6; ++j) {
    g.e(1, j) = from[j - 1];
    g.e(2, j) = to[j - 1];
  }
}

// Arrays are released only if allocated, so a state that was only partly filled can be freed.
// Counts such as all_num keep their values.
void globales_free(state& g) {
  mesh::mesh_free(g.meshcond);
  mesh::mesh_free(g.meshdiel);
  g.references.clear();
  g.inputs.clear();
  for (auto* a : {&g.conductor_refs, &g.dielectric_refs, &g.all_refs, &g.dofdiel, &g.nod_frontera_total,
                  &g.sel_refs})
    if (a->allocated()) a->deallocate();
  for (auto* a : {&g.conductor_sigmas, &g.dielectric_mus, &g.all_mus, &g.all_sigmas, &g.volt})
    if (a->allocated()) a->deallocate();
  if (g.all_is_cond.allocated()) g.all_is_cond.deallocate();
  g.ref_front_omegad.clear();
  g.nod_comp_con.clear();
  if (g.sga.allocated()) g.sga.deallocate();
  if (g.exa.allocated()) g.exa.deallocate();
  for (auto* a : {&g.p, &g.n, &g.m, &g.kc, &g.d}) sparse_real_class::sparse_real_free(*a);
  sparse_complex_class::sparse_complex_free(g.zerosunos);
}

}  // namespace globales
