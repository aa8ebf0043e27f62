// The physics of conduction_solid at points of the mesh: the conductivity of a material
// entry and of an element, and the values of the conditions and sources given by
// function. The only selectable function, "Function defined by user", gives 0.
#pragma once

#include "elements3d.hpp"
#include "fem_array.hpp"
#include "malla_3dp1.hpp"
#include "records.hpp"

namespace conductividad {

// Conductivity (S/m) of function-type entry ndom (1-based): 1.0 for the materials
// named "Material name" and "Test Material 8"; any other name writes "ERROR: Electric
// conductivity: <name>, Function descriptor not found" and ends the run (status 1).
double condfun(const derivados3d::property_table3d& conduc, int ndom);

// Component (1, 2, 3) of the constant conductivity of entry ndom; 1.0 for another one.
double cond(const derivados3d::property_table3d& conduc, int ndom, int component);

// Where the conductivity of an element is evaluated: 1 at its barycentre (or at its
// mean temperature), 2 as the mean of its four vertex values.
enum class evaluation { barycentre = 1, vertex_mean = 2 };

// The diagonal conductivity (S/m) of element e from the last conduc entry of its
// domain. A domain without one writes "domain <ref> has not been assigned electrical
// conductivity" and stops with "unassigned domain electrical conductivity"; a table
// value that is not positive at the temperature stops with a message naming the
// material, the value and the temperature (status 1).
kernel3d::point element_conductivity(const derivados3d::property_table3d& conduc, const kernel3d::malla_3dp1& mesh,
                                     const fem::array1<double>& teta, int e, evaluation where);

}  // namespace conductividad

namespace bloqueo {
// Potential (V) of the condition by function at position k of irefd.
double h(const conduction_solid::input_data& data, double x, double y, double z, int ref, int k);
}  // namespace bloqueo

namespace neumann {
// Normal current density (A/m^2) of the condition by function at position k of irefn.
double g(const conduction_solid::input_data& data, double x, double y, double z, int ref, int k);
}  // namespace neumann

namespace intensidades {
// Total current (A) of the condition by function at position k of irefi.
double gint(const conduction_solid::input_data& data, double x, double y, double z, int ref, int k);
}  // namespace intensidades

namespace cargavol {
// Volume source (A/m^3) of entry p given by function.
double f(const conduction_solid::input_data& data, double x, double y, double z, int ref, int p);
}  // namespace cargavol

// The surface and line sources by function at position k: 0 for the user's function;
// another number stops with "Surface source: Function gcs: Function descriptor not
// found" or "Line source: Function gcc: Function descriptor not found". The program has
// no surface or line sources and never calls them.
namespace cargasup {
double gcs(const conduction_solid::input_data& data, double x, double y, double z, int ref, int k);
}  // namespace cargasup

namespace cargacur {
double gcc(const conduction_solid::input_data& data, double x, double y, double z, int ref, int k);
}  // namespace cargacur
