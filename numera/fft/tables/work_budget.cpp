// FFT_MAXMEM: the work-memory budget in bytes.
#include "numera/fft/tables/work_budget.hpp"

#include <cctype>
#include <climits>
#include <cstdlib>

namespace numera_fft {

int parse_budget(const char *value) {
  if (!value) return kDefaultBudget;
  const char *p = value;
  while (std::isspace(static_cast<unsigned char>(*p))) ++p;
  bool negative = false;
  if (*p == '+' || *p == '-') negative = *p++ == '-';
  if (!std::isdigit(static_cast<unsigned char>(*p))) return kDefaultBudget;
  // Accumulate with saturation: any number of digits is read, and values
  // beyond the int range end up at its limits.
  long long magnitude = 0;
  for (; std::isdigit(static_cast<unsigned char>(*p)); ++p) {
    if (magnitude <= LLONG_MAX / 100) magnitude = magnitude * 10 + (*p - '0');
  }
  if (negative) return magnitude > -static_cast<long long>(INT_MIN) ? INT_MIN : static_cast<int>(-magnitude);
  return magnitude > INT_MAX ? INT_MAX : static_cast<int>(magnitude);
}

int work_budget() { return parse_budget(std::getenv("FFT_MAXMEM")); }

}  // namespace numera_fft
