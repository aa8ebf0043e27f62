// The phases of the eddy-current formulation that follow the input: edge elements,
// the constraints of the non-conducting region, the imposed currents, the block
// assembly, the direct solve and the result files. Each reads and fills the run's
// state as the driver orders them (foucault_solid.cpp).
#pragma once

#include <array>
#include <complex>

#include "fem_array.hpp"
#include "globales.hpp"
#include "sparse_complex.hpp"
#include "sparse_real.hpp"

namespace signo_mod {
// Reference direction of every edge (exa) and the sign of every local edge (sga).
void signo(globales::state& g);
// The dielectric mesh needs no orientation of its own: nothing to do.
void signo_diel();
}  // namespace signo_mod

namespace mlocalt_mod {
// One 6 × 6 element matrix, first index = row = local edge.
using element_matrix = std::array<std::array<double, 6>, 6>;
// The volume of element k into volt(k) (signed) and its oriented mass and curl-curl
// matrices (over the element's size, whatever its vertex order).
void mlocalt(globales::state& g, int k, element_matrix& mass, element_matrix& curl);
}  // namespace mlocalt_mod

namespace matriz_nedelec_mod {
// The edge matrices m (ω·μ·mass) and kc ((1/σ)·curl-curl) and the element volumes volt.
void matriz_nedelec(globales::state& g);
}  // namespace matriz_nedelec_mod

namespace matriz_lagrange_mod {
// The curl constraint n of the non-conducting elements (needs dofdiel, sga, volt).
void matriz_lagrange(globales::state& g);
}  // namespace matriz_lagrange_mod

namespace dielectrico_caras_mod {
// The faces of each boundary component, caras_int and ncm1.
void dielectrico_caras(globales::state& g);
}  // namespace dielectrico_caras_mod

namespace matriz_crouzeix_raviart_mod {
// The face-multiplier coupling p.
void matriz_crouzeix_raviart(globales::state& g);
}  // namespace matriz_crouzeix_raviart_mod

namespace condicion_intensidad_general_mod {
// The substitution H = D·x + z of the imposed currents: d and zerosunos.
void condicion_intensidad_general(globales::state& g);
}  // namespace condicion_intensidad_general_mod

namespace ensamblar_mod {
// The 3 × 3 block matrix [a11 a12 0; a21 0 a23; 0 a32 0] of order n.
void ensamblar(sparse_complex_class::sparse_complex& a, const sparse_complex_class::sparse_complex& a11,
               const sparse_real_class::sparse_real& a12, const sparse_real_class::sparse_real& a21,
               const sparse_real_class::sparse_real& a23, const sparse_real_class::sparse_real& a32, int n);
// The dense right-hand side of n entries: b1 in block 1, b2 in block 2, zeros after.
void ensamblar_b(fem::array1<std::complex<double>>& b, const sparse_complex_class::sparse_complex& b1,
                 const sparse_complex_class::sparse_complex& b2, int n);
}  // namespace ensamblar_mod

namespace solve_mumps_mod {
// Solves a·x = b with the sparse direct solver; 1 on success, 0 on failure (its cause
// written on standard output). opt 12: general symmetric, lower triangle passed.
int solve_mumps(const sparse_complex_class::sparse_complex& a, const fem::array1<std::complex<double>>& b,
                fem::array1<std::complex<double>>& x, int opt);
}  // namespace solve_mumps_mod

namespace norma_axb_mod {
// Writes the residual of a solution x of a·x = b as three lines: "norma2(B-AX)" and
// |b - a·x|, "norma2(X)" and |x|, "norma2(B-AX) / norma2(X)" and their quotient. Each
// real and imaginary part is taken in single precision before it is squared. The run
// does not call it.
void norma_axb(const sparse_complex_class::sparse_complex& a, const fem::array1<std::complex<double>>& x,
               const fem::array1<std::complex<double>>& b);
}  // namespace norma_axb_mod

namespace postproceso_mod {
// H, B, J and the power density per material, as "out_real_<ref>.vtu" and
// "out_imag_<ref>.vtu"; h holds the nnod complex edge values of H.
void postproceso(const globales::state& g, const fem::array1<std::complex<double>>& h);
}  // namespace postproceso_mod
