// The materials database, read by conduction_flat for a fixed data file (its
// "local.dat.xml" and "materials.dat.xml" in the working folder).
#include "fuzz_support.hpp"
#include "readers.hpp"

namespace {
const char* const case_file =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<menu name=\"Mesh\">\n<submenu name=\"Open\">\n"
    "<leaf name=\"Mesh file\" totalnum=\"1\">\n<element>\nmesh.mfm\n</element>\n</leaf>\n"
    "</submenu>\n</menu>\n"
    "<menu name=\"Materials file\">\n<submenu name=\"Open\">\n"
    "<leaf name=\"materialsDB\" totalnum=\"1\">\n<element>\nmaterials.dat.xml\n</element>\n</leaf>\n"
    "</submenu>\n</menu>\n"
    "<menu name=\"Properties\">\n<submenu name=\"Materials\">\n<struct name=\"Materials\">\n"
    "<leaf name=\"1\" totalnum=\"1\">\n<element>\nresistor\n</element>\n</leaf>\n"
    "<leaf name=\"2\" totalnum=\"1\">\n<element>\nWarm\n</element>\n</leaf>\n"
    "</struct>\n</submenu>\n</menu>\n";
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Written only on the first input, since the text never changes and the scratch folder lasts
  // until exit.
  static const std::string local = fuzz_support::write_input("local.dat.xml", case_file);
  // Rewritten on every input; its path is not needed, since readxml finds the database by its
  // fixed name in the working folder.
  fuzz_support::write_input("materials.dat.xml", data, size);
  fuzz_support::run([&] {
    // A fresh input_data for each run, so nothing read from an earlier input is left in it.
    conduction_flat::input_data d;
    conduction_flat::readxml(d);
  });
  return 0;
}
