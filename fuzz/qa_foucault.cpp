// The question/answer data file of the eddy-current library (endat), read as the planar
// and as the axisymmetric program reads it: their questions and checks differ.
#include <sstream>

#include "fuzz_support.hpp"
#include "readers.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  for (const bool axisymmetric : {false, true}) {
    fuzz_support::run([&] {
      std::istringstream in(text);
      eddy::input_data d;
      eddy::endat(in, "qa.dat", d, axisymmetric);
    });
  }
  return 0;
}
