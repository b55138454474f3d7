// Work-memory budget of the multi-dimensional transforms.
#ifndef NUMERA_FFT_WORK_BUDGET_HPP
#define NUMERA_FFT_WORK_BUDGET_HPP

namespace numera_fft {

// Budget used when FFT_MAXMEM is unset or holds no number.
constexpr int kDefaultBudget = 10000000;

// The byte budget from FFT_MAXMEM, read afresh on every call: the leading
// decimal integer of the value (white space skipped, optional sign, the
// rest ignored), clamped to the int range; zero and negative budgets are
// returned as they are.  Unset, or a value without a leading integer,
// gives kDefaultBudget.
int work_budget();

// The same rule applied to a given value (nullptr: unset).
int parse_budget(const char *value);

}  // namespace numera_fft

#endif
