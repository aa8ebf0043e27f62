/*
 * Solves for the vertex potential and derives the current density. dc2d builds the right-hand side
 * through semi and runs the pure-Neumann checks. It then assembles the skyline matrix with matel
 * as the element routine, imposes Dirichlet values by penalty, and factorizes and solves into
 * s.sol. cd reads the per-triangle field s.e and the same conductivity data to fill s.jc. The
 * shared state s carries data between them, so dc2d runs first and s.e must be filled before cd.
 */
#include "solver.hpp"

#include <cmath>
#include <iostream>
#include <numeric>
#include <string>

#include "allocation.hpp"
#include "functions.hpp"
#include "module_convers.hpp"
#include "module_report.hpp"

namespace conduction_flat {

namespace {
using std::size_t;
using table = derivados::property_table;

const std::string hyphens(57, '-');

// The material of a subdomain for the element matrix: the last entry with its
// reference, which must have a kind the solver knows.
const table::entry& material_of(const table& conduc, int ref) {
  const table::entry* e = conduc.find(ref);
  // A missing reference or a kind of none stops the run, while any other unknown kind fails with
  // its number.
  if (e == nullptr || e->iopermir == table::none) module_report::stop("dominio sin asignar conductividad");
  if (e->iopermir != table::function && e->iopermir != table::constant && e->iopermir != table::temperature_table)
    module_report::fail("matel: the material of subdomain " + module_convers::string_int(ref) + " has kind " +
                        module_convers::string_int(e->iopermir) +
                        ", not 1 (function), 2 (constant) or 3 (temperature table)");
  return *e;
}

double from_table(const table::entry& e, int column, double temperature) {
  return derivados::table_value(e, column, temperature, "conductivity");
}

// The no-solution and not-unique blocks of a problem without Dirichlet line condition.
[[noreturn]] void banner(std::size_t top, std::initializer_list<std::string_view> lines, std::size_t bottom,
                         std::string_view reason) {
  std::cout << "   \n" << std::string(top, '!') << '\n';
  for (const auto line : lines) std::cout << line << '\n';
  std::cout << std::string(bottom, '!') << '\n' << "   " << std::endl;
  // The lines are printed before halt, which ends the run, so banner never returns to dc2d.
  module_report::halt(reason);
}

void check_blocking_points(const kernel2d::malla_2dp1& mesh, const derivados::const_block& blopun) {
  // Vertices are numbered 1 to nver. Each blocking point indexes the matrix diagonal and b
  // directly, so one out of range ends the run.
  for (const int v : blopun.referencia)
    if (v < 1 || v > mesh.nver)
      module_report::fail("dc2d: blocking point at vertex " + module_convers::string_int(v) +
                          ", the mesh has vertices 1 to " + module_convers::string_int(mesh.nver));
}
}  // namespace

void matel(const table& conduc, const fem::array1<double>& teta, int iop, const kernel2d::triangle& t, int ref,
           const fem::array2<double>& z, kernel2d::element_matrix& ae) {
  const table::entry& e = material_of(conduc, ref);
  double sx = 0.0, sy = 0.0;
  // A table material is read at the three vertex temperatures. Other kinds evaluate condfun at the
  // vertex coordinates, and both are averaged by the same rule iop.
  if (e.iopermir == table::temperature_table) {
    const std::array<double, 3> T{teta(static_cast<size_t>(t.v[0])), teta(static_cast<size_t>(t.v[1])),
                                  teta(static_cast<size_t>(t.v[2]))};
    sx = kernel2d::area_mean(iop, T, [&](double temp) { return from_table(e, 1, temp); });
    sy = kernel2d::area_mean(iop, T, [&](double temp) { return from_table(e, 2, temp); });
  } else {
    std::array<double, 3> x{}, y{};
    for (size_t i = 0; i < 3; ++i) {
      x[i] = z(1, static_cast<size_t>(t.v[i]));
      y[i] = z(2, static_cast<size_t>(t.v[i]));
    }
    sx = kernel2d::area_mean(iop, x, y,
                             [&](double px, double py) { return conductividad::condfun(conduc, px, py, ref, 1); });
    sy = kernel2d::area_mean(iop, x, y,
                             [&](double px, double py) { return conductividad::condfun(conduc, px, py, ref, 2); });
  }
  kernel2d::element_stiffness(sx, sy, t, ae);
}

void dc2d(const kernel2d::malla_2dp1& mesh, const input_data& data, dcurrent_2d::state& s) {
  const auto& opt = data.opt;
  const auto& rec = data.rec;
  semi(mesh, data, s.b, s.areafi);

  if (opt.ichneu == 1) {
    // With no Dirichlet line, V is fixed only up to a constant, so the loads in b must sum to
    // about zero for a solution to exist. For example, 1 A entering with nothing leaving gives a
    // sum near 1, and the run halts.
    const double sum = std::accumulate(s.b.begin(), s.b.end(), 0.0);
    if (std::abs(sum) > static_cast<double>(1e-12f))
      banner(40, {"     The problem has no solution", "     Please, verify the data"}, 39,
             "The problem has no solution");
    // Even a consistent pure-Neumann problem needs one blocking point to fix that constant.
    if (opt.iopblo3 != 1)
      banner(51,
             {"     The solution of the problem is not unique", "     Please, introduce the value of V in one point",
              "     in the Data button"},
             52, "The solution of the problem is not unique");
  }
  // Checked before assembly, because the penalty step writes at these vertex numbers.
  if (opt.iopblo == 1 && opt.iopblo3 == 1) check_blocking_points(mesh, rec.blopun);

  std::cout << hyphens << '\n'
            << "Computing the system matrix" << '\n'
            << "Degrees of freeedom: " << mesh.nver << '\n'
            << "Number of vertex: " << mesh.nver << '\n'
            << "Number of elements: " << mesh.nel << '\n'
            << hyphens << std::endl;

  // The element routine captures s.teta, which must hold nodal temperatures whenever a material
  // uses a temperature table.
  kernel2d::matriz(mesh, opt.iop, s.system,
                   [&](int iop, const kernel2d::triangle& t, int ref, const fem::array2<double>& z,
                       kernel2d::element_matrix& ae) { matel(rec.conduc, s.teta, iop, t, ref, z, ae); });

  // Dirichlet values by penalty: the value set last stands at a vertex, so constant
  // lines win over function lines and blocking points over both.
  if (opt.iopblo == 1) {
    const bool by_function = opt.iopblo1 == 1, by_constant = opt.iopblo2 == 1, points = opt.iopblo3 == 1;
    if (by_function)
      for (const int r : opt.irefd) kernel2d::blomat(s.system, mesh, r);
    if (by_constant)
      for (const int r : rec.blofron.referencia) kernel2d::blomat(s.system, mesh, r);
    if (points)
      for (const int v : rec.blopun.referencia) s.system.diagonal(v) = kernel2d::penalty;
    if (by_function) {
      const kernel2d::dirichlet_function h = [&](double x, double y, int r) {
        return bloqueo::h(opt.dirbc_func, x, y, r);
      };
      for (const int r : opt.irefd) kernel2d::bloseg(s.b, mesh, r, h);
    }
    if (by_constant)
      for (size_t i = 0; i < rec.blofron.referencia.size(); ++i)
        kernel2d::blosegc(s.b, mesh, rec.blofron.referencia[i], rec.blofron.valor[i]);
    if (points)
      for (size_t i = 0; i < rec.blopun.referencia.size(); ++i)
        s.b(static_cast<size_t>(rec.blopun.referencia[i])) = rec.blopun.valor[i] * kernel2d::penalty;
  }

  kernel2d::factorize(s.system);
  std::cout << "Solving the linear system" << '\n' << hyphens << std::endl;
  kernel2d::solve(s.system, s.b);

  s.system = kernel2d::skyline_system{};
  // The solved values in b become the potential, and b and the matrix are then emptied to free
  // their memory.
  s.sol = std::move(s.b);
  s.b = fem::array1<double>{};
}

void cd(const kernel2d::malla_2dp1& mesh, const input_data& data, dcurrent_2d::state& s) {
  const auto nel = static_cast<size_t>(mesh.nel);
  s.jc.deallocate();
  // jc is rebuilt as 2 x nel zeros, and an allocation failure stops the run with the given
  // message.
  if (!kernel2d::try_allocate([&] { s.jc.allocate(2, nel, 0.0); })) module_report::stop("Error al alojar e en ef");
  const auto& conduc = data.rec.conduc;
  for (size_t k = 1; k <= nel; ++k) {
    const table::entry* e = conduc.find(mesh.nsd(k));
    // A triangle whose subdomain has no entry, or whose entry has an unhandled kind, keeps its
    // zeros.
    if (e == nullptr) continue;
    const int v1 = mesh.mm(1, k), v2 = mesh.mm(2, k), v3 = mesh.mm(3, k);
    double sx = 0.0, sy = 0.0;
    if (e->iopermir == table::function || e->iopermir == table::constant) {
      const double x = (mesh.z(1, static_cast<size_t>(v1)) + mesh.z(1, static_cast<size_t>(v2)) +
                        mesh.z(1, static_cast<size_t>(v3))) /
                       3;
      const double y = (mesh.z(2, static_cast<size_t>(v1)) + mesh.z(2, static_cast<size_t>(v2)) +
                        mesh.z(2, static_cast<size_t>(v3))) /
                       3;
      sx = conductividad::condfun(conduc, x, y, mesh.nsd(k), 1);
      sy = conductividad::condfun(conduc, x, y, mesh.nsd(k), 2);
    } else if (e->iopermir == table::temperature_table) {
      // The mean of the vertex temperatures stands for the barycentre; for example, 300, 310 and
      // 320 give 310.
      const double T = (s.teta(static_cast<size_t>(v1)) + s.teta(static_cast<size_t>(v2)) +
                        s.teta(static_cast<size_t>(v3))) /
                       3;
      sx = from_table(*e, 1, T);
      sy = from_table(*e, 2, T);
    } else {
      continue;
    }
    // The conductivity is diagonal, so each field component is scaled by its own value: jc_x =
    // sx*E_x and jc_y = sy*E_y.
    s.jc(1, k) = sx * s.e(1, k);
    s.jc(2, k) = sy * s.e(2, k);
  }
}

}  // namespace conduction_flat
