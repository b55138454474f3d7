// Issuing object ids: __mvNewID; the lock of the process-wide tables.
#include "glossel/movie/movie_internal.h"
#include "glossel/movie/tables_lock.hpp"

#include <climits>

namespace glossel_movie {

std::mutex &tables_mutex() {
  static std::mutex m;
  return m;
}

}  // namespace glossel_movie

namespace {

// The next serial; never reset, so no id is issued twice.
int next_serial = 1000;

}  // namespace

extern "C" mvID __mvNewID(int kind) {
  std::lock_guard<std::mutex> lock(glossel_movie::tables_mutex());
  long long id = 10LL * next_serial + kind;
  if (id > INT_MAX || id < 0) {
    __mvSetErrno(MV_ERR_NO_MEMORY);
    return -1;
  }
  ++next_serial;
  return static_cast<mvID>(id);
}
