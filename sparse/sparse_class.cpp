/*
 * Converts between real and complex matrices: each routine hands sparse_ops::convert a lambda that
 * maps one stored value, and the pattern handling lies in convert.
 */
#include "sparse_class.hpp"

#include <complex>

#include "sparse_ops.hpp"

namespace sparse_class {

using complex = std::complex<double>;

void sparse_real_to_complex(const sparse_real& a, sparse_complex& c) {
  sparse_ops::convert(a, c, [](double v) { return complex(v, 0.0); });
}
void sparse_real_to_complex_imag(const sparse_real& a, sparse_complex& c) {
  sparse_ops::convert(a, c, [](double v) { return complex(0.0, v); });
}
void sparse_complex_to_real_real(const sparse_complex& c, sparse_real& a) {
  sparse_ops::convert(c, a, [](const complex& v) { return v.real(); });
}
void sparse_complex_to_real_imag(const sparse_complex& c, sparse_real& a) {
  sparse_ops::convert(c, a, [](const complex& v) { return v.imag(); });
}
void sparse_complex_to_real_abs(const sparse_complex& c, sparse_real& a) {
  // std::abs of a complex value is its modulus, sqrt(re² + im²).
  sparse_ops::convert(c, a, [](const complex& v) { return std::abs(v); });
}

}  // namespace sparse_class
