// The program fluxfield_flat_voltage: 2D magnetics with conductors driven by a potential
// drop, stepped in time by implicit Euler from an initial magnetostatic state.
#pragma once

#include <span>
#include <string>

namespace fluxfield_flat_voltage {

// One run with the command-line arguments (without the program name).
void run(std::span<const std::string> args);
void run(int argc, char** argv);

}  // namespace fluxfield_flat_voltage
