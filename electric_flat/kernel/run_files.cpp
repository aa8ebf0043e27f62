#include "run_files.hpp"

#include <cmath>
#include <filesystem>
#include <initializer_list>
#include <iostream>
#include <fstream>

#include "module_convers.hpp"
#include "module_fem_extract_real.hpp"
#include "module_writevtu.hpp"
#include "module_report.hpp"

namespace kernel2d {
namespace {

// Writes one table with `line(out, i)` for i = 1..n; on failure removes the file and
// ends the run.
template <class Line>
void write_table(const std::string& name, std::size_t n, Line&& line) {
  {
    std::ofstream out(name, std::ios::out | std::ios::trunc);
    if (out) {
      for (std::size_t i = 1; i <= n; ++i) line(out, i);
      out.close();
      if (out) return;
    }
  }
  std::error_code ec;
  std::filesystem::remove(name, ec);
  module_report::fail("write_dat_files/write (" + name + "), the file cannot be written");
}

void exclamation_block(std::size_t width, std::initializer_list<const char*> lines) {
  const std::string bar(width, '!');
  std::cout << '\n' << bar << '\n';
  for (const char* line : lines) std::cout << line << '\n';
  std::cout << bar << '\n' << std::endl;
}

}  // namespace

void pure_neumann_checks(std::span<const double> b, int iopblo3) {
  double s = 0.0;
  for (const double v : b) s += v;
  if (std::abs(s) > static_cast<double>(1e-12f)) {
    exclamation_block(39, {"     The problem has no solution", "     Please, verify the data"});
    module_report::halt("The problem has no solution");
  }
  if (iopblo3 != 1) {
    exclamation_block(52, {"     Error:", "     The solution of the problem is not unique",
                           "     and no blocking node was specified"});
    module_report::halt("The solution of the problem is not unique");
  }
}

std::optional<std::string> file_extension(std::string_view name) {
  const auto dot = name.rfind('.');
  if (dot == std::string_view::npos) return std::nullopt;
  return module_convers::lcase(module_convers::trim(name.substr(dot + 1)));
}

void write_dat_files(const malla_2dp1& mesh, const fem::array1<double>& u) {
  using module_convers::string_dbl;
  const auto nver = static_cast<std::size_t>(mesh.nver);
  const auto nel = static_cast<std::size_t>(mesh.nel);
  if (u.size() < nver)
    module_report::fail("write_dat_files (u.dat), the field holds " +
                        module_convers::string_int(static_cast<long long>(u.size())) + " values for " +
                        module_convers::string_int(mesh.nver) + " vertices");
  write_table("p.dat", nver, [&](std::ostream& out, std::size_t v) {
    out << string_dbl(mesh.z(1, v)) << ' ' << string_dbl(mesh.z(2, v)) << '\n';
  });
  write_table("t.dat", nel, [&](std::ostream& out, std::size_t k) {
    out << mesh.mm(1, k) << ' ' << mesh.mm(2, k) << ' ' << mesh.mm(3, k) << ' ' << mesh.nsd(k) << '\n';
  });
  write_table("u.dat", nver, [&](std::ostream& out, std::size_t v) { out << string_dbl(u(v)) << '\n'; });
}

void write_subdomain_current(int nver, const fem::array2<int>& mm, const fem::array2<double>& z,
                             std::span<const int> nsd, std::span<const double> cells, int ref,
                             std::string_view cell_name, std::string_view domain, const std::string& file) {
  namespace extract = module_fem_extract_real;
  fem::array2<int> sub_mm;
  fem::array2<double> sub_z;
  fem::array1<int> map, mapel;
  const int refs[] = {ref};
  extract::extract_mesh(nver, mm, z, nsd, refs, sub_mm, sub_z, map, mapel);
  if (mapel.size() == 0) {
    std::cout << file << " not written: " << domain << ' ' << ref << " has no "
              << (cell_name == "tetra" ? "element" : cell_name) << " in the mesh" << std::endl;
    return;
  }
  const int ncomp = static_cast<int>(cells.size() / mm.extent2());
  fem::array1<double> values, nodes;
  extract::extract_field_real(map.span(), mapel.span(), cells, values, "cell", ncomp);
  extract::cell2node_real(static_cast<int>(map.size()), sub_mm, values.span(), nodes);
  module_writevtu::writevtu(static_cast<std::int32_t>(sub_mm.extent2()), static_cast<std::int32_t>(sub_z.extent2()),
                            sub_mm, sub_z, cell_name, nodes.span(), "Current density (A/m^2)", "vector", "node", file);
}

}  // namespace kernel2d
