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
