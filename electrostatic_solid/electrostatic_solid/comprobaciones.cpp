/*
 * Validates the boundary and source data of electrostatic_solid, sets the common function number
 * of each function record, and adds a blocking vertex when a problem has no Dirichlet data.
 * comprueba runs its checks in a fixed order and stops at the first failure; fail writes the
 * message, with the offending value where there is one, to standard output and returns false. The
 * blocking-vertex routines get the vertex count from a caller-supplied function, which is called
 * only when a vertex must actually be added. They change the options and blocking points only when
 * they return 1.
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

// Linear search; an empty list never contains the value.
bool contains(std::span<const int> list, int value) {
  return std::find(list.begin(), list.end(), value) != list.end();
}

bool fail(std::string_view message, int value) {
  std::cout << message << ' ' << value << std::endl;
  return false;
}

bool fail(std::string_view message) {
  std::cout << message << std::endl;
  return false;
}

// Valid source and boundary function numbers are 1..7, so 0 and 8 are both unknown.
bool unknown(int fun) { return fun < 1 || fun > 7; }

// The charge checks of one record: function numbers of function entries, then
// references against the earlier ones, entry by entry.
bool charges(const derivados3d::charge_block& block, const derivados3d::function_block& funs,
             std::string_view unknown_message, std::string_view duplicated_message) {
  const std::span<const int> refs = block.referencia;
  for (std::size_t i = 0; i < refs.size(); ++i) {
    // Kind 1 entries skip the function test; every other kind needs a known number at the same
    // index in funs.
    if (block.kind[i] != 1 && unknown(funs.fun[i])) return fail(unknown_message);
    // Only the earlier entries refs[0..i-1] are searched, so the second occurrence of a reference
    // is the one reported.
    if (contains(refs.first(i), refs[i])) return fail(duplicated_message, refs[i]);
  }
  return true;
}

}  // namespace

bool comprueba(const electrostatic_solid::input_data& data) {
  const auto& rec = data.rec;
  const std::span<const int> irefd = data.opt.irefd, irefn = data.opt.irefn;
  const std::span<const int> blofron = rec.blofron.referencia, neuman = rec.neuman.referencia;

  // All unknown functions are checked before any duplicate, so an unknown function is reported
  // ahead of a duplicate in any entry.
  for (std::size_t i = 0; i < irefd.size(); ++i)
    if (unknown(rec.dir.fun[i])) return fail("ERROR: unknown function in Dirichlet B.C.");
  for (std::size_t i = 0; i < irefd.size(); ++i) {
    if (contains(irefd.first(i), irefd[i]))
      return fail("ERROR: duplicated reference in Dirichlet B.C. by function", irefd[i]);
    // A reference given both by function and by constant also fails.
    if (contains(blofron, irefd[i]))
      return fail("ERROR: duplicated reference in Dirichlet B.C. (constant/function)", irefd[i]);
  }
  for (std::size_t i = 0; i < blofron.size(); ++i)
    if (contains(blofron.first(i), blofron[i]))
      return fail("ERROR: duplicated reference in Dirichlet B.C. by constant", blofron[i]);
  for (std::size_t i = 0; i < irefn.size(); ++i)
    if (unknown(rec.neu.fun[i])) return fail("ERROR: unknown function in Neumann B.C.");
  for (std::size_t i = 0; i < irefn.size(); ++i) {
    if (contains(irefn.first(i), irefn[i]))
      return fail("ERROR: duplicated reference in Neumann B.C. by function", irefn[i]);
    if (contains(neuman, irefn[i]))
      return fail("ERROR: duplicated reference in Neumann B.C. (constant/function)", irefn[i]);
  }
  for (std::size_t i = 0; i < neuman.size(); ++i)
    if (contains(neuman.first(i), neuman[i]))
      return fail("ERROR: duplicated reference in Neumann B.C. by constant", neuman[i]);
  constexpr std::string_view both = "ERROR: the same reference is used in Neumann and Dirichlet B.C.";
  // Each reference of either Dirichlet list is checked against both Neumann lists; for example, 3
  // in blofron and in irefn fails with value 3.
  for (const std::span<const int> dirichlet : {irefd, blofron})
    for (const int ref : dirichlet)
      if (contains(irefn, ref) || contains(neuman, ref)) return fail(both, ref);
  // Short-circuit order: volume, then surface, then line; the failing block has already written
  // its message.
  if (!charges(rec.carvol, rec.vol, "ERROR: unknown function in volume source",
               "ERROR: duplicated reference in volume source") ||
      !charges(rec.carsup, rec.sup, "ERROR: unknown function in surface source",
               "ERROR: duplicated reference in surface source") ||
      !charges(rec.carcur, rec.cur, "ERROR: unknown function in line source",
               "ERROR: duplicated reference in line source"))
    return false;
  // Permittivity functions allow only 1..3, unlike the 1..7 of sources and boundary conditions.
  for (const auto& e : rec.permirel.entries)
    if (e.iopermir == derivados3d::property_table3d::function && (e.fun < 1 || e.fun > 3))
      return fail("ERROR: permittivity function number out of range:", e.fun);
  return true;
}

void calculate_funs(electrostatic_solid::input_data& data) {
  auto& rec = data.rec;
  rec.dir.set_common(data.opt.irefd.size());
  rec.neu.set_common(data.opt.irefn.size());
  // Unlike the boundary records, the source records also hand over their entry kinds.
  rec.vol.set_common(rec.carvol.referencia.size(), &rec.carvol.kind);
  rec.sup.set_common(rec.carsup.referencia.size(), &rec.carsup.kind);
  rec.cur.set_common(rec.carcur.referencia.size(), &rec.carcur.kind);
}

int blocking_node(electrostatic_solid::input_data& data, const vertex_count_source& vertex_count) {
  // Any Dirichlet reference, by function or by constant, returns 0 without asking for the vertex
  // count.
  if (data.opt.nrd() > 0 || data.rec.blofron.numero() > 0) return 0;
  return assign_blocking_node(data, vertex_count);
}

int assign_blocking_node(electrostatic_solid::input_data& data, const vertex_count_source& vertex_count) {
  // Blocking points given with the data fix the level already.
  if (data.rec.blopun.numero() > 0) return 0;
  std::cout << "Neumann problem: assigning 0.0 to last vertex" << std::endl;
  int nver = 0;
  // A failed count returns -1 before any data change; the status is turned into the mesh's
  // message.
  if (const int status = vertex_count(nver); status != 0) {
    std::cout << "Neumann problem: " << module_convers::trim(mesh::mesh_error_string(status)) << std::endl;
    return -1;
  }
  if (nver <= 0) {
    std::cout << "Neumann problem: wrong number of vertices " << nver << std::endl;
    return -1;
  }
  // Both blocking options are turned on, and the last vertex is appended with the value 0.0.
  data.opt.iopblo = 1;
  data.opt.iopblo3 = 1;
  data.rec.blopun.append(std::vector<int>{nver}, 0.0, "blocking points", "blocking_node");
  std::cout << "Neumann problem: assigned 0.0 to vertex " << nver << std::endl;
  return 1;
}

}  // namespace comprobaciones
