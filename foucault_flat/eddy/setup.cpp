/*
 * Prepares an eddy-current run once its mesh is read. It sizes the per-vertex load and solution
 * arrays and the per-triangle field arrays. punteros checks every domain reference of the data
 * against the largest permeability reference and warns about references the mesh does not carry.
 * It then fills the domain flags and builds the tables of stranded sources, solid conductors and
 * Dirichlet and Neumann boundaries. preveddy runs after punteros, because it reads imaxnsd and
 * writes into the flag vectors that punteros sized, and it sets the angular frequency and marks
 * the low-conductivity domains.
 */
#include <algorithm>
#include <iostream>
#include <set>

#include "allocation.hpp"
#include "eddy.hpp"
#include "mesh_references.hpp"
#include "module_convers.hpp"
#include "module_report.hpp"

namespace eddy {

using module_convers::string_int;

// The sizes follow the mesh: b and sol get one entry per vertex, rotu and rotuh two components per
// triangle. The first allocation that fails halts the run and names its array.
void alloc_after_mesh(const kernel2d::malla_2dp1& mesh, solver& s) {
  const auto nver = static_cast<std::size_t>(mesh.nver), nel = static_cast<std::size_t>(mesh.nel);
  const auto fail = [](const char* name) {
    std::cout << " error: " << name << " cannot be allocated" << std::endl;
    module_report::halt();
  };
  if (!kernel2d::try_allocate([&] { s.b.allocate(nver); })) fail("b");
  if (!kernel2d::try_allocate([&] { s.sol.allocate(nver); })) fail("sol");
  if (!kernel2d::try_allocate([&] { s.rotu.allocate(2, nel); })) fail("rotu");
  if (!kernel2d::try_allocate([&] { s.rotuh.allocate(2, nel); })) fail("rotuh");
}

namespace {

// The triangles of each conductor: a triangle of a domain that two conductors share is
// listed in both.
std::vector<conductor_elements> conductor_tables(const kernel2d::malla_2dp1& mesh,
                                                 const std::vector<derivados::conductor_input>& list) {
  std::vector<conductor_elements> out(list.size());
  // Triangles are numbered 1..nel. Each triangle's domain is tested against every conductor's
  // list, so a triangle keeps being added after its first match.
  for (int k = 1; k <= mesh.nel; ++k) {
    const int ref = mesh.nsd(static_cast<std::size_t>(k));
    for (std::size_t j = 0; j < list.size(); ++j)
      if (std::find(list[j].refs.begin(), list[j].refs.end(), ref) != list[j].refs.end()) {
        out[j].elements.push_back(k);
        // A triangle's area is taken as half the determinant of its geometry.
        out[j].area += geometry(mesh, k).det / 2;
      }
  }
  return out;
}

// A domain reference of the data indexes the domain flags, which span 1..imaxnsd.
void check_domain(int ref, int imaxnsd, const std::string& what) {
  // For example, with imaxnsd = 3 the references 1, 2 and 3 pass, while 0 or 4 ends the run with
  // the message.
  if (ref >= 1 && ref <= imaxnsd) return;
  module_report::fail("punteros: " + what + " names the domain reference " + string_int(ref) +
                      ", outside 1.." + string_int(imaxnsd) + " (the references of the materials)");
}

// Gathers the refs of a block's entries in their order, for the missing-reference warnings.
template <class Block>
std::vector<int> refs_of(const Block& block) {
  std::vector<int> refs;
  for (const auto& e : block.entries) refs.push_back(e.refs);
  return refs;
}

}  // namespace

void punteros(const kernel2d::malla_2dp1& mesh, const input_data& data, tables& t) {
  const auto& rec = data.rec;
  t.imaxnsd = 0;
  // With no permeability entries imaxnsd stays 0, and then any domain reference in the data fails
  // the checks below.
  for (const auto& e : rec.permagrel.entries) t.imaxnsd = std::max(t.imaxnsd, e.refs);

  // References first: every flag index must lie in 1..imaxnsd.
  for (const auto& e : rec.permagrel.entries) check_domain(e.refs, t.imaxnsd, "a permeability entry");
  // Dirichlet and Neumann references are not checked here because they name lines, not entries of
  // the domain flags.
  for (const auto& e : rec.conduc.entries) check_domain(e.refs, t.imaxnsd, "a conductivity entry");
  for (const auto& e : rec.sourcevol.entries) check_domain(e.refs, t.imaxnsd, "a stranded source");
  for (const auto& c : rec.inputsv)
    for (const int r : c.refs) check_domain(r, t.imaxnsd, "the solid conductor " + c.name);
  for (const auto& c : rec.inputsi)
    for (const int r : c.refs) check_domain(r, t.imaxnsd, "the solid conductor " + c.name);

  // Data on references the mesh lacks act on nothing: a warning line each.
  using kernel2d::reference_kind;
  // A reference the mesh lacks only gives a warning, and the run goes on.
  const kernel2d::mesh_references carried(mesh);
  carried.warn_missing(reference_kind::line, "Dirichlet condition", refs_of(rec.dirichlet_bc));
  carried.warn_missing(reference_kind::line, "Neumann condition", refs_of(rec.neumann_bc));
  carried.warn_missing(reference_kind::subdomain, "stranded source", refs_of(rec.sourcevol));
  for (const auto& c : rec.inputsv) carried.warn_missing(reference_kind::subdomain, "solid conductor " + c.name, c.refs);
  for (const auto& c : rec.inputsi) carried.warn_missing(reference_kind::subdomain, "solid conductor " + c.name, c.refs);
  carried.warn_missing(reference_kind::subdomain, "material", refs_of(rec.permagrel));

  // The flags are sized imaxnsd + 1 so that a reference indexes them directly and slot 0 stays
  // unused. For example, imaxnsd = 4 gives 5 slots.
  t.domains.jsdata.assign(static_cast<std::size_t>(t.imaxnsd) + 1, 0);
  t.domains.modocond.assign(static_cast<std::size_t>(t.imaxnsd) + 1, 0);
  std::vector<int> refs;
  for (const auto& e : rec.sourcevol.entries) refs.push_back(e.refs);
  // tabvol receives the references in the order of the source entries, so ensd[i] belongs to
  // refs[i]. A source whose domain holds no triangle leaves its flag at 0.
  t.sources = magnetic2d::tabvol(mesh, refs);
  for (std::size_t i = 0; i < t.sources.ensd.size(); ++i)
    if (!t.sources.ensd[i].empty()) t.domains.jsdata[static_cast<std::size_t>(refs[i])] = 1;
  t.voltage = conductor_tables(mesh, rec.inputsv);
  t.current = conductor_tables(mesh, rec.inputsi);

  // The same vector is cleared and reused for each boundary table.
  refs.clear();
  for (const auto& e : rec.dirichlet_bc.entries) refs.push_back(e.refs);
  t.dirichlet = magnetic2d::tabbloq(mesh, refs);
  refs.clear();
  for (const auto& e : rec.neumann_bc.entries) refs.push_back(e.refs);
  t.neumann = magnetic2d::tabnesu(mesh, refs);
}

void preveddy(const kernel2d::malla_2dp1& mesh, const input_data& data, tables& t, solver& s) {
  // For example, frec = 50 Hz gives omega = 2·pi·50 ≈ 314.16 rad/s.
  s.omega = 2 * pi * data.opt.frec;
  // The set holds each domain the mesh carries once, in ascending order.
  std::set<int> domains;
  for (int k = 1; k <= mesh.nel; ++k) domains.insert(mesh.nsd(static_cast<std::size_t>(k)));
  // A domain beyond the flags has no permeability entry: the element matrices stop on it.
  for (const int ref : domains) {
    if (ref < 1 || ref > t.imaxnsd) continue;
    // Conductivity entries are 1-based. Any entry of the domain below the threshold sets its flag,
    // and nothing here clears a flag, so the zeroing done in punteros must come first.
    for (int i = 1; i <= data.rec.conduc.numero(); ++i)
      if (data.rec.conduc(i).refs == ref && conducel(data.rec.conduc, i) < conductivity_threshold)
        t.domains.modocond[static_cast<std::size_t>(ref)] = 1;
  }
}

}  // namespace eddy
