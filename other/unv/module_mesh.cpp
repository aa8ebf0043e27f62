/*
 * Holds the per-dimension mesh helpers: the local edge and face tables of the supported element
 * types, the node store filled from dataset 2411, and an mfm text writer. set_nodes stores columns
 * either equal to labels or in the order of a sorted label list, and node_column turns a label
 * into its column under either layout. open_mesh creates the output file; write_mesh reopens it
 * and writes the header, the element arrays, the coordinates and the element references.
 */
#include "module_mesh.hpp"

#include <algorithm>
#include <cerrno>
#include <fstream>
#include <numeric>

#include "module_cells.hpp"

#include "module_convers.hpp"
#include "module_report.hpp"

namespace module_mesh {

void set_subelements(unv_mesh& mesh) {
  // Each list gives the local vertices of one edge or face in turn, e.g. a triangle's edges 1-2,
  // 2-3, 3-1; the column count is the list length divided by rows.
  auto fill = [](fem::array2<int>& a, std::size_t rows, std::initializer_list<int> values) {
    a.allocate(rows, values.size() / rows);
    std::copy(values.begin(), values.end(), a.data());
  };
  if (mesh.dim == 1) {
    fill(mesh.edge_vertices, 2, {1, 2});
    mesh.face_vertices.deallocate();
  } else if (mesh.lnv == 3 && mesh.lne == 3) {
    fill(mesh.edge_vertices, 2, {1, 2, 2, 3, 3, 1});
    mesh.face_vertices.deallocate();
  } else if (mesh.lnv == 4 && mesh.lne == 6 && mesh.lnf == 4) {
    fill(mesh.edge_vertices, 2, {1, 2, 2, 3, 3, 1, 1, 4, 2, 4, 3, 4});
    fill(mesh.face_vertices, 3, {1, 3, 2, 1, 4, 3, 1, 2, 4, 2, 3, 4});
  } else {
    // Only segments, triangles and tetrahedra have tables; any other type ends the run.
    module_report::fail("mesh/set_subelements, this type of FE is not implemented");
  }
}

void dealloc_mesh(unv_mesh& mesh) {
  mesh.nn.deallocate();
  mesh.mm.deallocate();
  mesh.nrc.deallocate();
  mesh.nra.deallocate();
  mesh.nrv.deallocate();
  mesh.z.deallocate();
  mesh.node_coords.deallocate();
  // Swapping with empty vectors frees their storage; dim, the element-type counts and nnod are
  // left as they are.
  std::vector<bool>().swap(mesh.node_defined);
  std::vector<int>().swap(mesh.node_labels);
  mesh.nsd.deallocate();
  mesh.nel = 0;
  mesh.nver = 0;
}

std::string stringd(double x) { return module_convers::string_dbl(x); }

void set_nodes(unv_mesh& mesh, const std::vector<int>& labels, const std::vector<double>& xyz) {
  const std::size_t count = labels.size();
  const int largest = count == 0 ? 0 : *std::max_element(labels.begin(), labels.end());
  std::vector<int>().swap(mesh.node_labels);
  // Dense case: a label is its own column, unset columns keep zero coordinates and node_defined
  // false, and a repeated label is overwritten by its later entry.
  if (module_cells::in_proportion(static_cast<std::size_t>(largest), count)) {
    const auto n = static_cast<std::size_t>(largest);
    mesh.node_coords.allocate(3, n, 0.0);
    mesh.node_defined.assign(n + 1, false);
    for (std::size_t i = 0; i < count; ++i) {
      const auto col = static_cast<std::size_t>(labels[i]);
      for (std::size_t k = 0; k < 3; ++k) mesh.node_coords(k + 1, col) = xyz[3 * i + k];
      mesh.node_defined[col] = true;
    }
    mesh.nnod = largest;
    return;
  }
  // Ascending labels; stable, so that the last entry of a label is the one kept.
  std::vector<std::size_t> order(count);
  std::iota(order.begin(), order.end(), std::size_t{0});
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return labels[a] < labels[b]; });
  std::vector<std::size_t> kept;
  for (const std::size_t i : order) {
    // Example: labels {7,3,7} sort to entries 1,0,2; entry 2 replaces entry 0 in the run of 7, so
    // columns 1 and 2 take labels 3 and 7 with the coordinates of entries 1 and 2.
    if (!kept.empty() && labels[kept.back()] == labels[i])
      kept.back() = i;
    else
      kept.push_back(i);
  }
  mesh.node_coords.allocate(3, kept.size());
  for (std::size_t c = 0; c < kept.size(); ++c) {
    mesh.node_labels.push_back(labels[kept[c]]);
    for (std::size_t k = 0; k < 3; ++k) mesh.node_coords(k + 1, c + 1) = xyz[3 * kept[c] + k];
  }
  mesh.node_defined.assign(kept.size() + 1, true);
  mesh.node_defined[0] = false;
  mesh.nnod = static_cast<int>(kept.size());
}

int node_column(const unv_mesh& mesh, int label) {
  if (label < 1) return 0;
  if (mesh.node_labels.empty()) {
    // node_defined has nnod + 1 entries here, so the range check must come before the lookup.
    if (label > mesh.nnod || !mesh.node_defined[static_cast<std::size_t>(label)]) return 0;
    return label;
  }
  const auto it = std::lower_bound(mesh.node_labels.begin(), mesh.node_labels.end(), label);
  if (it == mesh.node_labels.end() || *it != label) return 0;
  // With labels {3,7}, label 7 gives column 2 and label 5 gives 0.
  return static_cast<int>(it - mesh.node_labels.begin()) + 1;
}

namespace {

// Values are gathered into lines of at most 255 characters, each value after a blank.
class line_writer {
 public:
  explicit line_writer(std::ofstream& out) : out_(out) {}
  void feed(std::string_view text) {
    const std::string adjusted = module_convers::adjustlt(text);
    const auto t = module_convers::trim(adjusted);
    // A value that would take the line past 255 characters starts a new one; every line begins
    // with a blank.
    if (line_.size() + 1 + t.size() > 255) empty();
    line_ += ' ';
    line_ += t;
  }
  void empty() {
    // Writes the line even when it holds nothing.
    out_ << line_ << '\n';
    line_.clear();
  }

 private:
  std::ofstream& out_;
  std::string line_;
};

}  // namespace

void open_mesh(unv_mesh& mesh, std::string_view filename) {
  mesh.file_name = std::string(filename.substr(0, 260));
  errno = 0;
  std::ofstream out(mesh.file_name, std::ios::trunc);
  // A failed open may leave errno at 0, so 1 is reported in that case.
  if (!out) module_report::fail("mesh/open, #" + module_convers::string_int(errno ? errno : 1));
}

void write_mesh(unv_mesh& mesh) {
  std::ofstream out(mesh.file_name, std::ios::trunc);
  if (!out) module_report::fail("mesh/open, #" + module_convers::string_int(errno ? errno : 1));
  line_writer w(out);
  auto i = [](long long v) { return module_convers::string_int(v); };
  for (const int v : {mesh.nel, mesh.nnod, mesh.nver, mesh.dim, mesh.lnn, mesh.lnv, mesh.lne,
                      mesh.lnf})
    w.feed(i(v));
  w.empty();
  auto feed_columns = [&](const fem::array2<int>& a) {
    for (int e = 1; e <= mesh.nel; ++e)
      for (std::size_t k = 1; k <= a.extent1(); ++k) w.feed(i(a(k, static_cast<std::size_t>(e))));
  };
  // nn is written only when nodes and vertices differ in number, nrc only for dim 3 and nra only
  // for dim 2 or more.
  if (mesh.nnod != mesh.nver) feed_columns(mesh.nn);
  feed_columns(mesh.mm);
  if (mesh.dim > 2) feed_columns(mesh.nrc);
  if (mesh.dim > 1) feed_columns(mesh.nra);
  feed_columns(mesh.nrv);
  // The coordinates continue on the same lines as the element arrays; only nsd gets lines of its
  // own.
  for (int v = 1; v <= mesh.nver; ++v)
    for (std::size_t k = 1; k <= mesh.z.extent1(); ++k)
      w.feed(stringd(mesh.z(k, static_cast<std::size_t>(v))));
  w.empty();
  for (int e = 1; e <= mesh.nel; ++e) w.feed(i(mesh.nsd(static_cast<std::size_t>(e))));
  w.empty();
}

}  // namespace module_mesh
