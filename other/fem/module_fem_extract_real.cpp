/*
 * Real-valued submesh extraction for per-material results: element selection by subdomain
 * reference, coordinates taken through the vertex map, and field restriction and averaging
 * delegated to the shared templates. extract_mesh must run before the fields are restricted,
 * because map and mapel come from it.
 */
#include "module_fem_extract_real.hpp"

#include "fem_extract_detail.hpp"

namespace module_fem_extract_real {

void extract_subdomain(int nver, const fem::array2<int>& mm, std::span<const int> nsd,
                       std::span<const int> refs, fem::array2<int>& mm_new, fem::array1<int>& map,
                       fem::array1<int>& mapel) {
  // e is a 1-based element number. refs is scanned linearly, so order and repeats in refs do not
  // change the result.
  const auto listed = [&](std::size_t e) {
    for (const int r : refs)
      if (nsd[e - 1] == r) return true;
    return false;
  };
  subdomains_mod::extract_subdomain_if(nver, mm, listed, mm_new, map, mapel);
}

void extract_mesh(int nver, const fem::array2<int>& mm, const fem::array2<double>& z,
                  std::span<const int> nsd, std::span<const int> refs, fem::array2<int>& mm_new,
                  fem::array2<double>& z_new, fem::array1<int>& map, fem::array1<int>& mapel) {
  // All outputs are released first, so each call rebuilds them from nothing.
  mm_new.deallocate();
  z_new.deallocate();
  map.deallocate();
  mapel.deallocate();
  extract_subdomain(nver, mm, nsd, refs, mm_new, map, mapel);
  // Coordinates can only be taken after map exists, since z_new's column i is z's column map(i).
  extract_z(z, z_new, map.span());
}

void extract_field_n(std::span<const double> f, fem::array1<double>& f_new,
                     std::span<const int> map, int ncomp) {
  subdomains_mod::extract_field_n(f, f_new, map, ncomp);
}

void extract_field_real(std::span<const int> map, std::span<const int> mapel,
                        std::span<const double> f, fem::array1<double>& f_new,
                        std::string_view fieldtype, int ncomp) {
  fem_extract_detail::extract_field(map, mapel, f, f_new, fieldtype, ncomp);
}

void cell2node_real(int nver, const fem::array2<int>& mm, std::span<const double> f,
                    fem::array1<double>& vn) {
  fem_extract_detail::cell2node(nver, mm, f, vn);
}

}  // namespace module_fem_extract_real
