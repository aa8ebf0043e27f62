// Skyline (profile) storage of the symmetric systems of the 2D programs: pointers,
// element assembly, LDLᵀ factorisation without square roots, solution, and Dirichlet
// values by a 1e50 penalty. The entries are real, or complex for the time-harmonic
// programs: a complex symmetric (not Hermitian) matrix, whose LDLᵀ never conjugates.
// One template serves both; the real factors are those of the real code bit for bit.
//
// Two levels:
// - The plain routines cmua, ens, chol and sols work on the pointers `mua` and the
//   profile `c` of unknowns numbered 1..n as given.
// - skyline_system wraps them for a mesh: it numbers the unknowns by reverse
//   Cuthill-McKee when that gives a smaller profile than the mesh's own numbering (real
//   meshes number boundaries first, and their profile in file order can be a hundred
//   times larger), builds `mua` and `c` in that order, and takes vertex numbers and
//   right-hand sides in the mesh's numbering everywhere: callers never see the
//   permutation, and results are those of the mesh order up to rounding. When the mesh
//   order is not worse it is kept, and then mua and c are exactly those of cmua.
// - Large systems take another path under the same interface (see `ordering`): c holds
//   only the entries of the vertex graph and a sparse LDLᵀ with a nested-dissection
//   ordering factorises them (sparse_direct.hpp); a profile would grow as n^1.5.
#pragma once

#include <array>
#include <complex>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "fem_array.hpp"
#include "huge_pages.hpp"
#include "malla_2dp1.hpp"
#include "sparse_direct.hpp"

namespace kernel2d {

// The penalty that imposes a Dirichlet value: the diagonal is replaced by it and the
// right-hand side set to value x penalty.
inline constexpr double penalty = 1e50;

// A 3x3 element matrix, 1-based: ae(i, j) couples local vertices i and j.
template <class T>
struct basic_element_matrix {
  std::array<std::array<T, 3>, 3> a{};
  T& operator()(int i, int j) { return a[i - 1][j - 1]; }
  T operator()(int i, int j) const { return a[i - 1][j - 1]; }
};
using element_matrix = basic_element_matrix<double>;
using complex_element_matrix = basic_element_matrix<std::complex<double>>;

// ---- plain routines --------------------------------------------------------------------

// Vertices whose unknowns are all coupled to one another besides the triangles that join
// them (a conductor whose current ties its whole cross-section together): the rows of
// `vertices` reach back to the least row among `reach`, which holds them and the vertices
// of whatever else they are coupled to (the other member of a go/return pair).
struct dense_block {
  std::vector<int> vertices;
  std::vector<int> reach;
};

// Skyline pointers of the vertex graph of mm: row r holds columns m(r)..r, m(r) the
// least vertex sharing a triangle with r (r itself when none does); mua(1) = 0 and
// mua(r+1) = mua(r) + r - m(r) + 1, the diagonal at mua(r+1). `mua` is (re)sized to
// nver+1. With `row_of` (1-based: row_of[v-1] is the row of vertex v) the rows are
// those of the renumbered unknowns. The rows of each dense block are widened to the
// least row of its reach.
void cmua(fem::array1<std::int64_t>& mua, const fem::array2<int>& mm, int nel, int nver,
          std::span<const int> row_of = {}, std::span<const dense_block> blocks = {});

// Adds the symmetric element matrix of the triangle with rows v(1..3) into c.
void ens(const fem::array1<std::int64_t>& mua, const element_matrix& ae, const std::array<int, 3>& v,
         std::span<double> c);
void ens(const fem::array1<std::int64_t>& mua, const complex_element_matrix& ae, const std::array<int, 3>& v,
         std::span<std::complex<double>> c);

// A pivot no larger than singular_pivot_ratio(n) times its row's assembled diagonal is
// taken as zero: the system is singular there. In exact arithmetic the last pivot of a
// singular system (a part of the domain whose potential nothing fixes) is 0; in floating
// point it keeps the round-off of the rows eliminated before it, which grows with their
// number. Measured on Laplacians of the unit square (121 to 251001 vertices, numbered
// row by row and shuffled) that round-off stays below n·eps/3, so 16·n·eps leaves a
// margin of 50 or more, while the relative pivots of the same problems with one vertex
// fixed stay above 0.1 (a strip N cells long, the hardest well-posed case of this kind,
// gives down to about 1/N). Being relative, the test treats the 1e50 penalty rows and
// permittivities of order 1e-11 alike. Coefficients that differ by many orders of
// magnitude can leave more round-off than this; the programs' own checks of problems
// with no Dirichlet value come first.
constexpr double singular_pivot_ratio(int n) {
  return 16.0 * n * std::numeric_limits<double>::epsilon();
}

// Factorises c in place as LDLᵀ (unit L below the diagonal, D on it), row by row in the
// fixed update order. Returns 0, or the first row whose pivot is zero, tiny against its
// row's assembled diagonal (singular_pivot_ratio) or not finite: the factorisation stops
// there.
// Complex entries are multiplied and divided as they stand, never conjugated; a
// pivot's size is its modulus.
std::int64_t chol(int n, const fem::array1<std::int64_t>& mua, std::span<double> c);
std::int64_t chol(int n, const fem::array1<std::int64_t>& mua, std::span<std::complex<double>> c);

// Solves with the factors of chol; the solution overwrites b(1..n).
void sols(std::span<const double> c, std::span<double> b, int n, const fem::array1<std::int64_t>& mua);
void sols(std::span<const std::complex<double>> c, std::span<std::complex<double>> b, int n,
          const fem::array1<std::int64_t>& mua);

// ---- the system of one mesh ------------------------------------------------------------

// How the system is stored and factorised:
// - `profile`: skyline, in the smaller profile of the mesh order and reverse Cuthill-McKee;
// - `mesh`: skyline, in the mesh order as it is;
// - `nested_dissection`: the entries of the vertex graph only, factorised by the sparse
//   LDLᵀ, which orders them itself;
// - `automatic`: `profile` or `nested_dissection` as sparse_pays decides.
enum class ordering { automatic, profile, mesh, nested_dissection };

// The one rule that sends a system of n unknowns to the sparse LDLᵀ rather than the
// skyline: below this size the skyline is faster. Measured in bench/direct (one core,
// the BLAS of the reference implementation): the skyline wins at 5·10^4 unknowns by
// about 1.5 times, the sparse path at 1.1·10^5 by 2 times and beyond by more.
#ifdef FEM_SPARSE_FROM
inline constexpr int sparse_from = FEM_SPARSE_FROM;  // a benchmark build's own rule
#else
inline constexpr int sparse_from = 80000;
#endif
constexpr bool sparse_pays(int n) { return n >= sparse_from; }

template <class T>
struct basic_skyline_system {
  int n = 0;                        // order: the number of vertices
  fem::array1<int> perm;            // perm(row) = vertex; unallocated in mesh order
  fem::array1<int> iperm;           // iperm(vertex) = row; unallocated in mesh order
  fem::array1<std::int64_t> mua;    // profile pointers of the rows
  // lower profile by rows; after factorize, L and D
  fem::array1<T, huge_page_allocator<T>> c;
  std::vector<int> unused;          // vertices that no triangle uses (no equation)
  std::vector<int> freed;           // unused vertices given the equation u = 0 by factorize
  // The sparse path: mua points to rows of the lower triangle (diagonal last), columns
  // holds the column of each entry of c, and direct the factors; empty on the skyline.
  std::vector<int> columns;
  std::shared_ptr<sparse_ldlt<T>> direct;

  bool sparse() const { return direct != nullptr; }
  bool renumbered() const { return perm.allocated(); }
  int row(int vertex) const { return renumbered() ? iperm(vertex) : vertex; }
  // Stored entries of the matrix (of the profile on the skyline).
  std::int64_t profile_size() const { return mua(static_cast<std::size_t>(n) + 1); }
  // The diagonal entry of a vertex (a blocking point sets it to the penalty).
  T& diagonal(int vertex) { return c(static_cast<std::size_t>(mua(static_cast<std::size_t>(row(vertex)) + 1))); }
  // ens with the triangle's vertex numbers.
  void add(const basic_element_matrix<T>& ae, const std::array<int, 3>& vertices);
  // Adds w to the entry that couples vertices u and v (once: the matrix is symmetric).
  // A pair outside the profile is a fault of the caller and ends the run.
  void add(int u, int v, T w);
};
using skyline_system = basic_skyline_system<double>;
using complex_skyline_system = basic_skyline_system<std::complex<double>>;

// Numbers the unknowns and builds the pointers of the mesh's vertex graph (the rows of
// the sparse path when the ordering leads there), with the dense blocks given. Besides
// the mesh order and reverse Cuthill-McKee, with blocks it tries two orders that number
// each block's reach in one piece: reverse Cuthill-McKee with the reach brought together
// where its first vertex stands, and reverse Cuthill-McKee on the graph in which each
// reach is joined to one extra node. It keeps the smallest profile. A system with dense
// blocks stays on the skyline under `ordering::automatic`.
// A failed allocation of the pointers writes "Error while allocating array mua" and nver+1.
template <class T>
void build_profile(basic_skyline_system<T>& system, const malla_2dp1& mesh, ordering order = ordering::automatic,
                   std::span<const dense_block> blocks = {});

// Allocates c (mua(n+1) zeros). A failure writes `failure` followed by the size on
// standard output and ends the run (status 1).
template <class T>
void alloc_matrix(basic_skyline_system<T>& system, std::string_view failure = "Error while allocating array c");

// chol on the system (the sparse LDLᵀ on that path), followed by a progress line with
// the factor's size. An unused vertex whose row is still empty (zero diagonal) has no
// equation: it gets u = 0 and the rest of the solution is untouched. Any other pivot that
// chol refuses (zero, tiny or not finite; on the sparse path a null pivot or an entry
// that is not finite) ends the run with a message naming the vertex and its diagonal
// (status 1).
template <class T>
void factorize(basic_skyline_system<T>& system);

// sols on the factorised system (any number of times); b (the right-hand side, by
// vertex) is overwritten by the solution, by vertex. A non-finite solution ends the run
// (status 1).
template <class T>
void solve(const basic_skyline_system<T>& system, fem::array1<T>& b);

// Allocates b(nver) and sol(nver) of a program's solver state, releasing them first.
// A failure writes "Error while allocating array b" (or sol) and nver, and ends the run.
void alloc_after_mesh(int nver, fem::array1<double>& b, fem::array1<double>& sol);

// ---- Dirichlet values by penalty -------------------------------------------------------

// The Dirichlet value function a program supplies: h(x, y, line reference).
using dirichlet_function = std::function<double(double x, double y, int reference)>;

// Each scans the triangles and their edges; at the start and then the end vertex of
// every edge with the reference it sets the diagonal to the penalty (blomat), b to
// h(x, y, reference) x penalty (bloseg), or b to value x penalty (blosegc). A vertex met
// again is set again: the value set last stands.
void blomat(skyline_system& system, const malla_2dp1& mesh, int reference);
void bloseg(fem::array1<double>& b, const malla_2dp1& mesh, int reference, const dirichlet_function& h);
void blosegc(fem::array1<double>& b, const malla_2dp1& mesh, int reference, double value);

}  // namespace kernel2d
