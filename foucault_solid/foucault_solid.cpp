/*
 * Drives one eddy-current run. It starts the solver's MPI layer, then on rank 0 reads and checks
 * the data and both meshes, runs the formulation phases and forms the block system. It solves,
 * then on rank 0 builds the edge field, writes the results and releases memory. Every phase works
 * on one globales::state g, and from form_system on also on one block_system s, each reading what
 * earlier phases filled, so the order in run is fixed. Inconsistent input stops the run through
 * stop_with with a message naming the file, element or reference involved; references that nothing
 * carries only give warnings.
 */
#include "foucault_solid.hpp"

#include <mumps_seq/mpi.h>

#include <iostream>
#include <sstream>
#include <vector>

#include "formulation.hpp"
#include "module_convers.hpp"
#include "module_math.hpp"
#include "module_report.hpp"
#include "readers.hpp"
#include "run_stop.hpp"
#include "sparse_aux.hpp"
#include "sparse_class.hpp"
#include "times.hpp"

namespace foucault_solid {
namespace {

using sparse_aux::free_line;
using namespace sparse_real_class;
using namespace sparse_complex_class;
using complex = std::complex<double>;

std::string str(long long v) { return module_convers::string_int(v); }

// A nonzero status from mesh_read stops the run with that status. The reader's detail, if any,
// goes to standard error first, after standard output is flushed.
void read_mesh(const std::string& file, mesh::mfm_mesh& m, std::string_view which) {
  std::string detail;
  const int status = mesh::mesh_read(file, m, &detail);
  if (status == 0) return;
  std::cout.flush();
  if (!detail.empty()) std::cerr << detail << '\n';
  stop_with("Error", status, "reading " + std::string(which) + " mesh ", file);
}

// Accepts only 3D tetrahedra (4 vertices, 6 edges, 4 faces per element) whose node count differs
// from the vertex count. lnn 6 asks for nodes on the edges, as in the total mesh; lnn 4 asks for
// nodes on the faces, as in the dielectric mesh.
bool is_kind(const mesh::mfm_mesh& m, int lnn) {
  return m.nnod != m.nver && m.dim == 3 && m.lnn == lnn && m.lnv == 4 && m.lne == 6 && m.lnf == 4;
}

// Node numbers (edges or faces) come from the file and index every later table, whose
// size is nnod: it must be the largest number used, with none left out.
void check_nodes(const mesh::mfm_mesh& m, const std::string& file, std::string_view which,
                 std::string_view node) {
  // Visits every element k and every local node j. A number outside 1..nnod stops the run: with
  // nnod 500, a node number of 0 or 501 is reported with its element and local index.
  for (std::size_t k = 1; k <= m.nn.extent2(); ++k)
    for (std::size_t j = 1; j <= m.nn.extent1(); ++j) {
      const int v = m.nn(j, k);
      if (v < 1 || v > m.nnod)
        stop_with("Error: " + std::string(which) + " mesh " + file + ": element " + str(static_cast<long long>(k)) +
                  ", local " + std::string(node) + " " + str(static_cast<long long>(j)) + ": " +
                  std::string(node) + " number " + str(v) + " outside 1.." + str(m.nnod));
    }
  // Any further problem is reported by mesh::check_node_numbers as a non-empty text, which stops
  // the run.
  if (const std::string bad = mesh::check_node_numbers(file, m.nn, m.nnod); !bad.empty())
    stop_with("Error: " + std::string(which) + " " + bad);
}

// Linear search over all the stored entries of a, whatever their shape.
bool holds(const fem::array2<int>& a, int x) {
  return std::find(a.vec().begin(), a.vec().end(), x) != a.vec().end();
}

}  // namespace

// No arguments selects leedata; any arguments go to readxml.
void read_data(std::span<const std::string> args, globales::state& g) {
  if (args.empty())
    leedata_mod::leedata(g);
  else
    readxml_mod::readxml(args, g);
}

void check_data(const globales::state& g) {
  if (!comprobaciones::comprueba(g)) stop_with("Input data check failed");
  std::cout << "Input data check passed" << std::endl;
}

void read_meshes(globales::state& g) {
  read_mesh(g.filenamecond, g.meshcond, "conductor");
  if (!is_kind(g.meshcond, 6)) stop_with("Error: invalid conductor mesh type");
  read_mesh(g.filenamediel, g.meshdiel, "dielectric");
  if (!is_kind(g.meshdiel, 4)) stop_with("Error: invalid dielectric mesh type");
}

void check_meshes(const globales::state& g) {
  check_nodes(g.meshcond, g.filenamecond, "conductor", "edge");
  check_nodes(g.meshdiel, g.filenamediel, "dielectric", "face");
  // The multipliers pair the k-th non-conducting element of the total mesh with the
  // dielectric mesh, so both must hold the same elements.
  int non_conducting = 0;
  // Counts the total-mesh elements whose subdomain reference is a non-conducting material. The
  // break counts an element once even if its reference is listed twice.
  for (const int ref : g.meshcond.nsd)
    for (int i = 1; i <= g.dielectric_num; ++i)
      if (g.dielectric_refs(static_cast<std::size_t>(i)) == ref) {
        ++non_conducting;
        break;
      }
  if (non_conducting != g.meshdiel.nel)
    stop_with("Error: the dielectric mesh " + g.filenamediel + " has " + str(g.meshdiel.nel) +
              " elements but the total mesh " + g.filenamecond + " has " + str(non_conducting) +
              " elements of non-conducting materials: they must be the same elements");

  auto& out = std::cout;
  // Only warnings from here on: a reference carried by nothing does not stop the run.
  for (int i = 1; i <= g.all_num; ++i) {
    const int ref = g.all_refs(static_cast<std::size_t>(i));
    if (std::find(g.meshcond.nsd.begin(), g.meshcond.nsd.end(), ref) == g.meshcond.nsd.end())
      free_line(out, "Warning: material reference", ref, "is carried by no element of the total mesh",
                g.filenamecond);
  }
  for (int k = 0; k < g.num_inputs; ++k)
    for (const int ref : g.inputs[static_cast<std::size_t>(k)].refs)
      if (!holds(g.meshcond.nrc, ref))
        free_line(out, "Warning: intensity input", k + 1, "surface reference", ref,
                  "is carried by no face of the total mesh", g.filenamecond);
  for (std::size_t c = 0; c < g.ref_front_omegad.size(); ++c)
    for (const int ref : g.ref_front_omegad[c])
      if (!holds(g.meshdiel.nrc, ref))
        free_line(out, "Warning: dielectric boundary component", c + 1, "reference", ref,
                  "is carried by no face of the dielectric mesh", g.filenamediel);
}

void edge_elements(globales::state& g) {
  signo_mod::signo(g);
  matriz_nedelec_mod::matriz_nedelec(g);
}

void non_conducting_region(globales::state& g) {
  module_math::find_1v(g.meshcond.nsd.span(),
                       std::span<const int>(g.dielectric_refs.data(), static_cast<std::size_t>(g.dielectric_num)),
                       g.dofdiel);
  matriz_lagrange_mod::matriz_lagrange(g);
  dielectrico_caras_mod::dielectrico_caras(g);
  matriz_crouzeix_raviart_mod::matriz_crouzeix_raviart(g);
}

void imposed_currents(globales::state& g) { condicion_intensidad_general_mod::condicion_intensidad_general(g); }

// The block system [DᵀAAD DᵀN 0; NᵀD 0 P; 0 Pᵀ 0] (AA = kc + i·m) and its right-hand
// side [−DᵀAAz; −Nᵀz; 0], formed by sparse products only.
void form_system(globales::state& g, block_system& s) {
  // One unknown per edge less one eliminated edge per input, 3 multipliers per dielectric element,
  // then caras_int and ncm1. For example, 1000 edges, 2 inputs, 100 dielectric elements, caras_int
  // 50 and ncm1 1 give 998 + 300 + 50 + 1 = 1349.
  s.ntot = (g.meshcond.nnod - g.num_inputs) + 3 * g.meshdiel.nel + g.caras_int + g.ncm1;

  sparse_complex temp1, temp2, temp3, temp4, temp5, m11;
  // m enters as the imaginary part, kc as the real part, so aa = kc + i·m.
  sparse_class::sparse_real_to_complex_imag(g.m, temp1);
  sparse_class::sparse_real_to_complex(g.kc, temp2);
  sparse_complex_sum(temp1, temp2, s.aa);
  sparse_complex_free(temp1);
  sparse_complex_free(temp2);
  sparse_class::sparse_real_to_complex(g.d, s.dc);
  // temp3 = DᵀAA serves both m11 = DᵀAA·D and the right-hand side term DᵀAA·z, so it is freed only
  // after both products.
  sparse_complex_multiply_ct(s.dc, s.aa, temp3);
  sparse_complex_multiply_c(temp3, g.zerosunos, temp4);
  sparse_complex_multiply_c(temp3, s.dc, m11);
  sparse_complex_free(temp3);

  sparse_real m12, m21, m32;
  // The real coupling DᵀN fills block (1,2); its transpose fills block (2,1). p fills block (2,3)
  // and its transpose fills block (3,2).
  sparse_real_multiply_ct(g.d, g.n, m12);
  sparse_real_transpose(m12, m21);
  sparse_real_transpose(g.p, m32);
  ensamblar_mod::ensamblar(s.atot, m11, m12, m21, g.p, m32, s.ntot);
  sparse_complex_print_s(s.atot);
  sparse_complex_free(m11);
  for (auto* a : {&m12, &m21, &m32}) sparse_real_free(*a);

  sparse_class::sparse_real_to_complex(g.n, s.nc);
  sparse_complex_multiply_ct(s.nc, g.zerosunos, temp5);
  // Both terms move to the right-hand side, hence the factor −1.
  sparse_complex_scale(temp4, complex(-1.0, 0.0));
  sparse_complex_scale(temp5, complex(-1.0, 0.0));
  ensamblar_mod::ensamblar_b(s.btot, temp4, temp5, s.ntot);
  sparse_complex_free(temp4);
  sparse_complex_free(temp5);
  // Copying btot gives htot its size before the solver writes the solution into it.
  s.htot = s.btot;
}

// Called on every rank, not only rank 0. A return other than 1 is passed to module_report::error.
void solve(block_system& s) {
  if (solve_mumps_mod::solve_mumps(s.atot, s.btot, s.htot, 12) != 1) module_report::error("Error solving");
}

// The first nx entries of htot are the edge unknowns x; the multipliers after them are dropped. H
// = D·x + z is formed by sparse products, and its single column is returned with nnod entries.
// This call frees s.dc and g.zerosunos, so it can run only once, after form_system.
fem::array1<complex> edge_field(globales::state& g, block_system& s) {
  const int nx = g.meshcond.nnod - g.num_inputs;
  fem::array2<complex> x(static_cast<std::size_t>(nx), 1);
  for (std::size_t i = 1; i <= static_cast<std::size_t>(nx); ++i) x(i, 1) = s.htot(i);
  sparse_complex htot_s, temph, h_s;
  sparse_complex_from_dense(htot_s, x);
  sparse_complex_multiply_c(s.dc, htot_s, temph);
  sparse_complex_sum(temph, g.zerosunos, h_s);
  fem::array1<complex> h;
  sparse_complex_get_col(h_s, 1, h);
  for (auto* a : {&s.dc, &g.zerosunos, &htot_s, &h_s, &temph}) sparse_complex_free(*a);
  return h;
}

void run(std::span<const std::string> args) {
  // 1-2. The MPI layer of the solver library (the sequential one: rank 0 only).
  if (const int ierr = MPI_Init(nullptr, nullptr); ierr != 0) {
    free_line(std::cout, "Error in MPI_INIT", ierr);
    module_report::halt("Error in MPI_INIT");
  }
  int myid = 0;
  if (const int ierr = MPI_Comm_rank(MPI_COMM_WORLD, &myid); ierr != 0) {
    free_line(std::cout, "Error in MPI_COMM_RANK", ierr);
    module_report::halt("Error in MPI_COMM_RANK");
  }
  times_mod::timer t{};
  globales::state g;
  block_system s;
  // Only rank 0 reads, assembles and post-processes; the other ranks take part only in the solve.
  if (myid == 0) {
    times_mod::times_start(t);
    globales::globales_init(g);
    read_data(args, g);        // data file, or the built-in data set
    check_data(g);             // data and mesh headers
    read_meshes(g);            // total and dielectric meshes
    check_meshes(g);
    edge_elements(g);          // exa, sga, volt, m, kc
    non_conducting_region(g);  // dofdiel, n, boundary faces, p
    imposed_currents(g);       // d, zerosunos
    form_system(g, s);         // atot, btot
    times_mod::times_next(t);
  }
  // Outside the rank test so that every rank enters the solver.
  solve(s);
  if (myid == 0) {
    times_mod::times_next(t);
    // The block matrix is released as soon as the solution exists, before the edge field and the
    // result files are built.
    sparse_complex_free(s.atot);
    const auto h = edge_field(g, s);
    postproceso_mod::postproceso(g, h);
    sparse_complex_free(s.aa);
    globales::globales_free(g);
    times_mod::times_next(t);
  }
  if (const int ierr = MPI_Finalize(); ierr != 0) {
    free_line(std::cout, "Error in MPI_FINALIZE", ierr);
    module_report::halt("Error in MPI_FINALIZE");
  }
}

// argv[0] is skipped, so an empty list means no arguments were given.
void run(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  run(args);
}

}  // namespace foucault_solid
