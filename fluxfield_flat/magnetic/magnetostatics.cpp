/*
 * Builds and solves the magnetostatic system for the vector potential A on linear triangles.
 * permer and perme turn a material entry into a permeability, which matelmagneorto inverts per
 * axis for each triangle and matriz assembles into the skyline matrix. blomat and bloseg2d impose
 * Dirichlet values by penalty, on the diagonal and on the right-hand side. h, g, f and gs give the
 * condition and source values, fluxfield_loads binds them to the input records, and semi
 * integrates them into b. fluxsolve calls these in the order assembly, penalty, factorisation and
 * right-hand side, then does a direct solve or the H-B iteration, and then calls the field
 * routines.
 */
#include "magnetostatics.hpp"

#include <algorithm>
#include <cmath>
#include <iostream>
#include <string>

#include "allocation.hpp"
#include "fields.hpp"
#include "module_convers.hpp"
#include "module_report.hpp"
#include "nonlinear.hpp"

namespace permeabilidad {

// x and y are not read, so every value here is constant over the material. For an H-B subdomain
// the result is 1/(omega mu0), so perme gives 1/omega and the element matrix uses omega itself as
// reluctivity; for example, omega = 800 gives nu = 800.
double permer(double, double, int ref, int idir, int ientry, int islinear,
              const derivados::permeability_table& permagrel, std::span<const int> idnolin,
              std::span<const double> omega) {
  double r = 1.0;
  if (islinear != 1) {
    // Every curve with this reference is checked, so the last match wins; with no match r stays 1.
    for (std::size_t k = 0; k < idnolin.size(); ++k)
      if (ref == idnolin[k]) r = 1.0 / (omega[k] * magnetic2d::mu0);
    return r;
  }
  // ientry is 1-based, as permeability_table::find returns it, so the caller must pass a nonzero
  // one.
  const auto& e = permagrel.entries[static_cast<std::size_t>(ientry) - 1];
  if (e.modo == derivados::bc_block::function) {
    std::cout << "option not programmed yet" << std::endl;
    module_report::halt("option not programmed yet");
  }
  // An idir other than 1 or 2 leaves r at 1.
  if (e.modo == derivados::bc_block::constant) {
    if (idir == 1) r = e.mux;
    if (idir == 2) r = e.muy;
  }
  return r;
}

double perme(double x, double y, int ref, int idir, int ientry, int islinear,
             const derivados::permeability_table& permagrel, std::span<const int> idnolin,
             std::span<const double> omega) {
  // Multiplying by mu0 cancels the mu0 of the H-B branch, so only linear materials come out scaled
  // to H/m.
  return permer(x, y, ref, idir, ientry, islinear, permagrel, idnolin, omega) * magnetic2d::mu0;
}

}  // namespace permeabilidad

namespace magnetic2d {

using module_convers::string_dbl;
using std::size_t;

namespace {

// One third, used to average the three edge-midpoint values.
constexpr double third = 0.3333333333333333;

void dash_line(int n) { std::cout << std::string(static_cast<size_t>(n), '-') << '\n'; }

[[noreturn]] void unknown_function(std::string_view routine, std::string_view what, int index, int mode,
                                   std::string_view name) {
  module_report::fail(std::string(routine) + ": " + std::string(what) + " " + module_convers::string_int(index) +
                      " has mode " + module_convers::string_int(mode) + " and function name \"" +
                      std::string(module_convers::trim(name)) +
                      "\"; only a constant (mode 2) or the function User_Defined (mode 1) has a value");
}

bool user_defined(std::string_view name) { return module_convers::trim(name) == "User_Defined"; }

// A condition value: the constant, or 0 for the one known function.
double condition_value(std::string_view routine, std::string_view what, int icond, int mode, double value,
                       std::string_view name) {
  // The mode is checked before the name, so a constant returns its value whatever name is stored.
  // unknown_function never returns, so no value is needed after it.
  if (mode == derivados::bc_block::constant) return value;
  if (mode == derivados::bc_block::function && user_defined(name)) return 0.0;
  unknown_function(routine, what, icond, mode, name);
}

// A source value: a density, or a total current spread over the source's measure.
double source_value(std::string_view routine, int isource, int tipo, int mode, double value, std::string_view name,
                    double measure) {
  // A total current becomes a density by dividing by the measure: 10 A over a source area of 0.002
  // m² gives 5000 A/m². A named function is accepted only as a density, and any other kind or mode
  // ends the run.
  if (mode == derivados::bc_block::constant) {
    if (tipo == derivados::source_block::density) return value;
    if (tipo == derivados::source_block::total_current) return value / measure;
  } else if (mode == derivados::bc_block::function && user_defined(name) &&
             tipo == derivados::source_block::density) {
    return 0.0;
  }
  unknown_function(routine, "source", isource, mode, name);
}

}  // namespace

void matelmagneorto(const kernel2d::triangle& t, int ref, const fem::array2<double>& z, const materials& m,
                    kernel2d::element_matrix& ae) {
  // find returns the last entry for ref, or 0 when the subdomain has none. Both that case and a
  // linear entry whose mode was never set end the run before any permeability is read.
  const int ientry = m.permagrel.find(ref);
  if (ientry == 0) module_report::stop("dominio sin asignar permitividad");
  const auto& e = m.permagrel.entries[static_cast<size_t>(ientry) - 1];
  if (e.islinear == 1 && e.modo == 0) module_report::stop("dominio sin asignar permitividad");
  std::array<double, 3> x{}, y{};
  for (size_t i = 0; i < 3; ++i) {
    x[i] = z(1, static_cast<size_t>(t.v[i]));
    y[i] = z(2, static_cast<size_t>(t.v[i]));
  }
  // Each reluctivity is 1/perme at the three edge midpoints, averaged. permer ignores the
  // position, so the three values are equal and the average is that value.
  const auto nu = [&](int idir) {
    const auto at = [&](size_t i, size_t j) {
      return 1.0 / permeabilidad::perme((x[i] + x[j]) / 2, (y[i] + y[j]) / 2, ref, idir, ientry, e.islinear,
                                        m.permagrel, m.idnolin, m.omega);
    };
    return (at(0, 1) + at(1, 2) + at(2, 0)) * third;
  };
  const double nux = nu(1), nuy = nu(2);
  // The stiffness of diag(nu_y, nu_x): nu_x multiplies the d/dy terms.
  kernel2d::element_stiffness(nuy, nux, t, ae);
}

void matriz(const kernel2d::malla_2dp1& mesh, kernel2d::skyline_system& system, const materials& m) {
  std::fill(system.c.begin(), system.c.end(), 0.0);
  kernel2d::element_matrix ae;
  for (int k = 1; k <= mesh.nel; ++k) {
    const kernel2d::triangle t = kernel2d::geometry(mesh, k);
    // Only an exactly zero determinant stops the run, and the triangle's data are printed before
    // it stops.
    if (t.det == 0.0) {
      std::cout << "det= " << string_dbl(t.det) << '\n'
                << "k=" << k << '\n'
                << "mm=" << t.v[0] << ' ' << t.v[1] << ' ' << t.v[2] << '\n'
                << "abcd=" << string_dbl(t.a) << ' ' << string_dbl(t.b) << ' ' << string_dbl(t.c) << ' '
                << string_dbl(t.d) << std::endl;
      module_report::halt("matriz: degenerate triangle");
    }
    // ae is reset for each triangle so that no value from the previous element remains.
    ae = kernel2d::element_matrix{};
    matelmagneorto(t, mesh.nsd(static_cast<size_t>(k)), mesh.z, m, ae);
    system.add(ae, t.v);
  }
}

void blomat(kernel2d::skyline_system& system, const dirichlet::table& dirichlet) {
  // The diagonal is overwritten, so the assembled stiffness there is replaced. This must happen
  // before factorize, which then works on the penalised matrix.
  for (const int v : dirichlet.nvd) system.diagonal(v) = kernel2d::penalty;
}

void bloseg2d(fem::array1<double>& b, const kernel2d::malla_2dp1& mesh, const dirichlet::table& dirichlet,
              const derivados::bc_block& dirichlet_bc, const dirichlet_value& h, double t) {
  // Row v of the blocked system reads penalty·A_v plus its off-diagonal terms, equal to penalty·h,
  // so with a penalty that is large against those terms A_v comes out close to h. b(v) is
  // assigned, which discards what semi added there. indblo holds the 1-based condition number j.
  for (int i = 0; i < dirichlet.nvdi(); ++i) {
    const auto v = static_cast<size_t>(dirichlet.nvd[static_cast<size_t>(i)]);
    const int j = dirichlet.indblo[static_cast<size_t>(i)];
    const auto ju = static_cast<size_t>(j) - 1;
    b(v) = h(t, mesh.z(1, v), mesh.z(2, v), dirichlet.nrvd[static_cast<size_t>(i)], j, dirichlet_bc.modo[ju],
             dirichlet_bc.valor[ju], dirichlet_bc.fname[ju]) *
           kernel2d::penalty;
  }
}

double h(double, double, double, int, int icond, int mode, double value, std::string_view name) {
  return condition_value("h", "Dirichlet condition", icond, mode, value, name);
}

double g(double, double, int, int icond, int mode, double value, std::string_view name) {
  return condition_value("g", "Neumann condition", icond, mode, value, name);
}

double f(double, double, int, int isource, int tipo, int mode, double value, std::string_view name,
         double measure) {
  return source_value("f", isource, tipo, mode, value, name, measure);
}

double gs(double, double, int, int isource, int tipo, int mode, double value, std::string_view name,
          double measure) {
  return source_value("gs", isource, tipo, mode, value, name, measure);
}

load_functions fluxfield_loads(const input_data& data, const tables& tab) {
  load_functions l;
  // The lambdas keep references to data and tab, so both must outlive the returned load_functions.
  // Their i is the 1-based source or condition number that selects the record entry and its
  // measure.
  l.f = [&data, &tab](double x, double y, int ref, int i) {
    const auto j = static_cast<size_t>(i) - 1;
    const auto& s = data.sourcevol;
    return f(x, y, ref, i, s.tipo[j], s.modo[j], s.valor[j], s.fname[j], tab.sourcevolumic.area[j]);
  };
  l.gs = [&data, &tab](double x, double y, int ref, int i) {
    const auto j = static_cast<size_t>(i) - 1;
    const auto& s = data.sourcesur;
    return gs(x, y, ref, i, s.tipo[j], s.modo[j], s.valor[j], s.fname[j], tab.sourcesurface.xlong[j]);
  };
  l.g = [&data](double x, double y, int ref, int i) {
    const auto j = static_cast<size_t>(i) - 1;
    const auto& n = data.neumann_bc;
    return g(x, y, ref, i, n.modo[j], n.valor[j], n.fname[j]);
  };
  return l;
}

namespace {

// The two-point line rule over every edge of an edge table.
void line_terms(const kernel2d::malla_2dp1& mesh, const neumann::edge_table& edges, int iopf,
                const std::function<double(double, double, int, int)>& value, fem::array1<double>& b) {
  // s1 and s2 are points on [-1, 1], and t = (s + 1)/2 gives the same points on [0, 1] measured
  // from vertex a. For Gauss, t1 ≈ 0.2113 and t2 ≈ 0.7887; for end points they are 0 and 1. Any
  // other iopf keeps both at 0.5, the midpoint.
  double s1 = 0.0, s2 = 0.0;
  if (iopf == 1) {
    s1 = -gauss_abscissa;
    s2 = gauss_abscissa;
  } else if (iopf == 2) {
    s1 = -1.0;
    s2 = 1.0;
  }
  const double t1 = (s1 + 1) * 0.5, t2 = (s2 + 1) * 0.5;
  for (int j = 0; j < edges.ntane(); ++j) {
    const auto ju = static_cast<size_t>(j);
    const auto va = static_cast<size_t>(edges.nvane[ju][0]), vb = static_cast<size_t>(edges.nvane[ju][1]);
    const double xa = mesh.z(1, va), ya = mesh.z(2, va), dx = mesh.z(1, vb) - xa, dy = mesh.z(2, vb) - ya;
    const double length = std::sqrt(dx * dx + dy * dy);
    const double g1 = value(xa + t1 * dx, ya + t1 * dy, edges.nrane[ju], edges.indblone[ju]);
    const double g2 = value(xa + t2 * dx, ya + t2 * dy, edges.nrane[ju], edges.indblone[ju]);
    // Since t1 + t2 = 1, the basis function of a is t2 at the first point and t1 at the second,
    // and each point weighs length/2. With end points, b(va) gains g(a)·length/2, which is the
    // trapezoid rule.
    b(va) += (g1 * t2 + g2 * t1) * length / 2;
    b(vb) += (g1 * t1 + g2 * t2) * length / 2;
  }
}

}  // namespace

void semi(const kernel2d::malla_2dp1& mesh, const electros_2d::magnetic_options& opt, const tables& tab,
          const load_functions& loads, fem::array1<double>& b) {
  b.allocate(static_cast<size_t>(mesh.nver));
  const auto& vol = tab.sourcevolumic;
  for (size_t i = 0; i < vol.ensd.size(); ++i) {
    const int source = static_cast<int>(i) + 1;
    // ensd[i] lists the triangles of source i + 1, and loads.f receives that number as its source.
    for (const int e : vol.ensd[i]) {
      const kernel2d::triangle t = kernel2d::geometry(mesh, e);
      const int ref = mesh.nsd(static_cast<size_t>(e));
      std::array<double, 3> x{}, y{};
      std::array<size_t, 3> q{};
      for (size_t l = 0; l < 3; ++l) {
        q[l] = static_cast<size_t>(t.v[l]);
        x[l] = mesh.z(1, q[l]);
        y[l] = mesh.z(2, q[l]);
      }
      const auto fv = [&](double px, double py) { return loads.f(px, py, ref, source); };
      // The area is det/2, so each vertex basis function integrates to det/6. Rule 1 gives every
      // vertex f(barycentre)·det/6, and rule 2 gives vertex l f(vertex l)·det/6.
      if (opt.iop == 1) {
        const double v = fv((x[0] + x[1] + x[2]) / 3, (y[0] + y[1] + y[2]) / 3) * t.det / 6;
        for (const size_t l : q) b(l) += v;
      } else if (opt.iop == 2) {
        for (size_t l = 0; l < 3; ++l) b(q[l]) += fv(x[l], y[l]) * t.det / 6;
      } else if (opt.iop == 3) {
        // Rule 3 weighs each midpoint det/6, where the two basis functions of that edge are 1/2,
        // which gives det/12 per adjacent midpoint. Any other iop adds no volume term.
        const double f12 = fv((x[0] + x[1]) / 2, (y[0] + y[1]) / 2) * t.det;
        const double f23 = fv((x[1] + x[2]) / 2, (y[1] + y[2]) / 2) * t.det;
        const double f31 = fv((x[2] + x[0]) / 2, (y[2] + y[0]) / 2) * t.det;
        b(q[0]) += (f12 + f31) / 12;
        b(q[1]) += (f12 + f23) / 12;
        b(q[2]) += (f23 + f31) / 12;
      }
    }
  }
  // Surface sources and Neumann lines use the same line rule and add into the same b.
  line_terms(mesh, tab.sourcesurface, opt.iopf, loads.gs, b);
  line_terms(mesh, tab.neumann, opt.iopf, loads.g, b);
}

void alloc_after_mesh(const kernel2d::malla_2dp1& mesh, electros_2d::magnetic_state& s) {
  const auto nel = static_cast<size_t>(mesh.nel), nver = static_cast<size_t>(mesh.nver);
  // need prints the message and halts on a failed allocation. rotu and rotuh are sized per
  // triangle, the others per vertex.
  const auto need = [](bool ok, const std::string& message) {
    if (ok) return;
    std::cout << message << std::endl;
    module_report::halt(message);
  };
  const std::string nel_text = " " + module_convers::string_int(mesh.nel);
  need(kernel2d::try_allocate([&] { s.b.allocate(nver); }), "error: b cannot be allocated");
  need(kernel2d::try_allocate([&] { s.sol.allocate(nver); }), "error: sol cannot be allocated");
  need(kernel2d::try_allocate([&] { s.iver.allocate(nver); }), "error: iver cannot be allocated");
  need(kernel2d::try_allocate([&] { s.rotv.allocate(2, nver); }), "error: rotv cannot be allocated");
  need(kernel2d::try_allocate([&] { s.rotu.allocate(2, nel); }), "error: rotu cannot be allocated" + nel_text);
  need(kernel2d::try_allocate([&] { s.rotuh.allocate(2, nel); }), "error: rotuh cannot be allocated" + nel_text);
  need(kernel2d::try_allocate([&] { s.hv.allocate(2, nver); }), "error: hv cannot be allocated");
}

void fluxsolve(const kernel2d::malla_2dp1& mesh, const input_data& data, const tables& tab,
               electros_2d::magnetic_state& s, nolineal::state& nl) {
  // m refers to nl.omega, which must already hold one reluctivity per H-B curve, because the
  // element matrix of H-B triangles reads it.
  const materials m{data.permagrel, data.nl.idnolin, nl.omega};
  matriz(mesh, s.system, m);
  std::cout << "the matrix has been computed\n";
  dash_line(45);
  // The penalty goes on before factorize, and only when Dirichlet conditions exist.
  if (data.dirichlet_bc.numero() > 0) blomat(s.system, tab.dirichlet);
  std::cout << "the matrix has been blocked\n";
  dash_line(45);
  kernel2d::factorize(s.system);
  std::cout << "the matrix has been Choleski-factorized\n";
  dash_line(45);
  semi(mesh, data.opt, tab, fluxfield_loads(data, tab), s.b);
  // p is allocated once at (2, nel) and kept across calls.
  if (!nl.p.allocated()) nl.p.allocate(2, static_cast<size_t>(mesh.nel));
  if (data.nl.iopdli != 0) {
    iterate(mesh, data, tab, s, nl);
  } else {
    // The Dirichlet values are set after semi, overwriting the source terms at those vertices; h
    // is called with t = 0.
    if (data.dirichlet_bc.numero() > 0) bloseg2d(s.b, mesh, tab.dirichlet, data.dirichlet_bc, h);
    dash_line(54);
    std::cout << "solving the linear system\n";
    dash_line(54);
    std::cout.flush();
    // solve works in place on b, which is then copied into sol.
    kernel2d::solve(s.system, s.b);
    s.sol = s.b;
    std::cout << "the linear system has been solved\n";
    dash_line(54);
  }
  std::cout.flush();
  calrot(mesh, s.sol, s.rotu, s.iver, s.rotv);
  calcampomag(mesh, s.sol, nl.p, m, s.rotuh, s.iver, s.hv);
  // The matrix and its profile are released once the fields are computed, so another fluxsolve
  // needs them built again first.
  s.system.c.deallocate();
  s.system.mua.deallocate();
}

}  // namespace magnetic2d
