#include "blas_threads.hpp"

#include <dlfcn.h>
#include <sched.h>

#include <algorithm>
#include <cstdlib>
#include <thread>

namespace blas_threads {
namespace {

// The controls in use: null until start finds a library to steer.
controls active;
int cores_found = 1;

template <class F>
F find(const char* name) {
  return reinterpret_cast<F>(dlsym(RTLD_DEFAULT, name));
}

// OpenBLAS's threads spin for OPENBLAS_THREAD_TIMEOUT (2^28 processor cycles, about a
// tenth of a second) after each task before they sleep, and the pool reads it when it
// starts: at load, before main, so even a run that never calls the library spins that
// long on every core, and so does every thread a factorisation left. With 2^20 cycles
// (under a millisecond) a thread still waits spinning across the gaps between a
// factorisation's dense blocks, then sleeps (with 2^4, sleeping at once, waking it for
// every block cost more than the thread gained). The pool is stopped to take the new
// timeout and starts again at the next call. A timeout the user set is kept. Once per
// process.
void quiet_openblas() {
  static bool done = false;
  static const auto read_env = find<void (*)()>("openblas_read_env");
  static const auto shutdown = find<int (*)()>("blas_thread_shutdown_");
  if (done || read_env == nullptr || shutdown == nullptr) return;
  done = true;
  const char* name = "OPENBLAS_THREAD_TIMEOUT";
  const bool own = std::getenv(name) == nullptr;
  if (own) setenv(name, "20", 1);
  read_env();
  if (own) unsetenv(name);
  shutdown();
}

}  // namespace

controls linked() {
  controls c;
  c.set = find<void (*)(int)>("openblas_set_num_threads");
  c.get = find<int (*)()>("openblas_get_num_threads");
  if (c.set == nullptr || c.get == nullptr) return {};
  c.quiet = quiet_openblas;
  return c;
}

bool fixed_by_user() {
  for (const char* name : {"OPENBLAS_NUM_THREADS", "GOTO_NUM_THREADS", "OMP_NUM_THREADS"}) {
    const char* value = std::getenv(name);
    if (value != nullptr && *value != '\0') return true;
  }
  return false;
}

int available_cores() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) == 0 && CPU_COUNT(&set) > 0) return CPU_COUNT(&set);
  return std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
}

void start(controls library, bool user_fixed, int cores) {
  active = user_fixed ? controls{} : library;
  cores_found = std::max(1, cores);
  if (active.set == nullptr) return;
  if (active.quiet != nullptr) active.quiet();
  active.set(1);
}

int for_factorization(double operations, int cores) {
  // Measured on whole runs (bench/threads): below about 1e9 operations (a 2D system of
  // 111k unknowns, 7e8) a second thread gains nothing; above (a 2D system of 1M
  // unknowns, 2e10; foucault_solid at 40k unknowns) more than two spent cores and
  // time waking and spinning for no further gain.
  const int threads = operations < 1e9 ? 1 : 2;
  return std::clamp(threads, 1, std::max(1, cores));
}

factorization::factorization(double operations) {
  if (active.set == nullptr) return;
  before_ = active.get();
  const int k = for_factorization(operations, cores_found);
  active.set(k);
}

factorization::~factorization() {
  if (active.set != nullptr) active.set(before_);
}

}  // namespace blas_threads
