// The complex skyline LDLᵀ: symmetric, never conjugating, checked against a dense
// complex solve of the same matrix, on the profile of a mesh renumbered or not.
#include <gtest/gtest.h>

#include <complex>
#include <random>
#include <vector>

#include "kernel_fixtures.hpp"
#include "skyline.hpp"
#include "test_support.hpp"

namespace {

using complex = std::complex<double>;
using index = std::int64_t;
using dense = std::vector<std::vector<complex>>;

using kernel_fixtures::dense_solve;

// The eddy-current kind of matrix on a mesh: stiffness + i·(mass), each entry of the
// element matrices perturbed so that no symmetry but aᵢⱼ = aⱼᵢ is left to exploit; the
// same matrix assembled into the profile and into a dense array.
struct mesh_case {
  kernel2d::malla_2dp1 mesh;
  kernel2d::complex_skyline_system system;
  dense full;
};

mesh_case assemble(kernel2d::malla_2dp1 mesh, kernel2d::ordering order, unsigned seed) {
  mesh_case mc;
  mc.mesh = std::move(mesh);
  const auto& m = mc.mesh;
  kernel2d::build_profile(mc.system, m, order);
  kernel2d::alloc_matrix(mc.system);
  const auto n = static_cast<std::size_t>(m.nver);
  mc.full.assign(n, std::vector<complex>(n));
  std::mt19937 gen(seed);
  std::uniform_real_distribution<double> u(0.5, 1.5);
  for (int k = 1; k <= m.nel; ++k) {
    std::array<int, 3> v{};
    for (std::size_t j = 0; j < 3; ++j) v[j] = m.mm(j + 1, static_cast<std::size_t>(k));
    kernel2d::complex_element_matrix ae;
    for (int i = 1; i <= 3; ++i)
      for (int j = 1; j <= i; ++j) {
        const complex value = i == j ? complex(2 * u(gen), u(gen)) : complex(-0.5 * u(gen), 0.25 * u(gen));
        ae(i, j) = ae(j, i) = value;
      }
    mc.system.add(ae, v);
    for (int i = 1; i <= 3; ++i)
      for (int j = 1; j <= 3; ++j)
        mc.full[static_cast<std::size_t>(v[static_cast<std::size_t>(i) - 1]) - 1]
               [static_cast<std::size_t>(v[static_cast<std::size_t>(j) - 1]) - 1] += ae(i, j);
  }
  return mc;
}

TEST(ComplexSkyline, AgreesWithADenseComplexSymmetricSolve) {
  unsigned seed = 3;
  for (const auto order : {kernel2d::ordering::mesh, kernel2d::ordering::automatic})
    for (const auto& number : {std::vector<int>{}, kernel_fixtures::shuffled(5 * 4)}) {
      auto mc = assemble(kernel_fixtures::rectangle(4, 3, 2.0, 1.0, number), order, seed++);
      const auto n = static_cast<std::size_t>(mc.mesh.nver);
      std::vector<complex> rhs(n);
      fem::array1<complex> b(n);
      for (std::size_t i = 0; i < n; ++i) b(i + 1) = rhs[i] = complex(std::sin(1.0 + i), std::cos(2.0 * i));
      const auto expected = dense_solve(mc.full, rhs);
      kernel2d::factorize(mc.system);
      kernel2d::solve(mc.system, b);
      for (std::size_t i = 0; i < n; ++i) {
        EXPECT_NEAR(b(i + 1).real(), expected[i].real(), 1e-12) << "vertex " << i + 1;
        EXPECT_NEAR(b(i + 1).imag(), expected[i].imag(), 1e-12) << "vertex " << i + 1;
      }
    }
}

TEST(ComplexSkyline, ProductsAreNotConjugated) {
  // (1 i; i 1): symmetric, singular if the products conjugated (its Hermitian reading
  // would be (1 -i; i 1), determinant 0); as it stands its determinant is 2.
  fem::array1<index> mua(3);
  mua(2) = 1, mua(3) = 3;
  fem::array1<complex> c(3), b(2);
  c(1) = 1.0, c(2) = complex(0, 1), c(3) = 1.0;
  b(1) = complex(1, 1), b(2) = complex(1, 1);
  ASSERT_EQ(kernel2d::chol(2, mua, c), 0);
  EXPECT_EQ(c(3), complex(2, 0));  // D(2) = 1 - i·i·1
  kernel2d::sols(c, b, 2, mua);
  // x = (1+i)/(1+i) (1, 1) = (1, 1)... solved: x1 + i x2 = 1+i, i x1 + x2 = 1+i.
  EXPECT_NEAR(std::abs(b(1) - complex(1, 0)), 0.0, 1e-15);
  EXPECT_NEAR(std::abs(b(2) - complex(1, 0)), 0.0, 1e-15);
}

TEST(ComplexSkyline, ASingularOrNonFiniteMatrixEndsTheRunNamingTheVertex) {
  // A pure stiffness (no mass, no penalty) is singular: the last pivot is round-off.
  for (const bool nan : {false, true}) {
    auto mesh = kernel_fixtures::rectangle(3, 2, 1.0, 1.0);
    kernel2d::complex_skyline_system s;
    kernel2d::build_profile(s, mesh, kernel2d::ordering::mesh);
    kernel2d::alloc_matrix(s);
    for (int k = 1; k <= mesh.nel; ++k) {
      kernel2d::complex_element_matrix ae;
      ae(1, 1) = ae(2, 2) = ae(3, 3) = 2.0;
      ae(1, 2) = ae(2, 1) = ae(1, 3) = ae(3, 1) = ae(2, 3) = ae(3, 2) = -1.0;
      s.add(ae, {mesh.mm(1, static_cast<std::size_t>(k)), mesh.mm(2, static_cast<std::size_t>(k)),
                 mesh.mm(3, static_cast<std::size_t>(k))});
    }
    if (nan) s.diagonal(5) = complex(std::nan(""), 1.0);
    const auto r = test_support::run_inline([&] { kernel2d::factorize(s); });
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find(nan ? "at vertex 5" : "at vertex 12"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("singular or not finite"), std::string::npos) << r.err;
  }
}

}  // namespace
