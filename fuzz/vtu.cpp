// VTU files: every array the reader offers, then the temperature as the 2D programs
// read it (with the point count the file states).
#include "fuzz_support.hpp"
#include "lib_vtk_io_read.hpp"
#include "mesh_input.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  namespace vtk = lib_vtk_io_read;
  const std::string file = fuzz_support::write_input("field.vtu", data, size);
  int points = 0;
  fuzz_support::run([&] {
    int pieces = 0;
    if (vtk::vtk_ini_xml_read("Binary", file, "UnstructuredGrid", pieces) != 0) return;
    int nn = 0, nc = 0, components = 0;
    fem::array1<double> x, y, z, values;
    fem::array1<float> singles;
    fem::array1<int> connect, offset;
    fem::array1<std::int8_t> types;
    vtk::vtk_geo_xml_unst_r8_read(nn, nc, x, y, z);
    points = nn;
    vtk::vtk_con_xml_read(nc, connect, offset, types);
    vtk::vtk_var_xml_r8_read("node", nn, components, "Temperature", values);
    vtk::vtk_var_xml_r4_read("cell", nc, components, "Temperature", singles);
    vtk::vtk_end_xml_read();
  });
  fuzz_support::run([&] {
    fem::array1<double> teta;
    kernel2d::read_temperature(file, points, teta);
  });
  return 0;
}
