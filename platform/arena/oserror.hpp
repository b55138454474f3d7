// oserror / setoserror: the last system error code of the calling thread.
//
// The libraries report failures the way the original platform did, by a
// 0/NULL/-1 result with the code left where oserror() reads it.  Here the
// code is errno itself, so a caller may read either.
#ifndef PLATFORM_ARENA_OSERROR_HPP
#define PLATFORM_ARENA_OSERROR_HPP

extern "C" {
// The calling thread's error code (errno).
int oserror(void);
// Sets the calling thread's error code (errno) and returns the previous one.
int setoserror(int code);
}

#endif
