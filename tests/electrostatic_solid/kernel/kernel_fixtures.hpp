// A small mesh of the 3D library's tests, preprocessed in memory.
#pragma once

#include "malla_3dp1.hpp"
#include "module_conver3d.hpp"
#include "solid_cases.hpp"
#include "test_support.hpp"

namespace solid_test {

// Copies a test tetrahedral mesh into a kernel3d::malla_3dp1, shifting every index to 1-based
// (vertex j of element e lands at mm(j+1, e+1), coordinate s of vertex v at z(s+1, v+1)). Face and
// edge references are copied only when the source lists are non-empty. It then runs conver3d
// inside test_support::run_inline to fill nemm, det, binv, ib and jb.
inline kernel3d::malla_3dp1 prepared(const tet_mesh& m) {
  kernel3d::malla_3dp1 mesh;
  mesh.nel = m.nel();
  mesh.nver = m.nver();
  mesh.mm.allocate(4, m.mm.size());
  mesh.nrc.allocate(4, m.mm.size());
  mesh.nra.allocate(6, m.mm.size());
  mesh.nrv.allocate(4, m.mm.size());
  mesh.nsd.allocate(m.mm.size());
  mesh.z.allocate(3, m.z.size());
  for (std::size_t e = 0; e < m.mm.size(); ++e) {
    for (std::size_t j = 0; j < 4; ++j) {
      mesh.mm(j + 1, e + 1) = m.mm[e][j];
      if (!m.nrc.empty()) mesh.nrc(j + 1, e + 1) = m.nrc[e][j];
    }
    for (std::size_t j = 0; j < 6 && !m.nra.empty(); ++j) mesh.nra(j + 1, e + 1) = m.nra[e][j];
    mesh.nsd(e + 1) = m.nsd[e];
  }
  for (std::size_t v = 0; v < m.z.size(); ++v)
    for (std::size_t s = 0; s < 3; ++s) mesh.z(s + 1, v + 1) = m.z[v][s];
  test_support::run_inline([&] {
    module_conver3d::conver3d(mesh.nel, mesh.nver, mesh.mm, mesh.z, mesh.nemm, mesh.det, mesh.binv, mesh.ib, mesh.jb);
  });
  return mesh;
}

}  // namespace solid_test
