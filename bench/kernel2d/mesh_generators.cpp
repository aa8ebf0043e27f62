/*
 * Builds meshes of the unit square for the benchmarks. square lays an (n+1)×(n+1) grid of points,
 * takes each point's mesh number from a caller's table and puts each cell's two triangles in
 * caller-given slots, moving inner points when jitter is non-zero. structured_square passes
 * identity tables; unstructured_order_square numbers the boundary first, then shuffled inner
 * points, and shuffles the triangle slots. Vertex and triangle numbers are 1-based throughout.
 */
#include "mesh_generators.hpp"

#include <algorithm>
#include <numeric>
#include <random>
#include <vector>

namespace bench {
namespace {

// number[i + j (n + 1)] is the mesh number of grid point (i, j).
kernel2d::malla_2dp1 square(int n, const std::vector<int>& number, const std::vector<int>& triangle_order,
                            double jitter, unsigned seed) {
  kernel2d::malla_2dp1 m;
  m.nver = (n + 1) * (n + 1);
  // For n = 2 this gives 9 vertices and 8 triangles.
  m.nel = 2 * n * n;
  const auto N = static_cast<std::size_t>(m.nel);
  m.mm.allocate(3, N), m.nra.allocate(3, N), m.nrv.allocate(3, N), m.nsd.allocate(N, 1);
  m.z.allocate(2, static_cast<std::size_t>(m.nver));
  std::mt19937 gen(seed);
  std::uniform_real_distribution<double> shift(-jitter, jitter);
  const double h = 1.0 / n;
  const auto id = [&](int i, int j) { return number[static_cast<std::size_t>(i + j * (n + 1))]; };
  for (int j = 0; j <= n; ++j)
    for (int i = 0; i <= n; ++i) {
      // Boundary points stay on the grid, so the square keeps its exact sides. Each shift is at
      // most jitter·h, so 0.2 moves a point by at most a fifth of a cell. The x and y draws follow
      // row order, so one seed always gives the same mesh.
      const bool inner = i > 0 && i < n && j > 0 && j < n;
      const auto v = static_cast<std::size_t>(id(i, j));
      m.z(1, v) = i * h + (inner ? shift(gen) * h : 0.0);
      m.z(2, v) = j * h + (inner ? shift(gen) * h : 0.0);
    }
  for (int j = 0; j < n; ++j)
    for (int i = 0; i < n; ++i) {
      // The corners run counter-clockwise from the lower left. The diagonal a–c splits the cell
      // into (a, b, c) and (a, c, d), both counter-clockwise. Edge e of a triangle runs from its
      // vertex e to the next, so a–b is the bottom, b–c the right side, c–d the top and d–a the
      // left.
      const int a = id(i, j), b = id(i + 1, j), c = id(i + 1, j + 1), d = id(i, j + 1);
      const auto cell = static_cast<std::size_t>(i + j * n);
      const auto k1 = static_cast<std::size_t>(triangle_order[2 * cell]);
      const auto k2 = static_cast<std::size_t>(triangle_order[2 * cell + 1]);
      m.mm(1, k1) = a, m.mm(2, k1) = b, m.mm(3, k1) = c;
      m.nra(1, k1) = j == 0 ? 1 : 0, m.nra(2, k1) = i == n - 1 ? 1 : 0;
      m.mm(1, k2) = a, m.mm(2, k2) = c, m.mm(3, k2) = d;
      m.nra(2, k2) = j == n - 1 ? 1 : 0, m.nra(3, k2) = i == 0 ? 1 : 0;
    }
  return m;
}

std::vector<int> identity(int n) {
  std::vector<int> v(static_cast<std::size_t>(n));
  std::iota(v.begin(), v.end(), 1);
  return v;
}

}  // namespace

kernel2d::malla_2dp1 structured_square(int n) {
  return square(n, identity((n + 1) * (n + 1)), identity(2 * n * n), 0.0, 0);
}

kernel2d::malla_2dp1 unstructured_order_square(int n, unsigned seed) {
  std::mt19937 gen(seed);
  std::vector<int> boundary, inner;
  // The boundary loop first, counter-clockwise from the origin.
  for (int i = 0; i < n; ++i) boundary.push_back(i);
  for (int j = 0; j < n; ++j) boundary.push_back(n + j * (n + 1));
  for (int i = n; i > 0; --i) boundary.push_back(i + n * (n + 1));
  for (int j = n; j > 0; --j) boundary.push_back(j * (n + 1));
  for (int j = 1; j < n; ++j)
    for (int i = 1; i < n; ++i) inner.push_back(i + j * (n + 1));
  std::shuffle(inner.begin(), inner.end(), gen);
  std::vector<int> number(static_cast<std::size_t>((n + 1) * (n + 1)));
  int next = 0;
  for (const int p : boundary) number[static_cast<std::size_t>(p)] = ++next;
  for (const int p : inner) number[static_cast<std::size_t>(p)] = ++next;
  std::vector<int> triangles = identity(2 * n * n);
  std::shuffle(triangles.begin(), triangles.end(), gen);
  // seed + 1 gives the jitter its own random stream, apart from the one used for the shuffles.
  return square(n, number, triangles, 0.2, seed + 1);
}

}  // namespace bench
