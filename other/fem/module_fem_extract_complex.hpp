// Per-material results of the time-harmonic programs: complex fields restricted to a
// submesh and averaged at the vertices. The submesh itself comes from
// module_fem_extract_real::extract_mesh.
#pragma once

#include <complex>
#include <span>
#include <string_view>

#include "fem_array.hpp"
#include "module_fem_extract_real.hpp"

namespace module_fem_extract_complex {

using module_fem_extract_real::extract_subdomain;
using subdomains_mod::extract_field_1;
using subdomains_mod::extract_field_c;
using subdomains_mod::extract_field_v;
using subdomains_mod::extract_z;

void extract_field_n(std::span<const std::complex<double>> f,
                     fem::array1<std::complex<double>>& f_new, std::span<const int> map,
                     int ncomp);

// As module_fem_extract_real::extract_field_real, on complex values.
void extract_field_complex(std::span<const int> map, std::span<const int> mapel,
                           std::span<const std::complex<double>> f,
                           fem::array1<std::complex<double>>& f_new, std::string_view fieldtype,
                           int ncomp = 1);

// As module_fem_extract_real::cell2node_real; both parts are averaged.
void cell2node_complex(int nver, const fem::array2<int>& mm,
                       std::span<const std::complex<double>> f,
                       fem::array1<std::complex<double>>& vn);

}  // namespace module_fem_extract_complex
