// Conversions between real and complex matrices: deep copies of the pattern (stored
// zeros stay stored) with arrays of exactly the needed length; they print nothing.
#pragma once

#include "sparse_complex.hpp"
#include "sparse_real.hpp"

namespace sparse_class {

using sparse_complex_class::sparse_complex;
using sparse_real_class::sparse_real;

// c = a (every value v becomes (v, 0)).
void sparse_real_to_complex(const sparse_real& a, sparse_complex& c);
// c = i·a (every value v becomes (0, v)).
void sparse_real_to_complex_imag(const sparse_real& a, sparse_complex& c);
// The real part, the imaginary part or the modulus of every value of c.
void sparse_complex_to_real_real(const sparse_complex& c, sparse_real& a);
void sparse_complex_to_real_imag(const sparse_complex& c, sparse_real& a);
void sparse_complex_to_real_abs(const sparse_complex& c, sparse_real& a);

}  // namespace sparse_class
