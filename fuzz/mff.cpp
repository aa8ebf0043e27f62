// Text temperature files: the count they give must match the mesh's, so the count
// is tried as the file states it and as a fixed mesh of 4 vertices.
#include <cstdlib>

#include "fuzz_support.hpp"
#include "mesh_input.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const std::string file = fuzz_support::write_input("field.mff", text);
  const long stated = std::strtol(text.c_str(), nullptr, 10);
  for (const long nver : {4L, stated})
    fuzz_support::run([&] {
      fem::array1<double> teta;
      kernel2d::read_temperature(file, static_cast<int>(nver), teta);
    });
  return 0;
}
