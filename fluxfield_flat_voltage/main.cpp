/*
 * Runs the program's arguments through module_report::run_main.
 */
#include "fluxfield_flat_voltage.hpp"
#include "module_report.hpp"

int main(int argc, char** argv) {
  return module_report::run_main([&] { fluxfield_flat_voltage::run(argc, argv); });
}
