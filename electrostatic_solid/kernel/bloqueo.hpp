// Dirichlet data of the 3D static programs imposed by symmetric elimination in Morse
// storage, so the matrix stays symmetric positive definite: the rows of the fixed
// vertices become identity rows, the entries of their columns move to the right-hand
// side, and the right-hand side of a fixed vertex is its value.
#pragma once

#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "derivados3d.hpp"
#include "fem_array.hpp"
#include "malla_3dp1.hpp"

namespace bloqueo {

// Dirichlet surface references run from 1 to 200, each with at most 120000 vertices.
inline constexpr int max_reference = 200;
inline constexpr std::size_t max_vertices = 120000;

// The Dirichlet value of a function-defined reference at a vertex: h(x, y, z, ref, index)
// with index the reference's position (1-based) in its list. Each program supplies it.
using dirichlet_value = std::function<double(double, double, double, int, int)>;
// What names the function of the index-th function-defined reference in a message
// ("Dirichlet B.C. by function \"Example 4: ...\""); empty: the kind alone.
using function_label = std::function<std::string(int index)>;

// The vertices of each reference of refs (list i for refs[i]): those whose nrvg is the
// reference, in the order the element loop first meets them.
std::vector<std::vector<int>> calprebloqueo(const kernel3d::malla_3dp1& mesh, const fem::array1<int>& nrvg,
                                            std::span<const int> refs);

// Ends the run (status 1): the value of a function-given condition (`label`, as
// function_label gives it) at a vertex of reference `ref` is not finite; the message
// names the condition, the function, the reference, the vertex with its coordinates and
// the value.
[[noreturn]] void refuse_value(std::string_view label, int ref, int vertex, const kernel3d::malla_3dp1& mesh,
                               double value);

// The three kinds of elimination: by function (irefd, their vertex lists, h), by
// constant per surface reference (refs and values, their vertex lists) and per vertex
// (vertex numbers and values). A value of h that is not finite ends the run naming the
// condition (label), the function, the reference and the vertex.
void blomamor(std::span<double> camor, const kernel3d::malla_3dp1& mesh, const fem::array1<int>& nrvg,
              std::span<const int> irefd, const std::vector<std::vector<int>>& lists, const dirichlet_value& h,
              std::span<double> b, const function_label& label = {});
void blomamorc(std::span<double> camor, const kernel3d::malla_3dp1& mesh, const fem::array1<int>& nrvg,
               std::span<const int> refs, std::span<const double> values,
               const std::vector<std::vector<int>>& lists, std::span<double> b);
void blomamorp(std::span<double> camor, const kernel3d::malla_3dp1& mesh, std::span<const int> vertices,
               std::span<const double> values, std::span<double> b);

// The prescribed values: b(v) = h at every vertex of a function-defined reference;
// b(v) = the reference's value at every vertex of a constant one.
void bloseg3d(std::span<double> b, const kernel3d::malla_3dp1& mesh, const fem::array1<int>& nrvg,
              const std::vector<std::vector<int>>& lists, const dirichlet_value& h);
void bloseg3dc(std::span<double> b, std::span<const double> values, const std::vector<std::vector<int>>& lists);

// Every kind of Dirichlet data that the options switch on (iopblo and iopblo1..3):
// the eliminations by function (irefd, their vertex lists, h), by constant (blofron,
// their vertex lists) and per vertex (blopun), in that order, then the prescribed
// values in b.
void impose(std::span<double> camor, const kernel3d::malla_3dp1& mesh, const fem::array1<int>& nrvg,
            const electros3d::options& opt, const derivados3d::const_block3d& blofron,
            const derivados3d::const_block3d& blopun, const std::vector<std::vector<int>>& by_function,
            const std::vector<std::vector<int>>& by_constant, const dirichlet_value& h, std::span<double> b,
            const function_label& label = {});

}  // namespace bloqueo
