/*
 * Turns checked input data and a P1 tetrahedral mesh into the nodal potential. alloc_after_mesh
 * marks the vertices of Dirichlet faces in st.nrvg; electrostatica3d then builds the charge lists,
 * assembles the stiffness values through matriz3d_orto with each element's permittivity,
 * accumulates every load into b through semi3d, runs the pure-Neumann checks when no Dirichlet
 * face is marked, eliminates the Dirichlet data and solves. Mesh arrays are 1-based, so vertex v
 * lands in b[v - 1]. alloc_after_mesh has to run first, since nrvg drives both the solvability
 * check and the elimination.
 */
#include "electrostatica3d.hpp"

#include <algorithm>
#include <cmath>
#include <iostream>

#include "bloqueo.hpp"
#include "evalta.hpp"
#include "functions.hpp"
#include "module_convers.hpp"
#include "module_report.hpp"
#include "morse_solver.hpp"
#include "run_files.hpp"

namespace electrostatic_solid {
namespace {

using derivados3d::property_table3d;
using kernel3d::coordinates;
using kernel3d::point;
using module_convers::string_dbl;
using module_convers::string_int;

bool listed(std::span<const int> list, int value) {
  return std::find(list.begin(), list.end(), value) != list.end();
}

// Returns the 1-based position of the first match, or 0 when absent, to match the 1-based entry
// numbers of the records; value 7 in {4, 7, 7} gives 2.
int first_position(std::span<const int> list, int value) {
  const auto it = std::find(list.begin(), list.end(), value);
  return it == list.end() ? 0 : static_cast<int>(it - list.begin()) + 1;
}

// The permittivity (F/m) of the material of element e.
point element_permittivity(const input_data& data, const kernel3d::malla_3dp1& mesh, const fem::array1<double>& teta,
                           int e) {
  const auto& permirel = data.rec.permirel;
  // The element's subdomain reference selects the material; find gives a 1-based entry, or 0 when
  // no entry names that reference.
  const int ref = mesh.nsd(static_cast<std::size_t>(e));
  const int ndom = permirel.find(ref);
  // A domain without a permittivity entry halts the assembly, after note_short_records has given
  // its note on the mesh.
  if (ndom == 0) {
    std::cout << "There is no permitivity assigned to the domain " << ref << std::endl;
    kernel3d::note_short_records(mesh);
    module_report::halt("There is no permitivity assigned to the domain");
  }
  const auto& m = permirel.entries[static_cast<std::size_t>(ndom - 1)];
  point eps{};
  // Temperature-table materials are evaluated at the mean of the four vertex temperatures: 300,
  // 310, 320 and 330 give 315.
  if (m.iopermir == property_table3d::temperature_table) {
    double t = 0.0;
    for (int j = 1; j <= 4; ++j) t += teta(static_cast<std::size_t>(mesh.mm(j, e)));
    t /= 4;
    const std::vector<double>* tab[3] = {&m.tabx, &m.taby, &m.tabz};
    for (std::size_t k = 0; k < 3; ++k) {
      // Each axis has its own table, looked up at that mean temperature against m.temp.
      const double value = kernel2d::evalta(m.temp, *tab[k], t);
      // A non-finite or non-positive value fails the run; the message names the material, its
      // domain and the temperature.
      if (!std::isfinite(value) || value <= 0.0)
        module_report::fail("matriz3d_orto: the relative permittivity of material " + m.name + " (domain " +
                            string_int(ref) + ") is " + string_dbl(value) + " at temperature " + string_dbl(t) +
                            ": it must be positive");
      // The table holds relative values; the factor turns them into F/m.
      eps[k] = value * 8.85399999844827e-12;
    }
  } else {
    // Other material kinds go through permitividad::permi, once per axis k = 1..3.
    for (int k = 1; k <= 3; ++k) eps[static_cast<std::size_t>(k - 1)] = permitividad::permi(permirel, ndom, k);
  }
  return eps;
}

// "<condition> \"<function name>\"" for a message about a function entry.
std::string function_label(std::string_view condition, const derivados3d::function_block& funs, int entry) {
  // A function number outside the functions list is shown as the number itself, so entry number 9
  // yields the condition followed by "9" in quotes.
  const int fun = funs.at(entry);
  const bool known = fun >= 1 && fun <= static_cast<int>(derivados3d::functions.size());
  return std::string(condition) + " \"" +
         (known ? std::string(derivados3d::functions[static_cast<std::size_t>(fun - 1)]) : string_int(fun)) + "\"";
}

double area_of(const kernel3d::malla_3dp1& mesh, int a, int b, int c) {
  point n{};
  double norm = 0.0;
  kernel3d::calvnoru(coordinates(mesh, a), coordinates(mesh, b), coordinates(mesh, c), n, norm);
  // norm / 2 is taken as the triangle area, so norm is twice the area; a right triangle with unit
  // legs gives norm 1 and area 0.5.
  return norm / 2;
}

}  // namespace

void alloc_after_mesh(const input_data& data, const kernel3d::malla_3dp1& mesh,
                      const kernel3d::local_numbering& local, electros3d::state& st) {
  // Every vertex starts at 0, meaning no Dirichlet face.
  st.nrvg.allocate(static_cast<std::size_t>(mesh.nver), 0);
  const auto& irefd = data.opt.irefd;
  const auto& blofron = data.rec.blofron.referencia;
  for (int k = 1; k <= mesh.nel; ++k)
    for (int j = 1; j <= 4; ++j) {
      // nrc(j, k) is the reference of local face j of element k; only faces whose reference is a
      // Dirichlet one, by function or by constant, mark their vertices.
      const int r = mesh.nrc(j, k);
      if (!listed(irefd, r) && !listed(blofron, r)) continue;
      // indc[j - 1] lists the local vertices of face j, taken to global vertices through mm; a
      // vertex shared by faces of two references keeps the reference written last.
      for (const int l : local.indc[static_cast<std::size_t>(j - 1)]) st.nrvg(static_cast<std::size_t>(mesh.mm(l, k))) = r;
    }
  st.sol.allocate(static_cast<std::size_t>(mesh.nver));
}

std::vector<double> matriz3d_orto(const input_data& data, const kernel3d::malla_3dp1& mesh,
                                  const fem::array1<double>& teta) {
  // One value per Morse entry (nemm), all zero before accumulation.
  std::vector<double> camor(static_cast<std::size_t>(mesh.nemm), 0.0);
  for (int e = 1; e <= mesh.nel; ++e) {
    const point eps = element_permittivity(data, mesh, teta, e);
    const auto ae = kernel3d::matlap_orto(mesh, e, 0.0, eps);
    // The element matrix is added into camor at the entries of its four vertices in the ib/jb
    // pattern.
    kernel3d::ensacmor(ae, mesh.ib, mesh.jb, {mesh.mm(1, e), mesh.mm(2, e), mesh.mm(3, e), mesh.mm(4, e)}, camor);
  }
  return camor;
}

void semi3d(const input_data& data, const kernel3d::malla_3dp1& mesh, const kernel3d::local_numbering& local,
            const kernel3d::charge_lists& lists, std::span<double> b) {
  const auto& opt = data.opt;
  const auto& rec = data.rec;
  const auto add = [&b](int v, double value) { b[static_cast<std::size_t>(v - 1)] += value; };

  // 1. The two points of the edge rule.
  const double q = opt.iopf == 1 ? static_cast<double>(static_cast<float>(0.5773502691896258)) : 1.0;
  // iopf 1 gives the two-point Gauss nodes at plus and minus 1/sqrt(3), rounded to float
  // precision, and any other value gives the end points; mapped from [-1, 1] to [0, 1], q = 0.577
  // gives t1 = 0.211 and t2 = 0.789, while q = 1 gives 0 and 1.
  const double t1 = (-q + 1) / 2, t2 = (q + 1) / 2;

  // 2. Volume charges by the vertex rule.
  if (rec.carvol.numero() > 0 && opt.iopvol == 1 && opt.iop == 2)
    for (int i = 1; i <= rec.carvol.numero(); ++i)
      for (const int e : lists.elements[static_cast<std::size_t>(i - 1)]) {
        const int ref = mesh.nsd(static_cast<std::size_t>(e));
        // det / 24 is a quarter of the element volume, each vertex taking rho times that share;
        // det 0.6 gives volume 0.1 and 0.025 per vertex.
        const double quarter = mesh.det(static_cast<std::size_t>(e)) / 24;
        for (int j = 1; j <= 4; ++j) {
          const int v = mesh.mm(j, e);
          const auto x = coordinates(mesh, v);
          // A nonzero kind marks a constant entry, read through fc(i); otherwise the function is
          // evaluated at the vertex with the element's domain reference.
          const double rho = rec.carvol.kind[static_cast<std::size_t>(i - 1)] != 0
                                 ? rec.carvol.fc(i)
                                 : cargavol::f(data, x[0], x[1], x[2], ref, i);
          add(v, rho * quarter);
        }
      }

  // 3. Neumann fluxes, face by face of each element.
  if (opt.iopneu == 1)
    for (int e = 1; e <= mesh.nel; ++e)
      for (int w = 1; w <= 4; ++w) {
        // Every face of every element is tested against the Neumann references through its nrc
        // reference.
        const int r = mesh.nrc(w, e);
        const auto& f = local.indc[static_cast<std::size_t>(w - 1)];
        const std::array<int, 3> v{mesh.mm(f[0], e), mesh.mm(f[1], e), mesh.mm(f[2], e)};
        // Function fluxes use the first irefn entry naming r; its position p picks the function.
        if (opt.iopneu1 == 1 && opt.nrn() > 0)
          if (const int p = first_position(opt.irefn, r); p != 0) {
            // Vertex rule on the face: each of the three vertices gets its flux times a third of
            // the face area.
            const double area = area_of(mesh, v[0], v[1], v[2]);
            for (const int c : v) {
              const auto x = coordinates(mesh, c);
              const double flux = neumann::g(data, x[0], x[1], x[2], r, p);
              // A non-finite flux is handed to refuse_value with its label, reference, vertex and
              // value.
              if (!std::isfinite(flux))
                bloqueo::refuse_value(function_label("Neumann B.C. by function", rec.neu, p), r, c, mesh, flux);
              add(c, flux * area / 3);
            }
          }
        if (opt.iopneu2 == 1 && rec.neuman.numero() > 0)
          if (const int p = first_position(rec.neuman.referencia, r); p != 0) {
            const double area = area_of(mesh, v[0], v[1], v[2]);
            for (const int c : v) add(c, rec.neuman.valor[static_cast<std::size_t>(p - 1)] * area / 3);
          }
      }

  // 4. Surface charges on the distinct faces of each entry.
  if (opt.iopsup == 1)
    for (int j = 1; j <= rec.carsup.numero(); ++j) {
      const int ref = rec.carsup.referencia[static_cast<std::size_t>(j - 1)];
      const bool constant = rec.carsup.kind[static_cast<std::size_t>(j - 1)] != 0;
      // Each face in the entry's list adds sigma times a third of its area at each of its three
      // vertices.
      for (const auto& f : lists.faces[static_cast<std::size_t>(j - 1)]) {
        const double area = area_of(mesh, f[0], f[1], f[2]);
        for (const int c : f) {
          const auto x = coordinates(mesh, c);
          // A constant entry uses fc(j); otherwise gcs is evaluated at each vertex with the
          // entry's reference.
          const double sigma = constant ? rec.carsup.fc(j) : cargasup::gcs(data, x[0], x[1], x[2], ref, j);
          add(c, sigma * area / 3);
        }
      }
    }

  // 5. Line charges on the distinct edges of each entry, by the edge rule.
  if (opt.iopcur == 1)
    for (int j = 1; j <= rec.carcur.numero(); ++j) {
      const int ref = rec.carcur.referencia[static_cast<std::size_t>(j - 1)];
      const bool constant = rec.carcur.kind[static_cast<std::size_t>(j - 1)] != 0;
      for (const auto& ed : lists.edges[static_cast<std::size_t>(j - 1)]) {
        const auto g = coordinates(mesh, ed[0]), h = coordinates(mesh, ed[1]);
        point p1{}, p2{};
        double length = 0.0;
        // Both Gauss points lie on the edge from g to h, and the squared length is summed in the
        // same loop.
        for (std::size_t s = 0; s < 3; ++s) {
          p1[s] = g[s] + t1 * (h[s] - g[s]);
          p2[s] = g[s] + t2 * (h[s] - g[s]);
          length += (h[s] - g[s]) * (h[s] - g[s]);
        }
        length = std::sqrt(length);
        const double l1 = constant ? rec.carcur.fc(j) : cargacur::gcc(data, p1[0], p1[1], p1[2], ref, j);
        const double l2 = constant ? rec.carcur.fc(j) : cargacur::gcc(data, p2[0], p2[1], p2[2], ref, j);
        // The hat function of ed[0] is t2 at p1 and t1 at p2, the reverse for ed[1], and length /
        // 2 is the Gauss weight; a constant density l gives l * length / 2 to each end, since t1 +
        // t2 = 1.
        add(ed[0], (l1 * t2 + l2 * t1) * length / 2);
        add(ed[1], (l1 * t1 + l2 * t2) * length / 2);
      }
    }

  // 6. Point charges shared by the vertices of the element that holds them.
  if (opt.ioppun == 1)
    for (int p = 0; p < data.pun.ncarpun(); ++p) {
      const auto i = static_cast<std::size_t>(p);
      int k = 0;
      std::array<double, 4> lambda{};
      // baric gives the element k holding the point and its barycentric coordinates; the charge is
      // split over the four vertices in those proportions, so a point at the centroid gives a
      // quarter to each.
      kernel3d::baric({data.pun.xcarpun[i], data.pun.ycarpun[i], data.pun.zcarpun[i]}, k, lambda, mesh);
      for (int j = 1; j <= 4; ++j) add(mesh.mm(j, k), data.pun.carpun[i] * lambda[static_cast<std::size_t>(j - 1)]);
    }
}

void electrostatica3d(const input_data& data, const kernel3d::malla_3dp1& mesh,
                      const kernel3d::local_numbering& local, electros3d::state& st) {
  const auto& opt = data.opt;
  const auto& rec = data.rec;
  const auto n = static_cast<std::size_t>(mesh.nver);

  // 1. The system.
  const auto lists = kernel3d::arint3d(mesh, local, rec.carvol, rec.carsup, rec.carcur);
  // Charge lists from arint3d feed semi3d; teta is read only in the temperature-table branch of
  // element_permittivity.
  auto camor = matriz3d_orto(data, mesh, st.teta);
  std::vector<double> b(n, 0.0);
  semi3d(data, mesh, local, lists, b);

  // 2. Without Dirichlet surfaces (none given, or none on the mesh) the loads must
  // balance and a blocking point fix the level.
  const bool fixed_faces = std::any_of(st.nrvg.begin(), st.nrvg.end(), [](int r) { return r != 0; });
  // The pure-Neumann checks run without strong Dirichlet data, without any Dirichlet reference, or
  // when no vertex was marked in nrvg; iopblo3 tells them whether blocking points were given.
  if (opt.iopblo != 1 || (opt.nrd() < 1 && rec.blofron.numero() < 1) || !fixed_faces)
    kernel2d::pure_neumann_checks(b, opt.iopblo3);

  // 3-4. Dirichlet data by elimination, then their values.
  const bloqueo::dirichlet_value h = [&data](double x, double y, double z, int ref, int index) {
    return bloqueo::h(data, x, y, z, ref, index);
  };
  // Both callbacks adapt bloqueo::h and function_label to the signatures impose takes; they
  // capture the data by reference.
  const bloqueo::function_label label = [&rec](int index) {
    return function_label("Dirichlet B.C. by function", rec.dir, index);
  };
  // impose changes camor and b together for function, constant and point Dirichlet data, so it
  // must come after semi3d and before the solve.
  bloqueo::impose(camor, mesh, st.nrvg, opt, rec.blofron, rec.blopun, st.by_function, st.by_constant, h, b, label);

  // 5-7. ILU(0) and the conjugate gradient from zero.
  const kernel3d::morse_pattern pattern{mesh.ib, mesh.jb};
  // The matrix pattern is the mesh's own ib/jb, the one camor was assembled on; the solution is
  // written straight into st.sol, within nitcg iterations and tolerance epscg.
  const auto r = kernel3d::solve_ilu_cg(camor, b, st.sol.span(), pattern, opt.nitcg, opt.epscg);
  std::cout << "Euclidean norm of the error = " << string_dbl(r.residual_norm) << " after " << r.iter
            << " iterations" << std::endl;
  // check_convergence gets the solver's status together with the system itself to judge the
  // result.
  kernel3d::check_convergence(r.info, r.iter, r.resid, opt.epscg, b, st.sol.span(), camor, pattern);
}

}  // namespace electrostatic_solid
