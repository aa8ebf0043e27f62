// Times the nodal field file (.mff) of the 2D programs at the sizes of real runs: the
// write of one record by wrtcmp and its read back as a temperature input, for fields of
// 10^4 to 10^6 vertices (or up to the size given). Prints the sizes, the times and the
// largest difference between the single-precision values written and read.
// Usage: bench_plain_files [largest vertex count, default 1000000]
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "../stopwatch.hpp"
#include "mesh_input.hpp"
#include "module_report.hpp"
#include "plain_files.hpp"

namespace {

void run(int nver, const std::string& file) {
  fem::array1<double> field(static_cast<std::size_t>(nver));
  for (std::size_t v = 1; v <= field.size(); ++v) field(v) = 300.0 + 50.0 * std::sin(1e-3 * static_cast<double>(v));
  bench::stopwatch clock;
  kernel2d::wrtcmp(field, nver, file);
  const double t_write = clock.lap();
  fem::array1<double> teta;
  kernel2d::read_temperature(file, nver, teta);
  const double t_read = clock.lap();
  double worst = 0.0;
  for (std::size_t v = 1; v <= field.size(); ++v)
    worst = std::max(worst, std::abs(static_cast<double>(static_cast<float>(teta(v)) - static_cast<float>(field(v)))));
  std::printf("%9d %12lld %8.3f %8.3f %10.1e\n", nver, static_cast<long long>(std::filesystem::file_size(file)),
              t_write, t_read, worst);
  std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
  const double largest = argc > 1 ? std::atof(argv[1]) : 1e6;
  const std::string file = (std::filesystem::temp_directory_path() / "bench_plain_files.mff").string();
  const int status = module_report::run_main([&] {
    std::printf("%9s %12s %8s %8s %10s\n", "vertices", "bytes", "write", "read", "max diff");
    for (double n = 1e4; n <= largest * 1.0001; n *= 10) run(static_cast<int>(n), file);
  });
  std::filesystem::remove(file);
  return status;
}
