// The 3D text mesh reader with its cache (kernel3d::leema3d): a missing or bad cache
// is computed and stored in the file, so the input is written afresh every time.
#include "fuzz_support.hpp"
#include "malla_3dp1.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string file = fuzz_support::write_input("mesh.mfm", data, size);
  fuzz_support::run([&] {
    kernel3d::malla_3dp1 mesh;
    kernel3d::leema3d(file, kernel3d::mesh_form::text, mesh);
  });
  return 0;
}
