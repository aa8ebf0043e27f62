// Meshes for the tests of the magnetic library and of fluxfield_flat: the rectangular
// grid of the 2D tests, read back through the mesh reader.
#pragma once

#include "../electric_flat/flat_cases.hpp"
#include "malla_2dp1.hpp"
#include "test_support.hpp"

namespace magnetic_test {

using flat_test::grid;

inline kernel2d::malla_2dp1 mesh_of(const grid& g) {
  test_support::scratch_dir dir("mag-mesh");
  test_support::write_file(dir / "mesh.mfm", g.mfm());
  kernel2d::malla_2dp1 mesh;
  kernel2d::leema(mesh, (dir / "mesh.mfm").string(), 1, kernel2d::mesh_header::nel_nver);
  return mesh;
}

}  // namespace magnetic_test

#include "magnetostatics.hpp"
#include "nonlinear.hpp"
#include "skyline.hpp"
#include "tables.hpp"

namespace magnetic_test {

// A linear material of relative permeabilities mux, muy on subdomain ref.
inline derivados::permeability_table::entry linear(int ref, double mux, double muy) {
  return {ref, 1, derivados::bc_block::constant, mux, muy};
}

// The whole solution of a magnetostatic case, in-process: tables, profile, matrix,
// fluxsolve (with the nonlinear set-up when the case has H-B materials).
struct solved {
  kernel2d::malla_2dp1 mesh;
  magnetic2d::tables tab;
  electros_2d::magnetic_state s;
  nolineal::state nl;
};
inline void solve_case(const magnetic2d::input_data& data, solved& r) {
  magnetic2d::alloc_after_mesh(r.mesh, r.s);
  if (data.nl.iopdli == 1) magnetic2d::calpnolin(data.permagrel, data.nl, r.nl);
  r.tab = magnetic2d::punteros(r.mesh, data.dirichlet_bc, data.neumann_bc, data.sourcevol, data.sourcesur);
  kernel2d::build_profile(r.s.system, r.mesh);
  kernel2d::alloc_matrix(r.s.system);
  magnetic2d::fluxsolve(r.mesh, data, r.tab, r.s, r.nl);
}

}  // namespace magnetic_test
