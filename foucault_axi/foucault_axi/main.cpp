/*
 * Entry point: runs foucault_axi through module_report::run_main and returns its result.
 */
#include "foucault_axi.hpp"
#include "module_report.hpp"

int main(int argc, char** argv) {
  return module_report::run_main([&] { foucault_axi::run(argc, argv); });
}
