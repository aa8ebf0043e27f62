// What the real and the complex field modules share: the restriction of a field by
// its type and the cell-to-node mean, written once for any value type.
#pragma once

#include <cassert>
#include <cstddef>
#include <iostream>
#include <span>
#include <string_view>
#include <vector>

#include "fem_array.hpp"
#include "module_report.hpp"
#include "subdomains.hpp"

namespace fem_extract_detail {

// "node" restricts with the vertex map, "cell" with the element map; leading and
// trailing blanks do not count, letter case does. Any other type ends the run.
template <class T>
void extract_field(std::span<const int> map, std::span<const int> mapel, std::span<const T> f,
                   fem::array1<T>& f_new, std::string_view fieldtype, int ncomp) {
  std::string_view type = fieldtype;
  while (!type.empty() && type.back() == ' ') type.remove_suffix(1);
  const std::string_view printed = type;  // leading blanks kept in the message
  while (!type.empty() && type.front() == ' ') type.remove_prefix(1);
  if (type == "node") {
    subdomains_mod::extract_field_n<T>(f, f_new, map, ncomp);
  } else if (type == "cell") {
    subdomains_mod::extract_field_n<T>(f, f_new, mapel, ncomp);
  } else {
    std::cout << " (extract_field) field type: " << printed << '\n';
    module_report::stop("Not implemented");
  }
}

// Unweighted mean at each vertex of the values of the elements that use it, summed
// in ascending element order. The number of components is taken from the size of f;
// with no elements it cannot be, and the field is empty. A vertex that no element
// uses has no mean and gets 0.
template <class T>
void cell2node(int nver, const fem::array2<int>& mm, std::span<const T> f, fem::array1<T>& vn) {
  const std::size_t lnv = mm.extent1(), nel = mm.extent2();
  const std::size_t nv = nver > 0 ? static_cast<std::size_t>(nver) : 0;
  if (nel == 0) {
    vn.allocate(0);
    return;
  }
  const std::size_t ncomp = f.size() / nel;
  vn.allocate(ncomp * nv);
  std::vector<int> count(nv + 1, 0);
  auto& sum = vn.vec();
  for (std::size_t e = 1; e <= nel; ++e) {
    const T* fe = f.data() + ncomp * (e - 1);
    for (std::size_t k = 1; k <= lnv; ++k) {
      assert(mm(k, e) >= 1 && mm(k, e) <= nver);
      const auto v = static_cast<std::size_t>(mm(k, e));
      ++count[v];
      T* to = sum.data() + ncomp * (v - 1);
      for (std::size_t c = 0; c < ncomp; ++c) to[c] += fe[c];
    }
  }
  for (std::size_t v = 1; v <= nv; ++v) {
    if (count[v] == 0) continue;
    const double n = count[v];
    T* to = sum.data() + ncomp * (v - 1);
    for (std::size_t c = 0; c < ncomp; ++c) to[c] /= n;
  }
}

}  // namespace fem_extract_detail
