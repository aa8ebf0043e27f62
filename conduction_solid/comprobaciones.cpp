/*
 * Checks the boundary-condition and source records of the conduction input, and sets the common
 * function number of each function record. Each condition is bundled as its by-function reference
 * list, its function record and its by-constant reference list. check tests one bundle on its own,
 * apart tests a pair, and comprueba runs all of them before the volume sources and the
 * conductivity entries, returning at the first failure. Every failure goes through fail, which
 * prints and returns false, so the results can simply be chained with && and ||.
 */
#include "comprobaciones.hpp"

#include <algorithm>
#include <iostream>
#include <span>
#include <string>
#include <string_view>

namespace comprobaciones {
namespace {

bool contains(std::span<const int> list, int value) {
  return std::find(list.begin(), list.end(), value) != list.end();
}

// Writes the message, or in the second form the message, a space and the value, to standard output
// with a flush, then returns false so that a check can write return fail(...).
bool fail(std::string_view message) {
  std::cout << message << std::endl;
  return false;
}

bool fail(std::string_view message, int value) {
  std::cout << message << ' ' << value << std::endl;
  return false;
}

// One condition given by function (refs with their function numbers) and by constant.
struct condition {
  std::string_view name;
  std::span<const int> by_function;
  // This is held by reference, so a condition is valid only while the input_data it was built from
  // is alive; comprueba builds its conditions as locals.
  const derivados3d::function_block& funs;
  std::span<const int> by_constant;
};

// funs.fun is read at the same positions as by_function, so it needs at least that many entries;
// only function number 1 is accepted.
bool check(const condition& c) {
  const std::string name(c.name);
  for (std::size_t i = 0; i < c.by_function.size(); ++i)
    if (c.funs.fun[i] != 1) return fail("ERROR: unknown function in " + name);
  for (std::size_t i = 0; i < c.by_function.size(); ++i) {
    // first(i) is the prefix before position i, so a repeat is caught at its second occurrence:
    // {4, 7, 4} fails at i = 2 with the value 4.
    if (contains(c.by_function.first(i), c.by_function[i]))
      return fail("ERROR: duplicated reference in " + name + " by function", c.by_function[i]);
    if (contains(c.by_constant, c.by_function[i]))
      return fail("ERROR: duplicated reference in " + name + " (constant/function)", c.by_function[i]);
  }
  for (std::size_t i = 0; i < c.by_constant.size(); ++i)
    if (contains(c.by_constant.first(i), c.by_constant[i]))
      return fail("ERROR: duplicated reference in " + name + " by constant", c.by_constant[i]);
  return true;
}

// A reference of condition a that condition b also names.
bool apart(const condition& a, const condition& b) {
  // Checking one direction is enough, because a reference shared by a and b is found whichever
  // side is scanned; the order of the pair only sets the order of the names in the message.
  for (const std::span<const int> refs : {a.by_function, a.by_constant})
    for (const int ref : refs)
      if (contains(b.by_function, ref) || contains(b.by_constant, ref))
        return fail("ERROR: the same reference is used in " + std::string(a.name) + " and " + std::string(b.name),
                    ref);
  return true;
}

}  // namespace

bool comprueba(const conduction_solid::input_data& data) {
  const auto& rec = data.rec;
  const condition dirichlet{"Dirichlet B.C.", data.opt.irefd, rec.dir, rec.blofron.referencia};
  const condition neumann{"Neumann B.C.", data.opt.irefn, rec.neu, rec.neuman.referencia};
  const condition intensity{"Neumann B.C. intensity", data.cur.irefi, rec.intf, rec.inten.referencia};
  // Each condition is checked alone first and then in pairs, so a repeat within one condition is
  // reported before a reference shared between conditions.
  if (!check(dirichlet) || !check(neumann) || !check(intensity)) return false;
  if (!apart(neumann, dirichlet) || !apart(intensity, dirichlet) || !apart(intensity, neumann)) return false;
  const std::span<const int> sources = rec.carvol.referencia;
  for (std::size_t i = 0; i < sources.size(); ++i) {
    // vol.fun is indexed by the position of the source in carvol, and the function number is
    // tested only for sources whose kind is not 1.
    if (rec.carvol.kind[i] != 1 && rec.vol.fun[i] != 1) return fail("ERROR: unknown function in volume source");
    if (contains(sources.first(i), sources[i])) return fail("ERROR: duplicated reference in volume source", sources[i]);
  }
  const int functions = static_cast<int>(derivados3d::functions_cond.size());
  // Function numbers are 1-based, so with three conductivity functions a fun of 0 or 4 fails;
  // entries given by other means are not tested.
  for (const auto& e : rec.conduc.entries)
    if (e.iopermir == derivados3d::property_table3d::function && (e.fun < 1 || e.fun > functions))
      return fail("ERROR: electrical conductivity function number out of range:", e.fun);
  return true;
}

void calculate_funs(conduction_solid::input_data& data) {
  auto& rec = data.rec;
  // Each count is the length of the matching by-function reference list, the same pairing that
  // check uses when it reads fun.
  rec.dir.set_common(data.opt.irefd.size());
  rec.neu.set_common(data.opt.irefn.size());
  rec.intf.set_common(data.cur.irefi.size());
  // vol is sized by every volume source, whether function or constant, so the kind list goes along
  // to tell the two apart.
  rec.vol.set_common(rec.carvol.referencia.size(), &rec.carvol.kind);
  // The program has no surface or line sources.
  rec.sup.set_common(0);
  rec.cur.set_common(0);
}

}  // namespace comprobaciones
