// What every fuzz target needs: the input written as a file of a given name, and one
// run of a reader as a program would run it, quietly, with the state that a run
// leaves behind (open data-file units, the VTU reader) cleared afterwards.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace fuzz_support {

// Writes the bytes as `name` in the process's own scratch folder (made once, removed
// at exit) and returns its path. The scratch folder is the working folder during run().
std::string write_input(std::string_view name, const std::uint8_t* data, std::size_t size);
std::string write_input(std::string_view name, std::string_view text);

// Runs the body through module_report::run_main with standard output and standard
// error silenced; a stop ends the body, as it ends a run. Returns the run's status.
int run(const std::function<void()>& body);

}  // namespace fuzz_support
