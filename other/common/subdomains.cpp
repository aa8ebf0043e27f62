/*
 * Selects elements by a single subdomain reference through extract_subdomain_if; element numbers e
 * start at 1, while nsd is indexed from 0.
 */
#include "subdomains.hpp"

namespace subdomains_mod {

void extract_subdomain(int nver, const fem::array2<int>& mm, std::span<const int> nsd, int ref,
                       fem::array2<int>& mm_new, fem::array1<int>& map, fem::array1<int>& mapel) {
  extract_subdomain_if(
      nver, mm, [&](std::size_t e) { return nsd[e - 1] == ref; }, mm_new, map, mapel);
}

}  // namespace subdomains_mod
