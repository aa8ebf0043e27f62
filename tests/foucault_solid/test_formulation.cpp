// The pieces of the formulation on single tetrahedra and small surfaces, where the
// expected matrices and conditions can be worked out by hand.
#include <gtest/gtest.h>

#include <cmath>

#include "box_mesh.hpp"
#include "formulation.hpp"
#include "solid_cases.hpp"
#include "test_support.hpp"

namespace {

fs_test::tets unit_tetrahedron(std::array<int, 4> order = {1, 2, 3, 4}) {
  fs_test::tets t;
  t.z = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  t.mm = {order};
  t.nsd = {2};
  t.nrc = {{0, 0, 0, 0}};
  return t;
}

globales::state state_of(const fs_test::tets& t) {
  globales::state g;
  globales::globales_init(g);
  g.meshcond = fs_test::mesh_of(t, 6);
  g.omega1 = 1.0;
  g.conductor_num = 1;
  g.conductor_refs = fem::array1<int>(1, 2);
  g.conductor_sigmas = fem::array1<double>(1, 2.0);
  return g;
}

// One current input of 10 A RMS on face reference `ref`, imposed after the edge elements.
test_support::run_result impose(globales::state& g, int ref) {
  g.num_inputs = 1;
  g.inputs.assign(1, {fem::array1<int>(1, ref), 10.0, 0.0});
  return test_support::run_inline([&] {
    signo_mod::signo(g);
    matriz_nedelec_mod::matriz_nedelec(g);
    condicion_intensidad_general_mod::condicion_intensidad_general(g);
  });
}

// The edge matrices of the unit tetrahedron, and the same tetrahedron with its vertices
// listed in negative order: the blocks are integrals, whatever the order.
TEST(Formulation, EdgeMatricesOfTheUnitTetrahedron) {
  for (const auto order : {std::array<int, 4>{1, 2, 3, 4}, std::array<int, 4>{1, 3, 2, 4}}) {
    auto g = state_of(unit_tetrahedron(order));
    test_support::run_inline([&] {
      signo_mod::signo(g);
      matriz_nedelec_mod::matriz_nedelec(g);
    });
    const bool positive = order[1] == 2;
    EXPECT_NEAR(g.volt(1), positive ? 1.0 / 6 : -1.0 / 6, 1e-15);
    // Edge 1 runs between the vertices (0,0,0) and (1,0,0) or (0,1,0): |∇λ|² 3 and 1,
    // ∇λ·∇λ −1; mass 0.1·5/6 (times ω·μ0), curl-curl 4/3 (over σ = 2).
    EXPECT_NEAR(sparse_real_class::sparse_real_get_element(g.m, 1, 1),
                globales::mu0 * static_cast<double>(0.1f) * 5.0 / 6.0, 1e-20);
    EXPECT_NEAR(sparse_real_class::sparse_real_get_element(g.kc, 1, 1), 4.0 / 3.0 / 2.0, 1e-14);
  }
}

// The surface of two faces of one tetrahedron, (1, 3, 2) and (1, 2, 4): the edge
// eliminated (2 → 4, numbered lowest) is a side of the second face only. The current
// leaving the tetrahedron through the surface makes the circulation along
// 2 → 4 → 1 → 3 → 2 equal J, so z of that edge is +J.
TEST(Formulation, CurrentSenseComesFromTheFaceOnTheEliminatedEdge) {
  auto t = unit_tetrahedron();
  t.nrc = {{24, 0, 24, 0}};
  auto g = state_of(t);
  std::swap(g.meshcond.nn(2, 1), g.meshcond.nn(5, 1));  // edge 2 → 4 gets number 2
  const auto r = impose(g, 24);
  ASSERT_EQ(r.status, 0) << r.err;
  ASSERT_EQ(g.zerosunos.nnz, 1);
  EXPECT_EQ(g.zerosunos.rowind(1), 2);
  EXPECT_NEAR(g.zerosunos.nzval(1).real(), std::sqrt(2.0) * 10.0, 1e-12);
  // H(2→4) = H(2→3) + H(3→1) + H(1→4) + z: row 2 of D holds +1 for the three others.
  EXPECT_EQ(g.d.nc, 5);
  for (const int col : {2, 3, 4})  // columns of edges 3, 4, 5 after edge 2 left
    EXPECT_EQ(sparse_real_class::sparse_real_get_element(g.d, 2, col), 1.0) << col;
}

// An input surface with a hole (the wall x = 0 of a 3 × 3 block of conductor without
// its middle cell) has two boundary loops: refused, not imposed on one of them.
TEST(Formulation, InputSurfaceWithAHoleIsRefused) {
  auto t = fs_test::box_mesh({1, 1, 1, 1, 3, 3, {{0, 1, 0, 1, 0, 1}}});
  for (std::size_t k = 0; k < t.mm.size(); ++k)
    for (std::size_t a = 0; a < 4; ++a) {
      if (t.nrc[k][a] != 11) continue;
      double y = 0, z = 0;  // the centre of the face's cell
      for (const int v : t.mm[k]) y += t.z[static_cast<std::size_t>(v - 1)][1] / 4, z += t.z[static_cast<std::size_t>(v - 1)][2] / 4;
      if (y > 1.0 / 3 && y < 2.0 / 3 && z > 1.0 / 3 && z < 2.0 / 3) t.nrc[k][a] = 0;
    }
  auto g = state_of(t);
  const auto r = impose(g, 11);
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err,
            "Error: condicion_intensidad_general: the boundary of the surface of intensity input 1 (references 11) "
            "is not one closed loop: a surface with a hole is not supported\n");
}

}  // namespace

namespace {

using complex = std::complex<double>;

sparse_real_class::sparse_real real_of(const fem::array2<double>& d) {
  sparse_real_class::sparse_real a;
  sparse_real_class::sparse_real_from_dense(a, d);
  return a;
}

// The block system [A11 A12 0; A21 0 A23; 0 A32 0] of order 4 (blocks of 2, 1 and 1
// rows) and its solution by the direct solver, passed its lower triangle only: the
// complex symmetric system with solution (1, i, 2, −1) gives it back.
TEST(Formulation, BlockSystemIsAssembledAndSolved) {
  fem::array2<complex> d11(2, 2);
  d11(1, 1) = {4, 1}, d11(2, 1) = {1, 0}, d11(1, 2) = {1, 0}, d11(2, 2) = {3, -2};
  fem::array2<double> d12(2, 1), d21(1, 2), d23(1, 1), d32(1, 1);
  d12(1, 1) = d21(1, 1) = 2.0, d12(2, 1) = d21(1, 2) = -1.0, d23(1, 1) = d32(1, 1) = 5.0;
  sparse_complex_class::sparse_complex a11, a;
  sparse_complex_class::sparse_complex_from_dense(a11, d11);
  const std::vector<complex> x{{1, 0}, {0, 1}, {2, 0}, {-1, 0}};
  fem::array1<complex> b(4), solution(4);
  int result = 0;
  const auto r = test_support::run_inline([&] {
    ensamblar_mod::ensamblar(a, a11, real_of(d12), real_of(d21), real_of(d23), real_of(d32), 4);
    fem::array2<complex> full(4, 4);
    sparse_complex_class::sparse_complex_to_dense(a, full);
    for (std::size_t i = 1; i <= 4; ++i)
      for (std::size_t j = 1; j <= 4; ++j) b(i) += full(i, j) * x[j - 1];
    EXPECT_EQ(full(4, 3), complex(5.0, 0.0));
    EXPECT_EQ(full(3, 4), complex(5.0, 0.0));
    EXPECT_EQ(full(4, 1), complex(0.0, 0.0));
    result = solve_mumps_mod::solve_mumps(a, b, solution, 12);
  });
  ASSERT_EQ(r.status, 0) << r.err;
  ASSERT_EQ(result, 1);
  for (std::size_t i = 1; i <= 4; ++i) EXPECT_LT(std::abs(solution(i) - x[i - 1]), 1e-12) << i;
  // A size that does not add up, and an option the solver does not know.
  EXPECT_EQ(test_support::run_inline([&] {
              ensamblar_mod::ensamblar(a, a11, real_of(d12), real_of(d21), real_of(d23), real_of(d32), 5);
            }).err,
            "ERROR: ensamblar: sizes do not match (5)\n");
  const auto wrong = test_support::run_inline([&] { result = solve_mumps_mod::solve_mumps(a, b, solution, 3); });
  EXPECT_EQ(result, 0);
  EXPECT_NE(wrong.out.find(" Error: wrong opt\n"), std::string::npos);
}

// The residual report: A = [2 i; i 3], x = (1, 1 - i) gives A x = (3 + i, 3 - 2i); a
// right-hand side off by 0.75 + i in its first row leaves |b - A x| = 1.25.
TEST(Formulation, ResidualOfASolutionIsReported) {
  fem::array2<complex> d(2, 2);
  d(1, 1) = {2, 0}, d(2, 1) = {0, 1}, d(1, 2) = {0, 1}, d(2, 2) = {3, 0};
  sparse_complex_class::sparse_complex a;
  sparse_complex_class::sparse_complex_from_dense(a, d);
  fem::array1<complex> x(2), b(2);
  x(1) = {1, 0}, x(2) = {1, -1};
  b(1) = complex(3, 1) + complex(0.75, 1.0), b(2) = {3, -2};
  const auto r = test_support::run_inline([&] { norma_axb_mod::norma_axb(a, x, b); });
  ASSERT_EQ(r.status, 0) << r.err;
  const auto value = [&](const std::string& label) {
    const auto at = r.out.find(" " + label + " ");
    EXPECT_NE(at, std::string::npos) << label << '\n' << r.out;
    return at == std::string::npos ? 0.0 : std::stod(r.out.substr(at + label.size() + 2));
  };
  EXPECT_DOUBLE_EQ(value("norma2(B-AX)"), 1.25);
  EXPECT_DOUBLE_EQ(value("norma2(X)"), std::sqrt(3.0));
  EXPECT_DOUBLE_EQ(value("norma2(B-AX) / norma2(X)"), 1.25 / std::sqrt(3.0));
}

}  // namespace
