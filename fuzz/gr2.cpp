// The GR2 file of an H-B curve, as a material of the magnetic programs names it.
#include "fuzz_support.hpp"
#include "material_input.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string file = fuzz_support::write_input("curve.gr2", data, size);
  fuzz_support::run([&] { magnetic2d::read_gr2_curve(file); });
  return 0;
}
