/*
 * Builds and solves the linear system of the flat electrostatic problem. `electrostatica` fills
 * the right-hand side through `semi`, which uses `interior_edges` to split line charges and
 * `scarpun` to spread point charges. It then assembles the matrix from `matel`'s element matrices
 * and imposes Dirichlet conditions and blocking points by penalty. Finally it factorises and
 * solves. The right-hand side becomes the solution: it is copied into `state.sol`, then it and the
 * matrix arrays are released.
 */
#include "electrostatica.hpp"

#include <cmath>
#include <iostream>
#include <string>

#include "elements_2d.hpp"
#include "evalta.hpp"
#include "functions.hpp"
#include "module_report.hpp"
#include "run_files.hpp"

namespace cargacur {

interior_edges::interior_edges(const kernel2d::malla_2dp1& mesh,
                               const derivados::const_block& carcur) {
  // `operator[]` creates an empty edge map for each line-charge reference, and repeated references
  // collapse to one key.
  for (const int ref : carcur.referencia) edges_[ref];
  // Without line charges no triangle is scanned.
  if (edges_.empty()) return;
  for (int k = 1; k <= mesh.nel; ++k)
    for (int j = 1; j <= 3; ++j) {
      // Local edge j of triangle k runs from vertex j to vertex j%3+1, so edge 3 wraps back to
      // vertex 1.
      const auto it = edges_.find(mesh.nra(j, k));
      if (it == edges_.end()) continue;
      // `key` orders the two vertices. Edge 5-9 is therefore counted on the same entry whether a
      // triangle lists it as (5,9) or (9,5), and the count reaches 2 when both triangles carry the
      // reference.
      ++it->second[key(mesh.mm(j, k), mesh.mm(j % 3 + 1, k))];
    }
}

int interior_edges::visits(int v1, int v2, int reference) const {
  const auto it = edges_.find(reference);
  // An unknown reference or an unseen edge counts as one visit, so its charge is not divided.
  if (it == edges_.end()) return 1;
  const auto e = it->second.find(key(v1, v2));
  return e != it->second.end() && e->second >= 2 ? 2 : 1;
}

void scarpun(const kernel2d::malla_2dp1& mesh, double x, double y, int& element,
             std::array<double, 3>& lambda) {
  kernel2d::baric(x, y, element, lambda, mesh.nel, mesh.mm, mesh.z);
}

}  // namespace cargacur

namespace electrostatic_flat {

void matel(const input_data& data, const fem::array1<double>& teta, int iop,
           const kernel2d::triangle& t, int reference, const fem::array2<double>& z,
           kernel2d::element_matrix& ae) {
  const auto* entry = data.rec.permirel.find(reference);
  // A subdomain with no material, or with a material of kind none, stops the run before any
  // element work.
  if (entry == nullptr || entry->iopermir == derivados::property_table::none)
    module_report::stop("there is no permitivity assigned to the domain");
  // Function and constant materials use the kernel's element matrix, with `permi` giving the
  // absolute permittivity in each direction.
  if (entry->iopermir != derivados::property_table::temperature_table) {
    kernel2d::matel(iop, t, reference, z,
                    [&](double x, double y, int r, int component) {
                      return permitividad::permi(data.rec.permirel, x, y, r, component);
                    },
                    ae);
    return;
  }
  // The table holds relative values at temperatures; the temperature at a quadrature
  // point is the mean of the vertex temperatures that the rule uses.
  const std::array<double, 3> temperature = {teta(static_cast<std::size_t>(t.v[0])),
                                             teta(static_cast<std::size_t>(t.v[1])),
                                             teta(static_cast<std::size_t>(t.v[2]))};
  // `tab[0]` is the table's abscissa, and `tab[1]` and `tab[2]` give the x and y values
  // interpolated by `evalta`.
  const auto& tab = entry->tab;
  const double ex = kernel2d::area_mean(iop, temperature, [&](double temp) {
    return kernel2d::evalta(tab[0], tab[1], temp);
  });
  const double ey = kernel2d::area_mean(iop, temperature, [&](double temp) {
    return kernel2d::evalta(tab[0], tab[2], temp);
  });
  // The averaged relative values are made absolute with `eps0`.
  kernel2d::element_stiffness(ex * eps0, ey * eps0, t, ae);
}

void semi(const input_data& data, const kernel2d::malla_2dp1& mesh,
          const cargacur::interior_edges& interior, fem::array1<double>& b) {
  const auto& opt = data.opt;
  const auto& rec = data.rec;
  // The two line quadrature points sit at o and t along an edge. Option 1 uses the Gauss abscissa,
  // option 2 uses the edge ends (o = 0, t = 1), and any other value uses the midpoint twice (o = t
  // = 0.5).
  const double gamma = opt.iopf == 1 ? kernel2d::gauss_abscissa : opt.iopf == 2 ? 1.0 : 0.0;
  const double o = (1.0 - gamma) / 2.0;
  const double t = (1.0 + gamma) / 2.0;
  const auto& z = mesh.z;
  const auto& mm = mesh.mm;
  // `b` is only added to below, so it is cleared first.
  for (auto& v : b) v = 0.0;

  // Charge density of a subdomain: by function for option 1, by constant per reference for option
  // 2, and zero otherwise.
  const auto rho = [&](double x, double y, int r) {
    if (opt.iopinvol == 1) return f(opt, x, y, r);
    if (opt.iopinvol == 2) return cargavol::fc(rec.carvol, r);
    return 0.0;
  };
  const auto at = [&](int v) -> double& { return b(static_cast<std::size_t>(v)); };
  const auto x = [&](int v) { return z(1, static_cast<std::size_t>(v)); };
  const auto y = [&](int v) { return z(2, static_cast<std::size_t>(v)); };

  for (int k = 1; k <= mesh.nel; ++k) {
    const int i1 = mm(1, k), i2 = mm(2, k), i3 = mm(3, k);
    // `e` is twice the signed triangle area. For example, (0,0), (1,0), (0,1) gives e = 1, so the
    // centroid rule adds rho/6 = rho*area/3 to each vertex.
    const double e = (x(i2) - x(i1)) * (y(i3) - y(i1)) - (y(i2) - y(i1)) * (x(i3) - x(i1));
    const int r = mesh.nsd(static_cast<std::size_t>(k));

    if (opt.iopvol == 1) {
      // Option 1 uses one centroid value and option 2 the vertex values. Any other value uses the
      // edge midpoints, each vertex getting its two adjacent midpoints times e/12.
      if (opt.iop == 1) {
        const double g = e * rho((x(i1) + x(i2) + x(i3)) / 3.0, (y(i1) + y(i2) + y(i3)) / 3.0, r) / 6.0;
        at(i1) += g;
        at(i2) += g;
        at(i3) += g;
      } else if (opt.iop == 2) {
        at(i1) += e * rho(x(i1), y(i1), r) / 6.0;
        at(i2) += e * rho(x(i2), y(i2), r) / 6.0;
        at(i3) += e * rho(x(i3), y(i3), r) / 6.0;
      } else {
        const double r12 = rho((x(i1) + x(i2)) / 2.0, (y(i1) + y(i2)) / 2.0, r);
        const double r23 = rho((x(i2) + x(i3)) / 2.0, (y(i2) + y(i3)) / 2.0, r);
        const double r31 = rho((x(i3) + x(i1)) / 2.0, (y(i3) + y(i1)) / 2.0, r);
        at(i1) += e * (r12 + r31) / 12.0;
        at(i2) += e * (r12 + r23) / 12.0;
        at(i3) += e * (r31 + r23) / 12.0;
      }
    }

    // The edge loop runs only when Neumann conditions or line charges are on.
    if (opt.iopneu != 1 && opt.iopcur != 1) continue;
    for (int j = 1; j <= 3; ++j) {
      const int w = mm(j, k), u = mm(j % 3 + 1, k);
      const int ref = mesh.nra(j, k);
      const double dx = x(u) - x(w), dy = y(u) - y(w);
      const double len = std::sqrt(dx * dx + dy * dy);
      // The shape function of w is t at point o and o at point t. So w gets len/2*(t*g(o) +
      // o*g(t)), and u gets the mirror weights.
      if (opt.iopneu == 1) {
        if (opt.iopinneu1 == 1 && opt.nrn() > 0 &&
            std::find(opt.irefn.begin(), opt.irefn.end(), ref) != opt.irefn.end()) {
          const double go = neumann::g(opt.neubc_func, x(w) + o * dx, y(w) + o * dy, ref);
          const double gt = neumann::g(opt.neubc_func, x(w) + t * dx, y(w) + t * dy, ref);
          at(w) += len * (o * gt + t * go) / 2.0;
          at(u) += len * (t * gt + o * go) / 2.0;
        }
        if (opt.iopinneu2 == 1 && rec.neuman.numero() > 0) {
          const auto& refs = rec.neuman.referencia;
          // `std::find` takes the first entry with this reference.
          const auto m = std::find(refs.begin(), refs.end(), ref);
          if (m != refs.end()) {
            const double val = rec.neuman.valor[static_cast<std::size_t>(m - refs.begin())];
            // The two weights sum to 1, so each end of the edge gets len*val/2.
            at(w) += len * (t * val + o * val) / 2.0;
            at(u) += len * (t * val + o * val) / 2.0;
          }
        }
      }
      if (opt.iopcur == 1 && ref != 0) {
        double q = 0.0;
        if (opt.iopincur == 1) q = cargacur::gcc();
        // An edge inside the line is visited from both triangles, so each visit adds half the
        // charge. Density 2 on an interior edge of length 1 adds 0.5 to each end per visit, 1 in
        // total.
        if (opt.iopincur == 2) q = cargacur::gcct(rec.carcur, ref) / interior.visits(w, u, ref);
        at(w) += len * (o * q + t * q) / 2.0;
        at(u) += len * (o * q + t * q) / 2.0;
      }
    }
  }

  if (opt.ioppun == 1) {
    const auto& pun = data.pun;
    // Each point charge is spread to the three vertices of its triangle by barycentric weights,
    // which sum to the whole charge.
    for (std::size_t j = 0; j < pun.carpun.size(); ++j) {
      int element = 0;
      std::array<double, 3> lambda{};
      cargacur::scarpun(mesh, pun.xcarpun[j], pun.ycarpun[j], element, lambda);
      for (int v = 1; v <= 3; ++v)
        at(mm(v, element)) += pun.carpun[j] * lambda[static_cast<std::size_t>(v - 1)];
    }
  }
}

void electrostatica(const input_data& data, const kernel2d::malla_2dp1& mesh,
                    electros_2d::solver& state) {
  const auto& opt = data.opt;
  const auto& rec = data.rec;
  auto& system = state.system;
  auto& b = state.b;

  const cargacur::interior_edges interior(mesh, rec.carcur);
  semi(data, mesh, interior, b);
  // In a pure Neumann problem the kernel's checks run on the finished right-hand side, together
  // with the blocking-point flag.
  if (opt.ichneu == 1) kernel2d::pure_neumann_checks(b.span(), data.opt.iopblo3);

  std::cout << "Computing the system matrix...\n"
            << "Degrees of freeedom: " << mesh.nver << '\n'
            << "Number of vertex: " << mesh.nver << '\n'
            << "Number of elements: " << mesh.nel << std::endl;
  // `matel` supplies each element matrix and reads `state.teta` only for temperature-table
  // materials.
  kernel2d::matriz(mesh, opt.iop, system,
                   [&](int iop, const kernel2d::triangle& t, int reference,
                       const fem::array2<double>& z, kernel2d::element_matrix& ae) {
                     matel(data, state.teta, iop, t, reference, z, ae);
                   });

  // Penalties in this order: where values meet at a vertex, blocking points win over
  // constant conditions, and those over function conditions.
  if (opt.iopblo == 1) {
    if (opt.iopblo1 == 1)
      for (const int ref : opt.irefd) kernel2d::blomat(system, mesh, ref);
    if (opt.iopblo2 == 1)
      for (const int ref : rec.blofron.referencia) kernel2d::blomat(system, mesh, ref);
    if (opt.iopblo3 == 1)
      for (const int v : rec.blopun.referencia) system.diagonal(v) = kernel2d::penalty;
    if (opt.iopblo1 == 1) {
      const kernel2d::dirichlet_function h = [&](double x, double y, int reference) {
        return bloqueo::h(opt.dirbc_func, x, y, reference);
      };
      for (const int ref : opt.irefd) kernel2d::bloseg(b, mesh, ref, h);
    }
    if (opt.iopblo2 == 1)
      for (int i = 0; i < rec.blofron.numero(); ++i)
        kernel2d::blosegc(b, mesh, rec.blofron.referencia[static_cast<std::size_t>(i)],
                          rec.blofron.valor[static_cast<std::size_t>(i)]);
    if (opt.iopblo3 == 1)
      for (int i = 0; i < rec.blopun.numero(); ++i)
        b(static_cast<std::size_t>(rec.blopun.referencia[static_cast<std::size_t>(i)])) =
            rec.blopun.valor[static_cast<std::size_t>(i)] * kernel2d::penalty;
  }

  // `solve` overwrites `b` with the potential at the vertices.
  kernel2d::factorize(system);
  std::cout << "Solving the linear system" << std::endl;
  kernel2d::solve(system, b);

  // The matrix and `b` are released once the potential is copied. Both vectors are 1-based, from 1
  // to nver.
  system.c.deallocate();
  system.mua.deallocate();
  for (std::size_t i = 1; i <= static_cast<std::size_t>(mesh.nver); ++i) state.sol(i) = b(i);
  b.deallocate();
}

}  // namespace electrostatic_flat
