// The gradient of a vertex field, per element and averaged at the vertices. Nothing in
// a run calls it: the field is -grad V per element (kernel3d::ef).
#pragma once

#include "fem_array.hpp"
#include "malla_3dp1.hpp"

namespace conduction_solid {

// g(3, nver): at each vertex the plain mean of grad v over the elements that hold it,
// each element's gradient taken through its inverse Jacobian. When the per-vertex
// counter cannot be allocated, writes "no se ha podido reservar memoria para ivb en
// calu" and ends the run (status 1).
void calu(const kernel3d::malla_3dp1& mesh, const fem::array1<double>& v, fem::array2<double>& g);

}  // namespace conduction_solid
