/*
 * Drives blas_threads through a fake library of three functions: one records each count set, one
 * reports the current count, and one counts quieting calls. start takes those controls, whether
 * the user fixed the count, and the number of cores. A factorization object raises the count for
 * its lifetime to for_factorization(flops, cores) and sets it back to one when destroyed. The
 * fixture resets the fake's state before each test.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "blas_threads.hpp"

namespace {

// A library that records the counts it is given.
std::vector<int> given;
// Starts at 8, the same as the core count the tests give to start.
int current = 8;
void record(int n) {
  given.push_back(n);
  current = n;
}
int report() { return current; }
int quieted = 0;
void quiet() { ++quieted; }
// The order of the three functions matters: the setter, then the reporter, then the quieting
// function.
const blas_threads::controls fake{record, report, quiet};

class BlasThreads : public testing::Test {
 protected:
  BlasThreads() {
    given.clear();
    current = 8;
    quieted = 0;
  }
  // Later tests of the binary run with the library actually linked.
  ~BlasThreads() override { blas_threads::start(); }
};

TEST_F(BlasThreads, ARunUsesOneThreadAndAFactorisationGetsMoreThenGivesThemBack) {
  // With the count not fixed by the user, start sets exactly one thread and quiets the library
  // once.
  blas_threads::start(fake, false, 8);
  EXPECT_EQ(given, std::vector<int>{1});
  EXPECT_EQ(quieted, 1);
  {
    const blas_threads::factorization scope(1e12);
    EXPECT_EQ(current, blas_threads::for_factorization(1e12, 8));
    EXPECT_GT(current, 1);
  }
  EXPECT_EQ(current, 1);
  {
    // 1e6 flops is too few for more threads (see for_factorization below), so the count stays at
    // one.
    const blas_threads::factorization small(1e6);
    EXPECT_EQ(current, 1);
  }
  EXPECT_EQ(current, 1);
}

TEST_F(BlasThreads, ACountTheUserFixedOrALibraryWithoutThreadsIsLeftAlone) {
  // With the count fixed by the user, neither start nor a large factorization calls any of the
  // fake's functions.
  blas_threads::start(fake, true, 8);
  {
    const blas_threads::factorization scope(1e12);
  }
  EXPECT_TRUE(given.empty());
  EXPECT_EQ(quieted, 0);
  blas_threads::start({}, false, 8);  // the reference BLAS: nothing to call
  {
    const blas_threads::factorization scope(1e12);
  }
  EXPECT_TRUE(given.empty());
}

TEST_F(BlasThreads, AnyOfTheThreeVariablesFixesTheCount) {
  const char* names[] = {"OPENBLAS_NUM_THREADS", "GOTO_NUM_THREADS", "OMP_NUM_THREADS"};
  // The three variables are saved and unset first, so that the machine's own setting cannot decide
  // the result. They are restored at the end.
  std::optional<std::string> saved[3];
  for (int i = 0; i < 3; ++i) {
    if (const char* v = std::getenv(names[i])) saved[i] = v;
    unsetenv(names[i]);
  }
  EXPECT_FALSE(blas_threads::fixed_by_user());
  for (const char* name : names) {
    setenv(name, "", 1);  // empty: not a count
    EXPECT_FALSE(blas_threads::fixed_by_user()) << name;
    setenv(name, "3", 1);
    EXPECT_TRUE(blas_threads::fixed_by_user()) << name;
    unsetenv(name);
  }
  for (int i = 0; i < 3; ++i)
    if (saved[i]) setenv(names[i], saved[i]->c_str(), 1);
}

TEST_F(BlasThreads, AFactorisationNeverGetsMoreThreadsThanCores) {
  // Across flops from 0 up and core counts from 1 up, the count stays within 1..cores.
  for (const double flops : {0.0, 1e6, 1e9, 1e11, 1e13})
    for (const int cores : {1, 2, 3, 8, 64}) {
      const int n = blas_threads::for_factorization(flops, cores);
      EXPECT_GE(n, 1) << flops << " " << cores;
      EXPECT_LE(n, cores) << flops << " " << cores;
    }
  EXPECT_EQ(blas_threads::for_factorization(1e6, 8), 1);  // too small to gain
  EXPECT_EQ(blas_threads::for_factorization(1e12, 1), 1);
}

}  // namespace
