// Data files, materials databases and mesh pairs for the tests of foucault_solid,
// written from the test itself so that each test shows its whole case.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "../electric_flat/flat_cases.hpp"
#include "foucault_solid.hpp"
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

// A run on the meshes "total.mfm" and "diel.mfm" of the working folder with one current
// input (RMS `rms`) on face reference `input`, the air's boundary (references 7 and 8)
// as one component and a conductor of σ = sigma.
inline test_support::run_result run_one_input(int input, double rms, double sigma, double frequency) {
  case_file c;
  c.frequency = frequency;
  c.components = {{"Boundary", {7, 8}}};
  c.inputs = {{"Bar", {input}, rms, 0.0}};
  write_case(c, {{"Copper", sigma, 1.0}, {"Air", 0.0, 1.0}});
  const std::vector<std::string> args{"-xml", "case.dat.xml"};
  return test_support::run_inline([&] { foucault_solid::run(args); });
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

// Face references of a mesh whose conductors run from the wall at 0 to the wall at
// `length` along coordinate `axis`, conductor[e] being the index b of the conductor
// that holds element e (−1 in air, reference 1):
//   - a conductor face on the wall at 0 gets 11 + b, on the wall at `length` 21 + b
//     (the input surfaces);
//   - an air face on the outer boundary gets 7, an air face against a conductor 8
//     (together the boundary of the non-conducting region).
inline void label_faces(tets& t, const std::vector<int>& conductor, int axis, double length) {
  static constexpr int face[4][3] = {{0, 2, 1}, {0, 3, 2}, {0, 1, 3}, {1, 2, 3}};
  std::map<std::array<int, 3>, std::vector<std::pair<std::size_t, int>>> faces;
  for (std::size_t e = 0; e < t.mm.size(); ++e)
    for (int a = 0; a < 4; ++a) {
      std::array<int, 3> key{};
      for (int l = 0; l < 3; ++l) key[static_cast<std::size_t>(l)] = t.mm[e][static_cast<std::size_t>(face[a][l])];
      std::sort(key.begin(), key.end());
      faces[key].emplace_back(e, a);
    }
  double extent = length;
  for (const auto& x : t.z) extent = std::max({extent, std::abs(x[0]), std::abs(x[1]), std::abs(x[2])});
  const double tol = 1e-9 * extent;
  const auto on_wall = [&](const std::array<int, 3>& key, double at) {
    return std::all_of(key.begin(), key.end(), [&](int v) {
      return std::abs(t.z[static_cast<std::size_t>(v - 1)][static_cast<std::size_t>(axis)] - at) < tol;
    });
  };
  for (const auto& [key, owners] : faces) {
    if (owners.size() == 1) {
      const auto [e, a] = owners[0];
      int& ref = t.nrc[e][static_cast<std::size_t>(a)];
      if (t.nsd[e] == 1)
        ref = 7;
      else if (on_wall(key, 0.0))
        ref = 11 + conductor[e];
      else if (on_wall(key, length))
        ref = 21 + conductor[e];
    } else {
      for (int side = 0; side < 2; ++side) {
        const auto [e, a] = owners[static_cast<std::size_t>(side)];
        const auto [other, unused] = owners[static_cast<std::size_t>(1 - side)];
        if (t.nsd[e] == 1 && t.nsd[other] != 1) t.nrc[e][static_cast<std::size_t>(a)] = 8;
      }
    }
  }
}

// Writes a total mesh and the dielectric mesh of its air (reference 1).
inline void write_total_and_air(const tets& t, const std::string& total, const std::string& dielectric) {
  mesh::mesh_write(total, mesh_of(t, 6));
  mesh::mesh_write(dielectric, mesh_of(air_of(t, 1), 4));
}

// Writes the total and dielectric meshes of the three tetrahedra.
inline void write_meshes(const std::string& total, const std::string& dielectric) {
  write_total_and_air(three_tetrahedra(), total, dielectric);
}

}  // namespace fs_test
