#include "sparse_direct.hpp"

#include <dmumps_c.h>
#include <metis.h>
#include <zmumps_c.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <type_traits>
#include <vector>

#include "blas_threads.hpp"
#include "module_convers.hpp"
#include "module_report.hpp"
#include "renumbering.hpp"

namespace kernel2d {

namespace {

template <class T>
struct library;
template <>
struct library<double> {
  using struc = DMUMPS_STRUC_C;
  using entry = double;
  static void call(struc* id) { dmumps_c(id); }
};
template <>
struct library<std::complex<double>> {
  using struc = ZMUMPS_STRUC_C;
  using entry = ZMUMPS_COMPLEX;
  static void call(struc* id) { zmumps_c(id); }
};

constexpr int use_comm_world = -987654;  // the sequential library's stand-in communicator

bool finite(double v) { return std::isfinite(v); }
bool finite(const std::complex<double>& v) { return std::isfinite(v.real()) && std::isfinite(v.imag()); }

// The library's sizes are counts, or millions of them when negative.
std::int64_t count(int value) { return value >= 0 ? value : -static_cast<std::int64_t>(value) * 1000000; }

// The pivot order (order[v-1] the position of row v, 1-based) by nested dissection of the
// matrix graph. The multifrontal library's own nested-dissection orderings give factors
// of the same size but take longer than the factorisation itself on these meshes.
std::vector<int> nested_dissection(int n, std::span<const int> rows, std::span<const int> columns) {
  const vertex_graph graph = symmetric_graph(n, rows, columns);
  std::vector<idx_t> xadj(graph.start.begin(), graph.start.end());
  std::vector<idx_t> adjncy(graph.adjacency.size());
  std::transform(graph.adjacency.begin(), graph.adjacency.end(), adjncy.begin(), [](int v) { return v - 1; });
  idx_t options[METIS_NOPTIONS];
  METIS_SetDefaultOptions(options);
  idx_t nv = n;
  std::vector<idx_t> perm(static_cast<std::size_t>(n)), iperm(static_cast<std::size_t>(n));
  if (METIS_NodeND(&nv, xadj.data(), adjncy.data(), nullptr, options, perm.data(), iperm.data()) != METIS_OK)
    return {};
  std::vector<int> order(static_cast<std::size_t>(n));
  for (std::size_t v = 0; v < order.size(); ++v) order[v] = static_cast<int>(iperm[v]) + 1;
  return order;
}

}  // namespace

template <class T>
struct sparse_ldlt<T>::state {
  typename library<T>::struc id{};
  bool started = false;
  int n = 0;
  std::vector<double> scale;  // the symmetric diagonal scaling: row r is multiplied by scale[r-1]
  std::vector<int> rows, columns;
  std::vector<T> values;
  std::vector<int> order;

  void call(int job) {
    id.job = job;
    library<T>::call(&id);
  }
  ~state() {
    if (started) call(-2);
  }
};

template <class T>
sparse_ldlt<T>::sparse_ldlt() : s_(std::make_unique<state>()) {}

template <class T>
sparse_ldlt<T>::~sparse_ldlt() = default;

template <class T>
direct_outcome sparse_ldlt<T>::factorize(int n, std::span<const std::int64_t> start, std::span<const int> columns,
                                         std::span<const T> values, double null_ratio) {
  state& s = *s_;
  direct_outcome outcome;
  s.n = n;
  const auto nnz = static_cast<std::size_t>(start[static_cast<std::size_t>(n)]);
  // Each row is scaled by 1/sqrt|diagonal|, so every diagonal becomes ±1 (penalty rows
  // too) and a pivot's size against its row's diagonal is its size as it stands: the
  // library's absolute null-pivot threshold is then the skyline's relative test.
  s.scale.assign(static_cast<std::size_t>(n), 1.0);
  for (int r = 1; r <= n; ++r) {
    const auto last = static_cast<std::size_t>(start[static_cast<std::size_t>(r)]) - 1;
    for (auto p = static_cast<std::size_t>(start[static_cast<std::size_t>(r) - 1]); p <= last; ++p)
      if (!finite(values[p])) {
        outcome.non_finite_row = r;
        return outcome;
      }
    const double d = std::abs(values[last]);
    if (d > 0) s.scale[static_cast<std::size_t>(r) - 1] = 1.0 / std::sqrt(d);
  }
  s.rows.resize(nnz);
  s.columns.assign(columns.begin(), columns.end());
  s.values.resize(nnz);
  for (int r = 1; r <= n; ++r)
    for (auto p = static_cast<std::size_t>(start[static_cast<std::size_t>(r) - 1]);
         p < static_cast<std::size_t>(start[static_cast<std::size_t>(r)]); ++p) {
      s.rows[p] = r;
      s.values[p] = values[p] * (s.scale[static_cast<std::size_t>(r) - 1] *
                                 s.scale[static_cast<std::size_t>(columns[p]) - 1]);
    }

  if (s.started) s.call(-2);
  s.id = {};
  s.id.par = 1;
  // Symmetric with threshold pivoting: the library records null pivots only where it
  // searches for pivots. The systems here (positive diagonals, penalty rows scaled to 1)
  // take their pivots in the order chosen, so the factors are as without the search.
  s.id.sym = 2;
  s.id.comm_fortran = use_comm_world;
  s.call(-1);
  s.started = true;
  auto& id = s.id;
  // ICNTL(k) is icntl[k-1], CNTL(k) cntl[k-1], INFOG(k) infog[k-1].
  id.icntl[0] = -1;   // no messages of the library's own: failures are reported here
  id.icntl[1] = -1;
  id.icntl[2] = -1;
  id.icntl[3] = 0;
  s.order = nested_dissection(n, s.rows, s.columns);
  if (!s.order.empty()) {
    id.icntl[6] = 1;  // the order given
    id.perm_in = s.order.data();
  } else {
    id.icntl[6] = 7;  // the library's own choice
  }
  id.icntl[7] = 0;    // no further scaling: the threshold below relies on the one above
  id.icntl[23] = 1;   // detect null pivots
  id.cntl[2] = -null_ratio;  // negative: an absolute threshold on the scaled matrix
  id.n = n;
  id.nnz = static_cast<MUMPS_INT8>(nnz);
  id.irn = s.rows.data();
  id.jcn = s.columns.data();
  id.a = reinterpret_cast<typename library<T>::entry*>(s.values.data());
  s.call(1);
  // Workspace estimates can fall short; the library says so and a larger margin is tried.
  for (int attempt = 0;; ++attempt) {
    if (id.infog[0] < 0) break;
    {
      // The analysis's estimate of the factorisation's operations (RINFOG(1)), a complex
      // one counted as four real ones: the BLAS threads it gets.
      const double weight = std::is_same_v<T, double> ? 1.0 : 4.0;
      const blas_threads::factorization threads(weight * id.rinfog[0]);
      s.call(2);
    }
    if ((id.infog[0] == -9 || id.infog[0] == -8) && attempt < 4) {
      id.icntl[13] = (id.icntl[13] > 0 ? id.icntl[13] : 20) * 2;
      continue;
    }
    break;
  }
  const int status = id.infog[0];
  if (status == -10) {  // numerically singular: a null pivot the detection did not record
    outcome.null_row = n;
    return outcome;
  }
  if (status == -13)
    module_report::fail("sparse LDLt, not enough memory for the factors of " + module_convers::string_int(n) +
                        " unknowns");
  if (status < 0)
    module_report::fail("sparse LDLt, the factorisation failed, #" + module_convers::string_int(status) + " (" +
                        module_convers::string_int(id.infog[1]) + ")");
  // The library points pivnul_list to its own list of the rows it found null.
  if (id.infog[27] > 0) outcome.null_row = id.pivnul_list[0];
  s.rows = {};
  s.columns = {};
  s.values = {};
  outcome.factor_entries = count(id.infog[28]);
  return outcome;
}

template <class T>
void sparse_ldlt<T>::solve(std::span<T> b) const {
  state& s = *s_;
  for (std::size_t i = 0; i < b.size(); ++i) b[i] *= s.scale[i];
  s.id.nrhs = 1;
  s.id.lrhs = s.n;
  s.id.rhs = reinterpret_cast<typename library<T>::entry*>(b.data());
  s.call(3);
  if (s.id.infog[0] < 0)
    module_report::fail("sparse LDLt, the solution failed, #" + module_convers::string_int(s.id.infog[0]) + " (" +
                        module_convers::string_int(s.id.infog[1]) + ")");
  for (std::size_t i = 0; i < b.size(); ++i) b[i] *= s.scale[i];
}

template class sparse_ldlt<double>;
template class sparse_ldlt<std::complex<double>>;

}  // namespace kernel2d
