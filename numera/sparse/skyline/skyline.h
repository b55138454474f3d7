/* libnumera: the skyline solver.  A symmetric matrix held in profile form
 * is factored in place as U^T*D*U by several helpers sharing the address
 * space, and solved with the factor.
 *
 * Conventions
 * - Every routine is Fortran-callable: lower-case name with a trailing
 *   underscore, every argument by reference, arrays 1-based in the
 *   descriptions, integers 32-bit, reals 8-byte IEEE doubles.
 * - Profile form.  Column j of the upper triangle keeps rows f(j) .. j in
 *   one array a; idiag gives the 1-based position of each diagonal entry.
 *   Plain form (dskyj_, fbsj_): idiag has n entries, column j occupies
 *   idiag(j-1)+1 .. idiag(j) with rows increasing, entry (i,j) at
 *   idiag(j)-(j-i); column 1 is its diagonal alone.  Reversed form
 *   (dskyrj_, fbsrj_): idiag has n+1 entries, column j occupies
 *   idiag(j) .. idiag(j+1)-1 with the diagonal first, entry (i,j) at
 *   idiag(j)+(j-i).
 * - The factor overwrites the profile: U(i,j) off the diagonal (unit upper
 *   triangular U), the pivot D(j) on it; dinv(j) = 1/D(j).  No pivoting and
 *   no pivot test: a zero pivot gives an infinite dinv entry.
 * - The factorisation works in blocks of 96 columns; later columns' band
 *   and update steps are dealt to the processes in runs of 8 columns.  The
 *   plain-form factor is the same bit for bit for every process count.
 * - nproc may be 1 .. 33.  Outside that range the call writes "tried to
 *   start too many threads, aborting <nproc-1>" on standard error and ends
 *   the program with exit(-1); a failed work-array allocation writes
 *   "couldn't allocate skyline work arrays" and "aborting" the same way.
 * - n < 1 returns at once.
 * - The routines check no other argument and print nothing, but for the
 *   fatal messages named below.
 */
#ifndef NUMERA_SPARSE_SKYLINE_SKYLINE_H
#define NUMERA_SPARSE_SKYLINE_SKYLINE_H

#include <numera/numera_api.h>

#ifdef __cplusplus
extern "C" {
#endif

/* ---- entries ---- */

/* Factors columns jstart .. n of the plain-form matrix (a, idiag) with nproc
 * processes; columns before jstart must already hold their factor and
 * dinv.  jstart <= 1 factors everything. */
NUMERA_API void dskyj_(double *a, const int *idiag, double *dinv, const int *nproc,
                       const int *n, const int *jstart);
/* The same for the reversed profile form (idiag has n+1 entries). */
NUMERA_API void dskyrj_(double *a, const int *idiag, double *dinv, const int *nproc,
                        const int *n, const int *jstart);

/* Solves A*x = b in place in b with the plain-form factor of dskyj_;
 * iwork (n integers) receives the number of entries above each diagonal. */
NUMERA_API void fbsj_(const double *a, const double *dinv, const int *n, const int *idiag,
                      double *b, int *iwork);
/* The same with the reversed-form factor of dskyrj_; iwork receives f(j). */
NUMERA_API void fbsrj_(const double *a, const double *dinv, const int *n, const int *idiag,
                       double *b, int *iwork);

/* ---- blocked drivers and diagonal blocks ---- */

/* The blocked factorisation driver (plain form); sets *nb = 96, *nb2 = 8. */
NUMERA_API void pslvj_(const int *idiag, const int *n, double *dinv, double *a, int *nb,
                       int *nb2, const int *nproc, const int *jstart);
/* The blocked driver for the reversed form. */
NUMERA_API void pslvrj_(const int *idiag, const int *n, double *dinv, double *a, int *nb,
                        int *nb2, const int *nproc, const int *jstart);

/* Factors (columns >= jstart) or copies (columns < jstart) the columns
 * jb .. jend of one diagonal block into a and into the dense 96x96 copy w
 * of its U entries; unused and eps are not read. */
NUMERA_API void blkj_(double *w, const int *nb, double *a, const int *idiag, const int *jb,
                      const int *jend, double *dinv, const int *unused, const double *eps,
                      const int *jstart);
/* The same for the reversed form (w column c holds row j-k at w(k,c)). */
NUMERA_API void blkrj_(double *w, const int *nb, double *a, const int *idiag, const int *jb,
                       const int *jend, double *dinv, const int *unused, const double *eps,
                       const int *jstart);

/* ---- kernels ---- */

/* Band step of process *me for the block jb .. jend: band values of the
 * process's listed columns into w2 and its wbig slice (list is 0-based:
 * list[0] = m).  Negative list entries of its columns become positive. */
NUMERA_API void bandj_(const int *me, double *a, const int *idiag, double *wbig, double *w2,
                       const int *jb, const int *jend, const int *ifirst, const int *nb,
                       const double *dinv, const double *w, const int *m, int *list,
                       const int *owner, const int *pos);
NUMERA_API void bandrj_(const int *me, double *a, const int *idiag, double *wbig, double *w2,
                        const int *jb, const int *jend, const int *ifirst, const int *nb,
                        const double *dinv, const double *w, const int *m, int *list,
                        const int *owner, const int *pos);

/* Band values of one listed column j: flag 0 gathers U*D into w2col,
 * flag 1 solves, scales and stores into a, wbcol and w2col. */
NUMERA_API void trsj_(double *a, const int *idiag, double *wbcol, double *w2col, const int *jb,
                      const int *jend, const int *j, const int *ifirst, const int *nb,
                      const double *dinv, const double *w, const int *flag);
NUMERA_API void trsrj_(double *a, const int *idiag, double *wbcol, double *w2col, const int *jb,
                       const int *jend, const int *j, const int *ifirst, const int *nb,
                       const double *dinv, const double *w, const int *flag);

/* Band values of four full-height columns cols(1..4) at list positions
 * lpos(1..4) (w2 columns) and local counts lcnt(1..4) (wbig columns).
 * A one-row block writes "SOLVER ERROR, rank cannot be 1" on standard
 * output and ends the program with status 1. */
NUMERA_API void trs4j_(double *a, const int *idiag, double *wbig, double *w2, const int *jb,
                       const int *jend, const int *ifirst, const int *nb, const double *dinv,
                       const double *w, const int *cols, const int *lpos, const int *four,
                       const int *lcnt, const int *flag);
NUMERA_API void trs4rj_(double *a, const int *idiag, double *wbig, double *w2, const int *jb,
                        const int *jend, const int *ifirst, const int *nb, const double *dinv,
                        const double *w, const int *cols, const int *lpos, const int *four,
                        const int *lcnt, const int *flag);

/* Update step of process *me: subtracts the block's contribution from the
 * entries (list(c'), j) of its listed columns j; list is list(1..m). */
NUMERA_API void factj_(const int *me, const int *idiag, const double *w2, const double *wbig,
                       double *a, const int *list, const int *m, const int *nb, const int *jend,
                       const int *owner, const int *pos);
NUMERA_API void factrj_(const int *me, const int *idiag, const double *w2, const double *wbig,
                        double *a, const int *list, const int *m, const int *nb,
                        const int *jend, const int *owner, const int *pos);

/* Sum of x(k)*y(k), k = 1 .. n, in order (0 when n <= 0); both vectors are
 * stepped by one, incx and incy are not read. */
NUMERA_API double dotblk_(const int *n, const double *x, const int *incx, const double *y,
                          const int *incy);
/* The reference BLAS dot product, in the same order of operations. */
NUMERA_API double ddotrv_(const int *n, const double *x, const int *incx, const double *y,
                          const int *incy);

/* ---- helper runtime ----
 * Helpers are threads of the calling process.  Helper ids run 1 .. n; each
 * has a control block and a spin word (1 idle, -1 job posted).  Fatal
 * misuse writes the message named below on standard error and ends the
 * program with exit(-1) (status 255).  Everything is made at the first
 * set-up for the largest count, 35 helpers, and kept for the process. */

/* Control blocks of helpers 0 .. n (the first set-up's n), 256 bytes each,
 * contiguous from a 4096-byte boundary.  Layout of one block: bytes 0-3
 * the helper's id while its thread exists (0: none), 4-7 the stop flag,
 * 8-15 the job's routine, 16-175 the job's 20 argument words (8 bytes
 * each), 176-255 spare.  Null before the first set-up. */
NUMERA_API extern void *tdata;

/* Sets the runtime up on the first call (failures: "couldn't initiailize
 * thread data" / "couldn't initiailize multi-processing" / "usnewlock",
 * then "aborting"); records *n (0 .. 35, else the first of those
 * messages) as the helper count on every call. */
NUMERA_API void subini_(const int *n);
/* subini_ with *n + 1 helpers. */
NUMERA_API void rescpu_(const int *n);
/* Waits for every helper's job, stops its thread and joins it; no-op
 * before any set-up. */
NUMERA_API void relcpu_(void);

/* Job routine: called with the 20 argument words of tfork_. */
typedef void (*numera_skyline_job)(void *, void *, void *, void *, void *, void *, void *,
                                   void *, void *, void *, void *, void *, void *, void *,
                                   void *, void *, void *, void *, void *, void *);
/* Posts routine(w1 .. w20) to helper *id, starting its thread if it has
 * none; a busy helper finishes its job first.  *id above the latest
 * helper count (or negative, or before any set-up) writes "tried to start
 * too many threads, aborting <id>" on standard error and ends the
 * program. */
NUMERA_API void tfork_(const int *id, numera_skyline_job routine, void *w1, void *w2, void *w3,
                       void *w4, void *w5, void *w6, void *w7, void *w8, void *w9, void *w10,
                       void *w11, void *w12, void *w13, void *w14, void *w15, void *w16,
                       void *w17, void *w18, void *w19, void *w20);
/* Spins until helper *id is idle (its job done and its writes visible). */
NUMERA_API void tjoin_(const int *id);
/* Spins until every helper set up so far has been seen idle. */
NUMERA_API void ajoin_(void);
/* Body of a helper thread: block is the helper's control block.  Started
 * by tfork_; not to be called directly. */
NUMERA_API void forker(void *block);
/* Stores the number of processors available to the process. */
NUMERA_API void numcpux_(int *n);
/* Does nothing. */
NUMERA_API void parext_(void);

/* Allocates *n locks into locks(0 .. n-1): up to 4000 from the main arena;
 * above, n/4000 extra arenas of 4000 locks each take the last 4000*(n/4000)
 * and the rest comes first from the main arena.  Handles are 32-bit
 * indices, never 0.  Failure: "usnewlock: ..." and "asglok: couldn't
 * allocate locks, aborting <index>" on standard error, then the end. */
NUMERA_API void asglok_(int *locks, const int *n);
/* Frees the *n locks of asglok_; unknown handles are ignored. */
NUMERA_API void rellok_(const int *locks, const int *n);
/* Makes the extra lock arenas once (n/4000 of them); returns n/4000. */
NUMERA_API int newarena(int n);
/* Takes / releases the lock *lock (a handle of asglok_); unknown handles
 * do nothing. */
NUMERA_API void onlock_(const int *lock);
NUMERA_API void unlock_(const int *lock);

/* Primes the barrier for *n processes (once).  Barrier and event calls
 * for more than 35 processes write "couldn't initiailize multi-processing"
 * and "aborting" and end the program. */
NUMERA_API void barasn_(const int *n);
/* Barrier of *n processes; *me is the caller's process number (1 .. n). */
NUMERA_API void barsyn_(const int *n, const int *me);
/* Events: an integer word, 0 assigned, 1 posted, -1 terminated.  evnasn_
 * resets it (and primes the event semaphores once), evnpst_ posts it (the
 * second, fourth, ... post wakes the waiters), evntrm_ terminates it. */
NUMERA_API void evnasn_(int *ev);
NUMERA_API void evnpst_(int *ev);
NUMERA_API void evntrm_(int *ev);
/* Waits for the event (mode 0) or at the gate of every helper and then the
 * event (mode != 0); returns 0 (posted), 1 (process 1 through the gate),
 * 2 (arr(numcpus+1) = -1), 3 (terminated), or -1 when the event word holds
 * neither 1 nor -1.  Before any set-up events and barriers do nothing
 * (waiter_ returns -1). */
NUMERA_API int waiter_(const int *me, const int *ev, const int *arr, const int *mode);
/* Share-group exit signal on (x > 0) or off (x = 0).  Helpers are threads,
 * which end with the process anyway: only the setting is kept. */
NUMERA_API void errqel(int x);

#ifdef __cplusplus
}
#endif

#endif
