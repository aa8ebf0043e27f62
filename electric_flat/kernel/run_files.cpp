/*
 * Shared end-of-run pieces of the 2D electric programs: the balance and blocking checks of a
 * problem without Dirichlet values, the lower-cased extension of a file name, and the p.dat, t.dat
 * and u.dat tables. Each table goes through write_table, which opens, fills and closes one file
 * and, on any failure, removes it and ends the run.
 */
#include "run_files.hpp"

#include <cmath>
#include <filesystem>
#include <initializer_list>
#include <iostream>
#include <fstream>

#include "module_convers.hpp"
#include "module_report.hpp"

namespace kernel2d {
namespace {

// Writes one table with `line(out, i)` for i = 1..n; on failure removes the file and
// ends the run.
template <class Line>
void write_table(const std::string& name, std::size_t n, Line&& line) {
  {
    // Truncation replaces any table left by an earlier run.
    std::ofstream out(name, std::ios::out | std::ios::trunc);
    if (out) {
      for (std::size_t i = 1; i <= n; ++i) line(out, i);
      // Closing flushes the buffer, so write errors that surface only then are caught by the test
      // below.
      out.close();
      if (out) return;
    }
  }
  // The error_code overload keeps a failed removal, such as of a file never created, from throwing
  // before the failure message.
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
  // The bound is 1e-12 rounded to single precision and widened, not the double literal.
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
  // A longer field is accepted; only its first nver values are written.
  if (u.size() < nver)
    module_report::fail("write_dat_files (u.dat), the field holds " +
                        module_convers::string_int(static_cast<long long>(u.size())) + " values for " +
                        module_convers::string_int(mesh.nver) + " vertices");
  // Vertices and triangles are numbered from 1, as the mesh arrays are indexed.
  write_table("p.dat", nver, [&](std::ostream& out, std::size_t v) {
    out << string_dbl(mesh.z(1, v)) << ' ' << string_dbl(mesh.z(2, v)) << '\n';
  });
  write_table("t.dat", nel, [&](std::ostream& out, std::size_t k) {
    out << mesh.mm(1, k) << ' ' << mesh.mm(2, k) << ' ' << mesh.mm(3, k) << ' ' << mesh.nsd(k) << '\n';
  });
  write_table("u.dat", nver, [&](std::ostream& out, std::size_t v) { out << string_dbl(u(v)) << '\n'; });
}

}  // namespace kernel2d
