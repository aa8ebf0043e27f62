// The block system of the formulation: its matrix and right-hand side gathered from
// their blocks, and its solution by the sparse direct solver.
#include <mumps_seq/mpi.h>
#include <zmumps_c.h>

#include <cmath>
#include <cstdio>
#include <iostream>
#include <span>
#include <utility>
#include <vector>

#include "blas_threads.hpp"
#include "formulation.hpp"
#include "renumbering.hpp"
#include "vector.hpp"

namespace ensamblar_mod {
namespace {

using sparse_aux::free_line;
using complex = std::complex<double>;
std::size_t ext(int i) { return static_cast<std::size_t>(i); }

// Appends column j of block b, its rows shifted by `shift`, to the matrix being built.
template <class T>
int append_column(sparse_complex_class::sparse_complex& a, const sparse_aux::sparse_matrix<T>& b, int j,
                  int shift) {
  const int first = b.colptr(ext(j)), last = b.colptr(ext(j + 1)) - 1;
  for (int p = first; p <= last; ++p) {
    ::vector::vector_append(a.nnz, a.nzval, complex(b.nzval(ext(p))));
    ::vector::vector_append(a.nnz, a.rowind, b.rowind(ext(p)) + shift);
    ++a.nnz;
  }
  return last - first + 1;
}

}  // namespace

void ensamblar(sparse_complex_class::sparse_complex& a, const sparse_complex_class::sparse_complex& a11,
               const sparse_real_class::sparse_real& a12, const sparse_real_class::sparse_real& a21,
               const sparse_real_class::sparse_real& a23, const sparse_real_class::sparse_real& a32, int n) {
  auto& out = std::cout;
  free_line(out, "ensamblar ini");
  free_line(out, a11.nc, a12.nc, a23.nc, n);
  free_line(out, a11.nr, a21.nr, a32.nr, n);
  const struct {
    bool ok;
    const char* message;
  } checks[] = {{a11.nr == a12.nr, "ensamblar: sizes do not match (1)"},
                {a21.nr == a23.nr, "ensamblar: sizes do not match (2)"},
                {a11.nc == a21.nc, "ensamblar: sizes do not match (3)"},
                {a12.nc == a32.nc, "ensamblar: sizes do not match (4)"},
                {a11.nc + a12.nc + a23.nc == n, "ensamblar: sizes do not match (5)"},
                {a11.nr + a21.nr + a32.nr == n, "ensamblar: sizes do not match (6)"}};
  for (const auto& c : checks)
    if (!c.ok) sparse_aux::sperror(c.message);
  const int c1 = a11.nc, c2 = a12.nc, c3 = a23.nc, r1 = a11.nr, r2 = a21.nr, r3 = a32.nr;

  sparse_complex_class::sparse_complex_free(a);
  sparse_complex_class::sparse_complex_build1(a, n, n);
  a.nnz = 0;
  a.colptr(1) = 1;
  free_line(out, "ensamblar 1");
  free_line(out, "rows", r1, r2, r3, "cols", c1, c2, c3);
  for (int j = 1; j <= c1; ++j)
    a.colptr(ext(j + 1)) = a.colptr(ext(j)) + append_column(a, a11, j, 0) + append_column(a, a21, j, r1);
  free_line(out, "ensamblar 2");
  for (int j = 1; j <= c2; ++j)
    a.colptr(ext(c1 + j + 1)) =
        a.colptr(ext(c1 + j)) + append_column(a, a12, j, 0) + append_column(a, a32, j, r1 + r2);
  free_line(out, "ensamblar 3");
  for (int j = 1; j <= c3; ++j)
    a.colptr(ext(c1 + c2 + j + 1)) = a.colptr(ext(c1 + c2 + j)) + append_column(a, a23, j, r1);
  free_line(out, "ensamblar fin");
}

void ensamblar_b(fem::array1<complex>& b, const sparse_complex_class::sparse_complex& b1,
                 const sparse_complex_class::sparse_complex& b2, int n) {
  if (b1.nc != 1 || b2.nc != 1 || b1.nr + b2.nr > n) sparse_aux::sperror("ensamblar_b: incorrect size");
  b.allocate(ext(n));
  for (int p = b1.colptr(1); p < b1.colptr(2); ++p) b(ext(b1.rowind(ext(p)))) = b1.nzval(ext(p));
  for (int p = b2.colptr(1); p < b2.colptr(2); ++p) b(ext(b1.nr + b2.rowind(ext(p)))) = b2.nzval(ext(p));
  free_line(std::cout, "b size", b1.nr, "+", b2.nr, "+", n - b1.nr - b2.nr);
  free_line(std::cout, "b idx", 0, "+", b1.nr, "+", b1.nr + b2.nr);
}

}  // namespace ensamblar_mod

namespace solve_mumps_mod {
namespace {

constexpr int use_comm_world = -987654;  // the solver's name for the world communicator

// The solver writes through its own channel: what the program wrote so far goes first.
void call(ZMUMPS_STRUC_C& id) {
  std::cout.flush();
  std::fflush(stdout);
  zmumps_c(&id);
}

// A reverse Cuthill-McKee numbering of the unknowns over the matrix graph: number[v-1] is
// the new number of unknown v. The solver's weighted matching (see solve_mumps) searches
// paths through the graph in the order of the unknowns; numbered as the blocks come
// (edges, then element multipliers, then face multipliers), neighbours lie far apart and
// its searches are long, numbered by levels they stay local.
std::vector<int> level_numbering(int n, std::span<const int> irn, std::span<const int> jcn) {
  const kernel2d::vertex_graph graph = kernel2d::symmetric_graph(n, irn, jcn);
  const std::vector<int> order = kernel2d::reverse_cuthill_mckee(graph);
  std::vector<int> number(static_cast<std::size_t>(n));
  for (std::size_t i = 0; i < order.size(); ++i) number[static_cast<std::size_t>(order[i]) - 1] = static_cast<int>(i) + 1;
  return number;
}

}  // namespace

int solve_mumps(const sparse_complex_class::sparse_complex& a, const fem::array1<std::complex<double>>& b,
                fem::array1<std::complex<double>>& x, int opt) {
  auto& out = std::cout;
  int sym;
  switch (opt) {
    case 0: sym = 0; break;
    case 1: case 10: case 11: sym = 1; break;
    case 2: case 12: case 13: sym = 2; break;
    default:
      sparse_aux::free_line(out, "Error: wrong opt");
      return 0;
  }
  ZMUMPS_STRUC_C id{};
  id.comm_fortran = use_comm_world;
  id.sym = sym;
  id.par = 1;
  id.job = -1;
  call(id);
  if (id.infog[0] != 0) {
    sparse_aux::free_line(out, "Error in MUMPS (a)", id.infog[0]);
    return 0;
  }
  // This process's rank in the solver's communicator (0: the host).
  int myid = 0;
  MPI_Comm_rank(MPI_COMM_WORLD, &myid);
  std::vector<int> irn, jcn, number;
  std::vector<mumps_double_complex> values, rhs;
  if (myid == 0) {
    if (a.nc != a.nr) {
      sparse_aux::free_line(out, "Error: matrix is not square");
      return 0;
    }
    // The entries of the triangle asked for; exact zeros (the element blocks' own, kept
    // by the products) are left out: they only widen the graph the solver works on.
    const bool lower = opt == 10 || opt == 12, upper = opt == 11 || opt == 13;
    for (int j = 1; j <= a.nc; ++j)
      for (int p = a.colptr(static_cast<std::size_t>(j)); p < a.colptr(static_cast<std::size_t>(j + 1)); ++p) {
        const int i = a.rowind(static_cast<std::size_t>(p));
        const auto v = a.nzval(static_cast<std::size_t>(p));
        if ((lower && i < j) || (upper && i > j) || v == std::complex<double>()) continue;
        irn.push_back(i);
        jcn.push_back(j);
        values.push_back({v.real(), v.imag()});
      }
    // Renumbered by levels, each entry kept in its triangle.
    number = level_numbering(a.nc, irn, jcn);
    for (std::size_t p = 0; p < irn.size(); ++p) {
      int i = number[static_cast<std::size_t>(irn[p]) - 1], j = number[static_cast<std::size_t>(jcn[p]) - 1];
      if ((lower && i < j) || (upper && i > j)) std::swap(i, j);
      irn[p] = i;
      jcn[p] = j;
    }
    rhs.resize(static_cast<std::size_t>(a.nc));
    for (std::size_t i = 1; i <= rhs.size(); ++i)
      rhs[static_cast<std::size_t>(number[i - 1]) - 1] = {b(i).real(), b(i).imag()};
    id.n = a.nc;
    id.nnz = static_cast<MUMPS_INT8>(irn.size());
    id.irn = irn.data();
    id.jcn = jcn.data();
    id.a = values.data();
    id.rhs = rhs.data();
  }
  id.icntl[13] = 100;  // working space: 100 % above the solver's estimate
  // The block system is a double saddle point: the multipliers (three per air element,
  // one per inner face) have zero diagonals. A weighted matching pairs them with partners,
  // which also gives the scaling, and the ordering runs on the graph of the pairs
  // (ICNTL(12) = 2, the solver's own choice); both are needed for accuracy and for few
  // delayed pivots. The matching is ICNTL(6) = 6, which gives the same kind of pairs and
  // scaling as the 5 the solver would pick, in less time. The symbolic factorisation by
  // column counts (ICNTL(58) = 2) leaves a tenth of the delayed pivots of the default
  // (7k against 66k at 58k edges, 13k against 137k at 112k): a tenth more operations,
  // but analysis and factorisation together take a fifth less, for the same solution to
  // rounding (bench/foucault_solid/README.md).
  // Of the orderings on the graph of pairs, SCOTCH's nested dissection gives about half
  // the operations of the approximate minimum fill chosen by default at 18k unknowns and
  // a third at 95k (this build has no METIS; a nested-dissection order given from
  // outside bypasses the pairing and its delayed pivots cost more than it saves).
  id.icntl[5] = 6;
  id.icntl[6] = 3;
  id.icntl[57] = 2;
  id.job = 6;  // analysis, factorisation and solution
  {
    // The BLAS threads of the factorisation, from a rough size of it: nested-dissection
    // factors of these 3D systems take about n² complex operations (n² = 1.6e9 against
    // the 5.7e8 the solver counts for the round wire of 40k unknowns), four real ones each.
    const double n = a.nc;
    const blas_threads::factorization threads(4.0 * n * n);
    call(id);
  }
  if (id.infog[0] != 0) {
    sparse_aux::free_line(out, "Error in MUMPS (b)", id.infog[0]);
    return 0;
  }
  if (myid == 0) {
    for (std::size_t i = 1; i <= x.size(); ++i) {
      const auto& v = rhs[static_cast<std::size_t>(number[i - 1]) - 1];
      x(i) = {v.r, v.i};
    }
    std::vector<int>().swap(irn);
    std::vector<int>().swap(jcn);
    std::vector<mumps_double_complex>().swap(values);
    std::vector<mumps_double_complex>().swap(rhs);
  }
  id.job = -2;
  call(id);
  if (id.infog[0] != 0) {
    sparse_aux::free_line(out, "Error in MUMPS (c)", id.infog[0]);
    return 0;
  }
  return 1;
}

}  // namespace solve_mumps_mod

namespace norma_axb_mod {

void norma_axb(const sparse_complex_class::sparse_complex& a, const fem::array1<std::complex<double>>& x,
               const fem::array1<std::complex<double>>& b) {
  using sparse_complex_class::complex;
  using sparse_complex_class::sparse_complex;
  // x and b as one-column matrices; r = b + (-1)·a·x by the toolkit's own operations.
  const auto column = [](const fem::array1<complex>& v, int n) {
    fem::array2<complex> d(static_cast<std::size_t>(n), 1);
    for (std::size_t i = 1; i <= static_cast<std::size_t>(n); ++i) d(i, 1) = v(i);
    sparse_complex m;
    sparse_complex_class::sparse_complex_from_dense(m, d);
    return m;
  };
  const sparse_complex xs = column(x, a.nc), bs = column(b, a.nr);
  sparse_complex ax, rs;
  sparse_complex_class::sparse_complex_multiply_c(a, xs, ax);
  sparse_complex_class::sparse_complex_scale(ax, complex(-1.0, 0.0));
  sparse_complex_class::sparse_complex_sum(bs, ax, rs);
  fem::array2<complex> r(static_cast<std::size_t>(a.nr), 1);
  sparse_complex_class::sparse_complex_to_dense(rs, r);
  const auto norm = [](std::span<const complex> v) {
    double s = 0.0;
    for (const complex& z : v) {
      const double re = static_cast<float>(z.real()), im = static_cast<float>(z.imag());
      s += re * re + im * im;
    }
    return std::sqrt(s);
  };
  const double nr = norm(r.vec()), nx = norm(std::span<const complex>(x.data(), static_cast<std::size_t>(a.nc)));
  sparse_aux::free_line(std::cout, "norma2(B-AX)", nr);
  sparse_aux::free_line(std::cout, "norma2(X)", nx);
  sparse_aux::free_line(std::cout, "norma2(B-AX) / norma2(X)", nr / nx);
}

}  // namespace norma_axb_mod
