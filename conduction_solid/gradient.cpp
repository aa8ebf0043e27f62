/*
 * Builds a vertex-averaged gradient of a nodal field. For each element it takes the differences
 * v_j − v4 for j = 1..3, weights them by dl(j, c, e) and adds the result to all four of the
 * element's vertices while counting how many elements touch each vertex. A final pass divides each
 * vertex sum by its count.
 */
#include "gradient.hpp"

#include <iostream>

#include "allocation.hpp"
#include "module_report.hpp"

namespace conduction_solid {

void calu(const kernel3d::malla_3dp1& mesh, const fem::array1<double>& v, fem::array2<double>& g) {
  fem::array1<int> ivb;
  if (!kernel2d::try_allocate([&] { ivb.allocate(static_cast<std::size_t>(mesh.nver)); })) {
    std::cout << "no se ha podido reservar memoria para ivb en calu" << std::endl;
    module_report::halt();
  }
  g.allocate(3, static_cast<std::size_t>(mesh.nver));
  for (int e = 1; e <= mesh.nel; ++e) {
    const auto vertex = [&](int j) { return static_cast<std::size_t>(mesh.mm(j, e)); };
    // Vertex 4 is the reference: the three differences against it are all that the dl weights act
    // on.
    const double v4 = v(vertex(4));
    double grad[3] = {0.0, 0.0, 0.0};
    for (int c = 1; c <= 3; ++c)
      for (int j = 1; j <= 3; ++j) grad[c - 1] += mesh.dl(j, c, e) * (v(vertex(j)) - v4);
    for (int j = 1; j <= 4; ++j) {
      // A vertex in k elements collects k gradients and a count of k; for example, one shared by 3
      // elements ends as the sum of 3 gradients divided by 3.
      ivb(vertex(j)) += 1;
      for (std::size_t c = 1; c <= 3; ++c) g(c, vertex(j)) += grad[c - 1];
    }
  }
  // A vertex of no element keeps 0.
  for (std::size_t p = 1; p <= static_cast<std::size_t>(mesh.nver); ++p)
    if (ivb(p) > 0)
      for (std::size_t c = 1; c <= 3; ++c) g(c, p) /= ivb(p);
}

}  // namespace conduction_solid
