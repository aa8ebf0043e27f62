/*
 * Reads a universal file into the solver mesh arrays. readunv sets up reporting, gives the three
 * candidate meshes dimensions 1 to 3, lets module_unv read into them, and moves the arrays of the
 * mesh of dimension maxdim into the result. The second form checks that none of the caller's
 * arrays is allocated before any reading, then moves the result into them.
 */
#include "module_readunv.hpp"

#include <string>

#include "module_mesh.hpp"
#include "module_report.hpp"
#include "module_so_dependant.hpp"
#include "module_unv.hpp"

namespace module_readunv {

unv_arrays readunv(std::string_view filename) {
  module_so_dependant::set_so();
  module_report::set_report_level(1);

  // m(d) collects the elements of dimension d; read_unv ends the run when maxdim stays below 1, so
  // the index taken below is at least 1.
  fem::array1<module_mesh::unv_mesh> m(3);
  for (std::size_t d = 1; d <= 3; ++d) m(d).dim = static_cast<int>(d);
  module_unv::unv_file unv;
  module_unv::open_unv(unv, filename);
  int maxdim = 0;
  module_unv::read_unv(unv, m, maxdim);

  auto& mesh = m(static_cast<std::size_t>(maxdim));
  unv_arrays out;
  out.nel = mesh.nel;
  out.nnod = mesh.nnod;
  out.nver = mesh.nver;
  out.dim = mesh.dim;
  out.lnn = mesh.lnn;
  out.lnv = mesh.lnv;
  out.lne = mesh.lne;
  out.lnf = mesh.lnf;
  // nn grew in chunks while the file was read: keep its first nel columns.
  mesh.nn.resize(static_cast<std::size_t>(mesh.lnn), static_cast<std::size_t>(mesh.nel));
  out.nn = std::move(mesh.nn);
  out.mm = std::move(mesh.mm);
  out.nrc = std::move(mesh.nrc);
  out.nra = std::move(mesh.nra);
  out.nrv = std::move(mesh.nrv);
  out.z = std::move(mesh.z);
  out.nsd = std::move(mesh.nsd);
  return out;
}

void readunv(std::string_view filename, int& nel, int& nnod, int& nver, int& dim, int& lnn,
             int& lnv, int& lne, int& lnf, fem::array2<int>& nn, fem::array2<int>& mm,
             fem::array2<int>& nrc, fem::array2<int>& nra, fem::array2<int>& nrv,
             fem::array2<double>& z, fem::array1<int>& nsd) {
  // Each array is paired with its name, so the failure message names the one already allocated.
  const std::pair<const char*, bool> outputs[] = {
      {"nn", nn.allocated()},   {"mm", mm.allocated()}, {"nrc", nrc.allocated()},
      {"nra", nra.allocated()}, {"nrv", nrv.allocated()}, {"z", z.allocated()},
      {"nsd", nsd.allocated()}};
  for (const auto& [name, allocated] : outputs)
    if (allocated)
      module_report::fail(std::string("readunv/allocate (") + name + "), array already allocated");
  unv_arrays r = readunv(filename);
  nel = r.nel;
  nnod = r.nnod;
  nver = r.nver;
  dim = r.dim;
  lnn = r.lnn;
  lnv = r.lnv;
  lne = r.lne;
  lnf = r.lnf;
  nn = std::move(r.nn);
  mm = std::move(r.mm);
  nrc = std::move(r.nrc);
  nra = std::move(r.nra);
  nrv = std::move(r.nrv);
  z = std::move(r.z);
  nsd = std::move(r.nsd);
}

}  // namespace module_readunv
