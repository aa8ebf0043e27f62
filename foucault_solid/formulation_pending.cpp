// The formulation phases that this build does not hold yet: each stops the run with a
// message saying so (status 1), so that no run looks like a result.
#include <iostream>
#include <string>

#include "formulation.hpp"
#include "module_report.hpp"

namespace {
// Builds one message and sends it to two places: to standard error, after standard output is
// flushed so that earlier progress lines come out first, and then to module_report::halt. Because
// the function is [[noreturn]], the int-returning solve_mumps stub below can end on this call with
// no return statement.
[[noreturn]] void not_available(const std::string& what) {
  const std::string message = "Error: foucault_solid: " + what + " not available in this build";
  std::cout.flush();
  std::cerr << message << std::endl;
  module_report::halt(message);
}
}  // namespace

namespace signo_mod {
// Each stub ignores its arguments. Its phrase ends in "is" or "are" so that it completes "... not
// available in this build". In the driver, edge_elements calls signo first, so a run stops here
// right after its input and meshes have been checked.
void signo(globales::state&) { not_available("the edge orientation (signo) is"); }
}  // namespace signo_mod
namespace matriz_nedelec_mod {
void matriz_nedelec(globales::state&) { not_available("the edge matrices (matriz_nedelec) are"); }
}  // namespace matriz_nedelec_mod
namespace matriz_lagrange_mod {
void matriz_lagrange(globales::state&) { not_available("the curl constraint (matriz_lagrange) is"); }
}  // namespace matriz_lagrange_mod
namespace dielectrico_caras_mod {
void dielectrico_caras(globales::state&) { not_available("the boundary faces (dielectrico_caras) are"); }
}  // namespace dielectrico_caras_mod
namespace matriz_crouzeix_raviart_mod {
void matriz_crouzeix_raviart(globales::state&) {
  not_available("the face-multiplier coupling (matriz_crouzeix_raviart) is");
}
}  // namespace matriz_crouzeix_raviart_mod
namespace condicion_intensidad_general_mod {
void condicion_intensidad_general(globales::state&) {
  not_available("the imposed currents (condicion_intensidad_general) are");
}
}  // namespace condicion_intensidad_general_mod
namespace ensamblar_mod {
// Same pattern as the other stubs: the parameters are unnamed, and the call never returns.
void ensamblar(sparse_complex_class::sparse_complex&, const sparse_complex_class::sparse_complex&,
               const sparse_real_class::sparse_real&, const sparse_real_class::sparse_real&,
               const sparse_real_class::sparse_real&, const sparse_real_class::sparse_real&, int) {
  not_available("the block assembly (ensamblar) is");
}
void ensamblar_b(fem::array1<std::complex<double>>&, const sparse_complex_class::sparse_complex&,
                 const sparse_complex_class::sparse_complex&, int) {
  not_available("the right-hand side assembly (ensamblar_b) is");
}
}  // namespace ensamblar_mod
namespace solve_mumps_mod {
// opt and the arrays are ignored: the run halts before any solve is tried.
int solve_mumps(const sparse_complex_class::sparse_complex&, const fem::array1<std::complex<double>>&,
                fem::array1<std::complex<double>>&, int) {
  not_available("the direct solve (solve_mumps) is");
}
}  // namespace solve_mumps_mod
namespace postproceso_mod {
void postproceso(const globales::state&, const fem::array1<std::complex<double>>&) {
  not_available("the result files (postproceso) are");
}
}  // namespace postproceso_mod
