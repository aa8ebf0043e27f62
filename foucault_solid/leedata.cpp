/*
 * Sets up a fixed data set in the state in place of a data file. It names both meshes and adds one
 * conductor and one non-conducting material to their own lists and to the combined lists. It also
 * sets one current input and the frequency with its angular frequency.
 */
#include "readers.hpp"
#include "vector.hpp"

namespace leedata_mod {
namespace {

// Adds a material to the conductor lists (reference, conductivity) or the dielectric lists
// (reference, permeability), and always to the combined lists. Each count is passed to
// vector_append before it is raised, so every count must be bumped right after its appends.
void add_material(globales::state& g, int ref, double sigma, double mu, bool conducting) {
  if (conducting) {
    ::vector::vector_append(g.conductor_num, g.conductor_refs, ref);
    ::vector::vector_append(g.conductor_num, g.conductor_sigmas, sigma);
    ++g.conductor_num;
  } else {
    ::vector::vector_append(g.dielectric_num, g.dielectric_refs, ref);
    ::vector::vector_append(g.dielectric_num, g.dielectric_mus, mu);
    ++g.dielectric_num;
  }
  ::vector::vector_append(g.all_num, g.all_refs, ref);
  ::vector::vector_append(g.all_num, g.all_mus, mu);
  ::vector::vector_append(g.all_num, g.all_sigmas, sigma);
  ::vector::vector_append(g.all_num, g.all_is_cond, conducting);
  ++g.all_num;
}

}  // namespace

void leedata(globales::state& g) {
  g.filenamecond = "malla3dtotal.mfm";
  g.filenamediel = "malladcaras.mfm";
  add_material(g, 2, 151565.8, globales::mu0, true);
  add_material(g, 1, 0.0, globales::mu0, false);
  // One input whose reference array holds the single face reference 24; the array is 1-based.
  g.inputs.assign(1, {});
  g.inputs[0].refs.allocate(1);
  g.inputs[0].refs(1) = 24;
  g.inputs[0].rms = 62000.0;
  g.inputs[0].phase = 0.0;  // the set gives no phase: the current is taken in phase
  g.num_inputs = 1;
  g.freq = 50.0;
  // The angular frequency is 2π·f, so 50 Hz gives about 314.16 rad/s.
  g.omega1 = g.freq * 6.283185307179586;
}

}  // namespace leedata_mod
