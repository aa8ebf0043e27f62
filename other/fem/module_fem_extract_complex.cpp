/*
 * Complex-valued entry points for the time-harmonic fields. They hand their work to the templates
 * of fem_extract_detail and subdomains_mod, so complex fields follow the same restriction and
 * averaging rules as the real ones.
 */
#include "module_fem_extract_complex.hpp"

#include "fem_extract_detail.hpp"

namespace module_fem_extract_complex {

void extract_field_n(std::span<const std::complex<double>> f,
                     fem::array1<std::complex<double>>& f_new, std::span<const int> map,
                     int ncomp) {
  // map lists, in ascending order, the whole-mesh entities kept; ncomp values are copied for each.
  subdomains_mod::extract_field_n(f, f_new, map, ncomp);
}

void extract_field_complex(std::span<const int> map, std::span<const int> mapel,
                           std::span<const std::complex<double>> f,
                           fem::array1<std::complex<double>>& f_new, std::string_view fieldtype,
                           int ncomp) {
  fem_extract_detail::extract_field(map, mapel, f, f_new, fieldtype, ncomp);
}

void cell2node_complex(int nver, const fem::array2<int>& mm,
                       std::span<const std::complex<double>> f,
                       fem::array1<std::complex<double>>& vn) {
  fem_extract_detail::cell2node(nver, mm, f, vn);
}

}  // namespace module_fem_extract_complex
