// The movie library's error state: mvErrno, __mvErrorDetail, __mvSetErrno,
// mvGetErrno, mvGetErrorStr.
#include "glossel/movie/error_state.hpp"
#include "glossel/movie/movie_internal.h"

#include <cstring>

extern "C" {
int mvErrno = 0;
char __mvErrorDetail[128] = "";
}

namespace {

const char kUnknownError[] = "Unknown movie library error";

// The system's texts are copied per thread: strerror's own buffer for
// unknown numbers is reused by the next strerror call of the thread.
thread_local char t_system_text[128];

}  // namespace

namespace glossel_movie {

void set_error_detail(const char *text) {
  if (!text)
    text = "";
  std::strncpy(__mvErrorDetail, text, sizeof __mvErrorDetail - 1);
  __mvErrorDetail[sizeof __mvErrorDetail - 1] = '\0';
}

}  // namespace glossel_movie

extern "C" void __mvSetErrno(int code) { __atomic_store_n(&mvErrno, code, __ATOMIC_RELAXED); }

extern "C" int mvGetErrno(void) { return __atomic_load_n(&mvErrno, __ATOMIC_RELAXED); }

extern "C" const char *mvGetErrorStr(int code) {
  if (code < 1000) {
    const char *text = strerror_r(code, t_system_text, sizeof t_system_text);
    if (text != t_system_text) {
      std::strncpy(t_system_text, text, sizeof t_system_text - 1);
      t_system_text[sizeof t_system_text - 1] = '\0';
    }
    return t_system_text;
  }
  return kUnknownError;
}
