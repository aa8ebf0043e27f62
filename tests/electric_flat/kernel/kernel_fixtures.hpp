// Small meshes for the kernel tests: a structured rectangle of counter-clockwise
// triangles with its four sides referenced 1 (bottom), 2 (right), 3 (top), 4 (left),
// optionally with its vertices renumbered, and writers of mfm and mum files.
#pragma once

#include <algorithm>
#include <filesystem>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "malla_2dp1.hpp"
#include "mesh.hpp"
#include "sequential_records.hpp"

namespace kernel_fixtures {

// nx x ny cells over [0, lx] x [0, ly]; `number` maps the natural vertex number
// (1 + i + j (nx + 1)) to the mesh's (identity when empty).
inline kernel2d::malla_2dp1 rectangle(int nx, int ny, double lx, double ly, std::vector<int> number = {}) {
  kernel2d::malla_2dp1 m;
  m.nver = (nx + 1) * (ny + 1);
  m.nel = 2 * nx * ny;
  if (number.empty()) {
    number.resize(static_cast<std::size_t>(m.nver));
    std::iota(number.begin(), number.end(), 1);
  }
  const auto id = [&](int i, int j) { return number[static_cast<std::size_t>(i + j * (nx + 1))]; };
  m.mm.allocate(3, static_cast<std::size_t>(m.nel));
  m.nra.allocate(3, static_cast<std::size_t>(m.nel));
  m.nrv.allocate(3, static_cast<std::size_t>(m.nel));
  m.nsd.allocate(static_cast<std::size_t>(m.nel), 1);
  m.z.allocate(2, static_cast<std::size_t>(m.nver));
  for (int j = 0; j <= ny; ++j)
    for (int i = 0; i <= nx; ++i) {
      m.z(1, static_cast<std::size_t>(id(i, j))) = lx * i / nx;
      m.z(2, static_cast<std::size_t>(id(i, j))) = ly * j / ny;
    }
  std::size_t k = 0;
  for (int j = 0; j < ny; ++j)
    for (int i = 0; i < nx; ++i) {
      const int a = id(i, j), b = id(i + 1, j), c = id(i + 1, j + 1), d = id(i, j + 1);
      ++k;  // (a, b, c): bottom, right, diagonal
      m.mm(1, k) = a, m.mm(2, k) = b, m.mm(3, k) = c;
      m.nra(1, k) = j == 0 ? 1 : 0;
      m.nra(2, k) = i == nx - 1 ? 2 : 0;
      ++k;  // (a, c, d): diagonal, top, left
      m.mm(1, k) = a, m.mm(2, k) = c, m.mm(3, k) = d;
      m.nra(2, k) = j == ny - 1 ? 3 : 0;
      m.nra(3, k) = i == 0 ? 4 : 0;
      m.nsd(k) = 1 + (i + j) % 2;
    }
  return m;
}

// A random renumbering of n vertices (the kind of order a mesh generator may give).
inline std::vector<int> shuffled(int n, unsigned seed = 7) {
  std::vector<int> number(static_cast<std::size_t>(n));
  std::iota(number.begin(), number.end(), 1);
  std::shuffle(number.begin(), number.end(), std::mt19937(seed));
  return number;
}

inline mesh::mfm_mesh as_record(const kernel2d::malla_2dp1& m) {
  mesh::mfm_mesh r;
  r.nel = m.nel, r.nnod = m.nver, r.nver = m.nver, r.dim = 2, r.lnn = 3, r.lnv = 3, r.lne = 3, r.lnf = 0;
  r.nn.allocate(0, static_cast<std::size_t>(m.nel));
  r.mm = m.mm, r.nra = m.nra, r.nrv = m.nrv, r.z = m.z, r.nsd = m.nsd;
  r.nrc.allocate(0, static_cast<std::size_t>(m.nel));
  return r;
}

inline void write_mfm(const std::filesystem::path& file, const kernel2d::malla_2dp1& m) {
  if (mesh::mesh_write(file.string(), as_record(m)) != 0) throw std::runtime_error("mesh_write failed");
}

inline void write_mum(const std::filesystem::path& file, const kernel2d::malla_2dp1& m) {
  sequential_records::output out(file);
  sequential_records::record r;
  for (int v : {m.nel, m.nver, m.nver, 2, 3, 3, 3, 0}) r.put(v);
  bool ok = out.write(r);
  r.clear();
  r.put(m.mm.vec()), r.put(m.nra.vec()), r.put(m.nrv.vec()), r.put(m.z.vec());
  ok = ok && out.write(r);
  r.clear();
  r.put(m.nsd.vec());
  ok = ok && out.write(r) && out.close();
  if (!ok) throw std::runtime_error("mum write failed");
}

// Gaussian elimination with partial pivoting on a full matrix (real or complex).
template <class T>
std::vector<T> dense_solve(std::vector<std::vector<T>> a, std::vector<T> b) {
  const std::size_t n = b.size();
  for (std::size_t k = 0; k < n; ++k) {
    std::size_t p = k;
    for (std::size_t i = k + 1; i < n; ++i)
      if (std::abs(a[i][k]) > std::abs(a[p][k])) p = i;
    std::swap(a[k], a[p]);
    std::swap(b[k], b[p]);
    for (std::size_t i = k + 1; i < n; ++i) {
      const T f = a[i][k] / a[k][k];
      for (std::size_t j = k; j < n; ++j) a[i][j] -= f * a[k][j];
      b[i] -= f * b[k];
    }
  }
  for (std::size_t k = n; k-- > 0;) {
    for (std::size_t j = k + 1; j < n; ++j) b[k] -= a[k][j] * b[j];
    b[k] /= a[k][k];
  }
  return b;
}

}  // namespace kernel_fixtures
