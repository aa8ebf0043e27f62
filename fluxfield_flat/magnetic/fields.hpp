// B and H of a magnetostatic solution, per triangle and averaged at the vertices.
#pragma once

#include "magnetostatics.hpp"

namespace magnetic2d {

// B = (dA/dy, -dA/dx) of triangle k from the A values at its vertices.
std::array<double, 2> flux_density(const kernel2d::malla_2dp1& mesh, const fem::array1<double>& sol, int k);

// rotu = B per triangle; iver and rotv the count and plain mean over the triangles of
// each vertex.
void calrot(const kernel2d::malla_2dp1& mesh, const fem::array1<double>& sol, fem::array2<double>& rotu,
            fem::array1<int>& iver, fem::array2<double>& rotv);

// rotuh = H per triangle: B/(mu0 mu) along each axis at the barycentre for a linear
// material, omega B + p for an H-B one; iver and hv as in calrot. A triangle without
// material stops with "domain without assigned permeability" (status 1).
void calcampomag(const kernel2d::malla_2dp1& mesh, const fem::array1<double>& sol, const fem::array2<double>& p,
                 const materials& m, fem::array2<double>& rotuh,
                 fem::array1<int>& iver, fem::array2<double>& hv);

}  // namespace magnetic2d
