// Text mesh files: the mesh library's reader and the 2D kernel's.
#include "fuzz_support.hpp"
#include "mesh.hpp"
#include "mesh_input.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string file = fuzz_support::write_input("mesh.mfm", data, size);
  // The mesh library's reader gets a message string to report into.
  fuzz_support::run([&] {
    mesh::mfm_mesh m;
    std::string message;
    mesh::mesh_read(file, m, &message);
  });
  // The kernel reader is tried with both header layouts. Each run is separate, so a stop under one
  // layout does not skip the other.
  for (const auto header : {kernel2d::mesh_header::nel_nver, kernel2d::mesh_header::nel_nnod_nver})
    fuzz_support::run([&] {
      kernel2d::malla_2dp1 m;
      kernel2d::read_mesh(file, m, header);
    });
  return 0;
}
