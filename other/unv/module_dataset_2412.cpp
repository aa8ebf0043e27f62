/*
 * Reads element records into one mesh per dimension. Each record's descriptor id picks its node
 * counts from module_fe_db, and the first element of a dimension fixes the counts of m(d). Node
 * labels are turned into node columns of the node mesh m(m.size()), put in local order and
 * positive orientation by reorder_nodes, and appended as a column of nn. Each element is
 * registered with module_cells for the group reader, and module_cells::finish is called once the
 * delimiter is reached.
 */
#include "module_dataset_2412.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

#include "module_cells.hpp"
#include "module_convers.hpp"
#include "module_fe_db.hpp"
#include "module_report.hpp"

namespace module_dataset_2412 {
namespace {

// Two points closer than this (in the maximum norm) are the same point.
constexpr double eps = 1000.0 * 0x1p-52;

// The largest node count in module_fe_db, 10 for the parabolic tetrahedron; it sizes the
// per-element arrays.
constexpr std::size_t max_nodes = 10;

double distance(const double* a, const double* b) {
  return std::max({std::abs(a[0] - b[0]), std::abs(a[1] - b[1]), std::abs(a[2] - b[2])});
}

// Distance from p to the midpoint of a and b.
double off_midpoint(const double* a, const double* b, const double* p) {
  double d = 0.0;
  for (int k = 0; k < 3; ++k) d = std::max(d, std::abs((a[k] + b[k]) / 2.0 - p[k]));
  return d;
}

// Ends the run on an element code the table lacks, with the way in: the codes a mesh
// generator writes for lines and triangles are rewritten by scripts/convert-unv; any
// other element has no counterpart here.
[[noreturn]] void unknown_descriptor(int id, int label, long long line) {
  using module_convers::string_int;
  const bool convertible = id == 21 || id == 24 || id == 91 || id == 92;
  module_report::fail("dataset_2412/read, fe descriptor id " + string_int(id) + " not implemented (element label " +
                      string_int(label) + " on line " + string_int(line) + "): " +
                      (convertible ? "a mesh generator's code; convert the file with scripts/convert-unv"
                                   : "the reader takes 11, 22 (lines), 41, 42 (triangles), 111, 118 (tetrahedra)") +
                      " (docs/formats.md, \"Universal file (.unv)\")");
}

}  // namespace

void check_and_set(module_mesh::unv_mesh& mesh, std::string_view name, int value) {
  int* count = name == "LNN"   ? &mesh.lnn
               : name == "LNV" ? &mesh.lnv
               : name == "LNE" ? &mesh.lne
               : name == "LNF" ? &mesh.lnf
                               : nullptr;
  if (count == nullptr) return;
  // A count of 0 or less means not yet set, so the first element of a dimension fixes it. For
  // example, a 41 triangle (3 nodes) followed by a 42 triangle (6 nodes) in the same mesh ends the
  // run.
  if (*count <= 0) {
    *count = value;
  } else if (*count != value) {
    module_report::fail("dataset_2412/read/check_and_set, " + std::string(name) +
                        " mesh differs from Field6");
  }
}

bool reorder_nodes(const module_mesh::unv_mesh& node_mesh, const module_mesh::unv_mesh& mesh,
                   std::span<int> nodes) {
  const double* coords = node_mesh.node_coords.data();
  // Takes a node column (1-based, as read_2412 has converted the labels) to its three coordinates
  // in node_coords.
  auto P = [coords](int label) { return coords + 3 * static_cast<std::size_t>(label - 1); };
  const auto lnn = static_cast<std::size_t>(mesh.lnn);
  const auto lnv = static_cast<std::size_t>(mesh.lnv);

  // Only quadratic elements, with more nodes than vertices, need their nodes sorted; linear ones
  // go straight to the orientation check.
  if (lnn != lnv) {
    std::array<int, max_nodes> slot{};
    std::array<bool, max_nodes> is_vertex{};
    std::size_t nv = 0;
    // A node is a vertex unless it is the midpoint of two other distinct nodes.
    for (std::size_t i = 0; i < lnn && nv < lnv; ++i) {
      bool mid = false;
      for (std::size_t j = 0; j < lnn && !mid; ++j) {
        if (j == i) continue;
        for (std::size_t k = j + 1; k < lnn; ++k) {
          if (k == i) continue;
          if (distance(P(nodes[j]), P(nodes[k])) > eps &&
              off_midpoint(P(nodes[j]), P(nodes[k]), P(nodes[i])) < eps) {
            mid = true;
            break;
          }
        }
      }
      if (!mid) {
        slot[nv++] = nodes[i];
        is_vertex[i] = true;
      }
    }
    // Too few non-midpoint nodes means the nodes cannot be sorted, and the labels are left as
    // read.
    if (nv < lnv) return false;
    // Each other node goes to the slot of the first edge whose midpoint it is.
    const std::size_t nedges = mesh.edge_vertices.extent2();
    for (std::size_t i = 0; i < lnn; ++i) {
      if (is_vertex[i]) continue;
      bool placed = false;
      for (std::size_t e = 1; e <= nedges; ++e) {
        const auto a = static_cast<std::size_t>(mesh.edge_vertices(1, e));
        const auto b = static_cast<std::size_t>(mesh.edge_vertices(2, e));
        if (off_midpoint(P(slot[a - 1]), P(slot[b - 1]), P(nodes[i])) < eps) {
          if (lnv + e > lnn) return false;
          slot[lnv + e - 1] = nodes[i];
          placed = true;
          break;
        }
      }
      if (!placed) return false;
    }
    // Two nodes on one edge leave another edge without its node.
    if (std::any_of(slot.begin(), slot.begin() + static_cast<std::ptrdiff_t>(lnn),
                    [](int s) { return s == 0; }))
      return false;
    std::copy_n(slot.begin(), lnn, nodes.begin());
  }

  // The z part of the cross product of the first two edges is negative for a triangle in clockwise
  // order in the xy-plane. Swapping vertices 2 and 3, and for six nodes the nodes in slots 4 and
  // 6, reverses that order. A zero product leaves the nodes unchanged.
  if (mesh.dim == 2 && mesh.lnv == 3 && mesh.lne == 3) {
    const double* p1 = P(nodes[0]);
    const double* p2 = P(nodes[1]);
    const double* p3 = P(nodes[2]);
    const double cross = (p2[0] - p1[0]) * (p3[1] - p1[1]) - (p2[1] - p1[1]) * (p3[0] - p1[0]);
    if (cross < 0.0) {
      std::swap(nodes[1], nodes[2]);
      if (lnn == 6) std::swap(nodes[3], nodes[5]);
    }
  } else if (mesh.dim == 3 && mesh.lnv == 4 && mesh.lne == 6 && mesh.lnf == 4) {
    const double* p1 = P(nodes[0]);
    double a[3], b[3], c[3];
    for (int k = 0; k < 3; ++k) {
      a[k] = P(nodes[1])[k] - p1[k];
      b[k] = P(nodes[2])[k] - p1[k];
      c[k] = P(nodes[3])[k] - p1[k];
    }
    const double det = a[0] * (b[1] * c[2] - b[2] * c[1]) - a[1] * (b[0] * c[2] - b[2] * c[0]) +
                       a[2] * (b[0] * c[1] - b[1] * c[0]);
    if (det < 0.0) {
      std::swap(nodes[1], nodes[2]);
      if (lnn == 10) {
        std::swap(nodes[4], nodes[6]);
        std::swap(nodes[8], nodes[9]);
      }
    }
  }
  return true;
}

void read_2412(module_dataset::line_source& in, fem::array1<module_mesh::unv_mesh>& m,
               int& maxdim) {
  using module_convers::string_int;
  maxdim = 0;
  // The descriptor table is rebuilt each time, before any lookup below.
  module_fe_db::fe_db_init();
  // m(1) to m(3) take the elements by dimension and the last mesh holds the nodes, so at least
  // three meshes are needed.
  if (!m.allocated() || m.size() < 3) module_report::fail("dataset_2412/read, mesh(es) not allocated");
  // Clears labels left from an earlier file before any are added.
  module_cells::reset();
  const module_mesh::unv_mesh& node_mesh = m(m.size());
  auto read_error = [](int status) { module_report::fail("dataset_2412/read, #" + string_int(status)); };

  while (!module_dataset::is_dataset_delimiter(in, true)) {
    std::array<int, 6> record{};
    if (const int status = module_dataset::read_ints(in, record); status != 0) read_error(status);
    const int label = record[0];
    const int id = record[1];
    const auto& fe = module_fe_db::fe_db(id);
    // Unknown ids and ids out of range give a descriptor with an empty description.
    if (fe.description.empty()) unknown_descriptor(id, label, in.line());
    const std::string context = "dataset_2412/read (element label " + string_int(label) + "), ";
    if (label < 1) module_report::fail(context + "labels must be positive");
    const int d = fe.dim;
    maxdim = std::max(maxdim, d);
    auto& mesh = m(static_cast<std::size_t>(d));
    check_and_set(mesh, "LNN", fe.lnn);
    check_and_set(mesh, "LNV", fe.lnv);
    check_and_set(mesh, "LNE", fe.lne);
    check_and_set(mesh, "LNF", fe.lnf);
    // The subelement tables are built once per mesh, after its counts are set, because
    // reorder_nodes reads edge_vertices.
    if (!mesh.edge_vertices.allocated()) module_mesh::set_subelements(mesh);
    if (mesh.fe_name != fe.description) mesh.fe_name = fe.description;
    // Beam elements have one extra line of three integers before their node labels; it is read
    // only to get past it.
    if (fe.has_beam_record == 1) {
      std::array<int, 3> beam{};
      if (const int status = module_dataset::read_ints(in, beam); status != 0) read_error(status);
    }
    std::array<int, max_nodes> nodes{};
    const auto lnn = static_cast<std::size_t>(mesh.lnn);
    const std::span<int> labels(nodes.data(), lnn);
    // Node labels come 8 to a line, so a 10-node tetrahedron takes a line of 8 and a line of 2.
    if (const int status = module_dataset::read_ints(in, labels, 8); status != 0) read_error(status);
    for (int& n : labels) {
      const int column = module_mesh::node_column(node_mesh, n);
      if (column == 0)
        module_report::fail(context + "node label " + string_int(n) + " not defined in dataset 2411");
      n = column;
    }
    if (!reorder_nodes(node_mesh, mesh, labels))
      module_report::fail(context + "mid-edge nodes do not lie on the midpoints of the element edges");
    // The new element goes in column nel + 1 (1-based), and its index within the mesh is passed to
    // module_cells.
    const auto col = static_cast<std::size_t>(mesh.nel) + 1;
    module_mesh::reserve_column(mesh.nn, lnn, col);
    std::copy(labels.begin(), labels.end(), mesh.nn.column(col).begin());
    mesh.nel += 1;
    module_cells::add(label, d, mesh.nel);
  }
  module_cells::finish();
}

}  // namespace module_dataset_2412
