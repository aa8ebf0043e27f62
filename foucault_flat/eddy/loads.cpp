/*
 * Assembles the right-hand sides of the finite-element system. semi handles stranded sources and
 * Neumann lines; semiaux and semipot add loads σ·V over the triangles of solid conductors. semi
 * clears b first, but semiaux and semipot only add to it, so their callers clear it. fjs and g
 * give a source density and a line value; both are zero unless the entry is constant.
 */
#include <cmath>

#include "eddy.hpp"

namespace eddy {

std::complex<double> fjs(int i, const derivados::harmonic_source_block::entry& e, const tables& tb) {
  if (e.modo != derivados::constant) return 0.0;  // "user": the data check lets no other name through
  // Degrees to radians. The result is an RMS phasor, which semi scales to peak with sqrt2.
  const double theta = e.phase * pi / 180;
  const complex j = e.rms * complex(std::cos(theta), std::sin(theta));
  if (e.tipo == derivados::harmonic_source_block::density) return j;
  // A total-current source is spread evenly over its area, indexed by the 1-based source number:
  // 10 A over an area of 2 gives a density of 5.
  return j / tb.sources.area[static_cast<std::size_t>(i) - 1];
}

std::complex<double> g(const derivados::harmonic_bc_block::entry& e) {
  if (e.modo == derivados::constant) return e.valor;
  return 0.0;
}

double triangle_conductivity(const kernel2d::malla_2dp1& mesh, const input_data& data, int k) {
  const auto& conduc = data.rec.conduc;
  // The triangle's subdomain number selects the last conductivity entry with that reference.
  return conducel(conduc, conduc.last(mesh.nsd(static_cast<std::size_t>(k))));
}

void semi(const kernel2d::malla_2dp1& mesh, const input_data& data, const tables& tb, fem::array1<complex>& b) {
  // With iopf 1 the two line points sit at the abscissa ±xi. Otherwise they sit at the ends, where
  // t1 = 0 and t2 = 1.
  const double xi = data.opt.iopf == 1 ? gauss_abscissa : 1.0;
  const double t1 = (-xi + 1) / 2, t2 = (xi + 1) / 2;
  std::fill(b.begin(), b.end(), complex{});
  const auto& src = data.rec.sourcevol;
  for (int i = 1; i <= src.numero(); ++i) {
    const auto& e = src(i);
    for (const int k : tb.sources.ensd[static_cast<std::size_t>(i) - 1]) {
      const triangle t = geometry(mesh, k);
      const auto add = [&](int l, complex v) { b(static_cast<std::size_t>(t.v[static_cast<std::size_t>(l)])) += v; };
      // The density is uniform over a source, so the point of evaluation does not matter;
      // the rules keep their own sums.
      switch (data.opt.iop) {
        case 1: {
          const complex w = sqrt2 * fjs(i, e, tb) * t.det / 6.0;
          // Each vertex receives det/6 of the density, det/2 over the whole triangle.
          for (int l = 0; l < 3; ++l) add(l, w);
          break;
        }
        case 2:
          for (int l = 0; l < 3; ++l) add(l, sqrt2 * fjs(i, e, tb) * t.det / 6.0);
          break;
        case 3: {
          const complex w12 = sqrt2 * t.det * fjs(i, e, tb), w23 = sqrt2 * t.det * fjs(i, e, tb),
                        w31 = sqrt2 * t.det * fjs(i, e, tb);
          // Each vertex gets two edge values over 12. With equal values that is w/6, the same as
          // cases 1 and 2.
          add(0, (w12 + w31) / 12.0);
          add(1, (w12 + w23) / 12.0);
          add(2, (w23 + w31) / 12.0);
          break;
        }
        // Options outside 1 to 3 add no source load; check_data refuses them.
        default:
          break;
      }
    }
  }
  const auto& ne = tb.neumann;
  for (int l = 0; l < ne.ntane(); ++l) {
    const auto [a, c] = ne.nvane[static_cast<std::size_t>(l)];
    const double dx = mesh.z(1, static_cast<std::size_t>(c)) - mesh.z(1, static_cast<std::size_t>(a));
    const double dy = mesh.z(2, static_cast<std::size_t>(c)) - mesh.z(2, static_cast<std::size_t>(a));
    const double length = std::sqrt(dx * dx + dy * dy);
    const auto& cond = data.rec.neumann_bc(ne.indblone[static_cast<std::size_t>(l)]);
    const complex g1 = g(cond), g2 = g(cond);
    // With iopf 2 (t1 = 0, t2 = 1), vertex a gets length/2·g1 and c gets length/2·g2, the
    // trapezoid rule.
    b(static_cast<std::size_t>(a)) += (length / 2) * (t2 * g1 + t1 * g2);
    b(static_cast<std::size_t>(c)) += (length / 2) * (t1 * g1 + t2 * g2);
  }
}

namespace {
// Adds σ·V·det/6 at the vertices of the triangles of one conductor.
void conductor_load(const kernel2d::malla_2dp1& mesh, const input_data& data, const conductor_elements& ce, complex v,
                    fem::array1<complex>& b) {
  for (const int k : ce.elements) {
    const triangle t = geometry(mesh, k);
    const complex w = triangle_conductivity(mesh, data, k) * v * t.det / 6.0;
    for (const int n : t.v) b(static_cast<std::size_t>(n)) += w;
  }
}
}  // namespace

void semiaux(const kernel2d::malla_2dp1& mesh, const input_data& data, const tables& tb, const fem::array2<complex>& co,
             int j, fem::array1<complex>& b) {
  const auto ni = tb.current.size();
  const auto col = static_cast<std::size_t>(j);
  // Voltage-driven rows follow the ni current-driven rows, the order in which currents() reads co.
  for (std::size_t m = 0; m < ni; ++m) conductor_load(mesh, data, tb.current[m], co(m + 1, col), b);
  for (std::size_t m = 0; m < tb.voltage.size(); ++m) conductor_load(mesh, data, tb.voltage[m], co(ni + m + 1, col), b);
}

void semipot(const kernel2d::malla_2dp1& mesh, const input_data& data, const tables& tb, fem::array1<complex>& b) {
  for (std::size_t m = 0; m < tb.voltage.size(); ++m) {
    const auto& c = data.rec.inputsv[m];
    // inputsv and tb.voltage are matched by position.
    conductor_load(mesh, data, tb.voltage[m], peak_phasor(c.rms, c.phase), b);
  }
}

}  // namespace eddy
