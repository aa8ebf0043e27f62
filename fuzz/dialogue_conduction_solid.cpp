// The standard-input dialogue of conduction_solid (endat3d).
#include <sstream>

#include "fuzz_support.hpp"
#include "readers.hpp"

// The fuzz bytes become the whole dialogue text, fed to endat3d as its input stream while output
// is muted.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  fuzz_support::run([&] {
    std::istringstream in(text);
    conduction_solid::input_data d;
    conduction_solid::endat3d(in, d);
  });
  return 0;
}
