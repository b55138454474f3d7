// Share-group processes, arenas and semaphores, the hardware inventory,
// tick sleeps and memory pinning: the process services the movie library,
// the audio library and the skyline solver's runtime are written against.
// Defines nothing itself; see the source file named at each group.
//
// How the services map onto Linux:
//  - A share-group process is a thread of the caller (it shares the address
//    space and the descriptors, as the callers ask).  sproc() gives it a
//    positive id.  Where the callers would end a process with a signal, they
//    call sprocstop(): it sets the worker's stop flag, wakes it out of any
//    wait of this layer (sprocselect, uspsema on a plain semaphore, qelnap),
//    where the worker ends its thread, and joins it.  A worker busy outside
//    those waits stops at its next one.
//  - An arena is a process-wide record named by a file that usinit()
//    creates (O_EXCL, mode 0600); its semaphores live in ordinary memory,
//    which every thread of the process sees.  usinit() on a name this
//    process already made returns the same arena, so workers attach by name.
//  - Plain semaphores count and block; pollable semaphores never block and
//    signal through an eventfd descriptor instead (see usnewpollsema).
//  - Errors: the calls that fail return -1 or null with errno set, which
//    oserror() reads (platform/arena/oserror.hpp).
#ifndef PLATFORM_ARENA_ARENA_HPP
#define PLATFORM_ARENA_ARENA_HPP

#include "platform/arena/oserror.hpp"

#include <stddef.h>
#include <sys/select.h>
#include <sys/types.h>

extern "C" {

// ---- share-group processes (sproc.cpp) ----

// Share mask that shares everything; threads always share everything, so
// sproc() accepts any mask.
#define PR_SALL 0xFFFFFF
// prctl() option: deliver the hang-up signal when the parent exits.  With
// threads a worker ends with its process anyway, so it does nothing.
#define PR_TERMCHILD 12

// Starts a worker that runs entry(arg) in a new thread sharing everything
// with the caller.  Returns its id (> 0), or -1 with errno (EAGAIN, ENOMEM,
// EINVAL for a null entry).
pid_t sproc(void (*entry)(void *), unsigned share_mask, void *arg);

// Stops worker id: sets its stop flag, wakes it from the waits of this layer
// (where its thread ends) and joins it.  0, or -1 with errno: ESRCH for an
// id that names no unjoined worker, EDEADLK for the calling worker itself.
// A worker that already returned from its entry is just joined.
int sprocstop(pid_t id);

// Waits until worker id returns from its entry (or is stopped) and releases
// it.  0, or -1 with errno (ESRCH, EDEADLK as for sprocstop).
int sprocjoin(pid_t id);

// Process control.  PR_TERMCHILD: does nothing, returns 0.  Any other option
// fails with EINVAL: these are not the kernel's prctl options.  (The
// prototype is the C library's, so both headers may meet in one file.)
int prctl(int option, ...) noexcept;

// select() for workers: as select(2), but a worker's wait also ends when
// sprocstop() is called for it, and then the worker's thread ends.  In any
// other thread it is select(2).  EINTR is returned as select(2) does.
int sprocselect(int nfds, fd_set *readfds, fd_set *writefds, fd_set *exceptfds,
                struct timeval *timeout);

// ---- arenas (usinit.cpp) ----

typedef struct usarena usarena_t;
typedef struct ussema ussema_t;

// Records an option for the next arena; any option number is accepted and
// only recorded.  Returns the option's previous value (0 at first).
ptrdiff_t usconfig(int option, ptrdiff_t value);

// The arena on file `name`.  The first call for a name creates the file
// (O_CREAT|O_EXCL|O_CLOEXEC, mode 0600) and the arena; later calls with the
// same name return the same arena.  Null with errno: EINVAL for a null or
// empty name, EEXIST when the file exists but this process did not make it,
// or what open(2) reports (ENOENT for a missing directory, EACCES...).
usarena_t *usinit(const char *name);

// ---- plain semaphores (semaphore.cpp) ----

// A counting semaphore with `count` counts.  Null with errno: EINVAL for a
// null arena or a negative count, ENOMEM.
ussema_t *usnewsema(usarena_t *arena, int count);
// Frees a semaphore of either kind (null is ignored).  No thread may be
// waiting in it.
void usfreesema(ussema_t *sema, usarena_t *arena);

// P.  Plain semaphore: takes a count, blocking until one is there; returns 1.
// Pollable semaphore: never blocks; returns 1 when it took a count, 0 when
// it registered a wait (the descriptor becomes readable when a V grants the
// semaphore to that wait).  -1 with EINVAL for a null semaphore.  A worker
// that is stopped while blocked here ends its thread.
int uspsema(ussema_t *sema);

// V: gives a count back, waking one waiter (for a pollable semaphore with a
// registered wait: grants it to that wait and makes the descriptor
// readable).  0, or -1 with EINVAL for a null semaphore.
int usvsema(ussema_t *sema);

// ---- pollable semaphores (pollsema.cpp) ----

// A pollable semaphore with `count` counts and an eventfd descriptor.  Each
// has one P-caller at a time.  After a P that answered 0, the first V makes
// the descriptor readable: that V's count belongs to the waiter, and the
// waiter's next P drains the descriptor before it looks at the count.  Null
// with errno: EINVAL (null arena, negative count), EMFILE, ENOMEM.
ussema_t *usnewpollsema(usarena_t *arena, int count);
// The semaphore's descriptor (the same one each time; it is close-on-exec).
// `mode` is accepted and unused: the descriptor is no file.  -1 with EINVAL
// for a null or plain semaphore, EBADF once it was closed.
int usopenpollsema(ussema_t *sema, mode_t mode);
// Closes the descriptor; the semaphore keeps counting.  0, or -1 with
// EINVAL/EBADF as usopenpollsema.
int usclosepollsema(ussema_t *sema);
// Frees a pollable semaphore (closing its descriptor if still open).
void usfreepollsema(ussema_t *sema, usarena_t *arena);

// ---- hardware inventory (inventory.cpp) ----

// One entry of the hardware inventory.
typedef struct inventory_entry {
  int inv_class;      // device class (10: audio)
  int inv_type;       // type within the class
  int inv_controller; // controller number
  int inv_unit;       // unit number
  int inv_state;      // class-specific state word
} inventory_entry_t;

#define INV_CLASS_AUDIO 10
#define INV_CLASS_VIDEO 12

// The next entry of the calling thread's walk of the inventory, or null at
// its end.  The inventory holds one entry: the emulated audio device
// (class 10); no graphics board (class 7) and no video device (class 12).
inventory_entry_t *getinvent(void);
// Rewinds the calling thread's walk.  Returns 0.
int setinvent(void);
// Ends the calling thread's walk (rewinds it).
void endinvent(void);
// For tests: the inventory becomes a copy of entries[0 .. count) (count 0:
// an empty inventory) until resetinvent() brings back the emulated one.
// Every walk is rewound.  0, or -1 with EINVAL for a null list of a
// non-zero count, ENOMEM.
int setinvententries(const inventory_entry_t *entries, size_t count);
void resetinvent(void);

// ---- shared libraries (qeldladd.cpp) ----

// Adds the shared library `name` (a path, or a name the dynamic linker
// looks up) to the running process with its symbols global: mode 1 binds
// lazily, any other mode at once.  The library's handle, or null (0) when
// it cannot be loaded.
void *qeldladd(const char *name, int mode);

// ---- the process table (pinfo.cpp) ----

// The process table entry of process `pid`: the callers name it
// "/proc/pinfo/<pid>"; on Linux it is "/proc/<pid>".  Writes that path
// into out (size bytes, NUL-terminated) and returns its length, or -1 with
// ENAMETOOLONG / EINVAL when it does not fit or out is null.
int pinfo_path(pid_t pid, char *out, size_t size);
// Rewrites a path of the form "/proc/pinfo/<digits>" into the Linux form;
// any other path is copied unchanged.  Return as pinfo_path.
int pinfo_map_path(const char *path, char *out, size_t size);
// 1 when process pid has a process table entry (it runs, or is a zombie
// not yet reaped), else 0.
int pinfo_exists(pid_t pid);

// ---- time and memory (qelnap.cpp, mpin.cpp) ----

// Sleeps `ticks` clock ticks (ticks / sysconf(_SC_CLK_TCK) seconds); 0 or
// less only yields the processor.  Returns 0.  A stopped worker's thread
// ends here.
int qelnap(long ticks);

// Locks [addr, addr + len) in memory (mlock).  When the memory-lock limit
// refuses (ENOMEM, EPERM) the memory stays unpinned and the call still
// answers 0.  Other failures: -1 with errno (EINVAL...).
int mpin(void *addr, size_t len);
// Unlocks the range (munlock): 0, or -1 with errno.
int munpin(void *addr, size_t len);
}

#endif
