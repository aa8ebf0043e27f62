// Bessel functions of the first kind for the exact solutions of skin effect in round
// conductors, whose arguments are complex (k² = −iωμσ).
#pragma once

#include <complex>

namespace test_support {

// J0 and J1 of a complex argument by their power series (|z| up to about 10).
inline std::complex<double> bessel_j(int n, std::complex<double> z) {
  std::complex<double> term = std::pow(z / 2.0, n);
  for (int k = 1; k <= n; ++k) term /= static_cast<double>(k);
  std::complex<double> sum = term;
  for (int m = 1; m < 80; ++m) {
    term *= -(z / 2.0) * (z / 2.0) / static_cast<double>(m * (m + n));
    sum += term;
  }
  return sum;
}

}  // namespace test_support
