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

// A closed-form radial potential A(r), r = |(x, y)|: F(1.401) - F(r) on 1 < r <= 1.401,
// its value at r = 1 inside, 0 outside, with F(r) = K (r atan(a/r) + (a/2) ln(r^2 + a^2))
// + b ln r, so that -dA/dr = K atan(a/r) + b/r between the two radii.
double solexac(double x, double y);

}  // namespace magnetic2d
