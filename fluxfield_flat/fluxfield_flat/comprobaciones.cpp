/*
 * Checks the reference lists of the input data in a fixed order: Dirichlet list non-empty and free
 * of repeats, Neumann free of repeats, no reference in both, then no repeat in the volume current
 * sources. The first failure prints one line and returns 0. Repeated material references are only
 * printed.
 */
#include "comprobaciones.hpp"

#include <algorithm>
#include <iostream>
#include <span>
#include <string_view>

namespace comprobaciones {
namespace {

// The first reference equal to one before it, or null.
const int* duplicate(std::span<const int> refs) {
  // Each entry is searched for among the entries before it, so the second copy is the one
  // returned; the cost is quadratic in the list length.
  for (std::size_t i = 0; i < refs.size(); ++i)
    if (std::find(refs.begin(), refs.begin() + static_cast<std::ptrdiff_t>(i), refs[i]) != refs.begin() + static_cast<std::ptrdiff_t>(i))
      return &refs[i];
  return nullptr;
}

int report(std::string_view message, int ref) {
  std::cout << message << ' ' << ref << std::endl;
  // Returning 0 lets each failing check print and give the failure result in one statement.
  return 0;
}

}  // namespace

int comprueba(const magnetic2d::input_data& data) {
  const std::span<const int> dir = data.dirichlet_bc.refs, neu = data.neumann_bc.refs;
  if (dir.empty()) {
    std::cout << "ERROR: at least one Dirichlet B.C. reference must exist" << std::endl;
    return 0;
  }
  if (const int* r = duplicate(dir)) return report("ERROR: duplicated Dirichlet reference", *r);
  if (neu.size() > 1)
    if (const int* r = duplicate(neu)) return report("ERROR: duplicated Neumann reference", *r);
  // Runs only after both lists are known to be free of repeats, so each shared reference is found
  // once.
  for (const int d : dir)
    if (std::find(neu.begin(), neu.end(), d) != neu.end())
      return report("ERROR: the same reference is used in Neumann and Dirichlet B.C.", d);
  if (const int* r = duplicate(data.sourcevol.refs)) return report("ERROR: duplicated reference in current source", *r);
  // Every pair of equal material references is reported; the run goes on.
  const auto mats = data.permagrel.references();
  for (std::size_t i = 0; i < mats.size(); ++i)
    for (std::size_t j = 0; j < i; ++j)
      if (mats[i] == mats[j])
        std::cout << "ERROR: duplicated reference in subdomain material assignment " << mats[i] << std::endl;
  // Reached even when duplicated materials were printed, since those do not fail the check.
  return 1;
}

}  // namespace comprobaciones
