#include "results.hpp"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iomanip>
#include <iostream>
#include <sstream>

#include "module_convers.hpp"
#include "module_fem_extract_complex.hpp"
#include "module_fem_extract_real.hpp"
#include "module_report.hpp"
#include "module_writevtu.hpp"

namespace eddy {

std::string g13_7(double x) {
  char buf[64];
  const double m = std::abs(x);
  if (x == 0.0) return " 0.000000    ";
  if (std::isfinite(x)) {
    std::snprintf(buf, sizeof buf, "%.6e", m);
    const int e10 = std::atoi(std::strchr(buf, 'e') + 1);  // m rounded = d.dddddd × 10^e10
    if (e10 >= -1 && e10 <= 6) {
      std::snprintf(buf, sizeof buf, "%.*f", 6 - e10, x);
      std::string f = buf;
      if (e10 == 6) f += '.';
      if (f.size() > 9 && f.compare(0, 3, "-0.") == 0) f.erase(1, 1);  // -0.1234567 → -.1234567
      if (f.size() > 9) return std::string(13, '*');
      return std::string(9 - f.size(), ' ') + f + "    ";
    }
    // 0.ddddddd E±ee: the mantissa's seven digits and the exponent one above e10.
    std::snprintf(buf, sizeof buf, "%.6e", m);
    std::string digits = std::string(1, buf[0]) + std::string(buf + 2, 6);
    const int e = e10 + 1;
    char ex[16];
    if (std::abs(e) <= 99)
      std::snprintf(ex, sizeof ex, "E%c%02d", e < 0 ? '-' : '+', std::abs(e));
    else
      std::snprintf(ex, sizeof ex, "%c%03d", e < 0 ? '-' : '+', std::abs(e));
    std::string t = (x < 0 ? "-." : "0.") + digits + ex;
    return std::string(13 - std::min<std::size_t>(13, t.size()), ' ') + t;
  }
  const std::string t = std::isnan(x) ? "NaN" : (x > 0 ? "Infinity" : "-Infinity");
  return std::string(13 - t.size(), ' ') + t;
}

namespace {

using module_convers::trim;

// A label right-aligned in 28 characters, then the value in G13.7.
std::string a28_g13(std::string_view label, double value) {
  std::ostringstream s;
  s << std::setw(28) << label << g13_7(value);
  return s.str();
}

double phase_degrees(complex z) { return z == complex{} ? 0.0 : std::atan2(z.imag(), z.real()) * 180 / pi; }

// Text files are written whole or not at all: a file that cannot be written ends the
// run, naming it.
void write_text(const std::string& name, const std::vector<std::string>& lines) {
  std::ofstream out(name, std::ios::trunc);
  for (const auto& l : lines) out << l << '\n';
  out.close();
  if (!out) module_report::fail("writing the report file " + name + " failed");
}

// A report is never written with a number that is not finite (a conductivity or source
// so large that the current or the power overflows): the run ends naming the report and
// the quantity.
void check_reported(const std::string& file, std::string_view what, complex value) {
  if (!std::isfinite(value.real()) || !std::isfinite(value.imag()))
    module_report::fail("writing the report file " + file + ": the " + std::string(what) + " is not finite (" +
                        module_convers::string_dbl(value.real()) + ", " + module_convers::string_dbl(value.imag()) + ")");
}

std::string name_of(const std::string& base, int ref, std::string_view ext = {}) {
  return std::string(trim(base)) + std::to_string(ref) + std::string(ext);
}

std::string int_item(int v) {
  std::ostringstream s;
  s << ' ' << std::setw(11) << v;
  return s.str();
}

// The triangles of one domain with their own vertex numbering.
struct submesh {
  fem::array2<int> mm;
  fem::array2<double> z;
  fem::array1<int> globv, globel;
  int nel() const { return static_cast<int>(mm.extent2()); }
  int nver() const { return static_cast<int>(z.extent2()); }
};

submesh extract(const kernel2d::malla_2dp1& mesh, int ref) {
  submesh sm;
  const int refs[1] = {ref};
  module_fem_extract_real::extract_mesh(mesh.nver, mesh.mm, mesh.z, mesh.nsd.span(), refs, sm.mm, sm.z, sm.globv,
                                        sm.globel);
  return sm;
}

// A domain that no triangle carries has no submesh: its files are skipped.
bool empty_domain(const submesh& sm, int ref) {
  if (sm.nel() > 0) return false;
  std::cout << " Domain " << ref << ": no triangle of the mesh carries it; no result file is written for it"
            << std::endl;
  return true;
}

void vtu(const submesh& sm, std::span<const double> field, std::string_view name, std::string_view kind,
         const std::string& file) {
  module_writevtu::writevtu(sm.nel(), sm.nver(), sm.mm, sm.z, "triangle", field, name, kind, "node", file);
}

// Real part, imaginary part and modulus (of each value) of a complex field.
void three(const submesh& sm, std::span<const complex> f, std::string_view kind, int ref,
           const std::array<const std::string*, 3>& bases, const std::array<std::string_view, 3>& names) {
  std::vector<double> re(f.size()), im(f.size()), ab(f.size());
  for (std::size_t i = 0; i < f.size(); ++i) {
    re[i] = f[i].real();
    im[i] = f[i].imag();
    ab[i] = std::abs(f[i]);
  }
  vtu(sm, re, names[0], kind, name_of(*bases[0], ref, ".vtu"));
  vtu(sm, im, names[1], kind, name_of(*bases[1], ref, ".vtu"));
  vtu(sm, ab, names[2], kind, name_of(*bases[2], ref, ".vtu"));
}

// A per-triangle (B or H) field averaged at the domain's own vertices.
void cell_field_files(const submesh& sm, const fem::array2<complex>& field, int ref,
                      const std::array<const std::string*, 3>& bases, const std::array<std::string_view, 3>& names) {
  fem::array1<complex> sub, nodal;
  module_fem_extract_complex::extract_field_complex(sm.globv.span(), sm.globel.span(), field.vec(), sub, "cell", 2);
  module_fem_extract_complex::cell2node_complex(sm.nver(), sm.mm, sub.span(), nodal);
  three(sm, nodal.span(), "vector", ref, bases, names);
}

void b_h_a_files(const submesh& sm, const fich_electros::harmonic_file_names& f, const solver& s, int ref,
                 bool a_first) {
  const auto a_files = [&] {
    std::vector<complex> a(static_cast<std::size_t>(sm.nver()));
    for (int u = 1; u <= sm.nver(); ++u) a[static_cast<std::size_t>(u) - 1] = s.sol(static_cast<std::size_t>(sm.globv(static_cast<std::size_t>(u))));
    three(sm, a, "scalar", ref, {&f.fichsolr, &f.fichsoli, &f.fichsolm},
          {"Magnetic vector potential (real part)", "Magnetic vector potential (imaginary part)",
           "Magnetic vector potential (modulus)"});
  };
  if (a_first) a_files();
  cell_field_files(sm, s.rotu, ref, {&f.fichindumr, &f.fichindumi, &f.fichindumm},
                   {"Magnetic induction (real part)", "Magnetic induction (imaginary part)",
                    "Magnetic induction (modulus)"});
  cell_field_files(sm, s.rotuh, ref, {&f.fichcampmr, &f.fichcampmi, &f.fichcampmm},
                   {"Magnetic field (real part)", "Magnetic field (imaginary part)", "Magnetic field (modulus)"});
  if (!a_first) a_files();
}

}  // namespace

void florenfor(const submesh_view& sm, const input_data& data, const solver& s, int ref, int ientry,
               std::span<const complex> jv) {
  conducel(data.rec.conduc, ientry);  // a conductivity given by a function stops here
  const auto nel = static_cast<std::size_t>(sm.mm.extent2());
  std::vector<complex> cf(2 * nel);
  for (std::size_t k = 1; k <= nel; ++k) {
    std::array<std::array<double, 2>, 3> p{};
    std::array<double, 3> re{}, im{};
    complex jm{};
    for (std::size_t l = 0; l < 3; ++l) {
      const auto u = static_cast<std::size_t>(sm.mm(l + 1, k));
      p[l] = {sm.z(1, u), sm.z(2, u)};
      const complex a = s.sol(static_cast<std::size_t>(sm.globv(u)));
      re[l] = a.real();
      im[l] = a.imag();
      jm += jv[u - 1];
    }
    jm /= 3.0;
    double grx = 0, gry = 0, gix = 0, giy = 0;
    kernel2d::matelgr(p[0], p[1], p[2], re, grx, gry);
    kernel2d::matelgr(p[0], p[1], p[2], im, gix, giy);
    if (data.opt.axisymmetric) {
      // F = J e_θ × B with B_z = (1/r)·∂(r·A_θ)/∂r = ∂A/∂r + A/r: the radial force takes
      // the A/r part too (mean vertex value over mean radius, as B itself).
      const double rsum = p[0][0] + p[1][0] + p[2][0];
      grx += (re[0] + re[1] + re[2]) / rsum;
      gix += (im[0] + im[1] + im[2]) / rsum;
    }
    cf[2 * k - 2] = (jm.real() * grx + jm.imag() * gix) / 2;
    cf[2 * k - 1] = (jm.real() * gry + jm.imag() * giy) / 2;
  }
  fem::array1<complex> nodal;
  module_fem_extract_complex::cell2node_complex(static_cast<int>(sm.z.extent2()), sm.mm, cf, nodal);
  std::vector<double> force(nodal.size());
  for (std::size_t i = 0; i < force.size(); ++i) force[i] = nodal(i + 1).real();
  module_writevtu::writevtu(static_cast<std::int32_t>(nel), static_cast<std::int32_t>(sm.z.extent2()), sm.mm, sm.z,
                            "triangle", force, "Lorentz force", "vector", "node",
                            name_of(data.files.fichflo, ref, ".vtu"));
}

namespace {

// The files of one source domain: J (peak, per vertex of the submesh) given; returns
// the domain's current (peak phasor; savejs: the RMS phasor, `rms_current`).
complex source_domain(const input_data& data, const solver& s, int ref,
                      const submesh& sm, int entry, std::span<const complex> j, std::span<const complex> j_integrand,
                      bool rms_current) {
  const auto& f = data.files;
  const auto nv = static_cast<std::size_t>(sm.nver());
  std::vector<double> re(nv), im(nv), rms(nv);
  for (std::size_t u = 0; u < nv; ++u) {
    re[u] = j[u].real();
    im[u] = j[u].imag();
    rms[u] = std::abs(j[u]) / sqrt2;
  }
  vtu(sm, re, "Current density (real part)", "scalar", name_of(f.fichdenscr, ref, ".vtu"));
  vtu(sm, im, "Current density (imaginary part)", "scalar", name_of(f.fichdensci, ref, ".vtu"));
  vtu(sm, rms, "RMS Current density", "scalar", name_of(f.fichdenscm, ref, ".vtu"));

  const complex current = integraj(sm.nel(), sm.z, sm.mm, j_integrand);
  check_reported(name_of(f.fichintens, ref), "current", current);
  const double scale = rms_current ? sqrt2 : 1.0;
  write_text(name_of(f.fichintens, ref),
             {a28_g13("RMS current intensity (A): ", rms_current ? std::abs(current) : std::abs(current) / sqrt2),
              a28_g13("Phase (degrees): ", phase_degrees(current)),
              a28_g13("Real part (A): ", scale * current.real()),
              a28_g13("Imaginary part (A): ", scale * current.imag())});

  florenfor({sm.mm, sm.z, sm.globv}, data, s, ref, entry, j);

  // p = |J|²/(2σ); a domain that does not conduct (a stranded coil of conductivity
  // below the threshold) dissipates nothing.
  const double sigma = conducel(data.rec.conduc, entry);
  std::vector<complex> p(nv);
  std::vector<double> pr(nv);
  for (std::size_t u = 0; u < nv; ++u) {
    pr[u] = sigma < conductivity_threshold ? 0.0 : std::norm(j[u]) / (2 * sigma);
    p[u] = pr[u];
  }
  vtu(sm, pr, "Active power", "scalar", name_of(f.fichjoule, ref, ".vtu"));
  // Axisymmetric: the power of the whole ring (W), not per metre.
  const complex power = data.opt.axisymmetric ? integrajou(sm.nel(), sm.z, sm.mm, p) : integraj(sm.nel(), sm.z, sm.mm, p);
  check_reported(name_of(f.fichpot, ref), "power", power);
  write_text(name_of(f.fichpot, ref), {g13_7(std::abs(power))});

  b_h_a_files(sm, f, s, ref, false);
  return current;
}

void savejs(const kernel2d::malla_2dp1& mesh, const input_data& data, const tables& tb, const solver& s) {
  const auto& src = data.rec.sourcevol;
  for (int q = 1; q <= src.numero(); ++q) {
    const int ref = src(q).refs;
    const submesh sm = extract(mesh, ref);
    if (empty_domain(sm, ref)) continue;
    const auto nv = static_cast<std::size_t>(sm.nver());
    // A stranded source whose domain no triangle gives to it (an earlier entry has the
    // same domain) spreads a total current over its own area, which is zero: J is that
    // of the entry that holds the triangles.
    int holder = q;
    for (int e = 1; e <= src.numero(); ++e)
      if (src(e).refs == ref) {
        holder = e;
        break;
      }
    const complex js = fjs(holder, src(holder), tb);
    std::vector<complex> j(nv, sqrt2 * js), jrms(nv, js);
    const int entry = data.rec.conduc.last(ref);
    if (entry == 0) module_report::stop("Domain without electrical conductivity");
    source_domain(data, s, ref, sm, entry, j, jrms, true);
  }
}

// J = σ·(V − i·ω·A) at the vertices of a conductor's domain; axisymmetric
// σ·(V/r − i·ω·A_θ) with V per radian, and 0 on the axis.
std::vector<complex> solid_density(const input_data& data, const submesh& sm, const solver& s, double sigma,
                                   complex v) {
  std::vector<complex> j(static_cast<std::size_t>(sm.nver()));
  for (int u = 1; u <= sm.nver(); ++u) {
    const complex a = s.sol(static_cast<std::size_t>(sm.globv(static_cast<std::size_t>(u))));
    const double r = sm.z(1, static_cast<std::size_t>(u));
    if (!data.opt.axisymmetric)
      j[static_cast<std::size_t>(u) - 1] = sigma * (v - complex(0, s.omega) * a);
    else if (std::abs(r) > axis_tolerance)
      j[static_cast<std::size_t>(u) - 1] = sigma * (v / r - complex(0, s.omega) * a);
  }
  return j;
}

// The domains of one solid conductor; the sum of their currents.
complex conductor_domains(const kernel2d::malla_2dp1& mesh, const input_data& data, const solver& s,
                          const derivados::conductor_input& c, complex v) {
  complex total{};
  for (const int ref : c.refs) {
    const submesh sm = extract(mesh, ref);
    if (empty_domain(sm, ref)) continue;
    const int entry = data.rec.conduc.last(ref);
    if (entry == 0) module_report::stop("Domain without electrical conductivity");
    const auto j = solid_density(data, sm, s, conducel(data.rec.conduc, entry), v);
    total += source_domain(data, s, ref, sm, entry, j, j, false);
  }
  return total;
}

std::string subdomains_line(std::string_view label, const std::vector<int>& refs) {
  std::string line = " " + std::string(label);
  for (const int r : refs) line += int_item(r);
  return line;
}

void savej_vdata(const kernel2d::malla_2dp1& mesh, const input_data& data, const solver& s) {
  for (const auto& c : data.rec.inputsv) {
    const complex int_pot = conductor_domains(mesh, data, s, c, conductor_voltage(data, c));
    check_reported(std::string(trim(c.name)), "current", int_pot);
    write_text(std::string(trim(c.name)),
               {subdomains_line("Subdomains", c.refs), " --------------", " Voltage drop (input)",
                a28_g13(data.opt.axisymmetric ? "RMS voltage drop (V): " : "RMS voltage drop (V/m): ", c.rms), a28_g13("Phase (degrees): ", c.phase), " --------------",
                " Current intensity (output)", a28_g13("RMS current intensity (A): ", std::abs(int_pot) / sqrt2),
                a28_g13("Phase (degrees): ", phase_degrees(int_pot))});
  }
}

void savej_idata(const kernel2d::malla_2dp1& mesh, const input_data& data, const solver& s) {
  for (std::size_t r = 0; r < data.rec.inputsi.size(); ++r) {
    const auto& c = data.rec.inputsi[r];
    const complex pot = s.pot_int[r];
    check_reported(std::string(trim(c.name)), "voltage drop", pot);
    const double phi = phase_degrees(pot);
    const complex v = sqrt2 * std::abs(pot) * complex(std::cos(phi * pi / 180), std::sin(phi * pi / 180));
    conductor_domains(mesh, data, s, c, v);
    write_text(std::string(trim(c.name)),
               {subdomains_line("Subdomains: ", c.refs), " --------------", " Current intensity (input)",
                a28_g13("RMS current intensity (A): ", c.rms), a28_g13("Phase (degrees): ", c.phase),
                " --------------", " Voltage drop (output)", 
                data.opt.axisymmetric ? a28_g13("RMS voltage grop (V): ", 2 * pi * std::abs(pot))
                                      : a28_g13("RMS voltage grop (V/m): ", std::abs(pot)),
                a28_g13("Phase (degrees): ", phi)});
  }
}

// Domains that do not conduct: A, B and H, zero current density, power and force, and
// the two reports saying so. A stranded coil among them keeps the reports of its source.
void postproceso(const kernel2d::malla_2dp1& mesh, const input_data& data, const tables& tb, const solver& s) {
  const auto& f = data.files;
  for (const auto& e : data.rec.permagrel.entries) {
    const int ref = e.refs;
    if (!tb.domains.non_conducting(ref) || tb.domains.stranded(ref)) continue;
    const submesh sm = extract(mesh, ref);
    if (empty_domain(sm, ref)) continue;
    b_h_a_files(sm, f, s, ref, true);
    const std::vector<double> zeros(static_cast<std::size_t>(sm.nver()), 0.0);
    const std::vector<double> zeros2(2 * static_cast<std::size_t>(sm.nver()), 0.0);
    vtu(sm, zeros, "Current density (real part)", "scalar", name_of(f.fichdenscr, ref, ".vtu"));
    vtu(sm, zeros, "Current density (imaginary part)", "scalar", name_of(f.fichdensci, ref, ".vtu"));
    vtu(sm, zeros, "RMS Current density", "scalar", name_of(f.fichdenscm, ref, ".vtu"));
    vtu(sm, zeros, "Active power", "scalar", name_of(f.fichjoule, ref, ".vtu"));
    vtu(sm, zeros2, "Lorentz force", "vector", name_of(f.fichflo, ref, ".vtu"));
    write_text(name_of(f.fichpot, ref), {" Domain with NULL electrical conductivity",
                                         " Power active (W/m): " + int_item(0), " Subdomain: " + int_item(ref)});
    write_text(name_of(f.fichintens, ref),
               {" Domain with NULL electrical conductivity", " RMS Current intensity (A): " + int_item(0),
                " Real part (A): " + int_item(0), " Imaginary part (A): " + int_item(0),
                " Subdomain: " + int_item(ref)});
  }
}

}  // namespace

void write_results(const kernel2d::malla_2dp1& mesh, const input_data& data, const tables& tb, solver& s) {
  if (data.rec.sourcevol.numero() > 0) savejs(mesh, data, tb, s);
  postproceso(mesh, data, tb, s);
  if (!data.rec.inputsv.empty()) savej_vdata(mesh, data, s);
  if (!data.rec.inputsi.empty()) savej_idata(mesh, data, s);
}

}  // namespace eddy
