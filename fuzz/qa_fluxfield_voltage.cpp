// The question/answer data file of fluxfield_flat_voltage (endat).
#include <sstream>

#include "fuzz_support.hpp"
#include "readers.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  fuzz_support::run([&] {
    // A stream over the bytes: endat reads from memory and no file is written.
    std::istringstream in(text);
    // This program has its own input_data type, not the magnetic2d one that fluxfield_flat fills.
    fluxfield_flat_voltage::input_data d;
    fluxfield_flat_voltage::endat(in, d);
  });
  return 0;
}
