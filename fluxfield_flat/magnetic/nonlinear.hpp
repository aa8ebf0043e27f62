// The fixed-point iteration of the H-B materials. In H-B material k the law is written
// H = omega_k B + p with the constant reluctivity omega_k = sum(h)/sum(b) of its curve;
// the matrix uses omega_k, and each iteration moves ∫ p · curl phi to the right-hand
// side, solves with the stored factors, and renews p from the curve through a resolvent
// with lambda_k = 1/(2 omega_k).
#pragma once

#include <array>
#include <span>
#include <string_view>

#include "magnetostatics.hpp"

namespace magnetic2d {

// Slopes t and intercepts q (B = t H + q) of the segments of one curve of n points:
// segment j = 2..n joins points j-1 and j; t(1), q(1) repeat segment 2 and t(n+1),
// q(n+1) segment n. t and q hold n + 1 values.
void rectas(std::span<const double> b, std::span<const double> h, std::span<double> t, std::span<double> q, int n);

// omega, lambda and the segment tables of every H-B material.
void calpnolin(const derivados::permeability_table& permagrel, const nolineal::inputs& in, nolineal::state& nl);

// Subtracts ∫ p · curl phi_v from bvar over every triangle of an H-B material (the
// first curve of its subdomain); p is constant per triangle, so the values are exact.
void segvar(const kernel2d::malla_2dp1& mesh, const fem::array2<double>& p, fem::array1<double>& bvar,
            std::span<const int> idnolin);

// B per triangle from A (no vertex averages).
void calrot_nl(const kernel2d::malla_2dp1& mesh, const fem::array1<double>& sol, fem::array2<double>& rotu);

// The H of curve m (1-based) whose magnitude H solves H + w B(H) = |y|, along y; zero
// when |y| < 1e-7 (single precision). A magnitude that no segment holds writes
// "error in resolvente" and ends the run (status 1).
std::array<double, 2> resolvente(double w, const std::array<double, 2>& y, int m,
                                 const derivados::permeability_table& permagrel, const nolineal::state& nl);

// B of every triangle from sol (into rotu), then the new multiplier of every triangle of
// an H-B material.
void renovacion(const kernel2d::malla_2dp1& mesh, const fem::array1<double>& sol, std::span<const int> idnolin,
                const derivados::permeability_table& permagrel, const nolineal::state& nl, fem::array2<double>& rotu,
                fem::array2<double>& p);

// The iteration on the factorised system: from p = 0, at most niter solves, each
// reported, until the relative change of p is at most the tolerance; the last iterate
// stays in s.sol and nl.p, and the run is counted (count_run).
void iterate(const kernel2d::malla_2dp1& mesh, const input_data& data, const tables& tab,
             electros_2d::magnetic_state& s, nolineal::state& nl);

// Counts one run of the iteration in nl; one that used up its iterations is kept with
// the relative change it left, for warn_unconverged.
void count_run(nolineal::state& nl, bool converged, double relative);

// The last line of a run some of whose iterations used up their iterations (nothing
// otherwise): "WARNING: the B-H iteration did not converge in <niter> iterations<where>
// (relative change r, tolerance e): the results written are those of the last iterate,
// not converged; ..." with what to change, and `page`, the users' page that says more.
// The results stay written and the run ends normally: only the line tells.
void warn_unconverged(const nolineal::state& nl, const nolineal::inputs& in, std::string_view where,
                      std::string_view page);

}  // namespace magnetic2d

namespace magnetic2d {

// An H-B curve the iteration can use: at least two points, H strictly increasing, and
// a positive reluctivity sum(h)/sum(b). Otherwise the run ends (status 1) with a
// message naming `material` ("the material of subdomain 3").
void check_hb_curve(const derivados::hb_curve& curve, std::string_view material);

}  // namespace magnetic2d
