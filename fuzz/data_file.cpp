// The XML data file, read by electrostatic_flat with a fixed materials database.
#include "fuzz_support.hpp"
#include "readers.hpp"

namespace {
// A fixed database with two materials. Air has a constant isotropic relative permittivity, and
// Warm gives it as a temperature-dependent table, so a data file may name either kind.
const char* const materials =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<menu name=\"Materials database\">\n<submenu name=\"Open\">\n<struct name=\"Materials\">\n"
    "<struct name=\"Air\">\n<struct name=\"Relative permittivity\">\n<struct name=\"A constant\">\n"
    "<leaf name=\"Isotropic\" type=\"float\" totalnum=\"1\">\n<element>\n1.0\n</element>\n</leaf>\n"
    "</struct>\n</struct>\n</struct>\n"
    "<struct name=\"Warm\">\n<struct name=\"Relative permittivity\">\n"
    "<struct name=\"A temperature dependant table\">\n<struct name=\"Isotropic\">\n"
    "<leaf name=\"Temperatures\" type=\"float\" totalnum=\"2\">\n<element>\n0 100\n</element>\n</leaf>\n"
    "<leaf name=\"Values\" type=\"float\" totalnum=\"2\">\n<element>\n2 6\n</element>\n</leaf>\n"
    "</struct>\n</struct>\n</struct>\n</struct>\n"
    "</struct>\n</submenu>\n</menu>\n";
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Static, so the database file is written once per process. Each input overwrites case.dat.xml
  // in the same scratch folder.
  static const std::string database = fuzz_support::write_input("materials.dat.xml", materials);
  const std::string file = fuzz_support::write_input("case.dat.xml", data, size);
  // fuzz_support::run mutes standard output and error, runs the reader, and then closes XML units
  // 10 to 999 and the VTU reader. This lets the next input start from the same state.
  fuzz_support::run([&] {
    electrostatic_flat::input_data d;
    const std::string args[] = {"-xml", file};
    electrostatic_flat::readxml(args, d);
  });
  return 0;
}
