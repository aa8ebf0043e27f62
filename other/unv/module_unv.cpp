/*
 * Drives the reading of a universal file. open_unv loads it into a line source, and read_unv
 * rewinds that source before each dataset search. It reads nodes (2411) into the last mesh,
 * elements (2412) into the mesh of their dimension, then groups (2467) when present. The nodes
 * move to the mesh of the highest element dimension found and the higher meshes are released.
 * create_vertex_data then numbers that mesh's vertices and copies their coordinates, and the line
 * source is emptied at the end.
 */
#include "module_unv.hpp"

#include <cerrno>
#include <cmath>
#include <fstream>
#include <iostream>
#include <vector>

#include "module_convers.hpp"
#include "module_dataset_2411.hpp"
#include "module_dataset_2412.hpp"
#include "module_dataset_2467.hpp"
#include "module_report.hpp"

namespace module_unv {
namespace {
// An absolute tolerance of 1000 machine epsilons, about 2.2e-13, on the third coordinate.
constexpr double eps = 1000.0 * 0x1p-52;
}

void open_unv(unv_file& unv, std::string_view filename) {
  // The name is cut to 260 characters before it is trimmed.
  unv.file_name = std::string(module_convers::trim(filename.substr(0, 260)));
  errno = 0;
  auto in = std::make_unique<std::ifstream>(unv.file_name, std::ios::binary);
  if (!*in) module_report::fail("unv/open, #" + module_convers::string_int(errno ? errno : 1));
  unv.lines = module_dataset::line_source(std::move(in));
}

int search_dataset_delimiter(unv_file& unv) {
  std::string_view line;
  while (true) {
    if (const int status = unv.lines.read_line(line); status != 0) return status;
    int value = 0;
    // Lines that are not an integer in their first columns are data of some dataset.
    if (module_dataset::int_field(line, 0, value) == 0 && value == -1) return 0;
  }
}

int search_dataset_type(unv_file& unv, int type) {
  while (true) {
    // Each pass takes a dataset's opening delimiter and number line; a dataset of another type is
    // skipped up to its closing delimiter. Example: when searching for 2411, a dataset numbered
    // 164 is passed over and the next -1 starts the search again.
    if (const int status = search_dataset_delimiter(unv); status != 0) return status;
    int number = 0;
    // A delimiter not followed by a readable number ends the run.
    if (const int status = module_dataset::read_ints(unv.lines, std::span<int>(&number, 1));
        status != 0)
      module_report::fail("unv/search_datast_type, #" + module_convers::string_int(status));
    if (number == type) return 0;
    if (const int status = search_dataset_delimiter(unv); status != 0) return status;
  }
}

void create_vertex_data(module_mesh::unv_mesh& mesh) {
  const auto nnod = static_cast<std::size_t>(mesh.nnod);
  const auto nel = static_cast<std::size_t>(mesh.nel);
  const auto lnv = static_cast<std::size_t>(mesh.lnv);
  const double* coords = mesh.node_coords.data();
  // node_coords holds three coordinates per column, so 3*l+2 is the third coordinate of column
  // l+1; a single node off the plane makes the mesh 3-D.
  for (std::size_t l = 0; l < nnod; ++l)
    if (std::abs(coords[3 * l + 2]) > eps) {
      mesh.dim = 3;
      break;
    }
  const auto dim = static_cast<std::size_t>(mesh.dim);
  mesh.mm.allocate(lnv, nel);
  if (mesh.lnn == mesh.lnv) {
    // Every node is a vertex: vertex numbers are the node labels.
    mesh.nver = mesh.nnod;
    for (std::size_t e = 1; e <= nel; ++e)
      for (std::size_t j = 1; j <= lnv; ++j) mesh.mm(j, e) = mesh.nn(j, e);
    mesh.z.allocate(dim, nnod);
    for (std::size_t v = 1; v <= nnod; ++v)
      for (std::size_t k = 1; k <= dim; ++k) mesh.z(k, v) = mesh.node_coords(k, v);
  } else {
    // Vertices are numbered by ascending label; mid-edge nodes get no vertex number.
    std::vector<int> node2vert(nnod + 1, 0);
    // Example: vertices in columns 1, 3 and 4 of five give node2vert {0,1,0,2,3,0} and nver 3;
    // columns of mid-edge nodes stay 0.
    for (std::size_t e = 1; e <= nel; ++e)
      for (std::size_t j = 1; j <= lnv; ++j)
        if (const int label = mesh.nn(j, e); label > 0) node2vert[static_cast<std::size_t>(label)] = 1;
    int nver = 0;
    for (auto& v : node2vert)
      if (v != 0) v = ++nver;
    mesh.nver = nver;
    for (std::size_t e = 1; e <= nel; ++e)
      for (std::size_t j = 1; j <= lnv; ++j)
        mesh.mm(j, e) = node2vert[static_cast<std::size_t>(mesh.nn(j, e))];
    mesh.z.allocate(dim, static_cast<std::size_t>(nver));
    for (std::size_t label = 1; label <= nnod; ++label)
      if (const int v = node2vert[label]; v > 0)
        for (std::size_t k = 1; k <= dim; ++k)
          mesh.z(k, static_cast<std::size_t>(v)) = mesh.node_coords(k, label);
  }
  std::cout << "Maximum detected dimension: " << mesh.dim << '\n';
}

void read_unv(unv_file& unv, fem::array1<module_mesh::unv_mesh>& m, int& maxdim) {
  using module_convers::string_int;
  // m must hold at least one mesh; n is the last one, into which the nodes are read.
  if (!m.allocated() || m.size() < 1) module_report::fail("unv/read, mesh(es) not allocated");
  const std::size_t n = m.size();
  // Every search starts from the top, so the datasets may stand in any order.
  unv.lines.rewind();
  if (search_dataset_type(unv, 2411) != 0) module_report::fail("unv/read, dataset 2411 not found");
  module_dataset_2411::read_2411(unv.lines, m(n));

  unv.lines.rewind();
  if (search_dataset_type(unv, 2412) != 0) module_report::fail("unv/read, dataset 2412 not found");
  module_dataset_2412::read_2412(unv.lines, m, maxdim);
  if (maxdim < 1) module_report::fail("unv/read, dataset 2412 holds no elements");

  const auto top = static_cast<std::size_t>(maxdim);
  if (top < n) {
    // The nodes were read into the last mesh; the mesh returned takes them over.
    m(top).node_coords = std::move(m(n).node_coords);
    m(top).node_defined = std::move(m(n).node_defined);
    m(top).node_labels = std::move(m(n).node_labels);
    m(top).nnod = m(n).nnod;
    // Meshes above maxdim are released; those below it are left as read.
    for (std::size_t d = top + 1; d <= n; ++d) module_mesh::dealloc_mesh(m(d));
  }
  auto& mesh = m(top);
  std::cout << "Detected FE of higher dimension: " << module_convers::trim(mesh.fe_name) << '\n';

  unv.lines.rewind();
  if (search_dataset_type(unv, 2467) == 0) {
    module_dataset_2467::read_2467(unv.lines, m, maxdim);
  } else {
    module_report::info("unv/read, dataset 2467 (gropus) not found");
    // Without groups the reference arrays are still allocated at full size, so the mesh has them
    // either way.
    const auto nel = static_cast<std::size_t>(mesh.nel);
    mesh.nrv.allocate(static_cast<std::size_t>(mesh.lnv), nel);
    mesh.nra.allocate(static_cast<std::size_t>(mesh.lne), nel);
    mesh.nrc.allocate(static_cast<std::size_t>(mesh.lnf), nel);
    mesh.nsd.allocate(nel);
  }

  // Runs after the groups, and dim may be raised to 3 here; the warning below depends on that
  // result.
  create_vertex_data(mesh);
  if (maxdim == 2 && mesh.dim == 3)
    module_report::info(
        "Triangles does not belong to XY plane: counter-clockwise orientation may not be ensured.");
  // Replacing the source with an empty one releases the file contents.
  unv.lines = module_dataset::line_source();
}

}  // namespace module_unv
