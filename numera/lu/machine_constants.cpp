// Machine constants by index: IEEE single and double precision and 32-bit
// integers.  An index out of range is fatal: one line on standard output
// (the routine's name, then the index as an I10 field) and exit status 1.
#include <numera/lu/lu.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

const std::uint32_t single_bits[5] = {
    0x00800000u,  // smallest positive normalised number, 2^-126
    0x7F7FFFFFu,  // largest finite number
    0x33800000u,  // smallest relative spacing, 2^-24
    0x34000000u,  // largest relative spacing, 2^-23
    0x3E9A209Bu,  // log10(2)
};

const std::uint64_t double_bits[5] = {
    0x0010000000000000ull,  // smallest positive normalised number, 2^-1022
    0x7FEFFFFFFFFFFFFFull,  // largest finite number
    0x3CA0000000000000ull,  // smallest relative spacing, 2^-53
    0x3CB0000000000000ull,  // largest relative spacing, 2^-52
    0x3FD34413509F79FFull,  // log10(2)
};

const int integer_table[16] = {
    5,           // standard input unit
    6,           // standard output unit
    7,           // standard punch unit
    6,           // standard error-message unit
    32,          // bits per integer storage unit
    4,           // characters per integer storage unit (index 6 answers 1)
    2,           // integer base
    31,          // integer digits
    2147483647,  // largest integer
    2,           // floating-point base
    24,          // single-precision digits
    -125,        // single-precision minimum exponent
    128,         // single-precision maximum exponent
    53,          // double-precision digits
    -1021,       // double-precision minimum exponent
    1024,        // double-precision maximum exponent
};

// Writes "<text><I10 of i>" and ends the program with a failure status.
[[noreturn]] void out_of_bounds(const char *text, int i) {
  char field[16];
  std::snprintf(field, sizeof field, "%10d", i);
  if (std::strlen(field) > 10) std::strcpy(field, "**********");  // I10 overflow
  std::fflush(stdout);
  std::fputs(text, stdout);
  std::fputs(field, stdout);
  std::fputc('\n', stdout);
  std::fflush(stdout);
  std::exit(1);
}

}  // namespace

extern "C" {

float r1mach_(const int *i) {
  if (*i < 1 || *i > 5) out_of_bounds(" R1MACH - I OUT OF BOUNDS", *i);
  float v;
  std::memcpy(&v, &single_bits[*i - 1], sizeof v);
  return v;
}

double d1mach_(const int *i) {
  if (*i < 1 || *i > 5) out_of_bounds(" D1MACH - I OUT OF BOUNDS", *i);
  double v;
  std::memcpy(&v, &double_bits[*i - 1], sizeof v);
  return v;
}

int i1mach_(const int *i) {
  if (*i < 1 || *i > 16) out_of_bounds(" I1MACH - I OUT OF BOUNDS", *i);
  if (*i == 6) return 1;
  return integer_table[*i - 1];
}

}  // extern "C"
