/*
 * Tests kernel2d::mesh_references and kernel2d::dirichlet_misses_mesh. A mesh_references is built
 * either from a mesh or from lists of line, subdomain and vertex references plus an element name.
 * It answers carries() for each reference_kind, and warn_missing() prints one WARNING per
 * unmatched entry and returns how many it printed. dirichlet_misses_mesh uses it to detect
 * Dirichlet data with no edge in the mesh. Warnings go to standard output, captured through
 * test_support::run_inline.
 */
#include <gtest/gtest.h>

#include <vector>

#include "kernel_fixtures.hpp"
#include "mesh_references.hpp"
#include "test_support.hpp"

namespace {

using kernel2d::reference_kind;

TEST(MeshReferences, AreTheEdgeSubdomainAndVertexReferencesOfTheMesh) {
  auto m = kernel_fixtures::rectangle(2, 2, 1, 1);  // lines 0 to 4, subdomains 1 and 2
  // Gives vertex 1 the reference 12, so the vertex query has one reference it must find.
  m.nrv(1, 1) = 12;
  const kernel2d::mesh_references carried(m);
  for (const int r : {0, 1, 2, 3, 4}) EXPECT_TRUE(carried.carries(reference_kind::line, r)) << r;
  EXPECT_FALSE(carried.carries(reference_kind::line, 5));
  EXPECT_TRUE(carried.carries(reference_kind::subdomain, 2));
  EXPECT_FALSE(carried.carries(reference_kind::subdomain, 3));
  EXPECT_TRUE(carried.carries(reference_kind::vertex, 12));
  EXPECT_FALSE(carried.carries(reference_kind::vertex, 1));
}

TEST(MeshReferences, WarnOnceForEachEntryOnAReferenceTheMeshLacks) {
  const std::vector<int> lines{1, 2}, cells{3, 3}, vertices{7};
  // The element name is only used in the subdomain warning text.
  const kernel2d::mesh_references carried(lines, cells, vertices, "tetrahedron");
  int count = 0;
  const auto r = test_support::run_inline([&] {
    // Entries are counted from 1 in the given list. The repeated 5 is warned at entries 2 and 4,
    // so the three calls return 2 + 1 + 1 = 4.
    count = carried.warn_missing(reference_kind::line, "Dirichlet", std::vector<int>{2, 5, 1, 5});
    count += carried.warn_missing(reference_kind::subdomain, "material", std::vector<int>{4, 3});
    count += carried.warn_missing(reference_kind::vertex, "point", std::vector<int>{7, 8});
  });
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(count, 4);
  EXPECT_EQ(r.out,
            "WARNING: Dirichlet entry 2: line reference 5 is on no edge of the mesh\n"
            "WARNING: Dirichlet entry 4: line reference 5 is on no edge of the mesh\n"
            "WARNING: material entry 1: subdomain reference 4 is on no tetrahedron of the mesh\n"
            "WARNING: point entry 2: vertex reference 8 is on no vertex of the mesh\n");
}

TEST(MeshReferences, DirichletDataMissTheMeshOnlyWhenNoneOfThemIsOnAnEdge) {
  const auto m = kernel_fixtures::rectangle(1, 1, 1, 1);
  const kernel2d::mesh_references carried(m);
  const std::vector<int> none, lost{7, 8}, one_on{7, 3};
  struct dirichlet_case {
    int iopblo;
    const std::vector<int>& irefd;
    const std::vector<int>& blofron;
    bool misses;
  };
  // A miss needs conditions switched on (iopblo 1), some Dirichlet data, and none of it carried. A
  // single carried value in either list, such as 3 in one_on, prevents the miss.
  const dirichlet_case cases[] = {
      {1, none, none, false},   // no Dirichlet data: nothing to miss
      {1, lost, none, true},    {1, none, lost, true},   {1, lost, one_on, false},
      {1, one_on, lost, false}, {0, lost, lost, false},  // conditions switched off
  };
  for (const auto& c : cases) {
    bool misses = false;
    const auto r = test_support::run_inline(
        [&] { misses = kernel2d::dirichlet_misses_mesh(carried, c.iopblo, c.irefd, c.blofron); });
    EXPECT_EQ(misses, c.misses);
    EXPECT_EQ(r.out, c.misses ? "WARNING: no Dirichlet condition is on an edge of the mesh: the problem is a pure "
                                "Neumann one\n"
                              : "");
  }
}

}  // namespace
