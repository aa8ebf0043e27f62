/*
 * Assembles the right-hand side of the conduction system triangle by triangle. Each triangle adds
 * a volume-source term by one of three area rules, then loads edges whose line reference matches a
 * normal current density, given by function or by constant, or a total current. When total
 * currents are on, a first pass sums the matching edge lengths per entry into areafi. The
 * total-current term divides by areafi, so that pass must finish before the main loop. b is zeroed
 * and areafi resized here, but b must already hold nver entries.
 */
#include <cmath>

#include "elements_2d.hpp"
#include "functions.hpp"
#include "module_convers.hpp"
#include "module_report.hpp"
#include "solver.hpp"

namespace conduction_flat {

namespace {
using std::size_t;

struct point {
  double x, y;
};
point vertex(const kernel2d::malla_2dp1& mesh, int v) {
  return {mesh.z(1, static_cast<size_t>(v)), mesh.z(2, static_cast<size_t>(v))};
}
double length(point p, point q) { return std::hypot(q.x - p.x, q.y - p.y); }

// The first entry of a reference list that equals `ref`, or -1.
int first_match(const std::vector<int>& list, int ref) {
  // Only the first match counts, so a reference repeated in a list loads each edge once, with the
  // first entry's value.
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i] == ref) return static_cast<int>(i);
  return -1;
}
}  // namespace

void semi(const kernel2d::malla_2dp1& mesh, const input_data& data, fem::array1<double>& b,
          std::vector<double>& areafi) {
  const auto& opt = data.opt;
  const auto& neuman = data.rec.neuman;
  const auto& inten = data.rec.inten;

  // The two points of the line rule as fractions of an edge: t1 + t2 = 1.
  const double s = opt.iopf == 1 ? kernel2d::gauss_abscissa : 1.0;
  // With iopf 1, t1 and t2 are the two Gauss points mapped to [0,1]. With iopf 2, s = 1 gives t1 =
  // 0 and t2 = 1, the edge ends.
  const double t1 = (-s + 1) * 0.5, t2 = (s + 1) * 0.5;

  std::fill(b.begin(), b.end(), 0.0);
  areafi.assign(inten.referencia.size(), 0.0);
  const bool total_current = opt.iopint == 1 && opt.iopint2 == 1;

  const auto edge = [&](int k, int j) {
    const int n1 = mesh.mm(static_cast<size_t>(j), static_cast<size_t>(k));
    // Edge j of triangle k runs from local vertex j to j%3+1, giving edges 1-2, 2-3 and 3-1.
    // nra(j,k) holds that edge's line reference.
    const int n2 = mesh.mm(static_cast<size_t>(j % 3 + 1), static_cast<size_t>(k));
    return std::pair{n1, n2};
  };

  // Summed length of the edges of each total-current reference (every matching entry;
  // an edge between two triangles counts twice and is loaded twice below).
  if (opt.iopint == 1 && opt.iopint2 == 1) {
    for (int k = 1; k <= mesh.nel; ++k)
      for (int j = 1; j <= 3; ++j) {
        const auto [n1, n2] = edge(k, j);
        const double L = length(vertex(mesh, n1), vertex(mesh, n2));
        const int ref = mesh.nra(static_cast<size_t>(j), static_cast<size_t>(k));
        for (size_t i = 0; i < inten.referencia.size(); ++i)
          if (inten.referencia[i] == ref) areafi[i] += L;
      }
    // An entry left at length 0 would make the total-current division infinite, so the run ends
    // here instead.
    for (size_t i = 0; i < areafi.size(); ++i)
      if (!(areafi[i] > 0.0))
        module_report::fail("semi: the total current on line reference " +
                            module_convers::string_int(inten.referencia[i]) +
                            " has no edge in the mesh to enter through (line length 0)");
  }

  const auto add = [&](int v, double value) { b(static_cast<size_t>(v)) += value; };

  for (int k = 1; k <= mesh.nel; ++k) {
    const size_t kk = static_cast<size_t>(k);
    const int v1 = mesh.mm(1, kk), v2 = mesh.mm(2, kk), v3 = mesh.mm(3, kk);
    const point p1 = vertex(mesh, v1), p2 = vertex(mesh, v2), p3 = vertex(mesh, v3);
    // det is twice the signed area, so det/6 is a third of the area, one vertex's share. For
    // example, a right triangle with legs 1 has det 1, and each vertex gets f/6.
    const double det = (p2.x - p1.x) * (p3.y - p1.y) - (p2.y - p1.y) * (p3.x - p1.x);
    const int ref = mesh.nsd(kk);

    // Volume source.
    const auto source = [&](double x, double y) { return f(opt.dirbc_func, x, y, ref); };
    if (opt.iop == 1) {
      const double v = source((p1.x + p2.x + p3.x) / 3, (p1.y + p2.y + p3.y) / 3) * det / 6;
      add(v1, v);
      add(v2, v);
      add(v3, v);
    } else if (opt.iop == 2) {
      add(v1, source(p1.x, p1.y) * det / 6);
      add(v2, source(p2.x, p2.y) * det / 6);
      add(v3, source(p3.x, p3.y) * det / 6);
    } else {
      // Each midpoint carries area/3, that is det/6, and its value is split equally between its
      // edge's two vertices. That gives det/12 per vertex.
      const double f12 = source((p1.x + p2.x) / 2, (p1.y + p2.y) / 2) * det;
      const double f23 = source((p2.x + p3.x) / 2, (p2.y + p3.y) / 2) * det;
      const double f31 = source((p3.x + p1.x) / 2, (p3.y + p1.y) / 2) * det;
      add(v1, (f12 + f31) / 12);
      add(v2, (f12 + f23) / 12);
      add(v3, (f23 + f31) / 12);
    }

    // Line terms, kind by kind (function, constants, total current), each over the
    // three edges: P1 to P2, quadrature points A and B.
    struct line_edge {
      int ref, n1, n2;
      double L;
      point A, B;
    };
    const auto line_edge_of = [&](int j) {
      const auto [n1, n2] = edge(k, j);
      const point a = vertex(mesh, n1), c = vertex(mesh, n2);
      return line_edge{mesh.nra(static_cast<size_t>(j), kk), n1, n2, length(a, c),
                       point{a.x + t1 * (c.x - a.x), a.y + t1 * (c.y - a.y)},
                       point{a.x + t2 * (c.x - a.x), a.y + t2 * (c.y - a.y)}};
    };

    if (opt.iopneu == 1 && opt.iopinneu1 == 1 && opt.nrn() > 0)
      for (int j = 1; j <= 3; ++j) {
        const line_edge e = line_edge_of(j);
        if (const int i = first_match(opt.irefn, e.ref); i >= 0) {
          const int r = opt.irefn[static_cast<size_t>(i)];
          const double gA = neumann::g(opt.neubc_func, e.A.x, e.A.y, r);
          const double gB = neumann::g(opt.neubc_func, e.B.x, e.B.y, r);
          // Point A lies at fraction t1 from n1, where n1's hat function equals t2, so n1 weighs
          // gA by t2 and gB by t1. 0.5*L is the weight of each point.
          add(e.n1, 0.5 * e.L * (gA * t2 + gB * t1));
          add(e.n2, 0.5 * e.L * (gA * t1 + gB * t2));
        }
      }
    if (opt.iopneu == 1 && opt.iopinneu2 == 1 && neuman.numero() > 0)
      for (int j = 1; j <= 3; ++j) {
        const line_edge e = line_edge_of(j);
        if (const int i = first_match(neuman.referencia, e.ref); i >= 0) {
          const double v = neuman.valor[static_cast<size_t>(i)];
          // With a constant density v, t1 + t2 = 1 reduces each vertex load to v*L/2.
          add(e.n1, 0.5 * e.L * (v * t2 + v * t1));
          add(e.n2, 0.5 * e.L * (v * t1 + v * t2));
        }
      }
    if (total_current && inten.numero() > 0)
      for (int j = 1; j <= 3; ++j) {
        const line_edge e = line_edge_of(j);
        if (const int i = first_match(inten.referencia, e.ref); i >= 0) {
          const auto ii = static_cast<size_t>(i);
          const double v = inten.valor[ii];
          // The current becomes the uniform density I/(thickness*areafi). For example, I = 2,
          // thickness 0.5 and areafi 4 give density 1, so an edge of length 1 adds 0.5 at each
          // end.
          const double q = 0.5 * e.L * (v * t2 + v * t1) / (inten.thickness[ii] * areafi[ii]);
          add(e.n1, q);
          add(e.n2, q);
        }
      }
  }
}

}  // namespace conduction_flat
