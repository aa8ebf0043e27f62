// Data files, materials databases and mesh pairs for the tests of foucault_solid,
// written from the test itself so that each test shows its whole case.
#pragma once

#include <array>
#include <map>
#include <string>
#include <vector>

#include "../electric_flat/flat_cases.hpp"
#include "mesh.hpp"
#include "test_support.hpp"

namespace fs_test {

using flat_test::ints;
using flat_test::leaf;
using flat_test::node;
using flat_test::reals;

struct input {
  std::string name;
  std::vector<int> refs;
  double rms = 0.0, phase = 0.0;
};
struct material {
  std::string name;
  double sigma = 0.0, mu_r = 1.0;
  std::string sigma_form = "Isotropic";  // or "Orthotropic"
};

struct case_file {
  std::string total = "total.mfm", dielectric = "diel.mfm";
  double frequency = 50.0;
  std::vector<std::pair<std::string, std::vector<int>>> components{{"Outer", {7}}};
  std::vector<input> inputs{{"Coil", {24}, 100.0, 0.0}};
  std::string materials_file = "materials.dat.xml";
  std::vector<std::pair<std::string, std::string>> materials{{"2", "Copper"}, {"1", "Air"}};

  std::string text() const {
    std::string t = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    t += node("menu", "Mesh",
              node("submenu", "Domain mesh", leaf("Mesh file", total)) +
                  node("submenu", "Dielectric mesh", leaf("Mesh file", dielectric)));
    t += node("menu", "Data", node("submenu", "Frequency", reals("Frequency", {frequency})));
    std::string comps, ins;
    for (const auto& [name, refs] : components) comps += ints(name, refs);
    for (const auto& i : inputs)
      ins += node("struct", i.name,
                  ints("Surface references", i.refs) + reals("RMS value", {i.rms}) + reals("Phase angle", {i.phase}));
    t += node("menu", "Boundary conditions",
              node("submenu", "Dielectric boundary", node("struct", "Connected components", comps)) +
                  node("submenu", "Input", node("struct", "Intensity", ins)));
    t += node("menu", "Materials file", node("submenu", "Open", leaf("materialsDB", materials_file)));
    std::string mats;
    for (const auto& [ref, name] : materials) mats += leaf(ref, name);
    t += node("menu", "Properties", node("submenu", "Materials", node("struct", "Materials", mats)));
    return t;
  }
};

inline std::string materials_text(const std::vector<material>& list) {
  std::string mats;
  for (const auto& m : list) {
    const std::string sigma = m.sigma_form == "Isotropic"
                                  ? reals("Isotropic", {m.sigma})
                                  : node("struct", m.sigma_form, reals("X Value", {m.sigma}));
    mats += node("struct", m.name,
                 node("struct", "Electrical conductivity", node("struct", "A constant", sigma)) +
                     node("struct", "Magnetic properties",
                          node("struct", "Relative magnetic permeability",
                               node("struct", "A constant", reals("Isotropic", {m.mu_r})))));
  }
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" +
         node("menu", "Materials database", node("submenu", "Open", node("struct", "Materials", mats)));
}

inline const std::vector<material> copper_and_air{{"Copper", 5.8e7, 1.0}, {"Air", 0.0, 1.0}};

// Writes the data file "case.dat.xml" and its materials database.
inline void write_case(const case_file& c, const std::vector<material>& mats = copper_and_air) {
  test_support::write_file("case.dat.xml", c.text());
  test_support::write_file(c.materials_file, materials_text(mats));
}

// Tetrahedra over shared vertices, with a material and four face references each.
struct tets {
  std::vector<std::array<double, 3>> z;
  std::vector<std::array<int, 4>> mm;
  std::vector<int> nsd;
  std::vector<std::array<int, 4>> nrc;
};

// Three tetrahedra: 1 conducting (reference 2), 2 and 3 of air (reference 1). The
// conductor's face (1, 2, 4) carries reference 24 (a current input); the outer faces
// of the air elements carry 7.
inline tets three_tetrahedra() {
  tets t;
  t.z = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 1, 1}, {-1, -1, -1}};
  t.mm = {{1, 2, 3, 4}, {2, 3, 4, 5}, {1, 2, 3, 6}};
  t.nsd = {2, 1, 1};
  t.nrc = {{0, 0, 24, 0}, {7, 7, 7, 0}, {0, 7, 7, 7}};
  return t;
}

// The air elements alone, with their own vertex numbering.
inline tets air_of(const tets& all, int air) {
  tets t;
  std::map<int, int> renumber;
  for (std::size_t k = 0; k < all.mm.size(); ++k) {
    if (all.nsd[k] != air) continue;
    std::array<int, 4> v{};
    for (std::size_t l = 0; l < 4; ++l) {
      const auto [it, fresh] = renumber.try_emplace(all.mm[k][l], static_cast<int>(renumber.size()) + 1);
      if (fresh) t.z.push_back(all.z[static_cast<std::size_t>(all.mm[k][l] - 1)]);
      v[l] = it->second;
    }
    t.mm.push_back(v);
    t.nsd.push_back(air);
    t.nrc.push_back(all.nrc[k]);
  }
  return t;
}

// The mesh record with nodes numbered by first occurrence: the six edges of each
// element (lnn 6) or its four faces (lnn 4).
inline mesh::mfm_mesh mesh_of(const tets& t, int lnn) {
  static constexpr int edge[6][2] = {{0, 1}, {1, 2}, {2, 0}, {0, 3}, {1, 3}, {2, 3}};
  static constexpr int face[4][3] = {{0, 2, 1}, {0, 3, 2}, {0, 1, 3}, {1, 2, 3}};
  mesh::mfm_mesh m;
  m.nel = static_cast<int>(t.mm.size());
  m.nver = static_cast<int>(t.z.size());
  m.dim = 3, m.lnn = lnn, m.lnv = 4, m.lne = 6, m.lnf = 4;
  const auto nel = static_cast<std::size_t>(m.nel);
  m.nn.allocate(static_cast<std::size_t>(lnn), nel);
  m.mm.allocate(4, nel);
  m.nrv.allocate(4, nel);
  m.nra.allocate(6, nel);
  m.nrc.allocate(4, nel);
  m.z.allocate(3, static_cast<std::size_t>(m.nver));
  m.nsd.allocate(nel);
  std::map<std::vector<int>, int> numbers;
  for (std::size_t k = 0; k < nel; ++k) {
    for (std::size_t l = 0; l < 4; ++l) {
      m.mm(l + 1, k + 1) = t.mm[k][l];
      m.nrc(l + 1, k + 1) = t.nrc[k][l];
    }
    m.nsd(k + 1) = t.nsd[k];
    for (std::size_t j = 0; j < static_cast<std::size_t>(lnn); ++j) {
      std::vector<int> key;
      if (lnn == 6)
        key = {t.mm[k][static_cast<std::size_t>(edge[j][0])], t.mm[k][static_cast<std::size_t>(edge[j][1])]};
      else
        for (const int l : face[j]) key.push_back(t.mm[k][static_cast<std::size_t>(l)]);
      std::sort(key.begin(), key.end());
      const auto [it, fresh] = numbers.try_emplace(key, static_cast<int>(numbers.size()) + 1);
      m.nn(j + 1, k + 1) = it->second;
    }
  }
  m.nnod = static_cast<int>(numbers.size());
  for (std::size_t v = 0; v < t.z.size(); ++v)
    for (std::size_t c = 0; c < 3; ++c) m.z(c + 1, v + 1) = t.z[v][c];
  return m;
}

// Writes the total and dielectric meshes of the three tetrahedra.
inline void write_meshes(const std::string& total, const std::string& dielectric) {
  const auto t = three_tetrahedra();
  mesh::mesh_write(total, mesh_of(t, 6));
  mesh::mesh_write(dielectric, mesh_of(air_of(t, 1), 4));
}

}  // namespace fs_test
