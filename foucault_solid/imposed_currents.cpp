// The imposed total currents as an affine change of the edge unknowns, H = D·x + z:
// per input, the lowest-numbered edge on the boundary of its surface is eliminated and
// expressed through the other boundary edges, so that the circulation of H around the
// surface equals the current.
#include <algorithm>
#include <cmath>
#include <complex>
#include <numeric>
#include <vector>

#include "formulation.hpp"
#include "module_convers.hpp"
#include "module_math.hpp"
#include "morse.hpp"
#include "run_stop.hpp"

namespace condicion_intensidad_general_mod {
namespace {

using complex = std::complex<double>;
std::size_t ext(int i) { return static_cast<std::size_t>(i); }

// Per local face: its three local edges, and its vertex cycle (counterclockwise seen
// from outside an element of positive volume).
constexpr int ac[4][3] = {{1, 2, 3}, {3, 4, 6}, {1, 4, 5}, {2, 5, 6}};
constexpr int vc[4][3] = {{1, 3, 2}, {1, 4, 3}, {1, 2, 4}, {2, 3, 4}};

std::string refs_text(const fem::array1<int>& refs) {
  std::string t;
  for (const int r : refs) t += (t.empty() ? "" : " ") + module_convers::string_int(r);
  return t;
}

// Marks the boundary edges of every input surface (the edges that one face of the
// surface holds) with the input's first reference.
void mark_boundaries(globales::state& g) {
  const auto& mc = g.meshcond;
  std::vector<int> gh(ext(mc.nnod) + 1);
  g.sel_refs.allocate(ext(mc.nnod));
  for (int k = 0; k < g.num_inputs; ++k) {
    const auto& in = g.inputs[ext(k)];
    std::fill(gh.begin(), gh.end(), 0);
    fem::array1<int> lf, el;
    module_math::find_2v(mc.nrc, in.refs.span(), lf, el);
    for (std::size_t i = 1; i <= lf.size(); ++i)
      for (const int j : ac[lf(i) - 1]) ++gh[ext(mc.nn(ext(j), ext(el(i))))];
    for (int e = 1; e <= mc.nnod; ++e)
      if (gh[ext(e)] == 1) g.sel_refs(ext(e)) = in.refs(1);
  }
}

struct input_row {
  morse_id_row_mod::id_row row;
  complex value;
};

// Walks the boundary of input k's surface from its lowest-numbered edge and returns
// the rewritten row of that edge and its entry of z.
input_row input_condition(const globales::state& g, int k) {
  const auto& mc = g.meshcond;
  const auto& in = g.inputs[ext(k - 1)];
  fem::array1<int> marked, nnaa, pp;
  module_math::find_1v(g.sel_refs.span(), in.refs.span(), marked);
  module_math::unique2(marked.span(), nnaa, pp);
  const int m = static_cast<int>(pp.size());
  if (m == 0) foucault_solid::stop_with("Error: condicion_intensidad_noparametrica: empty array: nnaa");
  const int e1 = nnaa(1);

  // The walk: from the start vertex of e1 along the other boundary edge there, once
  // around the loop and back into e1 through its end vertex.
  std::vector<int> walk_edge(ext(m)), walk_sign(ext(m));
  std::vector<char> met(ext(m) + 1, 0);
  int pos = 1, v = g.exa(1, ext(e1)), s1 = 0;
  for (int t = 1; t <= m; ++t) {
    int q = 0, found = 0, s = 1;
    for (int pass = 0; pass < 2 && found == 0; ++pass) {
      s = pass == 0 ? 1 : -1;
      for (int c = 1; c <= m; ++c)
        if (c != pos && g.exa(ext(pass == 0 ? 1 : 2), ext(nnaa(ext(c)))) == v) {
          ++found;
          if (found == 1) q = c;
        }
    }
    if (found != 1)
      foucault_solid::stop_with("Error: condicion_intensidad_general: array of size not equal to 1: results");
    // A loop that closes before every boundary edge is met, or meets an edge twice,
    // leaves edges out: the surface has a hole or touches itself.
    if (met[ext(q)] || (q == 1 && t < m))
      foucault_solid::stop_with("Error: condicion_intensidad_general: the boundary of the surface of intensity input",
                                k, "(references", refs_text(in.refs) + ")",
                                "is not one closed loop: a surface with a hole is not supported");
    met[ext(q)] = 1;
    walk_edge[ext(t - 1)] = nnaa(ext(q));
    walk_sign[ext(t - 1)] = s;
    if (q == 1) s1 = s;
    v = g.exa(ext(s == 1 ? 2 : 1), ext(nnaa(ext(q))));
    pos = q;
  }
  std::vector<int> order(ext(m));
  std::iota(order.begin(), order.end(), 0);
  std::sort(order.begin(), order.end(), [&](int a, int b) { return walk_edge[ext(a)] < walk_edge[ext(b)]; });

  const double phi = in.phase * 3.141592653589793 / 180.0;
  const complex j = (1.4142135623730951 * in.rms) * complex(std::cos(phi), std::sin(phi));
  const double c = s1 == -1 ? 1.0 : -1.0;
  input_row r;
  r.value = s1 == -1 ? -j : j;
  r.row.row = e1;
  r.row.n = m;
  r.row.indexes.allocate(ext(m));
  r.row.values.allocate(ext(m));
  for (int t = 1; t <= m; ++t) {
    r.row.indexes(ext(t)) = walk_edge[ext(order[ext(t - 1)])];
    r.row.values(ext(t)) = c * walk_sign[ext(order[ext(t - 1)])];
  }

  // The reference face: the face of the surface that has e1 as a side (the only one,
  // e1 being a boundary edge). Its vertex cycle, turned outward when its element is
  // negatively oriented, fixes the sense of the current: the current leaves that
  // element through the surface.
  fem::array1<int> lf, el;
  module_math::find_2v(mc.nrc, in.refs.span(), lf, el);
  for (std::size_t i = 1; i <= lf.size(); ++i) {
    const int* sides = ac[lf(i) - 1];
    if (std::none_of(sides, sides + 3, [&](int j2) { return mc.nn(ext(j2), ext(el(i))) == e1; })) continue;
    int p[3];
    for (int a = 0; a < 3; ++a) p[a] = mc.mm(ext(vc[lf(i) - 1][a]), ext(el(i)));
    const int from = g.exa(1, ext(e1)), to = g.exa(2, ext(e1));
    bool along = false;
    for (int a = 0; a < 3; ++a) along = along || (from == p[a] && to == p[(a + 1) % 3]);
    if (g.volt(ext(el(i))) < 0.0) along = !along;
    if (along) r.value = -r.value;
    break;
  }
  return r;
}

}  // namespace

void condicion_intensidad_general(globales::state& g) {
  const int nnod = g.meshcond.nnod;
  mark_boundaries(g);
  std::vector<input_row> rows;
  for (int k = 1; k <= g.num_inputs; ++k) rows.push_back(input_condition(g, k));
  std::vector<int> eliminated;
  for (const auto& r : rows) eliminated.push_back(r.row.row);
  // z and the rewritten rows of D in ascending row order (inputs eliminate distinct edges).
  std::stable_sort(rows.begin(), rows.end(), [](const input_row& a, const input_row& b) { return a.row.row < b.row.row; });
  std::vector<int> zrows;
  std::vector<complex> zvalues;
  std::vector<morse_id_row_mod::id_row> sorted;
  for (const auto& r : rows) {
    zrows.push_back(r.row.row);
    zvalues.push_back(r.value);
    sorted.push_back(r.row);
  }
  sparse_complex_class::sparse_complex_col(g.zerosunos, nnod, 1, 1, zrows, zvalues);
  morse_id_row_mod::morse_id_rows(g.d, nnod, nnod, sorted);
  sparse_real_class::sparse_real_remove_cols(g.d, eliminated);
  g.sel_refs.deallocate();
}

}  // namespace condicion_intensidad_general_mod
