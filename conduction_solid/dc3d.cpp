/*
 * Builds and solves the linear system of the potential on tetrahedra. alloc_after_mesh first marks
 * in st.nrvg each vertex that lies on a face with a potential-condition reference. dc3d then calls
 * arint3d for the element lists of the volume sources and the areas of the total-current surfaces,
 * matriz3d for the conductivity matrix on the Morse pattern (mesh.ib, mesh.jb), and semi3d for the
 * right-hand side, which divides by those areas. It then checks solvability when no face is fixed,
 * imposes the potentials through bloqueo::impose and runs the ILU(0) conjugate gradient into
 * st.sol, so alloc_after_mesh must run first.
 */
#include "dc3d.hpp"

#include <algorithm>
#include <array>
#include <iostream>
#include <set>

#include "bloqueo.hpp"
#include "functions.hpp"
#include "module_convers.hpp"
#include "module_report.hpp"
#include "morse_solver.hpp"
#include "run_files.hpp"

namespace conduction_solid {
namespace {

using kernel3d::coordinates;
using kernel3d::point;
using module_convers::string_dbl;

// An empty span never matches; alloc_after_mesh passes one to switch off a condition kind whose
// option is not 1.
bool listed(std::span<const int> list, int value) { return std::find(list.begin(), list.end(), value) != list.end(); }

// A 1-based position, with 0 for absent, so callers test against 0 and index the parallel tables
// with p - 1; for example {4, 7, 7} and 7 give 2.
int first_position(std::span<const int> list, int value) {
  const auto it = std::find(list.begin(), list.end(), value);
  return it == list.end() ? 0 : static_cast<int>(it - list.begin()) + 1;
}

// local.indc gives the three local vertex positions of face `face` (1 to 4), and mesh.mm turns
// them into global vertex numbers of element e.
std::array<int, 3> face_vertices(const kernel3d::malla_3dp1& mesh, const kernel3d::local_numbering& local, int e,
                                 int face) {
  const auto& f = local.indc[static_cast<std::size_t>(face - 1)];
  return {mesh.mm(f[0], e), mesh.mm(f[1], e), mesh.mm(f[2], e)};
}

// Half of the norm that calvnoru gives for the three corners; surface_area and semi3d use it as
// the face area.
double area_of(const kernel3d::malla_3dp1& mesh, const std::array<int, 3>& v) {
  point n{};
  double norm = 0.0;
  kernel3d::calvnoru(coordinates(mesh, v[0]), coordinates(mesh, v[1]), coordinates(mesh, v[2]), n, norm);
  return norm / 2;
}

// The total area of the distinct faces of reference ref (each counted once, however
// many elements share it); at most 30000 faces.
double surface_area(const kernel3d::malla_3dp1& mesh, const kernel3d::local_numbering& local, int ref) {
  // Faces are keyed by their sorted vertex triple, so one face reached from two elements in
  // different vertex orders gives a single key.
  std::set<std::array<int, 3>> seen;
  double area = 0.0;
  for (int e = 1; e <= mesh.nel; ++e)
    for (int s = 1; s <= 4; ++s) {
      if (mesh.nrc(s, e) != ref) continue;
      const auto v = face_vertices(mesh, local, e, s);
      auto sorted = v;
      std::sort(sorted.begin(), sorted.end());
      // insert reports false for a triple already present, so a shared face adds its area only
      // once.
      if (!seen.insert(sorted).second) continue;
      // The check follows the insertion, so the run fails on the first distinct face beyond
      // charge_items_capacity.
      if (seen.size() > kernel3d::charge_items_capacity)
        module_report::fail("arint3d: the total-current reference " + module_convers::string_int(ref) +
                            " has more than " +
                            module_convers::string_int(static_cast<long long>(kernel3d::charge_items_capacity)) +
                            " faces");
      area += area_of(mesh, v);
    }
  return area;
}

}  // namespace

void alloc_after_mesh(const input_data& data, const kernel3d::malla_3dp1& mesh,
                      const kernel3d::local_numbering& local, state& st) {
  // Every vertex starts at 0, meaning no potential condition.
  st.nrvg.allocate(static_cast<std::size_t>(mesh.nver), 0);
  const auto& opt = data.opt;
  // When iopblo1 is not 1 the irefd references are ignored even if present; the same holds for
  // blofron with iopblo2.
  const std::span<const int> by_function =
      opt.iopblo1 == 1 ? std::span<const int>(opt.irefd) : std::span<const int>();
  const std::span<const int> by_constant =
      opt.iopblo2 == 1 ? std::span<const int>(data.rec.blofron.referencia) : std::span<const int>();
  // Every face on a potential-condition reference marks its vertices: a vertex reached
  // only through an element's second such face is fixed too.
  for (int k = 1; k <= mesh.nel; ++k)
    for (int j = 1; j <= 4; ++j) {
      const int r = mesh.nrc(j, k);
      // Reference 0 never fixes a vertex, even if it appears in a list.
      if (r == 0 || (!listed(by_function, r) && !listed(by_constant, r))) continue;
      // The vertex keeps the reference of the last face that reaches it in element order.
      for (const int v : face_vertices(mesh, local, k, j)) st.nrvg(static_cast<std::size_t>(v)) = r;
    }
  // Only sized here; the solver fills the values.
  st.sol.allocate(static_cast<std::size_t>(mesh.nver));
}

source_tables arint3d(const input_data& data, const kernel3d::malla_3dp1& mesh,
                      const kernel3d::local_numbering& local) {
  const auto& rec = data.rec;
  source_tables t;
  t.elements.resize(rec.carvol.referencia.size());
  // Each element goes to the first carvol entry whose reference equals its subdomain, so a
  // duplicate reference later in carvol gets no elements; elements are appended in ascending
  // order.
  for (int e = 1; e <= mesh.nel; ++e)
    if (const int p = first_position(rec.carvol.referencia, mesh.nsd(static_cast<std::size_t>(e))); p != 0)
      t.elements[static_cast<std::size_t>(p - 1)].push_back(e);
  for (const int ref : rec.inten.referencia) {
    t.area.push_back(surface_area(mesh, local, ref));
    // A zero area only prints a warning, and the run continues.
    if (t.area.back() == 0.0)
      std::cout << "ATENCION: no se ha encontrado ninguna cara de                 referencia inten%referencia"
                << std::endl;
  }
  if (data.cur.nri() >= 1) {
    std::cout << "hola1" << '\n' << "hola2" << '\n' << "nri " << data.cur.nri() << std::endl;
    for (int p = 1; p <= data.cur.nri(); ++p) {
      t.areafi.push_back(surface_area(mesh, local, data.cur.irefi[static_cast<std::size_t>(p - 1)]));
      std::cout << "area= " << string_dbl(t.areafi.back()) << ' ' << p << std::endl;
      if (t.areafi.back() == 0.0)
        std::cout << "ATENCION: no se ha encontrado ninguna cara de                 referencia irefi" << std::endl;
    }
  }
  return t;
}

std::vector<double> matriz3d(const input_data& data, const kernel3d::malla_3dp1& mesh,
                             const fem::array1<double>& teta) {
  // iop 1 evaluates the conductivity at the barycentre; any other value takes the mean of the
  // vertex values.
  const auto where = data.opt.iop == 1 ? conductividad::evaluation::barycentre : conductividad::evaluation::vertex_mean;
  std::vector<double> camor(static_cast<std::size_t>(mesh.nemm), 0.0);
  for (int e = 1; e <= mesh.nel; ++e) {
    const point sigma = conductividad::element_conductivity(data.rec.conduc, mesh, teta, e, where);
    // sigma carries three components, so each element matrix is built from an orthotropic
    // conductivity.
    const auto ae = kernel3d::matlap_orto(mesh, e, 0.0, sigma);
    // ensacmor adds the 4x4 element matrix into camor at the positions the pattern ib, jb gives
    // for these four vertices.
    kernel3d::ensacmor(ae, mesh.ib, mesh.jb, {mesh.mm(1, e), mesh.mm(2, e), mesh.mm(3, e), mesh.mm(4, e)}, camor);
  }
  return camor;
}

std::vector<double> facdiag(const kernel3d::malla_3dp1& mesh, std::span<const double> camor) {
  std::vector<double> d(camor.size(), 0.0);
  for (std::size_t i = 1; i <= static_cast<std::size_t>(mesh.nver); ++i) {
    // ib(i + 1) - 1 is the zero-based index of the last entry of row i, which holds the diagonal;
    // for example ib(2) = 1 puts row 1's diagonal at index 0.
    const auto diagonal = static_cast<std::size_t>(mesh.ib(i + 1)) - 1;
    d[diagonal] = 1.0 / camor[diagonal];
  }
  return d;
}

void semi3d(const input_data& data, const kernel3d::malla_3dp1& mesh, const kernel3d::local_numbering& local,
            const source_tables& tables, std::span<double> b) {
  const auto& opt = data.opt;
  const auto& rec = data.rec;
  const auto& cur = data.cur;
  // Vertex numbers are 1-based and b is 0-based, hence v - 1; b is only added to, so the caller
  // must zero it.
  const auto add = [&b](int v, double value) { b[static_cast<std::size_t>(v - 1)] += value; };
  std::cout << "carvol%numero,iopvol,iop=" << '\n'
            << rec.carvol.numero() << ' ' << opt.iopvol << ' ' << opt.iop << std::endl;

  // Volume sources by the vertex rule (a quarter of the element's volume per vertex).
  if (rec.carvol.numero() > 0 && opt.iopvol == 1 && opt.iop == 2)
    for (int p = 1; p <= rec.carvol.numero(); ++p)
      for (const int e : tables.elements[static_cast<std::size_t>(p - 1)]) {
        const int ref = mesh.nsd(static_cast<std::size_t>(e));
        // For a linear tetrahedron the determinant is six times the volume, so det / 24 is a
        // quarter of it; for example det 12 means volume 2, giving 0.5 per vertex.
        const double quarter = mesh.det(static_cast<std::size_t>(e)) / 24;
        for (int j = 1; j <= 4; ++j) {
          const int v = mesh.mm(j, e);
          const auto x = coordinates(mesh, v);
          // A kind of 0 marks an entry given by function and evaluates cargavol::f at the vertex;
          // any other kind uses the constant fc(p).
          const double s = rec.carvol.kind[static_cast<std::size_t>(p - 1)] != 0
                               ? rec.carvol.fc(p)
                               : cargavol::f(data, x[0], x[1], x[2], ref, p);
          add(v, s * quarter);
        }
      }

  // Boundary loads: a normal current density j on a face of area w gives j w / 3 to
  // each of its vertices; a total current I on a surface of area A is the density I / A.
  for (int r = 1; r <= mesh.nel; ++r)
    for (int s = 1; s <= 4; ++s) {
      const int ref = mesh.nrc(s, r);
      const auto v = face_vertices(mesh, local, r, s);
      // The density is evaluated at each vertex and weighted by a third of the face area; for
      // example density 6 on a face of area 0.5 adds 1 to each vertex.
      const auto load = [&](auto&& density) {
        const double w = area_of(mesh, v);
        for (const int c : v) {
          const auto x = coordinates(mesh, c);
          add(c, density(x) * w / 3);
        }
      };
      // A face whose reference appears in several lists gets each of their loads added.
      if (opt.iopneu == 1) {
        if (opt.iopneu1 == 1 && opt.nrn() > 0)
          if (const int i = first_position(opt.irefn, ref); i != 0)
            load([&](const point& x) { return neumann::g(data, x[0], x[1], x[2], ref, i); });
        if (opt.iopneu2 == 1 && rec.neuman.numero() > 0)
          if (const int i = first_position(rec.neuman.referencia, ref); i != 0)
            load([&](const point&) { return rec.neuman.valor[static_cast<std::size_t>(i - 1)]; });
      }
      if (cur.iopint == 1) {
        if (cur.iopint1 == 1 && cur.nri() > 0)
          if (const int i = first_position(cur.irefi, ref); i != 0)
            load([&](const point& x) {
              // The current is spread uniformly over its reference's surface; for example 2 A over
              // an area of 4 gives 0.5 A/m^2, and a face of area 1 then adds 1/6 to each vertex.
              return intensidades::gint(data, x[0], x[1], x[2], ref, i) / tables.areafi[static_cast<std::size_t>(i - 1)];
            });
        if (cur.iopint2 == 1 && rec.inten.numero() > 0)
          if (const int i = first_position(rec.inten.referencia, ref); i != 0)
            load([&](const point&) {
              return rec.inten.valor[static_cast<std::size_t>(i - 1)] / tables.area[static_cast<std::size_t>(i - 1)];
            });
      }
    }
}

void dc3d(const input_data& data, const kernel3d::malla_3dp1& mesh, const kernel3d::local_numbering& local,
          state& st) {
  const auto& opt = data.opt;
  const auto& rec = data.rec;
  const auto n = static_cast<std::size_t>(mesh.nver);

  // The tables come first because semi3d divides by their areas.
  const auto tables = arint3d(data, mesh, local);
  auto camor = matriz3d(data, mesh, st.teta);
  std::vector<double> b(n, 0.0);
  semi3d(data, mesh, local, tables, b);

  // A problem whose potential no face fixes (none given, or none on the mesh) must have
  // balanced loads and a potential fixed at a vertex.
  const bool fixed_faces = std::any_of(st.nrvg.begin(), st.nrvg.end(), [](int r) { return r != 0; });
  const bool fixed_vertex = opt.iopblo == 1 && opt.iopblo3 == 1 && rec.blopun.numero() > 0;
  // The second argument tells the check whether a vertex potential is given.
  if (!fixed_faces) kernel2d::pure_neumann_checks(b, fixed_vertex ? 1 : 0);

  // Wraps bloqueo::h with the data bound, in the form bloqueo::impose expects.
  const bloqueo::dirichlet_value h = [&data](double x, double y, double z, int ref, int index) {
    return bloqueo::h(data, x, y, z, ref, index);
  };
  // impose changes both camor and b, so the solve below sees the system with the potentials
  // eliminated.
  bloqueo::impose(camor, mesh, st.nrvg, opt, rec.blofron, rec.blopun, st.by_function, st.by_constant, h, b);

  const kernel3d::morse_pattern pattern{mesh.ib, mesh.jb};
  const auto r = kernel3d::solve_ilu_cg(camor, b, st.sol.span(), pattern, opt.nitcg, opt.epscg);
  std::cout << "info,nitcg,epscg " << r.info << ' ' << r.iter << ' ' << string_dbl(r.resid) << '\n'
            << "Residuo de solucion sistema (Norma 2)= " << string_dbl(r.residual_norm) << std::endl;
  // The convergence check runs after the solver lines are printed, using the residual, the
  // tolerance and the system just solved.
  kernel3d::check_convergence(r.info, r.iter, r.resid, opt.epscg, b, st.sol.span(), camor, pattern);
}

}  // namespace conduction_solid
