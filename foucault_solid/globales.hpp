// The state of one run of foucault_solid: the input data, the two meshes, the edge
// orientation and element volumes, and the sparse matrices of the formulation. The
// driver owns one `state` for the whole run and hands it to every phase, which reads
// and fills its part in the driver's order.
//
// A count with its lists is a growable list: each append puts the value at position
// count + 1 (::vector::vector_append), then the count is raised; capacities double and
// are not trimmed, so only the first `count` elements carry meaning.
#pragma once

#include <string>
#include <vector>

#include "fem_array.hpp"
#include "mesh.hpp"
#include "sparse_complex.hpp"
#include "sparse_real.hpp"

namespace globales {

// The magnetic constant as the 32-bit real 1.2566368e-6, widened (H/m).
inline constexpr double mu0 = 1.2566367786348565e-6;
// A material conducts when its conductivity exceeds this (S/m).
inline constexpr double conducting_sigma = 1e-12;

// One material of the data file.
struct material {
  int ref = 0;          // subdomain reference: the nsd of its elements in the total mesh
  bool is_cond = false; // sigma > 1e-12
  double sigma = 0.0;   // conductivity, S/m
  double mu_r = 0.0;    // relative permeability
};

// One imposed total current.
struct intensity_input {
  fem::array1<int> refs;  // face references of the total mesh forming the input surface
  double rms = 0.0;       // RMS value of the current, A
  double phase = 0.0;     // phase angle, degrees
};

struct state {
  // Input data (readxml or leedata).
  std::string filenamecond;                // total mesh file (mfm)
  std::string filenamediel;                // dielectric mesh file (mfm)
  double freq = 0.0;                       // frequency, Hz
  double omega1 = 0.0;                     // angular frequency 2π·freq, rad/s
  std::vector<material> references;        // one record per material, in data order
  int all_num = 0;                         // every material, in data order:
  fem::array1<int> all_refs;               //   subdomain reference
  fem::array1<double> all_mus;             //   permeability μ_r·μ0, H/m
  fem::array1<double> all_sigmas;          //   conductivity, S/m
  fem::array1<bool> all_is_cond;           //   conducting flag
  int conductor_num = 0;                   // the conducting materials:
  fem::array1<int> conductor_refs;         //   reference
  fem::array1<double> conductor_sigmas;    //   conductivity, S/m
  int dielectric_num = 0;                  // the non-conducting materials:
  fem::array1<int> dielectric_refs;        //   reference
  fem::array1<double> dielectric_mus;      //   permeability, H/m
  int num_inputs = 0;                      // current inputs with at least one reference
  std::vector<intensity_input> inputs;     // the first num_inputs are the inputs
  std::vector<fem::array1<int>> ref_front_omegad;  // face references of each connected
                                                   // component of the non-conducting
                                                   // region's boundary

  // Meshes (read by the driver).
  mesh::mfm_mesh meshcond;  // total mesh: nodes are the edges (lnn 6)
  mesh::mfm_mesh meshdiel;  // dielectric mesh: nodes are the faces (lnn 4)

  // Local edges of the tetrahedron: edge j runs from vertex e(1, j) to vertex e(2, j).
  fem::array2<int> e;

  // Computed data.
  fem::array2<int> exa;            // 2 × nnod: start and end vertex of each edge
  fem::array2<int> sga;            // 6 × nel: sign of each local edge against its edge
  fem::array1<double> volt;        // signed volume of each element of the total mesh
  sparse_real_class::sparse_real m;   // Σ ω·μ·(element mass matrix), edges × edges
  sparse_real_class::sparse_real kc;  // Σ (1/σ)·(element curl-curl matrix), conductors
  fem::array1<int> dofdiel;        // ascending total-mesh elements of non-conducting materials
  sparse_real_class::sparse_real n;   // curl constraint: edges × 3 per dielectric element
  std::vector<fem::array1<int>> nod_comp_con;  // faces of each boundary component
  fem::array1<int> nod_frontera_total;         // those lists concatenated
  int caras_int = 0;               // faces on no boundary component
  int ncm1 = 0;                    // boundary components − 1
  sparse_real_class::sparse_real p;   // face-multiplier coupling
  sparse_real_class::sparse_real d;   // D of H = D·x + z
  sparse_complex_class::sparse_complex zerosunos;  // z of H = D·x + z
  fem::array1<int> sel_refs;       // per-edge mark while the imposed currents are built
};

// Fills the local edge table.
void globales_init(state& g);
// Releases every array and matrix of the state (those present only); counts stay.
void globales_free(state& g);

}  // namespace globales
