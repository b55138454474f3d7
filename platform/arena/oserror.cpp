// oserror, setoserror over errno.
#include "platform/arena/oserror.hpp"

#include <cerrno>

extern "C" int oserror(void) { return errno; }

extern "C" int setoserror(int code) {
  int previous = errno;
  errno = code;
  return previous;
}
