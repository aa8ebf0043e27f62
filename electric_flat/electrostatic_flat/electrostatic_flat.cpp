#include "electrostatic_flat.hpp"

#include <array>
#include <cstdio>
#include <fstream>
#include <functional>
#include <optional>
#include <iostream>
#include <vector>

#include "comprobaciones.hpp"
#include "elements_2d.hpp"
#include "free_format.hpp"
#include "lib_vtk_io_read.hpp"
#include "mesh.hpp"
#include "module_convers.hpp"
#include "module_fem_extract_real.hpp"
#include "module_readunv.hpp"
#include "module_report.hpp"
#include "module_writevtu.hpp"
#include "plain_files.hpp"
#include "readers.hpp"

namespace electrostatic_flat {
namespace {

// The lower-cased text after the last "." of a name, without trailing blanks; empty
// optional when there is no ".".
std::optional<std::string> extension(std::string_view name) {
  const auto dot = name.rfind('.');
  if (dot == std::string_view::npos) return std::nullopt;
  return std::string(module_convers::trim(module_convers::lcase(name.substr(dot + 1))));
}

void read_unv(std::string_view fichma, kernel2d::malla_2dp1& mesh) {
  auto m = module_readunv::readunv(fichma);
  // The program solves on linear triangles in the plane; anything else would be read
  // out of its arrays' bounds.
  if (m.lnv != 3 || m.z.extent1() != 2)
    module_report::stop("The universal file does not hold a mesh of linear triangles: " +
                        std::string(fichma));
  mesh.nel = m.nel;
  mesh.nver = m.nver;
  mesh.mm = std::move(m.mm);
  mesh.nra = std::move(m.nra);
  mesh.nrv = std::move(m.nrv);
  mesh.z = std::move(m.z);
  mesh.nsd = std::move(m.nsd);
  kernel2d::check_vertex_numbers(mesh, fichma);
}

// The vertex count for the blocking vertex, from the mesh itself: the header of an mfm
// or mum file, or the loaded universal file.
int vertex_count(const input_data& data, kernel2d::malla_2dp1& mesh, bool& mesh_loaded,
                 int& nver) {
  const auto& fichma = data.files.fichma;
  const auto ext = extension(fichma);
  std::array<int, 3> head{};
  int status = 0;
  if (ext == "unv") {
    read_unv(fichma, mesh);
    mesh_loaded = true;
    nver = mesh.nver;
    return 0;
  }
  if (ext == "mum")
    status = mesh::mesh_read_array_unformatted(fichma, 3, head);
  else
    status = mesh::mesh_read_array_formatted(fichma, 3, head);
  nver = head[2];
  return status;
}

// A free-format line of numbers, each with the digits that give it back exactly.
std::ostream& numbers(std::ostream& out) {
  out.precision(17);
  return out;
}

void write_plain(const std::string& name, const std::function<void(std::ostream&)>& body) {
  std::ofstream out(name, std::ios::trunc);
  numbers(out);
  body(out);
  out.close();
  if (!out) {
    std::remove(name.c_str());
    module_report::stop("Error while writing " + name);
  }
}

}  // namespace

mesh_format format_of(std::string_view fichma) {
  const auto ext = extension(fichma);
  if (!ext) module_report::stop("Mesh file has not extension: unable to identify mesh format");
  if (*ext == "mfm") return mesh_format::mfm;
  if (*ext == "mum") return mesh_format::mum;
  if (*ext == "unv") return mesh_format::unv;
  module_report::stop("Unrecognized mesh file extension");
}

void read_data(std::span<const std::string> args, std::istream& dialogue, input_data& data) {
  if (args.empty())
    endat(dialogue, data);
  else
    readxml(args, data);
}

void check_data(input_data& data, kernel2d::malla_2dp1& mesh, bool& mesh_loaded) {
  if (comprobaciones::comprueba(data) != 1) {
    std::cout.flush();
    std::cerr << "Input data check failed" << std::endl;
    module_report::halt("Input data check failed");
  }
  std::cout << "Input data check passed" << std::endl;
  const int blocking = comprobaciones::blocking_node(
      data, [&](int& nver) { return vertex_count(data, mesh, mesh_loaded, nver); });
  if (blocking < 0) {
    std::cout.flush();
    std::cerr << "Error assigning blocking node" << std::endl;
    module_report::halt("Error assigning blocking node");
  }
}

void read_mesh(const input_data& data, kernel2d::malla_2dp1& mesh) {
  const auto& fichma = data.files.fichma;
  switch (format_of(fichma)) {
    case mesh_format::mfm:
      kernel2d::leema(mesh, fichma, 1, kernel2d::mesh_header::nel_nnod_nver);
      break;
    case mesh_format::mum:
      kernel2d::leema(mesh, fichma, 2, kernel2d::mesh_header::nel_nnod_nver);
      break;
    case mesh_format::unv:
      read_unv(fichma, mesh);
      break;
  }
}

void check_blocking_points(const input_data& data, const kernel2d::malla_2dp1& mesh) {
  for (const int v : data.rec.blopun.referencia)
    if (v < 1 || v > mesh.nver)
      module_report::stop("Blocking point at vertex " + module_convers::string_int(v) +
                          ", which is not in the mesh (1.." +
                          module_convers::string_int(mesh.nver) + ")");
}

void read_temperature(const input_data& data, const kernel2d::malla_2dp1& mesh,
                      fem::array1<double>& teta) {
  teta.deallocate();
  const auto& file = data.files.fichteta;
  const auto ext = extension(file);
  if (!ext) module_report::stop("Error (temperature): file has not extension");
  if (*ext == "mff") {
    std::ifstream in(file);
    free_format::reader read(in);
    int n = 0;
    if (!in.is_open() || read(n) != 0)
      module_report::stop("Error (temperature): unable to read " + file);
    if (n != mesh.nver) module_report::stop("Error (temperature): nverteta /= nver");
    in.clear();
    in.seekg(0);
    teta.allocate(static_cast<std::size_t>(n));
    std::vector<free_format::target> targets{&n};
    for (auto& v : teta) targets.emplace_back(&v);
    if (read.read(targets) != 0) module_report::stop("Error (temperature): unable to read " + file);
  } else if (*ext == "vtu") {
    std::cout << "Reading a VTU binary file for temperature..." << std::endl;
    int pieces = 0;
    if (lib_vtk_io_read::vtk_ini_xml_read("Binary", file, "UnstructuredGrid", pieces) != 0)
      module_report::stop("Error (temperature): unable open vtu file");
    if (pieces > 1) module_report::stop("Error (temperature): too many pieces");
    int count = 0, components = 0;
    if (lib_vtk_io_read::vtk_var_xml_r8_read("node", count, components, "Temperature", teta) != 0)
      module_report::stop("Error (temperature): unable to read pointdata");
    if (count != mesh.nver || teta.size() < static_cast<std::size_t>(mesh.nver))
      module_report::stop("Error (temperature): nverteta /= nver");
    if (lib_vtk_io_read::vtk_end_xml_read() != 0) module_report::stop("Error (temperature): close");
  } else {
    module_report::stop("Unrecognized temp. file extension");
  }
}

void solve(const input_data& data, const kernel2d::malla_2dp1& mesh, electros_2d::solver& state) {
  kernel2d::build_profile(state.system, mesh);
  kernel2d::alloc_matrix(state.system);
  electrostatica(data, mesh, state);
  kernel2d::ef(mesh, state.sol, state.e);
}

void write_results(const input_data& data, const kernel2d::malla_2dp1& mesh,
                   const electros_2d::solver& state) {
  const std::string fichsol(module_convers::trim(data.files.fichsol));
  const std::string fiche(module_convers::trim(data.files.fichelectricfield));
  const auto nel = static_cast<std::size_t>(mesh.nel);
  const auto nver = static_cast<std::size_t>(mesh.nver);

  kernel2d::wrtcmp(state.sol, mesh.nver, fichsol);
  module_writevtu::writevtu(mesh.nel, mesh.nver, mesh.mm, mesh.z, "triangle",
                            state.sol.span().first(nver), "Potential (V)", "scalar", "node",
                            fichsol + ".vtu");
  kernel2d::wrtcmpv(state.e, mesh.nel, fiche);
  fem::array1<double> evtu(2 * nel);
  for (std::size_t k = 1; k <= nel; ++k) {
    evtu(2 * k - 1) = state.e(1, k);
    evtu(2 * k) = state.e(2, k);
  }
  fem::array1<double> field;
  module_fem_extract_real::cell2node_real(mesh.nver, mesh.mm, evtu.span(), field);
  module_writevtu::writevtu(mesh.nel, mesh.nver, mesh.mm, mesh.z, "triangle", field.span(),
                            "Electric field (V/m)", "vector", "node", fiche + ".vtu");

  write_plain("p.dat", [&](std::ostream& out) {
    for (std::size_t v = 1; v <= nver; ++v) out << mesh.z(1, v) << ' ' << mesh.z(2, v) << '\n';
  });
  write_plain("t.dat", [&](std::ostream& out) {
    for (std::size_t k = 1; k <= nel; ++k)
      out << mesh.mm(1, k) << ' ' << mesh.mm(2, k) << ' ' << mesh.mm(3, k) << ' '
          << mesh.nsd(k) << '\n';
  });
  write_plain("u.dat", [&](std::ostream& out) {
    for (std::size_t v = 1; v <= nver; ++v) out << state.sol(v) << '\n';
  });
}

void run(std::span<const std::string> args, std::istream& dialogue) {
  input_data data;
  kernel2d::malla_2dp1 mesh;
  electros_2d::solver state;
  bool mesh_loaded = false;

  read_data(args, dialogue, data);
  check_data(data, mesh, mesh_loaded);
  if (!mesh_loaded) read_mesh(data, mesh);
  check_blocking_points(data, mesh);
  kernel2d::alloc_after_mesh(mesh.nver, state.b, state.sol);
  if (data.opt.iopteta == 1) read_temperature(data, mesh, state.teta);
  solve(data, mesh, state);
  write_results(data, mesh, state);
}

void run(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  run(args, std::cin);
}

}  // namespace electrostatic_flat
