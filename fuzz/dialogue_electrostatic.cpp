// The standard-input dialogue of electrostatic_flat (free_format::answers).
#include <sstream>

#include "fuzz_support.hpp"
#include "readers.hpp"

// The fuzz bytes become the whole answer text, read by endat as its input stream while output is
// muted.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  fuzz_support::run([&] {
    std::istringstream in(text);
    electrostatic_flat::input_data d;
    electrostatic_flat::endat(in, d);
  });
  return 0;
}
