// Argument checks of the C forms (1-D: cfft1d, csfft1d, sfft1d, sfft1du;
// 2-D and 3-D: cfft2d, sfft2d, sfft2du, cfft3d, sfft3d, sfft3du; and their
// double forms) and the messages they print, shared so that every form
// reports a bad argument in the same words.
#ifndef NUMERA_FFT_ARGUMENT_CHECKS_HPP
#define NUMERA_FFT_ARGUMENT_CHECKS_HPP

#include <cstdio>
#include <cstdlib>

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

// Prints the message for lengths below 1 of a 2-D (nx, ny) or 3-D
// (nx, ny, nz) form.
inline void report_bad_lengths(const char *routine, bool three_d) {
  std::fprintf(stderr, "Error in \"%s\" \n%s should be strictly positive\n", routine,
               three_d ? "\"nx\", \"ny\" and \"nz\"" : "\"nx\" and \"ny\"");
}

// Prints the message for a length `what` ("nx", ...) of a table whose
// factor list would not fit the table's integer room.
inline void report_too_many_factors(const char *routine, const char *what, int max_factors) {
  std::fprintf(stderr, "Error in \"%s\" \n\"%s\" should have at most %d factors\n", routine, what, max_factors);
}

// The checks of job and the lengths of a 2-D form, printing a message for
// each that fails: the job's under job_routine, the lengths' under
// length_routine.  Returns minus the number that failed.
inline int check_job_lengths(const char *job_routine, const char *length_routine, int job, int nx, int ny) {
  int failed = 0;
  if (job != 1 && job != -1) report_bad_argument(job_routine, "job"), ++failed;
  if (nx < 1 || ny < 1) report_bad_lengths(length_routine, false), ++failed;
  return -failed;
}

// The same for a 3-D form.
inline int check_job_lengths(const char *job_routine, const char *length_routine, int job, int nx, int ny,
                             int nz) {
  int failed = 0;
  if (job != 1 && job != -1) report_bad_argument(job_routine, "job"), ++failed;
  if (nx < 1 || ny < 1 || nz < 1) report_bad_lengths(length_routine, true), ++failed;
  return -failed;
}

// Warns when |ld| is below n, the length it spans: ld_name and n_name are
// the names the warning shows (LDA and NX, ...).
inline void warn_short_leading(const char *routine, const char *ld_name, int ld, const char *n_name, int n) {
  if (std::llabs(static_cast<long long>(ld)) < n)
    std::fprintf(stderr, "Warning in \"%s\" ABS(%s=%d) should be larger than (%s=%d)\n", routine, ld_name, ld,
                 n_name, n);
}

}  // namespace numera_fft

#endif
