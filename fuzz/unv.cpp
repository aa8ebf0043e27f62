// Universal files, read as the 2D programs read them (the reader, then the check that
// the mesh is of linear triangles).
#include "fuzz_support.hpp"
#include "mesh_input.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string file = fuzz_support::write_input("mesh.unv", data, size);
  fuzz_support::run([&] {
    kernel2d::malla_2dp1 m;
    kernel2d::read_mesh(file, m, kernel2d::mesh_header::nel_nver);
  });
  return 0;
}
