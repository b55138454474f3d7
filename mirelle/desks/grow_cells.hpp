// The array rules shared by the desk code's growable pointer lists.
#ifndef MIRELLE_DESKS_GROW_CELLS_HPP
#define MIRELLE_DESKS_GROW_CELLS_HPP

#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace mirelle_desks {

// A zero-filled array of n pointers; *capacity becomes n, or 0 (and the
// result null) when n is 0 or the array cannot be made.
template <class T>
T **make_cells(unsigned int n, unsigned int *capacity) {
  *capacity = 0;
  if (n == 0) return nullptr;
  T **cells = static_cast<T **>(std::calloc(n, sizeof(T *)));
  if (cells) *capacity = n;
  return cells;
}

// Doubles the array, zero-filling the new half; false (array and capacity
// unchanged) when the capacity is 0, would overflow, or realloc fails.
template <class T>
bool grow_cells(T ***cells, unsigned int *capacity) {
  if (*capacity == 0 || *capacity > UINT32_MAX / 2) return false;
  unsigned int bigger = *capacity * 2;
  if (bigger > SIZE_MAX / sizeof(T *)) return false;
  T **grown = static_cast<T **>(std::realloc(*cells, bigger * sizeof(T *)));
  if (!grown) return false;
  std::memset(grown + *capacity, 0, (bigger - *capacity) * sizeof(T *));
  *cells = grown;
  *capacity = bigger;
  return true;
}

}  // namespace mirelle_desks

#endif
