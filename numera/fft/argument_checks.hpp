// Argument checks of the one-dimensional C forms (cfft1d, csfft1d, sfft1d,
// sfft1du and their double forms) and the messages they print, shared so
// that every form reports a bad argument in the same words.
#ifndef NUMERA_FFT_ARGUMENT_CHECKS_HPP
#define NUMERA_FFT_ARGUMENT_CHECKS_HPP

#include <cstdio>

namespace numera_fft {

// A transform whose work block cannot be allocated returns this.
constexpr int kNoMemory = -4;

// Prints the message for a bad argument `what` ("job", "n" or "inc") of
// `routine`.
inline void report_bad_argument(const char *routine, const char *what) {
  std::fprintf(stderr, "Error in \"%s\" \n\"%s\" should be %s\n", routine, what,
               what[0] == 'j' ? "+1 or -1" : "strictly positive");
}

// Runs every check of job, n and inc, printing a message for each that
// fails; returns minus the number that failed.
inline int check_job_n_inc(const char *routine, int job, int n, int inc) {
  int failed = 0;
  if (job != 1 && job != -1) report_bad_argument(routine, "job"), ++failed;
  if (n < 1) report_bad_argument(routine, "n"), ++failed;
  if (inc < 1) report_bad_argument(routine, "inc"), ++failed;
  return -failed;
}

}  // namespace numera_fft

#endif
