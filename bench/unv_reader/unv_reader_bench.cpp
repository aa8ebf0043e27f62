// Times one read of a universal file: unv_reader_bench FILE
#include <chrono>
#include <cstdio>
#include <iostream>

#include "module_readunv.hpp"
#include "module_report.hpp"

// Returns 2 when no file is given and the status of run_main when the read fails, so the counts
// are printed only after a successful read.
int main(int argc, char** argv) {
  if (argc < 2) {
    std::cerr << "usage: unv_reader_bench FILE\n";
    return 2;
  }
  module_readunv::unv_arrays r;
  const auto start = std::chrono::steady_clock::now();
  const int status = module_report::run_main([&] { r = module_readunv::readunv(argv[1]); });
  // The time covers only the read wrapped in run_main, not the argument check or the printing.
  const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
  if (status != 0) return status;
  std::printf("nel %d  nnod %d  nver %d  lnn %d  read in %.2f s\n", r.nel, r.nnod, r.nver, r.lnn,
              took.count());
  return 0;
}
