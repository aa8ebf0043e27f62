#include "module_mesh.hpp"

#include <cerrno>
#include <fstream>

#include "module_convers.hpp"
#include "module_report.hpp"

namespace module_mesh {

void set_subelements(unv_mesh& mesh) {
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
  std::vector<bool>().swap(mesh.node_defined);
  mesh.nsd.deallocate();
  mesh.nel = 0;
  mesh.nver = 0;
}

std::string stringd(double x) { return module_convers::string_dbl(x); }

namespace {

// Values are gathered into lines of at most 255 characters, each value after a blank.
class line_writer {
 public:
  explicit line_writer(std::ofstream& out) : out_(out) {}
  void feed(std::string_view text) {
    const std::string adjusted = module_convers::adjustlt(text);
    const auto t = module_convers::trim(adjusted);
    if (line_.size() + 1 + t.size() > 255) empty();
    line_ += ' ';
    line_ += t;
  }
  void empty() {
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
  if (mesh.nnod != mesh.nver) feed_columns(mesh.nn);
  feed_columns(mesh.mm);
  if (mesh.dim > 2) feed_columns(mesh.nrc);
  if (mesh.dim > 1) feed_columns(mesh.nra);
  feed_columns(mesh.nrv);
  for (int v = 1; v <= mesh.nver; ++v)
    for (std::size_t k = 1; k <= mesh.z.extent1(); ++k)
      w.feed(stringd(mesh.z(k, static_cast<std::size_t>(v))));
  w.empty();
  for (int e = 1; e <= mesh.nel; ++e) w.feed(i(mesh.nsd(static_cast<std::size_t>(e))));
  w.empty();
}

}  // namespace module_mesh
