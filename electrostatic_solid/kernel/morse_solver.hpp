// Symmetric systems in Morse storage (malla_3dp1.hpp): the product, the incomplete LU
// factor without fill (ILU(0)) on the matrix's own pattern with its substitutions, and
// the conjugate gradient preconditioned by that factor. Vector operations go through
// BLAS (dcopy, dnrm2, ddot, daxpy).
#pragma once

#include <span>

#include "fem_array.hpp"

namespace kernel3d {

// The pattern of a Morse matrix: row i at positions ib(i)+1 .. ib(i+1) of jb and of the
// values, columns ascending and the diagonal last.
struct morse_pattern {
  const fem::array1<int>& ib;
  const fem::array1<int>& jb;
  int n() const { return static_cast<int>(ib.size()) - 1; }
};

// y = alpha A x + beta y (with beta = 0, y is overwritten).
void matvec(double alpha, std::span<const double> x, double beta, std::span<double> y, std::span<const double> a,
            const morse_pattern& p);

// ILU(0): af holds the strictly lower part of L (unit diagonal not stored) and U. A
// term whose L entry is below 1e-8 in magnitude is skipped; a pivot below 1e-8 times
// its row's diagonal, or of the other sign, is replaced by that diagonal (by the last
// accepted pivot, 1.0 at first, when the diagonal is 0). Both tests are relative, so a
// matrix times any positive constant gives L unchanged and U times that constant.
void conlud(const morse_pattern& p, std::span<const double> a, std::span<double> af);

// level 1: x = L^-1 b; level 2: x = U^-1 b (x may be b). Another level writes "Error in
// reslud: nivo= <level>" and ends the run.
void reslud(int level, const morse_pattern& p, std::span<const double> af, std::span<const double> b,
            std::span<double> x);

// x = U^-1 L^-1 b.
void psolve(std::span<double> x, std::span<const double> b, std::span<const double> af, const morse_pattern& p);

// The conjugate gradient preconditioned by af, from the start value in x. In: iter the
// iteration limit, resid the tolerance on |r| / |b|. Out: x, iter the iterations done,
// resid the last relative residual, info 0 converged, 1 limit reached, -1 n < 0, -2
// ldw < max(1, n), -3 iter <= 0 (x untouched). Besides the tolerance, the iteration
// stops (info 0) once further iterations cannot change x beyond rounding: when the
// residual, each row divided by its diagonal, is within 4 rounding units of the right-
// hand side weighted alike, or has not halved in 50 iterations once below the square
// root of that. work holds 4 columns of ldw values. A
// breakdown (a zero or non-finite r.z or p.Ap) or a residual that is not finite ends
// the run (status 1) with a message: such a solve is never handed on.
void cg(std::span<const double> b, std::span<double> x, std::span<double> work, int ldw, int& iter, double& resid,
        int& info, std::span<const double> a, std::span<const double> af, const morse_pattern& p);

// After cg: the solution passes when the residual b - A x, scaled row by row by the
// matrix diagonal, is at most max(1e-6, 100 tolerance) of the scaled right-hand side,
// whether the iteration met its tolerance (info 0: the recursive residual may drift
// from the true one on a singular system) or reached its limit (info 1: a tolerance
// such as 1e-50 is never met). Anything else ends the run (status 1) with a message
// giving the iterations and the residuals.
void check_convergence(int info, int iter, double resid, double tolerance, std::span<const double> b,
                       std::span<const double> x, std::span<const double> a, const morse_pattern& p);

// The solve of the 3D static programs: x from zero by the conjugate gradient
// preconditioned with ILU(0) of a (at most nitcg iterations, tolerance epscg), with
// what cg reports and the Euclidean norm of A x - b.
struct cg_outcome {
  int info = 0, iter = 0;
  double resid = 0.0;
  double residual_norm = 0.0;
};
cg_outcome solve_ilu_cg(std::span<const double> a, std::span<const double> b, std::span<double> x,
                        const morse_pattern& p, int nitcg, double epscg);

}  // namespace kernel3d
