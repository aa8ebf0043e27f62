// The question/answer data file of fluxfield_flat (endat).
#include <sstream>

#include "fuzz_support.hpp"
#include "readers.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  fuzz_support::run([&] {
    // The reader takes a stream, so the bytes are read from memory and no file is written.
    std::istringstream in(text);
    magnetic2d::input_data d;
    fluxfield_flat::endat(in, d);
  });
  return 0;
}
