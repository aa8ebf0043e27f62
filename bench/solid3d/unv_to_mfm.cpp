// Writes the tetrahedral mesh of a universal file as an mfm text mesh without cache, in
// the universal file's own vertex numbering, so that the same mesh can be run from a
// text mesh with its stored preprocessing.
// Usage: unv_to_mfm mesh.unv mesh.mfm
#include <cstdio>
#include <fstream>
#include <iostream>
#include <sstream>

#include "malla_3dp1.hpp"
#include "module_report.hpp"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: unv_to_mfm mesh.unv mesh.mfm\n";
    return 1;
  }
  kernel3d::malla_3dp1 m;
  std::ostringstream sink;
  auto* old = std::cout.rdbuf(sink.rdbuf());
  const int status = module_report::run_main([&] { kernel3d::read_unv(argv[1], m); });
  std::cout.rdbuf(old);
  if (status != 0) return 1;
  std::ofstream out(argv[2]);
  out << m.nel << ' ' << m.nver << ' ' << m.nver << " 3 4 4 6 4\n";
  const auto rows = [&](const fem::array2<int>& a) {
    for (std::size_t k = 1; k <= a.extent2(); ++k)
      for (std::size_t j = 1; j <= a.extent1(); ++j) out << a(j, k) << (j == a.extent1() ? '\n' : ' ');
  };
  rows(m.mm);
  rows(m.nrc);
  rows(m.nra);
  rows(m.nrv);
  char text[32];
  for (int v = 1; v <= m.nver; ++v) {
    for (int c = 1; c <= 3; ++c) {
      std::snprintf(text, sizeof text, "%.17g", m.z(static_cast<std::size_t>(c), static_cast<std::size_t>(v)));
      out << text << (c == 3 ? '\n' : ' ');
    }
  }
  for (int k = 1; k <= m.nel; ++k) out << m.nsd(static_cast<std::size_t>(k)) << '\n';
  return out.close(), out ? 0 : 1;
}
