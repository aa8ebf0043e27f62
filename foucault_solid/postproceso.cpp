// The results: per material, H and B at the vertices of its elements and, in a
// conductor, the current density and the active power density, written as the real
// and imaginary parts of the phasors.
#include <cmath>
#include <iostream>

#include "element_geometry.hpp"
#include "formulation.hpp"
#include "module_convers.hpp"
#include "module_fem_extract_real.hpp"
#include "module_writevtu.hpp"

namespace postproceso_mod {
namespace {

using complex = std::complex<double>;
using cvec3 = std::array<complex, 3>;
std::size_t ext(int i) { return static_cast<std::size_t>(i); }

// One material's elements with its per-vertex and per-element values.
struct material_fields {
  // One material's sub-mesh. mm_new and z_new are its connectivity and coordinates. map has one
  // entry per sub-mesh vertex, and mapel(k) is the total-mesh element behind local element k.
  fem::array2<int> mm_new;
  fem::array2<double> z_new;
  fem::array1<int> map, mapel;
  fem::array2<complex> hver, bver, jel;  // 3 × vertices, 3 × vertices, 3 × elements
  fem::array1<double> power;             // per element
};

// For each element of the material, this builds the gradients of the barycentric functions and the
// oriented edge values. It evaluates H at every corner from the Whitney edge functions and adds
// it, and μ·H, to the sub-mesh vertex. It then divides by the number of elements that touched the
// vertex. In a conductor it also stores the curl of H, which is constant on the element, as J,
// together with |J|²/(2σ).
void element_pass(const globales::state& g, const fem::array1<complex>& h, double mu, double sigma, bool conducting,
                  material_fields& f) {
  const auto& mc = g.meshcond;
  const int nel = static_cast<int>(f.mapel.size()), nver = static_cast<int>(f.map.size());
  fem::array1<double> cev(ext(nver));
  f.hver.allocate(3, ext(nver));
  f.bver.allocate(3, ext(nver));
  f.jel.allocate(3, ext(nel));
  f.power.allocate(ext(nel));
  for (int k = 1; k <= nel; ++k) {
    const int el = f.mapel(ext(k));
    std::array<small_dense::vec3, 4> grad;
    if (!element_geometry::gradients(element_geometry::corners(mc, el), grad))
      sparse_aux::sperror("Unable to find matrix inverse in \"postproceso(...)\" subroutine");
    complex u[6];  // the oriented edge values
    // Edge value = orientation sign sga(j, el) times the unknown at the edge's global number nn(j,
    // el).
    for (int j = 1; j <= 6; ++j) u[j - 1] = static_cast<double>(g.sga(ext(j), ext(el))) * h(ext(mc.nn(ext(j), ext(el))));
    for (int o = 1; o <= 4; ++o) {
      // At corner o the Whitney function of edge (a, b) is ∇λ_b when o = a, −∇λ_a when o = b.
      cvec3 ho{};
      for (int j = 1; j <= 6; ++j) {
        const int a = g.e(1, ext(j)), b = g.e(2, ext(j));
        if (o != a && o != b) continue;
        const auto& w = o == a ? grad[ext(b - 1)] : grad[ext(a - 1)];
        const double s = o == a ? 1.0 : -1.0;
        for (int c = 0; c < 3; ++c) ho[ext(c)] += u[j - 1] * (s * w[ext(c)]);
      }
      const int w = f.mm_new(ext(o), ext(k));
      cev(ext(w)) += 1.0;
      for (int c = 0; c < 3; ++c) {
        f.hver(ext(c + 1), ext(w)) += ho[ext(c)];
        f.bver(ext(c + 1), ext(w)) += mu * ho[ext(c)];
      }
    }
    // A non-conducting material leaves jel and power as allocated.
    if (!conducting) continue;
    cvec3 jk{};
    for (int j = 1; j <= 6; ++j) {
      const auto r = module_math::cross3(grad[ext(g.e(1, ext(j)) - 1)], grad[ext(g.e(2, ext(j)) - 1)]);
      // The curl of the Whitney function of edge (a, b) is 2 ∇λ_a × ∇λ_b, summed with the edge
      // values.
      for (int c = 0; c < 3; ++c) jk[ext(c)] += 2.0 * u[j - 1] * r[ext(c)];
    }
    for (int c = 0; c < 3; ++c) f.jel(ext(c + 1), ext(k)) = jk[ext(c)];
    // Power density from the squared magnitude of the phasor. For example, J = (1, 0, 0) with σ =
    // 2 gives 1 / 4 = 0.25.
    f.power(ext(k)) = (std::norm(jk[0]) + std::norm(jk[1]) + std::norm(jk[2])) / (2.0 * sigma);
  }
  for (int v = 1; v <= nver; ++v)
    for (std::size_t c = 1; c <= 3; ++c) {
      f.hver(c, ext(v)) /= cev(ext(v));
      f.bver(c, ext(v)) /= cev(ext(v));
    }
}

// Component c of every item of a 3 × n complex array, real or imaginary part, flat.
fem::array1<double> part(const fem::array2<complex>& a, bool imaginary) {
  // Walks the flat storage, so the output keeps the component-by-item order of the input.
  fem::array1<double> f(a.size());
  for (std::size_t i = 0; i < a.size(); ++i) f.vec()[i] = imaginary ? a.vec()[i].imag() : a.vec()[i].real();
  return f;
}

fem::array1<double> at_vertices(const material_fields& f, const fem::array1<double>& per_element) {
  fem::array1<double> v;
  // Hands the per-element values to cell2node_real to get one value set per sub-mesh vertex.
  module_fem_extract_real::cell2node_real(static_cast<int>(f.map.size()), f.mm_new, per_element.span(), v);
  return v;
}

// Writes one VTU file for the chosen part. It holds the sub-mesh, then J and (real part only) the
// power density brought to the vertices for a conductor, then H and B. A non-conducting material
// gets zero J and power fields, so both kinds of file carry the same field names.
void write_file(const std::string& name, const material_fields& f, bool conducting, bool imaginary) {
  namespace vtu = module_writevtu;
  const std::string re_im = imaginary ? "imaginary part" : "real part";
  const fem::array1<double> zeros(3 * f.map.size());
  vtu::vtu_open(name);
  vtu::vtu_write_mesh(static_cast<std::int32_t>(f.mapel.size()), static_cast<std::int32_t>(f.map.size()), f.mm_new,
                      f.z_new, "tetra");
  vtu::vtu_begin_pointdata();
  if (conducting) {
    vtu::vtu_write_pointdata(at_vertices(f, part(f.jel, imaginary)).span(), "Current density (A/m^2), " + re_im,
                             "vector");
    if (!imaginary) {
      // The power is written as a "vector" field, so each element's value is repeated in all three
      // components. A power of 5 becomes (5, 5, 5).
      fem::array1<double> p3(3 * f.power.size());
      for (std::size_t k = 0; k < f.power.size(); ++k)
        for (std::size_t c = 0; c < 3; ++c) p3.vec()[3 * k + c] = f.power.vec()[k];
      vtu::vtu_write_pointdata(at_vertices(f, p3).span(), "Active power density (W/m^3)", "vector");
    }
  }
  vtu::vtu_write_pointdata(part(f.hver, imaginary).span(), "Magnetic field (A/m), " + re_im, "vector");
  vtu::vtu_write_pointdata(part(f.bver, imaginary).span(), "Magnetic flux density (T), " + re_im, "vector");
  if (!conducting) {
    vtu::vtu_write_pointdata(zeros.span(), "Current density (A/m^2), " + re_im, "vector");
    if (!imaginary) vtu::vtu_write_pointdata(zeros.span(), "Active power density (W/m^3)", "vector");
  }
  vtu::vtu_end_pointdata();
  vtu::vtu_close();
}

}  // namespace

// For each material in the combined lists, this extracts the elements of the total mesh with that
// reference. It skips materials with no element, fills the fields from the edge solution h, and
// writes an out_real_ and an out_imag_ file named by the reference.
void postproceso(const globales::state& g, const fem::array1<complex>& h) {
  const auto& mc = g.meshcond;
  for (int i = 1; i <= g.all_num; ++i) {
    const int ref = g.all_refs(ext(i));
    const bool conducting = g.all_is_cond(ext(i));
    material_fields f;
    const int refs[1] = {ref};
    module_fem_extract_real::extract_mesh(mc.nver, mc.mm, mc.z, mc.nsd.span(), refs, f.mm_new, f.z_new, f.map,
                                          f.mapel);
    const std::string r = module_convers::string_int(ref);
    // Nothing to average or to draw: say so rather than write empty files.
    if (f.mapel.size() == 0) {
      sparse_aux::free_line(std::cout, "Warning: material reference", ref,
                            "has no element in the total mesh: no result files out_real_" + r +
                                ".vtu, out_imag_" + r + ".vtu");
      continue;
    }
    element_pass(g, h, g.all_mus(ext(i)), g.all_sigmas(ext(i)), conducting, f);
    write_file("out_real_" + r + ".vtu", f, conducting, false);
    write_file("out_imag_" + r + ".vtu", f, conducting, true);
  }
}

}  // namespace postproceso_mod
