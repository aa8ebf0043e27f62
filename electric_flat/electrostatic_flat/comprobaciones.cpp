/*
 * Checks the electrostatic boundary-condition reference lists for repeats and conflicts, and gives
 * a problem with no Dirichlet line a blocking point. comprueba prints the first problem found and
 * returns 0, or returns 1 when every check passes. blocking_node adds a zero potential at the last
 * vertex, counted through the supplied callback, only when no Dirichlet line exists. It also sets
 * the flags so the point is imposed.
 */
#include "comprobaciones.hpp"

#include <algorithm>
#include <iostream>
#include <span>
#include <string_view>

#include "mesh.hpp"
#include "module_convers.hpp"

namespace comprobaciones {
namespace {

bool contains(std::span<const int> list, int value) {
  return std::find(list.begin(), list.end(), value) != list.end();
}

// Each entry compared with the entries before it.
bool duplicated(std::span<const int> list, std::string_view message) {
  // Each entry is compared only with those before it, so the repeat is reported; for example, {3,
  // 5, 3} reports 3 at index 2.
  for (std::size_t i = 0; i < list.size(); ++i)
    if (contains(list.first(i), list[i])) {
      std::cout << message << ' ' << list[i] << std::endl;
      return true;
    }
  return false;
}

}  // namespace

int comprueba(const electrostatic_flat::input_data& data) {
  const auto& rec = data.rec;
  const std::span<const int> irefd = data.opt.irefd;
  const std::span<const int> irefn = data.opt.irefn;
  const std::span<const int> blofron = rec.blofron.referencia;
  const std::span<const int> neuman = rec.neuman.referencia;
  auto report = [](std::string_view message, int ref) {
    std::cout << message << ' ' << ref << std::endl;
    return 0;
  };

  // A function reference may repeat neither an earlier function reference nor any constant
  // reference. Neumann follows the same pattern below.
  for (std::size_t i = 0; i < irefd.size(); ++i) {
    if (contains(irefd.first(i), irefd[i]))
      return report("ERROR: duplicated reference in Dirichlet B.C. by function", irefd[i]);
    if (contains(blofron, irefd[i]))
      return report("ERROR: duplicated reference in Dirichlet B.C. (constant/function)", irefd[i]);
  }
  if (duplicated(blofron, "ERROR: duplicated reference in Dirichlet B.C. by constant")) return 0;
  for (std::size_t i = 0; i < irefn.size(); ++i) {
    if (contains(irefn.first(i), irefn[i]))
      return report("ERROR: duplicated reference in Neumann B.C. by function", irefn[i]);
    if (contains(neuman, irefn[i]))
      return report("ERROR: duplicated reference in Neumann B.C. (constant/function)", irefn[i]);
  }
  if (duplicated(neuman, "ERROR: duplicated reference in Neumann B.C. by constant")) return 0;
  constexpr std::string_view both = "ERROR: the same reference is used in Neumann and Dirichlet B.C.";
  // A reference in either Dirichlet list may appear in neither Neumann list.
  for (const std::span<const int> dirichlet : {irefd, blofron})
    for (const int ref : dirichlet)
      if (contains(irefn, ref) || contains(neuman, ref)) return report(both, ref);
  if (duplicated(rec.carvol.referencia, "ERROR: duplicated reference in surface source")) return 0;
  if (duplicated(rec.carcur.referencia, "ERROR: duplicated reference in line source")) return 0;
  return 1;
}

int blocking_node(electrostatic_flat::input_data& data, const vertex_count_source& vertex_count) {
  // Any Dirichlet line, by function or by constant, already fixes the potential, so 0 is returned
  // and the data stay unchanged.
  if (data.opt.nrd() > 0 || data.rec.blofron.numero() > 0) return 0;
  return assign_blocking_node(data, vertex_count);
}

int assign_blocking_node(electrostatic_flat::input_data& data, const vertex_count_source& vertex_count) {
  std::cout << "Neumann problem: assigning 0.0 to last vertex" << std::endl;
  int nver = 0;
  // A nonzero status becomes its mesh error text and a return of -1, with the data untouched.
  if (const int status = vertex_count(nver); status != 0) {
    std::cout << "Neumann problem: " << module_convers::trim(mesh::mesh_error_string(status))
              << std::endl;
    return -1;
  }
  if (nver <= 0) {
    std::cout << "Neumann problem: wrong number of vertices " << nver << std::endl;
    return -1;
  }
  auto& blopun = data.rec.blopun;
  // There must be room for one more point. The flags are set only after this check, so a failure
  // changes nothing.
  if (blopun.numero() >= static_cast<int>(derivados::const_block::capacity)) {
    std::cout << "Neumann problem: no room for one more blocking point (at most "
              << derivados::const_block::capacity << ")" << std::endl;
    return -1;
  }
  data.opt.iopblo = 1;
  data.opt.iopblo3 = 1;
  // Vertices are numbered from 1, so nver is the last vertex, and its potential 0.0 fixes the
  // pure-Neumann constant.
  blopun.append(nver, 0.0, "blocking points", "blocking_node");
  std::cout << "Neumann problem: assigned 0.0 to vertex " << nver << std::endl;
  return 1;
}

}  // namespace comprobaciones
