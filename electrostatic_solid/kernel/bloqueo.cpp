/*
 * Imposes Dirichlet values on an assembled system stored by rows. mesh.ib gives each vertex's run
 * of positions in camor, mesh.jb gives the column vertex of each position, and the last position
 * of a run holds the diagonal. calprebloqueo first groups the vertices of each Dirichlet
 * reference. blomamor, blomamorc and blomamorp then turn fixed rows into identity rows and move
 * known values to the right-hand side. bloseg3d, bloseg3dc or impose's own loop write the fixed
 * values into b, and impose runs every matrix pass before any right-hand-side pass.
 */
#include "bloqueo.hpp"

#include <algorithm>
#include <cmath>
#include <optional>

#include "module_convers.hpp"
#include "module_report.hpp"

namespace bloqueo {
namespace {

using kernel3d::malla_3dp1;

// Identity rows for `rows`; then every off-diagonal entry whose column vertex has a
// value moves to the right-hand side.
void eliminate(std::span<double> camor, const malla_3dp1& mesh, const std::vector<char>& fixed,
               const std::vector<double>& value, std::span<double> b) {
  const auto n = static_cast<std::size_t>(mesh.nver);
  // Vertices are 1-based, so fixed and value carry an unused slot 0 and b is indexed at vertex-1.
  for (std::size_t v = 1; v <= n; ++v) {
    if (!fixed[v]) continue;
    const int from = mesh.ib(v), to = mesh.ib(v + 1);
    // Fixed rows become identity rows first, so the second pass finds nothing to move in them.
    for (int p = from; p < to - 1; ++p) camor[static_cast<std::size_t>(p)] = 0.0;
    camor[static_cast<std::size_t>(to - 1)] = 1.0;
  }
  for (std::size_t i = 1; i <= n; ++i) {
    const int from = mesh.ib(i), to = mesh.ib(i + 1);
    for (int p = from; p < to - 1; ++p) {
      // camor positions count from 0, while jb is read at p+1.
      const auto a = static_cast<std::size_t>(mesh.jb(static_cast<std::size_t>(p) + 1));
      if (!fixed[a]) continue;
      // The known value times the coupling moves to the right-hand side before the entry is
      // cleared: with value 5 and entry -2, b[i-1] grows by 10.
      b[i - 1] -= value[a] * camor[static_cast<std::size_t>(p)];
      camor[static_cast<std::size_t>(p)] = 0.0;
    }
  }
}

int position(std::span<const int> list, int value) {
  const auto it = std::find(list.begin(), list.end(), value);
  // Returns the 1-based position of the first match, or 0 when absent.
  return it == list.end() ? 0 : static_cast<int>(it - list.begin()) + 1;
}

}  // namespace

std::vector<std::vector<int>> calprebloqueo(const malla_3dp1& mesh, const fem::array1<int>& nrvg,
                                            std::span<const int> refs) {
  std::vector<std::vector<int>> lists(refs.size());
  std::vector<char> listed(static_cast<std::size_t>(mesh.nver) + 1, 0);
  // Vertices are visited in element order, so each list holds its vertices by first appearance.
  for (int e = 1; e <= mesh.nel; ++e)
    for (int j = 1; j <= 4; ++j) {
      const int v = mesh.mm(j, e);
      const int i = position(refs, nrvg(static_cast<std::size_t>(v)));
      // A vertex shared by several elements is listed once, under the first reference in refs that
      // matches its nrvg value.
      if (i == 0 || listed[static_cast<std::size_t>(v)]) continue;
      auto& list = lists[static_cast<std::size_t>(i - 1)];
      if (list.size() == max_vertices)
        module_report::fail("calprebloqueo: the Dirichlet reference " + module_convers::string_int(refs[static_cast<std::size_t>(i - 1)]) +
                            " has more than " + module_convers::string_int(static_cast<long long>(max_vertices)) +
                            " vertices");
      listed[static_cast<std::size_t>(v)] = 1;
      list.push_back(v);
    }
  return lists;
}

void refuse_value(std::string_view label, int ref, int vertex, const malla_3dp1& mesh, double value) {
  using module_convers::string_dbl;
  const auto v = static_cast<std::size_t>(vertex);
  module_report::fail(std::string(label) + ", reference " + module_convers::string_int(ref) + ": the value at vertex " +
                      module_convers::string_int(vertex) + " (" + string_dbl(mesh.z(1, v)) + ", " +
                      string_dbl(mesh.z(2, v)) + ", " + string_dbl(mesh.z(3, v)) + ") is " + string_dbl(value) +
                      ", not a finite number");
}

void blomamor(std::span<double> camor, const malla_3dp1& mesh, const fem::array1<int>& nrvg,
              std::span<const int> irefd, const std::vector<std::vector<int>>& lists, const dirichlet_value& h,
              std::span<double> b, const function_label& label) {
  const auto n = static_cast<std::size_t>(mesh.nver);
  std::vector<char> fixed(n + 1, 0);
  std::vector<double> value(n + 1, 0.0);
  for (const auto& list : lists)
    for (const int v : list) fixed[static_cast<std::size_t>(v)] = 1;
  for (std::size_t v = 1; v <= n; ++v)
    if (fixed[v]) {
      // s is the position of the vertex's reference in irefd, the entry index handed to h; it is 0
      // when the reference is absent.
      const int s = position(irefd, nrvg(v));
      value[v] = h(mesh.z(1, v), mesh.z(2, v), mesh.z(3, v), nrvg(v), s);
      // A non-finite value ends the run, naming the vertex and its coordinates; label, when set,
      // names the function entry.
      if (!std::isfinite(value[v]))
        refuse_value(label ? label(s) : std::string("Dirichlet B.C. by function"), nrvg(v), static_cast<int>(v), mesh,
                     value[v]);
    }
  eliminate(camor, mesh, fixed, value, b);
}

void blomamorc(std::span<double> camor, const malla_3dp1& mesh, const fem::array1<int>& nrvg,
               std::span<const int> refs, std::span<const double> values,
               const std::vector<std::vector<int>>& lists, std::span<double> b) {
  const auto n = static_cast<std::size_t>(mesh.nver);
  std::vector<char> fixed(n + 1, 0);
  std::vector<double> value(n + 1, 0.0);
  for (const auto& list : lists)
    for (const int v : list) {
      fixed[static_cast<std::size_t>(v)] = 1;
      // Each vertex takes the value of its reference's position in refs, as found when lists came
      // from calprebloqueo over the same refs.
      value[static_cast<std::size_t>(v)] =
          values[static_cast<std::size_t>(position(refs, nrvg(static_cast<std::size_t>(v))) - 1)];
    }
  eliminate(camor, mesh, fixed, value, b);
}

void blomamorp(std::span<double> camor, const malla_3dp1& mesh, std::span<const int> vertices,
               std::span<const double> values, std::span<double> b) {
  const auto n = static_cast<std::size_t>(mesh.nver);
  std::vector<char> fixed(n + 1, 0);
  std::vector<double> value(n + 1, 0.0);
  // The first entry of a vertex listed twice gives its value.
  for (std::size_t k = vertices.size(); k-- > 0;) {
    fixed[static_cast<std::size_t>(vertices[k])] = 1;
    value[static_cast<std::size_t>(vertices[k])] = values[k];
  }
  eliminate(camor, mesh, fixed, value, b);
}

void bloseg3d(std::span<double> b, const malla_3dp1& mesh, const fem::array1<int>& nrvg,
              const std::vector<std::vector<int>>& lists, const dirichlet_value& h) {
  for (std::size_t i = 0; i < lists.size(); ++i)
    for (const int c : lists[i]) {
      const auto v = static_cast<std::size_t>(c);
      // The entry index is the list number plus 1; when lists came from calprebloqueo over irefd,
      // this equals the position blomamor used.
      b[v - 1] = h(mesh.z(1, v), mesh.z(2, v), mesh.z(3, v), nrvg(v), static_cast<int>(i) + 1);
    }
}

void bloseg3dc(std::span<double> b, std::span<const double> values, const std::vector<std::vector<int>>& lists) {
  // List i takes values[i], so the lists must follow the order of the constant references.
  for (std::size_t i = 0; i < lists.size(); ++i)
    for (const int c : lists[i]) b[static_cast<std::size_t>(c) - 1] = values[i];
}

void impose(std::span<double> camor, const malla_3dp1& mesh, const fem::array1<int>& nrvg,
            const electros3d::options& opt, const derivados3d::const_block3d& blofron,
            const derivados3d::const_block3d& blopun, const std::vector<std::vector<int>>& by_function,
            const std::vector<std::vector<int>>& by_constant, const dirichlet_value& h, std::span<double> b,
            const function_label& label) {
  // Nothing happens unless Dirichlet conditions are on; each kind then also needs its own flag and
  // at least one stored entry.
  if (opt.iopblo != 1) return;
  const bool function = opt.iopblo1 == 1 && opt.nrd() > 0;
  const bool constant = opt.iopblo2 == 1 && blofron.numero() > 0;
  const bool vertex = opt.iopblo3 == 1 && blopun.numero() > 0;
  if (function) blomamor(camor, mesh, nrvg, opt.irefd, by_function, h, b, label);
  if (constant) blomamorc(camor, mesh, nrvg, blofron.referencia, blofron.valor, by_constant, b);
  if (vertex) blomamorp(camor, mesh, blopun.referencia, blopun.valor, b);
  // A vertex fixed by several kinds ends with the value written last in b: point values over
  // constants over functions.
  if (function) bloseg3d(b, mesh, nrvg, by_function, h);
  if (constant) bloseg3dc(b, blofron.valor, by_constant);
  if (vertex)
    for (std::size_t i = 0; i < blopun.referencia.size(); ++i)
      b[static_cast<std::size_t>(blopun.referencia[i] - 1)] = blopun.valor[i];
}

}  // namespace bloqueo
