/* libnumera: sparse direct solvers.
 *
 * Two engines share one interface.  DEZUVE factors a symmetric matrix as
 * L*D*L^T from its lower triangle; ZUZEV factors an unsymmetric matrix as
 * L*D*U on the symmetric pattern of A + A^T.  A system is named by a token
 * of the caller's choice (at most 20 at a time), preprocessed (structure
 * check, ordering, analysis), factored, and solved any number of times.
 *
 * Matrices are in compressed sparse column form, numbered from 0:
 * pointers[n + 1] (pointers[0] = 0, non-decreasing), indices[pointers[n]]
 * row numbers in 0 .. n-1, values[pointers[n]].  DEZUVE takes the lower
 * triangle with the diagonal; ZUZEV the whole pattern with the rows of each
 * column strictly ascending (DEZUVE_SortStructure sorts them).  The caller's arrays stay the caller's; the
 * engine keeps them only during the call that passed them.
 *
 * Errors: misuse and invalid input print one line on standard output
 * (beginning "DEZUVE Error: ") and end the process with exit status 1; no
 * operation returns a status.  Statistics are printed on standard output for
 * systems created while DEZUVE_VERBOSE or ZUZEV_VERBOSE is set.  The token
 * table and the records are unprotected: call from one thread at a time.
 */
#ifndef NUMERA_SPARSE_SPARSE_H
#define NUMERA_SPARSE_SPARSE_H

#include <numera/numera_api.h>
#include <stddef.h>
#include <stdio.h>

#ifdef __cplusplus
extern "C" {
#endif

/* One system, owned by the token table from its creation until
 * DEZUVE_Destroy.  Columns are numbered in the new (ordered) numbering
 * after preprocessing; arrays indexed by column have n + 1 entries, entry n
 * standing for the virtual root of the elimination forest. */
typedef struct DEZUVE_System {
    int token;          /* the caller's token */
    int state;          /* 0 new, 1 preprocessed, 2 factored */
    int n;              /* order of the matrix ("A.n") */
    int nnz;            /* stored entries of the input, pointers[n] ("A.m") */
    int lnz;            /* values of L, diagonal included ("L.m") */
    int lind;           /* row indices of the supernodal structure ("L.ind") */
    int max_update;     /* size of the largest update block */
    int critical_path;  /* critical-path weight of the elimination tree */
    double ops;         /* modelled operation count of the factorisation */
    int lu;             /* 0 for DEZUVE, 1 for ZUZEV */
    int *pointers;      /* borrowed: the caller's column pointers of this call */
    int *indices;       /* borrowed: the caller's row indices of this call */
    double *values;     /* borrowed: the caller's values of this Factor call */
    int *snode;         /* supernodes: width at a first column, -k at its k-th later column */
    int *panel;         /* panel partition, encoded as snode */
    int *mod_count;     /* per panel, supernodes that update it */
    int *fmod_count;    /* the same, limited to the tasks after the domains */
    int *parent;        /* elimination tree (during preprocessing) */
    int *colcount;      /* column counts of L (during preprocessing) */
    int *child_pointers;/* child lists of the tree, n + 2 entries (during preprocessing) */
    int *children;      /* child lists (during preprocessing) */
    int *perm;          /* new position -> input column; perm[n] = n */
    int *invp;          /* input column -> new position; invp[n] = n */
    int *chunk;         /* cache-sized column groups */
    int ntasks;         /* number of tasks */
    int ndomains;       /* number of domains (the first tasks) */
    int *task_first;    /* first column of each task */
    int *task_end;      /* one past the last column of each task */
    int *adj_pointers;  /* full adjacency, input numbering (during preprocessing) */
    int *adj_indices;   /* its neighbour lists, 2 * nnz entries allocated */
    int *lcolptr;       /* position of each column's diagonal in lvalues */
    int *lindptr;       /* position of each column's row list in lindices */
    int *lindices;      /* supernodal row lists */
    double *lvalues;    /* values of L; D (after Factor its reciprocals) on the diagonal */
    double *uvalues;    /* ZUZEV only: values of U in the layout of L */
    int cache_size;     /* cache size in 8-byte values (halved for ZUZEV) */
    int verbose;        /* 1 when statistics are printed */
    int nthreads;       /* thread count at creation */
    int block_size;     /* panel block size */
    int amalgamate;     /* 1: supernode amalgamation runs */
    int method;         /* ordering method: 0 natural, 1 minimum degree, 2 nested dissection, 10 caller's */
    int defer;          /* deferral index, -1 for none */
    int *remaining;     /* working counters of Factor and Solve */
    int *next_row;      /* working array of Factor and Solve */
    int *update_link;   /* update lists of Factor and Solve */
    int next_task;      /* index of the next task to take */
    int *dense_status;  /* block status words of the dense trailing block (Factor only) */
    int use_dense;      /* 1 when the last supernode is factored as a dense block */
    int dense_block;    /* block size of the dense trailing block */
    int dense_row;      /* block row of the last dense block task taken */
    int dense_col;      /* block column of that task counter */
    int unloaded;       /* 1 when the factor values were written to unload_file */
    int in_memory;      /* 1 when lvalues (and uvalues) are in memory */
    char unload_file[200]; /* name of the unload file, NUL-terminated */
} DEZUVE_System;

/* The token table: a pointer to 20 slots, each empty (null) or holding one
 * record.  Null until the first lookup creates it; never freed. */
NUMERA_API extern DEZUVE_System **All_Systems;

/* ---- Interface ---- */

/* Checks the structure (no triangle check) and sorts the rows of every
 * column into ascending order, moving each value with its row; equal rows
 * keep their order. */
NUMERA_API void DEZUVE_SortStructure(int n, int *pointers, int *indices, double *values);

/* Sets the ordering method of the token's system (0 natural, 1 approximate
 * minimum degree, the default, 2 nested dissection, 10 the caller's),
 * creating the system if there is none. */
NUMERA_API void DEZUVE_Ordering(int token, int method);
NUMERA_API void ZUZEV_Ordering(int token, int method);

/* Stores the caller's ordering perm[0 .. n-1] (new position -> input column,
 * a permutation of 0 .. n-1) and selects method 10, creating the system if
 * there is none.  Anything but a permutation prints "Bad permutation" and
 * exits; so does a later Preprocess of another order n. */
NUMERA_API void DEZUVE_Backdoor_Ordering(int token, int n, int *perm);

/* Sets the deferral index handed to the ordering (-1: none), creating the
 * system if there is none. */
NUMERA_API void DEZUVE_Defer(int token, int k);
NUMERA_API void ZUZEV_Defer(int token, int k);

/* Checks, orders and analyses the structure of a symmetric matrix (its
 * lower triangle) for L*D*L^T; stores the number of values of L in
 * *nonzeros and the modelled operation count in *ops. */
NUMERA_API void DEZUVE_Preprocess(int token, int n, int *pointers, int *indices, int *nonzeros,
                                  double *ops);
/* The same for L*D*U on the pattern of A + A^T (rows ascending within each
 * column); stores twice the counts of L. */
NUMERA_API void ZUZEV_Preprocess(int token, int n, int *pointers, int *indices, int *nonzeros,
                                 double *ops);

/* Numeric factorisation of a preprocessed system with the given values of
 * the preprocessed structure; the engine follows the system.  A matrix of
 * another order or entry count, or with an entry outside the preprocessed
 * structure, prints "DEZUVE Error: matrix does not match the preprocessed
 * structure" and exits.  Verbose systems print the condition estimate and
 * the fill and factor times. */
NUMERA_API void DEZUVE_Factor(int token, int n, int *pointers, int *indices, double *values);
NUMERA_API void ZUZEV_Factor(int token, int n, int *pointers, int *indices, double *values);

/* Writes the factor values to `filename` (mode 0600, under 200 characters)
 * and releases them from memory; the next Solve reads them back. */
NUMERA_API void DEZUVE_Unload(int token, char *filename);
NUMERA_API void ZUZEV_Unload(int token, char *filename);

/* Solves A*x = b with the factor (x and b may be the same array). */
NUMERA_API void DEZUVE_Solve(int token, double *x, double *b);
NUMERA_API void ZUZEV_Solve(int token, double *x, double *b);

/* Removes the system and releases everything it holds; the token may then
 * be used again.  An unload file stays on disk. */
NUMERA_API void DEZUVE_Destroy(int token);
NUMERA_API void ZUZEV_Destroy(int token);

/* ---- Fortran-callable forms ----
 *
 * Every argument by reference.  The forms that take a structure expect it
 * numbered from 1 (pointers(1) = 1, rows 1 .. n), shift it to 0-based in
 * place for the C operation and back afterwards, so that the arrays come
 * back unchanged; when the C operation ends the process they stay shifted,
 * and its messages print 0-based row numbers.  The deferral index k is
 * 1-based (0: none).  zuzev_preprocess_ stores the doubled counts of
 * ZUZEV_Preprocess. */
NUMERA_API void dezuve_sortstructure_(int *n, int *pointers, int *indices, double *values);
NUMERA_API void dezuve_defer_(int *token, int *k);
NUMERA_API void zuzev_defer_(int *token, int *k);
NUMERA_API void dezuve_ordering_(int *token, int *method);
NUMERA_API void zuzev_ordering_(int *token, int *method);
NUMERA_API void dezuve_preprocess_(int *token, int *n, int *pointers, int *indices, int *nonzeros,
                                   double *ops);
NUMERA_API void zuzev_preprocess_(int *token, int *n, int *pointers, int *indices, int *nonzeros,
                                  double *ops);
NUMERA_API void dezuve_factor_(int *token, int *n, int *pointers, int *indices, double *values);
NUMERA_API void zuzev_factor_(int *token, int *n, int *pointers, int *indices, double *values);
/* The unload forms take the hidden length that Fortran passes after its
 * arguments: the name is cut at its first NUL within that length (blanks
 * before the NUL are kept) or, without a NUL, stripped of its trailing
 * blanks.  C callers write dezuve_unload_(&token, "name") with a
 * NUL-terminated name: the macros below pass DEZUVE_NO_LENGTH, and the name
 * is read to its NUL. */
#define DEZUVE_NO_LENGTH ((size_t)-1)
NUMERA_API void dezuve_unload_(int *token, char *filename, size_t filename_length);
NUMERA_API void zuzev_unload_(int *token, char *filename, size_t filename_length);
#define dezuve_unload_(token, filename) dezuve_unload_((token), (filename), DEZUVE_NO_LENGTH)
#define zuzev_unload_(token, filename) zuzev_unload_((token), (filename), DEZUVE_NO_LENGTH)
NUMERA_API void dezuve_solve_(int *token, double *x, double *b);
NUMERA_API void zuzev_solve_(int *token, double *x, double *b);
NUMERA_API void dezuve_destroy_(int *token);
NUMERA_API void zuzev_destroy_(int *token);

/* ---- Service functions ---- */

/* The record of `token`, or null.  The first call creates the table. */
NUMERA_API DEZUVE_System *WhichSystem(int token);
/* A new zero-filled record with the defaults, in the first empty slot; with
 * all 20 slots taken, an error exit. */
NUMERA_API DEZUVE_System *NewSystem(int token);
/* Empties the token's slot and returns its record (null when none). */
NUMERA_API DEZUVE_System *RemoveSystem(int token);
/* malloc that ends the process with "Error: out of memory" when a non-zero
 * request fails. */
NUMERA_API void *smalloc(size_t size);
/* Wall-clock time in seconds. */
NUMERA_API double DEZUVE_dclock(void);
/* q[p[i]] = i for i = 0 .. n (n + 1 entries); p must be a permutation. */
NUMERA_API void DEZUVE_InvertPerm(int n, int *p, int *q);

/* Writes the structure pointers/indices of order n (0-based) to the open
 * stream as a Harwell-Boeing file (numbers 1-based, type "PSA"), with the
 * values and the right-hand side when they are not null, under `key` (at
 * most 8 characters fit its field; a longer key is written whole).  With
 * lower != 0 the structure is written as its lower triangle with the
 * diagonal (each column's diagonal first, whether stored or not, then its
 * stored rows below the diagonal); values cannot be translated that way:
 * after the structure, "Can only translate structure to lower-triangular"
 * is printed on standard output and the process exits with status 1.  The
 * stream stays open; its write errors are not looked at. */
NUMERA_API void DEZUVE_WriteSparse(FILE *file, int n, int *pointers, int *indices, double *values,
                                   double *rhs, char *key, int lower);

/* ---- Phases ---- */

/* Builds the full adjacency adj_pointers/adj_indices (the pattern of
 * A + A^T without the diagonal, input numbering) from n, nnz, pointers and
 * indices of the record. */
NUMERA_API void DEZUVE_FormFull(DEZUVE_System *system);
NUMERA_API void ZUZEV_A_Plus_AT(DEZUVE_System *system);

/* Fills perm and invp by `method` (10: they already hold the caller's
 * ordering) and runs DEZUVE_ComputeConciseInfo.  The record's parent,
 * child_pointers, children, colcount and snode must be allocated. */
NUMERA_API void DEZUVE_Order(DEZUVE_System *system, int defer, int method);

/* Approximate minimum degree ordering of the graph pointers/indices (the
 * form of the full adjacency; both arrays are overwritten, pass copies).
 * Nodes nfree .. n-1 are fixed: never pivots, they keep their positions.
 * Free nodes from `defer` on (-1: none) and very dense nodes are numbered
 * after the other free nodes.  Fills perm (position -> node) and invp
 * (node -> position), n + 1 entries each; returns 0, or 1 when its work
 * arrays cannot be allocated (nothing written then). */
NUMERA_API int DEZUVE_MyAMD(int n, int nfree, int defer, int *pointers, int *indices, int *perm,
                            int *invp);
/* Releases the ordering's work arrays; with `all` also the clique lists
 * that have blocks of their own. */
NUMERA_API void DEZUVE_Nuke(int all);

/* Ordering method 2: the approximate minimum degree order and a nested
 * dissection order of the graph (the full adjacency form) are scored by
 * DEZUVE_Evaluate; perm_out[0 .. n-1] (n + 1 entries) receives the one with
 * the strictly lower score, postordered (on a tie the minimum degree one).
 * With DUMP_STR set, the graph is first written to "mat.str" in the working
 * directory as a Harwell-Boeing lower triangle.  Returns 0, or 1 when
 * memory ran short (perm_out then holds the last order kept, if any). */
NUMERA_API int DEZUVE_Extreme(int n, int *pointers, int *indices, int *perm_out);
/* Nested dissection order of the graph into perm (n entries): connected
 * pieces of more than `limit` nodes are cut by DEZUVE_NodeSep, their sides
 * numbered first and the separator last; the others are ordered by minimum
 * degree (left in place with FLAT set).  Returns 0, or 1 when memory ran
 * short. */
NUMERA_API int DEZUVE_Reorder(int n, int *pointers, int *indices, int *perm, int limit);
/* Vertex separator of a connected graph of m nodes (0-based pointers and
 * indices, symmetric, no self-loops): side[i] = 0 or 1 for the two sides,
 * 2 for the separator, no edge joining side 0 to side 1.  Multilevel:
 * flattening, coarsening by random matching, refinement on every level.
 * Returns 0, or 1 when memory ran short. */
NUMERA_API int DEZUVE_NodeSep(int m, int *pointers, int *indices, int *side);
/* Cost of a partition with sides of weights a and b and a separator of
 * weight s: s*s when both sides are empty; s * (1 + 0.2 * big / small) when
 * the sides differ by less than a factor of 2; otherwise (big - small) *
 * 100000.  A negative weight prints "Negative domain" and exits with
 * status 1. */
NUMERA_API double DEZUVE_SepCost(int a, int b, int s);
/* One refinement pass on the partition (side, the separator list sep of
 * *nsep nodes, part weights pw) of a graph of m nodes with node weights w
 * and total weight N.  Separator nodes move to a side, pulling their
 * neighbours on the other side into the separator, cheapest move first;
 * the best state seen is kept (sep then in increasing order) and *improved
 * tells whether it is cheaper than the start.  first[s] and tail[s]
 * (s = 0, 1) are bucket heads of 2N + 1 entries, all -1 on entry and on
 * return.  Returns 0, or 1 when memory ran short (nothing changed). */
NUMERA_API int DEZUVE_RefineKL(int *sep, int *nsep, int *improved, int *side, int *pw, int N, int m,
                               int *pointers, int *indices, int *w, int **first, int **tail);
/* One move of the pass in progress: separator node v goes to side `to`, its
 * neighbours on the other side join the separator; adj[s][v] holds the
 * weight of a separator node's neighbours on side s.  Only valid inside
 * DEZUVE_RefineKL's pass. */
NUMERA_API void KLMove(int v, int to, int N, int m, int *pointers, int *indices, int *side, int *pw,
                       int *w, int **adj);
/* Replaces the separator of an unweighted partition of a graph of n nodes
 * by a minimum vertex cover of the bipartite graph between the separator
 * and one side, as long as that lowers DEZUVE_SepCost.  Returns 0, or 1
 * when memory ran short (the partition holds the last accepted state). */
NUMERA_API int DEZUVE_Improve(int n, int *pointers, int *indices, int *pw, int *nsep, int *sep,
                              int *side);

/* Elimination tree, its postorder (folded into perm and invp), child lists,
 * column counts, fundamental supernodes and ops, from the full adjacency and
 * the ordering of the record. */
NUMERA_API void DEZUVE_ComputeConciseInfo(DEZUVE_System *system);

/* Child lists of the tree given by parent[0 .. n-1] (roots have parent n):
 * the children of v are children[child_pointers[v] .. child_pointers[v+1]-1],
 * ascending; child_pointers has n + 2 entries, children n + 1. */
NUMERA_API void DEZUVE_ParentToChild(int *child_pointers, int *children, int n, int *parent);

/* Modelled operation count of the supernode partition snode with column
 * counts colcount, stored through ops. */
NUMERA_API void DEZUVE_ComputeOps(int n, int *snode, int *colcount, double *ops);

/* Score of a candidate ordering: the sum of the squared column counts of L.
 * Rewrites perm and invp to their postordered form; returns -1.0 when its
 * working memory cannot be obtained. */
NUMERA_API double DEZUVE_Evaluate(int n, int *adj_pointers, int *adj_indices, int *perm,
                                  int *invp);

/* Merges supernodes with their parents where the operation-count model
 * says the explicit zeros cost less than the indexing they save, then
 * renumbers the columns so that supernodes are consecutive again and
 * rewrites perm, invp, the tree, colcount, snode and ops. */
NUMERA_API void DEZUVE_Amalgamate(DEZUVE_System *system);

/* Sets critical_path (three times the largest sum of column counts along a
 * leaf-to-root path) and the panel block_size (100000 for one thread, else
 * between 24 and 64 by the excess concurrency). */
NUMERA_API void DEZUVE_ComputeBlockSize(DEZUVE_System *system);

/* Computes lnz and lind and builds lcolptr, lindptr and lindices (the
 * ascending row list of every supernode) from the supernode partition, the
 * tree and the full adjacency.  Prints "count vs target" should a list not
 * reach its column count. */
NUMERA_API void DEZUVE_SymbolicFactor(DEZUVE_System *system);

/* Lays out the numeric phase for the system's thread count: panel (the
 * supernodes cut into panels of at most block_size columns), chunk
 * (cache-sized column groups), the task list (task_first, task_end,
 * ntasks, ndomains: domains first, then one task per remaining panel),
 * mod_count and fmod_count (updates each panel receives in the
 * factorisation and in the forward solve; entry n counts the roots) and
 * max_update (the largest update buffer, at least n). */
NUMERA_API void DEZUVE_NumericInitialize(DEZUVE_System *system);

/* Diagnostic: prints "column: " and the first `length` rows of the
 * column's row list on standard output. */
NUMERA_API void DumpStruct(DEZUVE_System *system, int column, int length);

/* Size of the processor's level-2 data cache in 8-byte values (reduced to
 * three quarters above 131072), or 0 where none is reported. */
NUMERA_API int DEZUVE_cachesize(void);

/* ---- Numeric phase ---- */

/* Loads the values of the current Factor call (pointers, indices, values
 * of the record, the lower triangle) into lvalues in the new numbering,
 * every structural position the matrix lacks set to 0.0; allocates lvalues
 * when absent.  An entry outside the preprocessed structure prints
 * "DEZUVE Error: matrix does not match the preprocessed structure" and
 * exits.  With DUMP set, prints every column's rows and values. */
NUMERA_API void DEZUVE_FillL(DEZUVE_System *system);
/* The same for the unsymmetric engine: L by columns into lvalues, U by rows
 * into uvalues (the slot of L(i, j) holds U(j, i)). */
NUMERA_API void ZUZEV_FillLU(DEZUVE_System *system);

/* Update kernels.  For columns [a, b) of one supernode and a target column
 * whose diagonal lies at position k relative to column a (m = values of
 * column a - k): dest[i] -= sum over q of L(k+i, q) * d_q * L(k, q),
 * i = 0 .. m-1.  `source` is not read. */
NUMERA_API void DEZUVE_ModifyBySupernode4(DEZUVE_System *system, int a, int b, int k, double *source,
                                          double *dest);
/* The same for the two targets at k (dest1, m values) and k + 1 (dest2,
 * m - 1 values) in one pass. */
NUMERA_API void DEZUVE_ModifyTwoBySupernode6(DEZUVE_System *system, int a, int b, int k, double *source,
                                             double *dest1, double *dest2);
/* LU forms: L destinations take L(row, q) * d_q * U^t(target, q), U
 * destinations U^t(row, q) * d_q * L(target, q); pivots from lvalues. */
NUMERA_API void ZUZEV_ModifyBySupernode4(DEZUVE_System *system, int a, int b, int k, double *ldest,
                                         double *udest);
NUMERA_API void ZUZEV_ModifyTwoBySupernode6(DEZUVE_System *system, int a, int b, int k, double *ldest1,
                                            double *ldest2, double *udest1, double *udest2);
/* y(i) += alpha * x(i), i = 1 .. n, unit stride (the increments are not
 * read); nothing when n <= 0.  Arguments by reference. */
NUMERA_API void dezuve_daxpy_(int *n, double *alpha, double *x, int *incx, double *y, int *incy);
/* x(i) = alpha * x(i), i = 1 .. n, unit stride. */
NUMERA_API void dezuve_dscal_(int *n, double *alpha, double *x, int *incx);
/* y(indx(i)) += alpha * x(i), i = 1 .. n, with 1-based indices. */
NUMERA_API void dezuve_daxpyi_(int *n, double *alpha, double *x, int *indx, double *y);

/* Numeric L*D*L^T of a preprocessed system whose values were loaded, in
 * place: pivots d_j on the diagonal positions, multipliers below.  Uses the
 * working fields remaining, next_row, update_link, next_task and (with
 * use_dense) dense_status, dense_row, dense_col, prepared by the caller as
 * DEZUVE_Factor does.  A zero pivot becomes 1.0e-30. */
NUMERA_API void DEZUVE_NumFact(DEZUVE_System *system);
/* Update of source supernode columns [src, src_end) restricted to its row
 * positions p0 .. p1-1, into dest laid out as consecutive columns of
 * m - p0, m - p0 - 1, ... values. */
NUMERA_API void DEZUVE_ModifyPanelByPanel(DEZUVE_System *system, int src, int src_end, int p0, int p1,
                                          int m, double *dest);
/* One-column source into the one-column panel c (values at Lc): the value
 * at panel position map[row] - offset of every source row from p0 on. */
NUMERA_API void DEZUVE_ModifyColumnByColumn(DEZUVE_System *system, int src, int p0, int p1, int count,
                                            int c, double *Lc, int offset, int *map);
/* One-column source into the wider panel c, at the panel positions of
 * list (one per source row from p0 on). */
NUMERA_API void DEZUVE_ModifyPanelByColumn(DEZUVE_System *system, int src, int p0, int p1, int count,
                                           int c, double *Lc, int *list);
/* Adds a buffered update (p1 - p0 columns of count, count - 1, ... values)
 * into the panel c at the positions of list and clears the buffer. */
NUMERA_API void DEZUVE_ScatterPanelUpdate(DEZUVE_System *system, int src, int p0, int p1, int count,
                                          int c, double *Lc, double *buffer, int *list);
/* Updates panel c by the earlier columns [f, c) of its supernode f, in
 * cache-sized groups; the earlier panels must be complete (remaining -1). */
NUMERA_API void DEZUVE_ModifyInternal(DEZUVE_System *system, int *remaining, int f, int c, double *Lc);
/* Factors panel c (values at Lc) within itself. */
NUMERA_API void DEZUVE_CompletePanel(DEZUVE_System *system, int c, double *Lc);
/* Returns as soon as *word differs from value (re-reading it). */
NUMERA_API void DEZUVE_SpinEq(volatile int *word, int value);
/* Returns as soon as *word equals value (re-reading it). */
NUMERA_API void DEZUVE_SpinNeq(volatile int *word, int value);

/* Numeric L*D*U of a preprocessed unsymmetric system whose values were
 * loaded (L in lvalues, U^T in uvalues, the same layout), in place: the
 * pivot d_j on both diagonal positions, the multipliers of L and U^T below.
 * The working fields are those of DEZUVE_NumFact; the dense trailing block
 * is never used.  A pivot whose two copies differ by more than 1.0e-6
 * relative prints "Bad diag in <column> (<L copy> <U copy>)"; an exact zero
 * pivot prints "Warning: exact zero on diagonal" and becomes 1.0e-30 in L;
 * neither stops the factorisation. */
NUMERA_API void ZUZEV_NumFact(DEZUVE_System *system);
/* The LU forms of the updates of DEZUVE_NumFact: each updates L with
 * U^T's entries as coefficients, then U^T with L's, at the same places. */
NUMERA_API void ZUZEV_ModifyPanelByPanel(DEZUVE_System *system, int src, int src_end, int p0, int p1,
                                         int m, double *ldest, double *udest);
NUMERA_API void ZUZEV_ModifyColumnByColumn(DEZUVE_System *system, int src, int count, int p0, double *Lc,
                                           double *Uc, int offset, int *map);
NUMERA_API void ZUZEV_ModifyPanelByColumn(DEZUVE_System *system, int src, int p0, int p1, int count,
                                          int c, double *Lc, double *Uc, int *list);
NUMERA_API void ZUZEV_ScatterPanelUpdate(DEZUVE_System *system, int src, int p0, int p1, int count,
                                         int c, double *Lc, double *Uc, double *lbuffer, double *ubuffer,
                                         int *list);
NUMERA_API void ZUZEV_ModifyInternal(DEZUVE_System *system, int *remaining, int f, int c, double *Lc,
                                     double *Uc);
NUMERA_API void ZUZEV_CompletePanel(DEZUVE_System *system, int c, double *Lc, double *Uc);
NUMERA_API void ZUZEV_SpinEq(volatile int *word, int value);
NUMERA_API void ZUZEV_SpinNeq(volatile int *word, int value);

/* Dense L*D*L^T in place of the packed lower triangle L of order N (column
 * c holds rows c .. N-1), over blocks of B columns; status holds
 * ceil(N/B)^2 zeroed ints and the record's dense_row/dense_col must be -1
 * and 0.  An odd B prints "Block size must be a multiple of 2!" and exits
 * with status 1.  No pivot is tested. */
NUMERA_API void DEZUVE_Dense(DEZUVE_System *system, double *L, int N, int B, int *status);

/* x = A^-1 b with the factor in memory (stored reciprocal pivots); b is
 * copied first, so x may be b. */
NUMERA_API void DEZUVE_TriangularSolve(DEZUVE_System *system, double *x, double *b);
/* Forward substitution with the unit lower factor and the diagonal
 * scaling, on y in the factor's numbering; uses the working fields that
 * DEZUVE_TriangularSolve prepares. */
NUMERA_API void DEZUVE_Forward(DEZUVE_System *system, double *y);
/* Backward substitution with L^T (U for ZUZEV) on y. */
NUMERA_API void DEZUVE_Backward(DEZUVE_System *system, double *y);

/* Prints "Condition estimate is %.1e" for the factor just computed, from
 * the values of the current Factor call. */
NUMERA_API void Condition(DEZUVE_System *system);

#ifdef __cplusplus
}
#endif

#endif
