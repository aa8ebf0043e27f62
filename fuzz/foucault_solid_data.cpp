// The XML data file of foucault_solid (its materials database is whatever file the
// data names in the working folder).
#include "fuzz_support.hpp"
#include "readers.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string file = fuzz_support::write_input("case.dat.xml", data, size);
  fuzz_support::run([&] {
    globales::state g;
    const std::string args[] = {"-xml", file};
    readxml_mod::readxml(args, g);
  });
  return 0;
}
