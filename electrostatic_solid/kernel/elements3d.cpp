/*
 * Per-element computations on linear tetrahedra. derff scales the barycentric gradients held in
 * mesh.dl by det, matlap_orto turns them into 4x4 element matrices, and ensacmor adds those into
 * the Morse arrays, whose rows end with the diagonal. baric locates a point with a bounding-box
 * test and a 3x3 solve per element, and arint3d gathers, per charge reference, its elements and
 * its distinct faces and edges. ef and norl2_3d post-process a nodal solution, wrtcmpv writes one
 * vector per element, and afin builds the affine map of an element.
 */
#include "elements3d.hpp"

#include <algorithm>
#include <cmath>
#include <iostream>
#include <set>
#include <vector>

#include "elements_2d.hpp"
#include "module_conver3d.hpp"
#include "module_convers.hpp"
#include "module_report.hpp"
#include "plain_files.hpp"
#include "result_file.hpp"

namespace kernel3d {

using module_convers::string_int;

// Faces 1 to 4 leave out local vertices 4, 2, 3 and 1 respectively, so each face is opposite that
// vertex.
local_numbering calindc() {
  return {{{{1, 3, 2}, {1, 4, 3}, {1, 2, 4}, {2, 3, 4}}},
          {{{1, 2}, {2, 3}, {3, 1}, {1, 4}, {2, 4}, {3, 4}}}};
}

point coordinates(const malla_3dp1& mesh, int vertex) {
  const auto v = static_cast<std::size_t>(vertex);
  return {mesh.z(1, v), mesh.z(2, v), mesh.z(3, v)};
}

void calvnoru(const point& p1, const point& p2, const point& p3, point& n, double& norm) {
  const point u{p2[0] - p1[0], p2[1] - p1[1], p2[2] - p1[2]};
  const point v{p3[0] - p1[0], p3[1] - p1[1], p3[2] - p1[2]};
  n = {u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]};
  norm = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
  // Collinear points give norm 0 and non-finite components, so the three points must span a real
  // triangle.
  for (auto& c : n) c /= norm;
}

gradient_table derff(const malla_3dp1& mesh, int e) {
  const double det = mesh.det(static_cast<std::size_t>(e));
  gradient_table g{};
  for (int c = 1; c <= 3; ++c) {
    double sum = 0.0;
    for (int j = 1; j <= 3; ++j) {
      g[static_cast<std::size_t>(j - 1)][static_cast<std::size_t>(c - 1)] = det * mesh.dl(j, c, e);
      sum += mesh.dl(j, c, e);
    }
    // The barycentric coordinates sum to 1, so their gradients sum to zero and the fourth row is
    // minus the sum of the first three.
    g[3][static_cast<std::size_t>(c - 1)] = -det * sum;
  }
  return g;
}

element_matrix matlap_orto(const malla_3dp1& mesh, int e, double c, const point& eps) {
  const double det = mesh.det(static_cast<std::size_t>(e));
  const auto g = derff(mesh, e);
  element_matrix ae{};
  for (std::size_t i = 0; i < 4; ++i)
    for (std::size_t j = 0; j < 4; ++j) {
      double s = 0.0;
      for (std::size_t k = 0; k < 3; ++k) s += eps[k] * g[i][k] * g[j][k];
      // Each g row carries a factor det, so s/det/6 equals det/6 times sum_k eps_k dlambda_i
      // dlambda_j, which is the element volume when det is positive. The mass term det/24 puts a
      // quarter of that volume on each diagonal entry.
      ae[i][j] = (i == j ? c * det / 24.0 : 0.0) + s / det / 6.0;
    }
  return ae;
}

void ensacmor(const element_matrix& ae, const fem::array1<int>& ib, const fem::array1<int>& jb,
              const std::array<int, 4>& nodes, std::span<double> a) {
  for (std::size_t i = 0; i < 4; ++i) {
    const auto row = static_cast<std::size_t>(nodes[i]);
    // A row's entries sit at positions ib(row) to ib(row+1)-1 of jb and a, with the off-diagonal
    // columns ascending and the diagonal last. Example: ib(row)=10 and ib(row+1)=14 put columns at
    // 10..12 and the diagonal at 13.
    const int from = ib(row), to = ib(row + 1);
    for (std::size_t j = 0; j < 4; ++j) {
      const int col = nodes[j];
      // Columns ascend before the diagonal, which is last.
      if (col == nodes[i]) {
        a[static_cast<std::size_t>(to - 1)] += ae[i][j];
        continue;
      }
      const int* first = jb.data() + from;
      const int* last = jb.data() + to - 1;
      // The binary search covers only the off-diagonal part, because last points at the diagonal
      // slot. A column not stored in the row (p == last or *p != col) drops that contribution.
      const int* p = std::lower_bound(first, last, col);
      if (p != last && *p == col) a[static_cast<std::size_t>(p - jb.data())] += ae[i][j];
    }
  }
}

void baric(const point& xp, int& k, std::array<double, 4>& lambda, const malla_3dp1& mesh) {
  constexpr double tol = 1e-6;
  // Elements are scanned in order and the first one that accepts the point wins, so a point on a
  // shared face or vertex goes to the lowest-numbered element.
  for (int e = 1; e <= mesh.nel; ++e) {
    bool inside = true;
    // A bounding-box test with tolerance rejects most elements before any linear solve is done.
    for (int s = 1; s <= 3 && inside; ++s) {
      double lo = mesh.z(s, mesh.mm(1, e)), hi = lo;
      for (int m = 2; m <= 4; ++m) {
        lo = std::min(lo, mesh.z(s, mesh.mm(m, e)));
        hi = std::max(hi, mesh.z(s, mesh.mm(m, e)));
      }
      const double x = xp[static_cast<std::size_t>(s - 1)];
      inside = lo - tol <= x && x <= hi + tol;
    }
    if (!inside) continue;
    // Columns 1..3 hold P_m - P4 and column 4 holds xp - P4. gauspp leaves lambda1..3 in column 4,
    // which is read below.
    fem::array2<double> a(3, 4);
    const int v4 = mesh.mm(4, e);
    for (int s = 1; s <= 3; ++s) {
      for (int m = 1; m <= 3; ++m) a(s, m) = mesh.z(s, mesh.mm(m, e)) - mesh.z(s, v4);
      a(s, 4) = xp[static_cast<std::size_t>(s - 1)] - mesh.z(s, v4);
    }
    int ierr = 0;
    kernel2d::gauspp(a, 3, 4, tol, ierr);
    // A flat element that passes the box test stops the run here, even if a later element holds
    // the point.
    if (ierr == 1) module_report::stop("Null pivot in gauspp of baric");
    double sum = 0.0;
    bool accepted = true;
    std::array<double, 3> l{};
    for (int s = 1; s <= 3; ++s) {
      double v = a(s, 4);
      // A coordinate below -tol means the point is outside this element; values between -tol and
      // tol are clamped to 0.
      if (v < -tol) {
        accepted = false;
        break;
      }
      if (v < tol) v = 0.0;
      l[static_cast<std::size_t>(s - 1)] = v;
      sum += v;
    }
    // The fourth coordinate 1 - sum may not fall below about -1e-6, and a sum just under 1 is
    // snapped so that lambda4 becomes exactly 0. Example: xp at P4 gives l = 0, 0, 0 and lambda =
    // (0, 0, 0, 1).
    if (!accepted || sum > 1.000001) continue;
    if (sum > 0.999999) sum = 1.0;
    k = e;
    lambda = {l[0], l[1], l[2], 1.0 - sum};
    return;
  }
  std::cout << '\n'
            << "Last xp " << module_convers::string_dbl(xp[0]) << ' ' << module_convers::string_dbl(xp[1]) << ' '
            << module_convers::string_dbl(xp[2]) << std::endl;
  module_report::stop("Error in baric");
}

charge_lists arint3d(const malla_3dp1& mesh, const local_numbering& local, const derivados3d::charge_block& carvol,
                     const derivados3d::charge_block& carsup, const derivados3d::charge_block& carcur) {
  charge_lists lists;
  lists.elements.resize(carvol.referencia.size());
  for (int e = 1; e <= mesh.nel; ++e) {
    // Each element joins the first carvol entry that carries its domain reference, so a repeated
    // reference leaves the later entry empty. These element lists have no capacity check.
    const auto it = std::find(carvol.referencia.begin(), carvol.referencia.end(), mesh.nsd(static_cast<std::size_t>(e)));
    if (it != carvol.referencia.end()) lists.elements[static_cast<std::size_t>(it - carvol.referencia.begin())].push_back(e);
  }
  const auto full = [](std::string_view what, int ref) {
    module_report::fail("arint3d: the " + std::string(what) + " reference " + string_int(ref) + " has more than " +
                        string_int(static_cast<long long>(charge_items_capacity)) + " " + std::string(what) +
                        "s");
  };
  lists.edges.resize(carcur.referencia.size());
  for (std::size_t j = 0; j < carcur.referencia.size(); ++j) {
    auto& edges = lists.edges[j];
    std::set<std::array<int, 2>> seen;
    // Each entry rescans all elements. An edge shared by several elements is kept once, keyed by
    // its sorted vertex pair, in the orientation of the first element that meets it.
    for (int e = 1; e <= mesh.nel; ++e)
      for (int k = 1; k <= 6; ++k) {
        if (mesh.nra(k, e) != carcur.referencia[j]) continue;
        const auto& ed = local.inda[static_cast<std::size_t>(k - 1)];
        const int a = mesh.mm(ed[0], e), b = mesh.mm(ed[1], e);
        if (!seen.insert({std::min(a, b), std::max(a, b)}).second) continue;
        // The check comes before the push, so an entry holds at most charge_items_capacity edges
        // and one more distinct edge ends the run.
        if (edges.size() == charge_items_capacity) full("edge", carcur.referencia[j]);
        edges.push_back({a, b});
      }
    if (edges.empty())
      std::cout << "ATENTION: there is no edge associated with the reference " << carcur.referencia[j] << std::endl;
  }
  lists.faces.resize(carsup.referencia.size());
  for (std::size_t j = 0; j < carsup.referencia.size(); ++j) {
    auto& faces = lists.faces[j];
    std::set<std::array<int, 3>> seen;
    for (int e = 1; e <= mesh.nel; ++e)
      for (int k = 1; k <= 4; ++k) {
        if (mesh.nrc(k, e) != carsup.referencia[j]) continue;
        const auto& fc = local.indc[static_cast<std::size_t>(k - 1)];
        const std::array<int, 3> f{mesh.mm(fc[0], e), mesh.mm(fc[1], e), mesh.mm(fc[2], e)};
        auto sorted = f;
        std::sort(sorted.begin(), sorted.end());
        // Faces are keyed by their sorted vertices but stored in the indc order of the first
        // element that meets them.
        if (!seen.insert(sorted).second) continue;
        if (faces.size() == charge_items_capacity) full("face", carsup.referencia[j]);
        faces.push_back(f);
      }
    if (faces.empty())
      std::cout << "ATENTION: there is no face associated with the refence " << carsup.referencia[j] << std::endl;
  }
  return lists;
}

void ef(const malla_3dp1& mesh, const fem::array1<double>& sol, fem::array2<double>& e) {
  e.allocate(3, static_cast<std::size_t>(mesh.nel));
  for (int el = 1; el <= mesh.nel; ++el) {
    const double u4 = sol(static_cast<std::size_t>(mesh.mm(4, el)));
    double d[3];
    // Since grad lambda4 is minus the sum of the other gradients, grad V = sum over m=1..3 of
    // dl(m, k) (u_m - u_4), and e stores its negative. Here dl is used without the det factor that
    // derff applies.
    for (int m = 1; m <= 3; ++m) d[m - 1] = sol(static_cast<std::size_t>(mesh.mm(m, el))) - u4;
    for (int k = 1; k <= 3; ++k) {
      double s = 0.0;
      for (int m = 1; m <= 3; ++m) s += mesh.dl(m, k, el) * d[m - 1];
      e(static_cast<std::size_t>(k), static_cast<std::size_t>(el)) = -s;
    }
  }
}

double norl2_3d(const malla_3dp1& mesh, std::span<const double> u) {
  // The six edge midpoints: pairs of local vertices.
  static constexpr int pairs[6][2] = {{0, 1}, {0, 2}, {1, 2}, {0, 3}, {1, 3}, {2, 3}};
  double s = 0.0;
  for (int el = 1; el <= mesh.nel; ++el) {
    double v[4];
    // u is a 0-based span, so the vertex numbers from mm are shifted by one, unlike sol in ef.
    for (int m = 0; m < 4; ++m) v[m] = u[static_cast<std::size_t>(mesh.mm(m + 1, el) - 1)];
    double q = 0.0;
    for (const auto& p : pairs) {
      const double uh = 0.5 * v[p[0]] + 0.5 * v[p[1]];
      q += uh * uh / 6.0;
    }
    // |det|/6 is the element volume and q is the mean of uh^2 over the six midpoints. Example: u
    // equal to 1 everywhere gives q = 1, and the result is the square root of the total volume.
    s += std::abs(mesh.det(static_cast<std::size_t>(el))) * q / 6.0;
  }
  return std::sqrt(s);
}

void wrtcmpv(int n, const fem::array2<double>& v, std::string_view file) {
  std::vector<float> values;
  values.reserve(3 * static_cast<std::size_t>(std::max(n, 0)));
  for (std::size_t i = 1; i <= static_cast<std::size_t>(n); ++i)
    for (std::size_t c = 1; c <= 3; ++c) values.push_back(kernel2d::single_value("wrtcmpv", file, values.size() + 1, v(c, i)));
  kernel2d::result_file out("wrtcmpv", file, std::ios::out);
  auto& s = out.stream();
  // One record: the count and every component on one line.
  s << n;
  for (const float x : values) s << ' ' << module_convers::string_real(x);
  s << '\n';
  out.close();
}

}  // namespace kernel3d

namespace mod_mcambio {

affine_map afin(const kernel3d::malla_3dp1& mesh, int k) {
  // An element number outside 1..nel ends the run before any mesh access.
  if (k < 1 || k > mesh.nel)
    module_report::fail("afin, element " + module_convers::string_int(k) + " outside 1.." +
                        module_convers::string_int(mesh.nel));
  affine_map a{};
  const auto e = static_cast<std::size_t>(k);
  const auto p4 = static_cast<std::size_t>(mesh.mm(4, e));
  for (std::size_t r = 0; r < 3; ++r) {
    // shift is P4 and column c of bt is P(c+1) - P4, the same differences that baric solves with.
    a.shift[r] = mesh.z(r + 1, p4);
    for (std::size_t c = 0; c < 3; ++c)
      a.bt[r][c] = mesh.z(r + 1, static_cast<std::size_t>(mesh.mm(c + 1, e))) - a.shift[r];
  }
  // The preprocessing's map of the element: its det is that of (P2-P1, P3-P1, P4-P1),
  // minus that of bt, and its inverse that of bt.
  double d = 0.0;
  std::array<double, 9> inverse{};
  module_conver3d::element_map(mesh.mm, mesh.z, k, d, inverse);
  a.det = 0.0 - d;  // a flat element gives 0, not -0
  if (std::abs(a.det) < static_cast<double>(1e-16f))
    std::cout << "Error: determinant of bt equal to zero " << module_convers::string_dbl(a.det) << std::endl;
  for (std::size_t r = 0; r < 3; ++r)
    for (std::size_t c = 0; c < 3; ++c) a.binv[r][c] = inverse[r + 3 * c];
  return a;
}

}  // namespace mod_mcambio
