#include "skyline.hpp"

#include <algorithm>
#include <cmath>
#include <iostream>
#include <limits>
#include <new>
#include <string>
#include <type_traits>

#include "allocation.hpp"
#include "module_convers.hpp"
#include "module_report.hpp"
#include "renumbering.hpp"
#include "sparse_system.hpp"

namespace kernel2d {

using index = std::int64_t;
using complex = std::complex<double>;

namespace {

// Products in the inner loops. Complex ones by the plain formula: the library's
// operator* guards against infinities at a cost in every product, and a factorisation
// that meets one stops on the pivot test anyway.
inline double mul(double a, double b) { return a * b; }
inline complex mul(complex a, complex b) {
  return {a.real() * b.real() - a.imag() * b.imag(), a.real() * b.imag() + a.imag() * b.real()};
}
inline bool finite(double a) { return std::isfinite(a); }
inline bool finite(complex a) { return std::isfinite(a.real()) && std::isfinite(a.imag()); }
inline std::string value_text(double a) { return module_convers::string_dbl(a); }
inline std::string value_text(complex a) {
  return "(" + module_convers::string_dbl(a.real()) + "," + module_convers::string_dbl(a.imag()) + ")";
}

}  // namespace

void cmua(fem::array1<index>& mua, const fem::array2<int>& mm, int nel, int nver, std::span<const int> row_of,
          std::span<const dense_block> blocks) {
  const auto n = static_cast<std::size_t>(nver);
  if (!mua.allocated() || mua.size() != n + 1) mua.allocate(n + 1);
  const auto row = [&](int v) { return row_of.empty() ? v : row_of[static_cast<std::size_t>(v) - 1]; };
  // mua(r+1) holds m(r), the first column of row r, while the triangles are scanned.
  for (std::size_t r = 1; r <= n; ++r) mua(r + 1) = static_cast<index>(r);
  for (int k = 1; k <= nel; ++k) {
    const int r1 = row(mm(1, k)), r2 = row(mm(2, k)), r3 = row(mm(3, k));
    const index a = std::min({r1, r2, r3});
    for (const int r : {r1, r2, r3}) {
      index& m = mua(static_cast<std::size_t>(r) + 1);
      m = std::min(m, a);
    }
  }
  for (const auto& block : blocks) {
    index least = std::numeric_limits<index>::max();
    for (const int v : block.reach) least = std::min<index>(least, row(v));
    for (const int v : block.vertices) {
      index& m = mua(static_cast<std::size_t>(row(v)) + 1);
      m = std::min(m, least);
    }
  }
  mua(1) = 0;
  // Row i-1 holds (i-1) - m(i-1) + 1 entries; mua(2) = m(1) = 1 already.
  for (std::size_t i = 3; i <= n + 1; ++i) mua(i) = mua(i - 1) + static_cast<index>(i) - mua(i);
}

namespace {
template <class T>
void ens_t(const fem::array1<index>& mua, const basic_element_matrix<T>& ae, const std::array<int, 3>& v,
           std::span<T> c) {
  for (int i = 1; i <= 3; ++i)
    for (int j = 1; j <= 3; ++j) {
      const int vi = v[static_cast<std::size_t>(i) - 1], vj = v[static_cast<std::size_t>(j) - 1];
      if (vi >= vj) c[static_cast<std::size_t>(mua(static_cast<std::size_t>(vi) + 1) - vi + vj) - 1] += ae(i, j);
    }
}

template <class T>
std::int64_t chol_t(int n, const fem::array1<index>& mua, std::span<T> c) {
  if (n < 1) return 0;
  // 1-based access as the formulas read: M(i) = mua(i), C(p) = c(p).
  const index* mua0 = mua.data();
  T* c0 = c.data();
  const auto M = [mua0](index i) { return mua0[i - 1]; };
  const auto C = [c0](index p) -> T& { return c0[p - 1]; };
  // The pivots, gathered as they are found so the inner loop reads them contiguously:
  // D[s] = c(mua(s+1)), the same values in the same order.
  std::vector<T> D(static_cast<std::size_t>(n) + 1);
  const T* d = D.data();
  const auto first_column = [&](index i) { return i - (M(i + 1) - M(i)) + 1; };
  // Entry (i, s): c(p) minus L(i, s-q) * L(s, s-q) * D(s-q), q ascending, divided by the
  // pivot of row s below the diagonal.
  const auto entry = [&](index i, index s) {
    const index p = M(i + 1) - (i - s), ms = M(s + 1);
    const index k = std::min(ms - M(s) - 1, p - M(i) - 1);
    T value = C(p);
    for (index q = 1; q <= k; ++q) value = value - mul(mul(C(p - q), C(ms - q)), d[s - q]);
    if (s < i) value = value / C(ms);
    C(p) = value;
  };
  // Entries (r, s) of several rows r at once, for a column s left of all of them: each
  // keeps its own sum in the same order, so the factors are bit for bit those of one row
  // at a time; the independent chains of dependent additions overlap, which is what makes
  // this faster.
  constexpr int block = 4;
  const auto entries = [&](const index* rows, int count, index s) {
    const index ms = M(s + 1), ks = ms - M(s) - 1;
    index p[block], k[block];
    T v[block];
    index both = ks;
    for (int r = 0; r < count; ++r) {
      p[r] = M(rows[r] + 1) - (rows[r] - s);
      k[r] = std::min(ks, p[r] - M(rows[r]) - 1);
      v[r] = C(p[r]);
      both = std::min(both, k[r]);
    }
    index q = 1;
    if (count == block) {
      for (; q <= both; ++q) {
        const T ls = C(ms - q), dq = d[s - q];
        v[0] = v[0] - mul(mul(C(p[0] - q), ls), dq);
        v[1] = v[1] - mul(mul(C(p[1] - q), ls), dq);
        v[2] = v[2] - mul(mul(C(p[2] - q), ls), dq);
        v[3] = v[3] - mul(mul(C(p[3] - q), ls), dq);
      }
    }
    for (int r = 0; r < count; ++r) {
      T value = v[r];
      for (index t = q; t <= k[r]; ++t) value = value - mul(mul(C(p[r] - t), C(ms - t)), d[s - t]);
      C(p[r]) = value / C(ms);
    }
  };
  const double tolerance = singular_pivot_ratio(n);
  // Zero, tiny against the row's diagonal as assembled, or not finite: no pivot.
  const auto pivot_of = [&](index i, T diagonal) -> bool {
    const T pivot = C(M(i + 1));
    if (!finite(pivot) || !(std::abs(pivot) > tolerance * std::abs(diagonal))) return false;
    D[static_cast<std::size_t>(i)] = pivot;
    return true;
  };

  if (!pivot_of(1, C(M(2)))) return 1;
  // Rows in blocks: the entries of a block's rows left of its first row depend only on
  // finished rows, so they go column by column across the block; then the block's own
  // triangle row by row, each pivot checked as its row ends.
  for (index i0 = 2; i0 <= n; i0 += block) {
    const int count = static_cast<int>(std::min<index>(block, n - i0 + 1));
    index first[block];
    index lowest = i0;
    for (int r = 0; r < count; ++r) lowest = std::min(lowest, first[r] = first_column(i0 + r));
    for (index s = lowest; s < i0; ++s) {
      index rows[block];
      int active = 0;
      for (int r = 0; r < count; ++r)
        if (first[r] <= s) rows[active++] = i0 + r;
      entries(rows, active, s);
    }
    for (int r = 0; r < count; ++r) {
      const index i = i0 + r;
      // Still the assembled value: the entries above changed columns left of the diagonal.
      const T diagonal = C(M(i + 1));
      for (index s = std::max(first[r], i0); s <= i; ++s) entry(i, s);
      if (!pivot_of(i, diagonal)) return i;
    }
  }
  return 0;
}

template <class T>
void sols_t(std::span<const T> c, std::span<T> b, int n, const fem::array1<index>& mua) {
  const index* mua0 = mua.data();
  const T* c0 = c.data();
  T* b0 = b.data();
  const auto M = [mua0](index i) { return mua0[i - 1]; };
  const auto C = [c0](index p) { return c0[p - 1]; };
  const auto B = [b0](index i) -> T& { return b0[i - 1]; };
  // Forward with the unit lower factor.
  for (index i = 2; i <= n; ++i) {
    const index width = M(i + 1) - M(i) - 1;
    T value = B(i);
    for (index q = 1; q <= width; ++q) value = value - mul(C(M(i + 1) - q), B(i - q));
    B(i) = value;
  }
  // Diagonal.
  for (index i = 1; i <= n; ++i) B(i) = B(i) / C(M(i + 1));
  // Backward with Lᵀ, column by column.
  for (index i = n; i >= 2; --i) {
    const index width = M(i + 1) - M(i) - 1;
    const T bi = B(i);
    for (index q = 1; q <= width; ++q) B(i - q) = B(i - q) - mul(C(M(i + 1) - q), bi);
  }
}

}  // namespace

void ens(const fem::array1<index>& mua, const element_matrix& ae, const std::array<int, 3>& v, std::span<double> c) {
  ens_t(mua, ae, v, c);
}
void ens(const fem::array1<index>& mua, const complex_element_matrix& ae, const std::array<int, 3>& v,
         std::span<complex> c) {
  ens_t(mua, ae, v, c);
}
std::int64_t chol(int n, const fem::array1<index>& mua, std::span<double> c) { return chol_t(n, mua, c); }
std::int64_t chol(int n, const fem::array1<index>& mua, std::span<complex> c) { return chol_t(n, mua, c); }
void sols(std::span<const double> c, std::span<double> b, int n, const fem::array1<index>& mua) {
  sols_t(c, b, n, mua);
}
void sols(std::span<const complex> c, std::span<complex> b, int n, const fem::array1<index>& mua) {
  sols_t(c, b, n, mua);
}

// ---- the system of one mesh ------------------------------------------------------------

template <class T>
void basic_skyline_system<T>::add(const basic_element_matrix<T>& ae, const std::array<int, 3>& vertices) {
  if (sparse()) return add_sparse(*this, ae, vertices);
  ens(mua, ae, {row(vertices[0]), row(vertices[1]), row(vertices[2])}, c);
}

template <class T>
void basic_skyline_system<T>::add(int u, int v, T w) {
  if (sparse()) return add_sparse(*this, u, v, w);
  int r = row(u), s = row(v);
  if (s > r) std::swap(r, s);
  const index last = mua(static_cast<std::size_t>(r) + 1);
  const index p = last - r + s;
  if (p <= mua(static_cast<std::size_t>(r)))
    module_report::fail("skyline_system::add, the pair of vertices " + module_convers::string_int(u) + " and " +
                        module_convers::string_int(v) + " is outside the profile");
  c(static_cast<std::size_t>(p)) += w;
}

template <class T>
void build_profile(basic_skyline_system<T>& system, const malla_2dp1& mesh, ordering order,
                   std::span<const dense_block> blocks) {
  const int n = mesh.nver;
  system.n = n;
  system.perm.deallocate();
  system.iperm.deallocate();
  system.c.deallocate();
  system.freed.clear();
  system.columns.clear();
  system.direct.reset();
  // Dense blocks would fill the sparse factor's fronts: such systems stay on the skyline.
  if (order == ordering::automatic)
    order = blocks.empty() && sparse_pays(n) ? ordering::nested_dissection : ordering::profile;
  const bool ok = try_allocate([&] {
    std::vector<bool> used(static_cast<std::size_t>(n) + 1, false);
    for (int k = 1; k <= mesh.nel; ++k)
      for (int j = 1; j <= 3; ++j) used[static_cast<std::size_t>(mesh.mm(j, k))] = true;
    system.unused.clear();
    for (int v = 1; v <= n; ++v)
      if (!used[static_cast<std::size_t>(v)]) system.unused.push_back(v);

    if (order == ordering::nested_dissection) return build_sparse_rows(system, mesh);
    system.mua.deallocate();
    cmua(system.mua, mesh.mm, mesh.nel, n, {}, blocks);
    // A candidate order (order[i] the vertex of row i+1) replaces the kept one when its
    // profile is smaller; the mesh's own order is kept unless another is smaller.
    const auto try_order = [&](const std::vector<int>& rcm) {
      std::vector<int> row_of(static_cast<std::size_t>(n));
      for (std::size_t i = 0; i < rcm.size(); ++i) row_of[static_cast<std::size_t>(rcm[i]) - 1] = static_cast<int>(i) + 1;
      fem::array1<index> mua;
      cmua(mua, mesh.mm, mesh.nel, n, row_of, blocks);
      if (mua(static_cast<std::size_t>(n) + 1) < system.mua(static_cast<std::size_t>(n) + 1)) {
        system.mua = std::move(mua);
        system.perm.allocate(static_cast<std::size_t>(n));
        system.iperm.allocate(static_cast<std::size_t>(n));
        for (std::size_t i = 0; i < rcm.size(); ++i) {
          system.perm(i + 1) = rcm[i];
          system.iperm(static_cast<std::size_t>(rcm[i])) = static_cast<int>(i) + 1;
        }
      }
    };
    if (order == ordering::profile && n > 2) {
      const vertex_graph graph = build_vertex_graph(mesh.mm, mesh.nel, n);
      const std::vector<int> rcm = reverse_cuthill_mckee(graph);
      try_order(rcm);
      if (!blocks.empty()) {
        std::vector<std::vector<int>> groups;
        for (const auto& block : blocks) groups.push_back(block.reach);
        for (const double at : {0.0, 0.25, 0.5, 0.75, 1.0}) try_order(gathered(rcm, groups, at));
        std::vector<int> hub = reverse_cuthill_mckee(with_hubs(graph, groups));
        std::erase_if(hub, [n](int v) { return v > n; });
        try_order(hub);
      }
    }
  });
  if (!ok) {
    std::cout << "Error while allocating array mua " << static_cast<long long>(n) + 1 << std::endl;
    module_report::halt();
  }
}

template <class T>
void alloc_matrix(basic_skyline_system<T>& system, std::string_view failure) {
  const index size = system.profile_size();
  system.c.deallocate();
  if (!try_allocate([&] { system.c.allocate(static_cast<std::size_t>(size)); })) {
    std::cout << failure << ' ' << size << std::endl;
    module_report::halt();
  }
}

template <class T>
void singular_at(const std::string& what, int vertex, T diagonal) {
  const std::string_view hint = std::is_same_v<T, double>
                                    ? "is the potential fixed on every part of the domain?"
                                    : "is A fixed, or are eddy currents possible, on every part of the domain?";
  module_report::fail(what + " at vertex " + module_convers::string_int(vertex) + " (its diagonal " + value_text(diagonal) +
                      "): the system matrix is singular or not finite there; " + std::string(hint));
}
template void singular_at(const std::string&, int, double);
template void singular_at(const std::string&, int, complex);

template <class T>
void factorize(basic_skyline_system<T>& system) {
  system.freed.clear();
  for (const int v : system.unused)
    if (system.diagonal(v) == T{}) {
      system.diagonal(v) = 1.0;
      system.freed.push_back(v);
    }
  if (system.sparse()) return factorize_sparse(system);
  // The assembled diagonal, for the message should a pivot fail (chol overwrites it).
  std::vector<T> diagonal(static_cast<std::size_t>(system.n) + 1);
  for (int v = 1; v <= system.n; ++v) diagonal[static_cast<std::size_t>(v)] = system.diagonal(v);
  const index bad = chol(system.n, system.mua, system.c);
  if (bad != 0) {
    const int row = static_cast<int>(bad);
    const int vertex = system.renumbered() ? system.perm(static_cast<std::size_t>(row)) : row;
    singular_at("chol, pivot " + value_text(system.c(static_cast<std::size_t>(system.mua(static_cast<std::size_t>(row) + 1)))),
                vertex, diagonal[static_cast<std::size_t>(vertex)]);
  }
  std::cout << "LDLt factor: " << system.profile_size() << " entries (skyline)" << std::endl;
}

template <class T>
void solve(const basic_skyline_system<T>& system, fem::array1<T>& b) {
  const auto n = static_cast<std::size_t>(system.n);
  for (const int v : system.freed) b(static_cast<std::size_t>(v)) = T{};
  if (system.sparse()) {
    solve_sparse(system, b);
  } else if (!system.renumbered()) {
    sols(system.c, b, system.n, system.mua);
  } else {
    fem::array1<T> work(n);
    for (std::size_t i = 1; i <= n; ++i) work(i) = b(static_cast<std::size_t>(system.perm(i)));
    sols(system.c, work, system.n, system.mua);
    for (std::size_t i = 1; i <= n; ++i) b(static_cast<std::size_t>(system.perm(i))) = work(i);
  }
  for (std::size_t v = 1; v <= n; ++v)
    if (!finite(b(v)))
      module_report::fail("sols, the solution at vertex " + module_convers::string_int(static_cast<long long>(v)) +
                          " is not finite");
}

template struct basic_skyline_system<double>;
template struct basic_skyline_system<complex>;
template void build_profile(skyline_system&, const malla_2dp1&, ordering, std::span<const dense_block>);
template void build_profile(complex_skyline_system&, const malla_2dp1&, ordering, std::span<const dense_block>);
template void alloc_matrix(skyline_system&, std::string_view);
template void alloc_matrix(complex_skyline_system&, std::string_view);
template void factorize(skyline_system&);
template void factorize(complex_skyline_system&);
template void solve(const skyline_system&, fem::array1<double>&);
template void solve(const complex_skyline_system&, fem::array1<complex>&);

void alloc_after_mesh(int nver, fem::array1<double>& b, fem::array1<double>& sol) {
  const auto n = static_cast<std::size_t>(nver);
  for (auto [array, name] : {std::pair{&b, "b"}, std::pair{&sol, "sol"}}) {
    array->deallocate();
    if (!try_allocate([&] { array->allocate(n); })) {
      std::cout << "Error while allocating array " << name << ' ' << nver << std::endl;
      module_report::halt();
    }
  }
}

// ---- Dirichlet values by penalty -------------------------------------------------------

namespace {
// Calls f(v) for the start and then the end vertex of every edge with the reference.
template <class F>
void each_edge_vertex(const malla_2dp1& mesh, int reference, F&& f) {
  for (int k = 1; k <= mesh.nel; ++k)
    for (int j = 1; j <= 3; ++j)
      if (mesh.nra(j, k) == reference) {
        f(mesh.mm(j, k));
        f(mesh.mm(j % 3 + 1, k));
      }
}
}  // namespace

void blomat(skyline_system& system, const malla_2dp1& mesh, int reference) {
  each_edge_vertex(mesh, reference, [&](int v) { system.diagonal(v) = penalty; });
}

void bloseg(fem::array1<double>& b, const malla_2dp1& mesh, int reference, const dirichlet_function& h) {
  each_edge_vertex(mesh, reference, [&](int v) {
    b(static_cast<std::size_t>(v)) = h(mesh.z(1, static_cast<std::size_t>(v)), mesh.z(2, static_cast<std::size_t>(v)), reference) * penalty;
  });
}

void blosegc(fem::array1<double>& b, const malla_2dp1& mesh, int reference, double value) {
  each_edge_vertex(mesh, reference, [&](int v) { b(static_cast<std::size_t>(v)) = value * penalty; });
}

}  // namespace kernel2d
