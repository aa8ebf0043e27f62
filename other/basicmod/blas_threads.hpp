// How many threads the BLAS library may use in each phase of a run. A threaded BLAS
// starts one thread per core, and its threads spin for a while after every call before
// they sleep: woken by small vector operations, or spinning between a factorisation's
// dense blocks, they take cores from the run's own serial work and from everything else
// on the machine. So a run uses one BLAS thread; only a sparse direct factorisation
// large enough to gain from threads gets a second one while it runs, and idle threads
// sleep within a millisecond. With a BLAS that has no threads (the reference
// one), or when the user fixed the count in the environment (OPENBLAS_NUM_THREADS,
// GOTO_NUM_THREADS, OMP_NUM_THREADS), nothing here changes anything.
#pragma once

namespace blas_threads {

// The thread controls of the BLAS library the program runs with, found when the
// program starts (no link-time dependency): null when that library has none.
struct controls {
  void (*set)(int) = nullptr;  // the number of threads of the next calls
  int (*get)() = nullptr;
  void (*quiet)() = nullptr;   // from now on idle threads soon sleep (may be null)
};
controls linked();

// Whether one of the environment variables above holds a value.
bool fixed_by_user();

// The cores this process may run on.
int available_cores();

// The start of a run: from here on the library runs on one thread, and its idle
// threads sleep (a no-op when `library.set` is null or `user_fixed`). Called by
// module_report::run_main.
void start(controls library, bool user_fixed, int cores);
inline void start() { start(linked(), fixed_by_user(), available_cores()); }

// The threads a sparse factorisation of about `operations` floating-point operations
// (real ones: a complex operation counts four) gets: one where more would only spin, a
// few where they pay, never more than `cores`.
int for_factorization(double operations, int cores);

// Gives the library `for_factorization(operations, cores found at start)` threads
// while it lives, then the count it had before.
class factorization {
 public:
  explicit factorization(double operations);
  ~factorization();
  factorization(const factorization&) = delete;
  factorization& operator=(const factorization&) = delete;

 private:
  int before_ = 1;
};

}  // namespace blas_threads
