// Per-material results: the submesh of a list of subdomains, 64-bit real fields
// restricted to it, and element values averaged at the vertices.
//
// Per material a writer calls extract_mesh with the material's references, then
// extract_field_real of each field ("cell" or "node"), then cell2node_real on the
// submesh (map.size() vertices, mm_new) for vertex values. Outputs are (re)allocated
// here and belong to the caller. Flat fields hold ncomp values per entity, entity
// after entity.
#pragma once

#include <span>
#include <string_view>

#include "fem_array.hpp"
#include "subdomains.hpp"

namespace module_fem_extract_real {

using subdomains_mod::extract_field_1;
using subdomains_mod::extract_field_c;
using subdomains_mod::extract_field_v;
using subdomains_mod::extract_z;

// The submesh of the elements whose subdomain reference is one of refs (any order,
// repeats harmless): mm_new in submesh vertex numbers, z_new = z columns map(i), and
// the ascending maps to the whole mesh's vertices (map) and elements (mapel).
void extract_mesh(int nver, const fem::array2<int>& mm, const fem::array2<double>& z,
                  std::span<const int> nsd, std::span<const int> refs, fem::array2<int>& mm_new,
                  fem::array2<double>& z_new, fem::array1<int>& map, fem::array1<int>& mapel);

// The submesh numbering alone (extract_mesh without the coordinates).
void extract_subdomain(int nver, const fem::array2<int>& mm, std::span<const int> nsd,
                       std::span<const int> refs, fem::array2<int>& mm_new, fem::array1<int>& map,
                       fem::array1<int>& mapel);

void extract_field_n(std::span<const double> f, fem::array1<double>& f_new,
                     std::span<const int> map, int ncomp);

// f restricted to the submesh: fieldtype "node" takes the vertices of map, "cell" the
// elements of mapel, ncomp values each. Another field type prints it and stops the
// run ("Not implemented", status 1).
void extract_field_real(std::span<const int> map, std::span<const int> mapel,
                        std::span<const double> f, fem::array1<double>& f_new,
                        std::string_view fieldtype, int ncomp = 1);

// vn (ncomp x nver, flat): the unweighted mean at each vertex of the values of the
// elements that use it; ncomp = f.size() / (elements of mm). No elements: vn is
// empty; a vertex that no element uses gets 0.
void cell2node_real(int nver, const fem::array2<int>& mm, std::span<const double> f,
                    fem::array1<double>& vn);

}  // namespace module_fem_extract_real
