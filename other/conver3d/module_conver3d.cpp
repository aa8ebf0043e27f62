/*
 * Prepares a tetrahedral mesh for the solvers. conver3d checks the counts against fixed limits and
 * every vertex number against 1..nver. Then matbinv computes each element's determinant and
 * inverse map, and puntmorse2 builds the row pattern of the vertex-by-vertex matrix in compressed
 * rows, with neighbours sorted and the diagonal last. The vertex check must come before
 * vertex_elements, which indexes its tables by mm. Faults print their lines and hand over to
 * module_report.
 */
#include "module_conver3d.hpp"

#include <algorithm>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "module_convers.hpp"
#include "module_report.hpp"

namespace module_conver3d {
namespace {

using module_convers::string_int;

// The fixed lines first, then one line in words (module_report::fail): what was found
// beyond which limit, and the way out.
[[noreturn]] void beyond_capacity(std::initializer_list<std::string> lines, const std::string& why) {
  // Flushed so that the fixed lines appear before module_report::fail takes over.
  std::cout << "Dimensiones de fcommon incorrectas" << '\n';
  for (const auto& line : lines) std::cout << line << '\n';
  std::cout.flush();
  module_report::fail(why);
}

std::string beyond_limits(const std::string& found, std::string_view remedy = "use a coarser mesh") {
  return found + "; electrostatic_solid and conduction_solid take at most " + string_int(mnel) + " tetrahedra, " +
         string_int(mnver) + " vertices, " + string_int(mbm) + " matrix entries and " + string_int(mneighbours) +
         " neighbours of a vertex: " + std::string(remedy);
}

void check_sizes(int nel, int nver) {
  // A negative count is named first; otherwise the message names whichever counts pass their
  // limits.
  if (nel <= mnel && nver <= mnver && nel >= 0 && nver >= 0) return;
  std::string why;
  if (nel < 0 || nver < 0)
    why = "conver3d, " + string_int(nel) + " tetrahedra and " + string_int(nver) + " vertices: a count below 0";
  else if (nel > mnel && nver > mnver)
    why = beyond_limits("the mesh has " + string_int(nel) + " tetrahedra and " + string_int(nver) + " vertices");
  else if (nel > mnel)
    why = beyond_limits("the mesh has " + string_int(nel) + " tetrahedra");
  else
    why = beyond_limits("the mesh has " + string_int(nver) + " vertices");
  beyond_capacity({"nel < mnel => " + string_int(nel) + " " + string_int(mnel),
                   "nver < mnver => " + string_int(nver) + " " + string_int(mnver)},
                  why);
}

void check_vertex_numbers(int nel, int nver, const fem::array2<int>& mm) {
  for (int k = 1; k <= nel; ++k)
    for (int j = 1; j <= 4; ++j)
      if (const int v = mm(j, k); v < 1 || v > nver)
        module_report::fail("conver3d, element " + string_int(k) + " names vertex " + string_int(v) +
                            " (local vertex " + string_int(j) + "), outside 1.." + string_int(nver));
}

}  // namespace

void element_map(const fem::array2<int>& mm, const fem::array2<double>& z, int k, double& det,
                 std::span<double, 9> binv) {
  // m[r][c]: coordinate r of P_c - P4.
  double m[3][3];
  const int v4 = mm(4, k);
  for (int c = 0; c < 3; ++c)
    for (int r = 0; r < 3; ++r) m[r][c] = z(r + 1, mm(c + 1, k)) - z(r + 1, v4);
  // Cofactors of M.
  double cof[3][3];
  cof[0][0] = m[1][1] * m[2][2] - m[1][2] * m[2][1];
  cof[0][1] = -(m[1][0] * m[2][2] - m[1][2] * m[2][0]);
  cof[0][2] = m[1][0] * m[2][1] - m[1][1] * m[2][0];
  cof[1][0] = -(m[0][1] * m[2][2] - m[0][2] * m[2][1]);
  cof[1][1] = m[0][0] * m[2][2] - m[0][2] * m[2][0];
  cof[1][2] = -(m[0][0] * m[2][1] - m[0][1] * m[2][0]);
  cof[2][0] = m[0][1] * m[1][2] - m[0][2] * m[1][1];
  cof[2][1] = -(m[0][0] * m[1][2] - m[0][2] * m[1][0]);
  cof[2][2] = m[0][0] * m[1][1] - m[0][1] * m[1][0];
  // det(P2-P1, P3-P1, P4-P1) = -det(M).
  const double d = -(m[0][0] * cof[0][0] + m[0][1] * cof[0][1] + m[0][2] * cof[0][2]);
  det = d;
  // binv(i, j) = -C(j, i) / det: the inverse of M.
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) binv[static_cast<std::size_t>(i + 3 * j)] = -cof[j][i] / d;
}

void matbinv(int nel, const fem::array2<int>& mm, const fem::array2<double>& z, fem::array1<double>& det,
             fem::array2<double>& binv) {
  det.allocate(static_cast<std::size_t>(nel));
  binv.allocate(9, static_cast<std::size_t>(nel));
  for (int k = 1; k <= nel; ++k) {
    double d = 0;
    // Column k of binv is nine contiguous doubles, so element_map fills it in place.
    element_map(mm, z, k, d, std::span<double, 9>(&binv(1, static_cast<std::size_t>(k)), 9));
    det(static_cast<std::size_t>(k)) = d;
    // d is six times the signed volume, hence d / 6 in the message. Zero, negative, tiny and NaN
    // values all fail this test.
    if (!(d > 1e-15)) {
      std::cout << "El elemento " << k << " tiene volumen negativo = " << module_convers::string_dbl(d / 6.0)
                << std::endl;
      module_report::stop("malla mal construida(por volumen negativo o nulo)");
    }
  }
}

vertex_elements::vertex_elements(int nel, int nver, const fem::array2<int>& mm)
    : mm_(mm), first_(static_cast<std::size_t>(nver) + 2, 0), mark_(static_cast<std::size_t>(nver) + 1, 0) {
  // Builds vertex-to-element lists in compressed form. Each vertex v's count goes to first_[v +
  // 1]; after the prefix sum, its elements occupy slots first_[v] to first_[v + 1] - 1 of
  // elements_, in ascending element order.
  const auto n = static_cast<std::size_t>(nver);
  for (int k = 1; k <= nel; ++k)
    for (int j = 1; j <= 4; ++j) ++first_[static_cast<std::size_t>(mm(j, k)) + 1];
  // For example, with vertex 1 in 2 elements and vertex 2 in 3, first_ goes from 0, 0, 2, 3 to 0,
  // 0, 2, 5.
  for (std::size_t v = 1; v <= n + 1; ++v) first_[v] += first_[v - 1];
  elements_.resize(static_cast<std::size_t>(first_[n + 1]));
  std::vector<int> next(first_.begin(), first_.end() - 1);
  for (int k = 1; k <= nel; ++k)
    for (int j = 1; j <= 4; ++j) elements_[static_cast<std::size_t>(next[static_cast<std::size_t>(mm(j, k))]++)] = k;
}

void puntmorse2(int nel, int nver, const fem::array2<int>& mm, fem::array1<int>& ib, fem::array1<int>& jb) {
  const auto n = static_cast<std::size_t>(nver);
  vertex_elements around(nel, nver, mm);
  long long nemm = 0;
  for (std::size_t v = 1; v <= n; ++v) {
    // The first pass only counts, to check the limit per vertex and to size jb; each row also
    // holds its diagonal.
    const int count = around.neighbours(static_cast<int>(v), [](int, int) {});
    if (count > mneighbours)
      beyond_capacity({"vertex " + string_int(static_cast<long long>(v)) + " has " + string_int(count) +
                       " neighbours, at most " + string_int(mneighbours)},
                      beyond_limits("vertex " + string_int(static_cast<long long>(v)) + " of the mesh has " +
                                        string_int(count) + " neighbours",
                                    "mesh again with fewer elements around that vertex"));
    nemm += count + 1;
  }
  std::cout << "nemm " << nemm << std::endl;
  if (nemm > mbm)
    beyond_capacity({"nemm < mbm => " + string_int(nemm) + " " + string_int(mbm)},
                    beyond_limits("the mesh's matrix has " + string_int(nemm) + " entries"));

  ib.allocate(n + 1);
  jb.allocate(static_cast<std::size_t>(nemm));
  // ib holds 0-based row ends, so row v is jb(ib(v) + 1 .. ib(v + 1)). jb.data() + start is
  // jb(start + 1), so the sort spans just the neighbours written. For example, neighbours 5, 1 of
  // vertex 3 give 1, 5, 3.
  ib(1) = 0;
  for (std::size_t v = 1; v <= n; ++v) {
    const int start = ib(v);
    int pos = start;
    around.neighbours(static_cast<int>(v), [&](int w, int) { jb(static_cast<std::size_t>(++pos)) = w; });
    std::sort(jb.data() + start, jb.data() + pos);
    jb(static_cast<std::size_t>(++pos)) = static_cast<int>(v);
    ib(v + 1) = pos;
  }
}

void conver3d(int nel, int nver, const fem::array2<int>& mm, const fem::array2<double>& z, int& nemm,
              fem::array1<double>& det, fem::array2<double>& binv, fem::array1<int>& ib,
              fem::array1<int>& jb) {
  check_sizes(nel, nver);
  check_vertex_numbers(nel, nver, mm);
  matbinv(nel, mm, z, det, binv);
  puntmorse2(nel, nver, mm, ib, jb);
  // The last row end is the count of all entries.
  nemm = ib(static_cast<std::size_t>(nver) + 1);
}

}  // namespace module_conver3d
