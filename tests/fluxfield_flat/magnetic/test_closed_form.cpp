// The closed-form radial potential: constant inside r = 1, zero from r = 1.401 on,
// continuous at both radii, and with -dA/dr = K atan(a/r) + b/r in between.
#include <gtest/gtest.h>

#include <cmath>

#include "fields.hpp"

namespace {

using magnetic2d::solexac;

TEST(ClosedForm, RadialPotentialIsConstantInsideAndZeroOutside) {
  const double inside = solexac(0.0, 0.0);
  EXPECT_GT(inside, 0.0);
  for (const auto& [x, y] : {std::pair{0.3, 0.4}, std::pair{-0.6, 0.8}, std::pair{0.0, -1.0}})
    EXPECT_EQ(solexac(x, y), inside) << x << ' ' << y;
  EXPECT_EQ(solexac(1.401, 0.0), 0.0);
  EXPECT_EQ(solexac(0.0, 2.0), 0.0);
  EXPECT_EQ(solexac(-3.0, 4.0), 0.0);
  // Continuous at r = 1 and r = 1.401 (the slope there is about 3), and the same in
  // every direction.
  EXPECT_NEAR(solexac(1.0 + 1e-9, 0.0), inside, 1e-8);
  EXPECT_NEAR(solexac(0.0, 1.401 - 1e-9), 0.0, 1e-8);
  EXPECT_NEAR(solexac(1.2, 0.0), solexac(1.2 / std::sqrt(2.0), -1.2 / std::sqrt(2.0)), 1e-14);
}

TEST(ClosedForm, RadialDerivativeBetweenTheRadii) {
  constexpr double k = 3183.6654534353142, alpha = 0.0009421635952548968, beta = 0.001000177955884437;
  for (const double r : {1.05, 1.2, 1.35}) {
    const double h = 1e-5;
    const double slope = (solexac(r + h, 0.0) - solexac(r - h, 0.0)) / (2 * h);
    const double expected = k * std::atan(alpha / r) + beta / r;
    EXPECT_NEAR(-slope, expected, 1e-6 * expected) << r;
  }
}

}  // namespace
