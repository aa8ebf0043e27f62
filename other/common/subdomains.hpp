// Cutting a mesh down to the elements of some subdomains, and its arrays with it.
//
// The submesh numbering keeps the order of the whole mesh: submesh elements and
// vertices are numbered in ascending order of their numbers in the whole mesh, so
// `map` (submesh vertex -> vertex) and `mapel` (submesh element -> element) are
// strictly ascending. Outputs are (re)allocated here and belong to the caller.
//
// These are the building blocks; module_fem_extract_real (other/fem) uses them with a
// list of subdomain references, this module with one.
#pragma once

#include <algorithm>
#include <cassert>
#include <cstddef>
#include <span>
#include <type_traits>
#include <vector>

#include "fem_array.hpp"

namespace subdomains_mod {

// The submesh of the elements e for which selected(e) holds. Every entry of mm lies
// in 1..nver (the mesh readers check this where they load mm).
template <class Select>
void extract_subdomain_if(int nver, const fem::array2<int>& mm, Select&& selected,
                          fem::array2<int>& mm_new, fem::array1<int>& map,
                          fem::array1<int>& mapel) {
  const std::size_t lnv = mm.extent1(), nel = mm.extent2();
  const std::size_t nv = nver > 0 ? static_cast<std::size_t>(nver) : 0;
  // One pass to flag the vertices in use and count the elements, a second to copy.
  std::vector<char> used(nv + 1, 0);
  std::size_t nel_new = 0;
  for (std::size_t e = 1; e <= nel; ++e) {
    if (!selected(e)) continue;
    for (std::size_t k = 1; k <= lnv; ++k) {
      assert(mm(k, e) >= 1 && mm(k, e) <= nver);
      used[static_cast<std::size_t>(mm(k, e))] = 1;
    }
    ++nel_new;
  }
  std::size_t nver_new = 0;
  for (std::size_t v = 1; v <= nv; ++v) nver_new += used[v];

  mm_new.allocate(lnv, nel_new);
  map.allocate(nver_new);
  mapel.allocate(nel_new);
  for (std::size_t e = 1, m = 0; e <= nel; ++e) {
    if (!selected(e)) continue;
    ++m;
    mapel(m) = static_cast<int>(e);
    for (std::size_t k = 1; k <= lnv; ++k) mm_new(k, m) = mm(k, e);
  }
  // Submesh number of each vertex, in ascending vertex order.
  std::vector<int> renumber(nv + 1, 0);
  for (std::size_t v = 1, w = 0; v <= nv; ++v) {
    if (!used[v]) continue;
    ++w;
    map(w) = static_cast<int>(v);
    renumber[v] = static_cast<int>(w);
  }
  for (int& v : mm_new.vec()) v = renumber[static_cast<std::size_t>(v)];
}

// The submesh of the elements whose subdomain reference nsd(e) is ref.
void extract_subdomain(int nver, const fem::array2<int>& mm, std::span<const int> nsd, int ref,
                       fem::array2<int>& mm_new, fem::array1<int>& map, fem::array1<int>& mapel);

// z_new(:, i) = z(:, map(i)): coordinates (or any per-vertex columns) of the submesh.
template <class T>
void extract_z(const fem::array2<T>& z, fem::array2<T>& z_new, std::span<const int> map) {
  const std::size_t rows = z.extent1();
  z_new.allocate(rows, map.size());
  for (std::size_t i = 1; i <= map.size(); ++i) {
    const auto from = z.column(static_cast<std::size_t>(map[i - 1]));
    std::copy(from.begin(), from.end(), z_new.column(i).begin());
  }
}

// The same as extract_z, for a field of m values per entity.
template <class T>
void extract_field_v(const fem::array2<T>& f, fem::array2<T>& f_new, std::span<const int> map) {
  extract_z(f, f_new, map);
}

// Flat f_new: value (i-1)*m + j is f(j, map(i)).
template <class T>
void extract_field_c(const fem::array2<T>& f, fem::array1<T>& f_new, std::span<const int> map) {
  const std::size_t m = f.extent1();
  f_new.allocate(m * map.size());
  for (std::size_t i = 0; i < map.size(); ++i) {
    const auto from = f.column(static_cast<std::size_t>(map[i]));
    std::copy(from.begin(), from.end(), f_new.vec().begin() + static_cast<std::ptrdiff_t>(i * m));
  }
}

// f_new(i) = f(map(i)). (The value type comes from f_new, so f may be any array.)
template <class T>
void extract_field_1(std::type_identity_t<std::span<const T>> f, fem::array1<T>& f_new,
                     std::span<const int> map) {
  f_new.allocate(map.size());
  for (std::size_t i = 0; i < map.size(); ++i) {
    assert(map[i] >= 1 && static_cast<std::size_t>(map[i]) <= f.size());
    f_new.vec()[i] = f[static_cast<std::size_t>(map[i]) - 1];
  }
}

// Flat field of ncomp values per entity: value (i-1)*ncomp + j of f_new is value
// (map(i)-1)*ncomp + j of f.
template <class T>
void extract_field_n(std::type_identity_t<std::span<const T>> f, fem::array1<T>& f_new,
                     std::span<const int> map, int ncomp) {
  const std::size_t nc = ncomp > 0 ? static_cast<std::size_t>(ncomp) : 0;
  f_new.allocate(nc * map.size());
  for (std::size_t i = 0; i < map.size(); ++i) {
    const std::size_t from = (static_cast<std::size_t>(map[i]) - 1) * nc;
    assert(map[i] >= 1 && from + nc <= f.size());
    std::copy_n(f.begin() + static_cast<std::ptrdiff_t>(from), nc,
                f_new.vec().begin() + static_cast<std::ptrdiff_t>(i * nc));
  }
}

}  // namespace subdomains_mod
