// The blocked skyline factorisation driver: pslvj_ (plain form) and
// pslvrj_ (reversed form).  Blocks of 96 columns: each diagonal block is
// factored serially, then the later columns reaching into its rows get
// their band values and the block's update.  One process runs the kernels
// bandj_ and factj_ itself; several processes share each block's band and
// update work as tasks (see task_driver below).
#include <numera/sparse/skyline/skyline.h>

#include "numera/sparse/skyline/profile_form.hpp"
#include "numera/sparse/skyline/sync_primitives.hpp"
#include "numera/sparse/skyline/task_kernels.hpp"

#include <algorithm>
#include <atomic>
#include <new>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace numera_skyline {

void refuse_process_count(int nproc) {
  std::fflush(stdout);
  std::fprintf(stderr, "tried to start too many threads, aborting %d\n", nproc - 1);
  std::fflush(stderr);
  std::exit(-1);
}

void refuse_allocation() {
  std::fflush(stdout);
  std::fputs("couldn't allocate skyline work arrays\n", stderr);
  std::fputs("aborting\n", stderr);
  std::exit(-1);
}

namespace {

template <class T>
T *checked_alloc(std::size_t count) {
  void *p = std::calloc(count == 0 ? 1 : count, sizeof(T));
  if (!p) refuse_allocation();
  return static_cast<T *>(p);
}

// The process number word of one helper, on a 128-byte line of its own.
struct alignas(128) ProcessWord {
  int value;
};

// ---- several processes: the block's work as shared tasks ----
//
// Every helper gets one job for the whole call: it waits for a block to be
// published, takes band tasks until none is left, waits until all of them
// are done, then takes update tasks, and waits for the next block.  The
// caller takes tasks too.  Each process has a queue of the tasks of the
// columns it owns (runs of 8 columns dealt in turn, so a column stays in
// one processor's cache from block to block) and takes from the others'
// queues once its own is empty.  Every queue holds first the update of the
// columns of the next diagonal block (the lead tasks, cheap: those columns
// come first in the list).  Once all lead tasks are done the caller
// factors that diagonal block, while the others go on with the rest of the
// update and take the caller's share of it too; so the serial block
// overlaps the update work instead of following it.
//
// A task is a set of whole columns, and an entry's band value or update is
// computed by one kernel call in its fixed order, so the factor is the same
// bit for bit whoever takes which task and for every process count.  The
// unscaled band vectors are kept by list position (w2); the scaled ones are
// the block rows of the listed columns in the profile itself, which the
// update tasks read from there (a third fewer stores in the band step, and
// less to keep in the caches).

// A counter on a line of its own.
struct alignas(128) Counter {
  std::atomic<int> v{0};
};

// The tasks of one process in one step of a block: begin .. begin+count-1
// of the step's task table, next the first one not taken yet.
struct alignas(64) Queue {
  std::atomic<int> next{0};
  int begin = 0, count = 0;
};

// Counters of one block; never reused within a call, so a thread that
// looks at a finished block only finds nothing left to take.
struct BlockCounters {
  Counter band_done, update_done, lead_done;
  int bands = 0, updates = 0, leads = 0;  // written before the block is published
};

struct BandTask {
  int count;   // 4: four full-height columns, 1: one column
  int flag;    // 0: gather only (before jstart), 1: compute
  int pos[4];  // list positions
};

struct UpdateTask {
  int first, count;      // list positions first .. first+count-1
  int row_from, row_to;  // the rows at list positions row_from .. row_to
  int lead;              // 1: a column of the next diagonal block
};

// Rows of a group's entries in one update task.  A group's entries are cut
// into ranges of rows so that the tasks left at the end of a block are
// short: the process that factors the diagonal block takes its share of
// the update late, and one long task then would keep the others waiting.
constexpr int kUpdateRows = 96;

// Lists and tasks of a block.  Two sets, used by alternate blocks: the
// caller builds a block's set only when the block two before it has ended.
struct BlockTables {
  int jb = 0, jend = 0;
  int *list = nullptr;  // listed columns, list[c-1] (positive)
  // Band vectors by list position.  Alternate blocks write different
  // ones: a line the others have just read for the last update would
  // first have to be taken back from all their caches.
  double *w2 = nullptr;
  BandTask *band = nullptr;
  UpdateTask *update = nullptr;  // the lead tasks first, then by process
  std::size_t update_cap = 0;
};

// Grows an array of count elements to hold at least want, checked.
template <class T>
void grow(T *&p, std::size_t &count, std::size_t want) {
  if (want <= count) return;
  const std::size_t next = std::max(want, 2 * count);
  void *q = std::realloc(p, next * sizeof(T));
  if (!q) refuse_allocation();
  p = static_cast<T *>(q);
  count = next;
}

struct TaskState {
  bool reversed = false;
  int nproc = 1;
  double *a = nullptr;
  const int *idiag = nullptr;
  double *dinv = nullptr;
  const int *ifirst = nullptr;
  int nb = kBlock;
  const double *w = nullptr;
  BlockCounters *counters = nullptr;  // block b at counters[b-1]
  Queue *band_queues = nullptr;       // block b, process p at [(b-1)*nproc + p-1]
  Queue *update_queues = nullptr;
  BlockTables tables[2];
  // Each process's interleaved copy of the group it updated last: the row
  // ranges of one group follow each other in its queue.
  PackedGroup *packed = nullptr;
  alignas(128) std::atomic<int> epoch{0};  // the block published last; -1: stop
};

inline void wait_count(const Counter &c, int want) {
  unsigned rounds = 0;
  while (c.v.load(std::memory_order_acquire) < want) spin_pause(rounds);
}

// Takes a task from process me's queue, else from the others' in turn;
// returns its index in the step's table, or -1 when none is left.
int take(Queue *queues, int nproc, int me) {
  for (int k = 0; k < nproc; ++k) {
    Queue &q = queues[(me - 1 + k) % nproc];
    if (q.next.load(std::memory_order_relaxed) >= q.count) continue;
    const int i = q.next.fetch_add(1, std::memory_order_relaxed);
    if (i < q.count) return q.begin + i;
  }
  return -1;
}

void run_band_task(const TaskState &s, const BlockTables &t, const BandTask &k) {
  const int nb = s.nb;
  if (k.count == 4) {
    int cols[4];
    for (int q = 0; q < 4; ++q) cols[q] = t.list[k.pos[q] - 1];
    band_task_four(s.reversed, s.a, s.idiag, nullptr, t.w2, t.jb, t.jend, nb, s.dinv, s.w, cols,
                   k.pos, k.pos, k.flag);
  } else {
    const std::ptrdiff_t off = static_cast<std::ptrdiff_t>(k.pos[0] - 1) * nb;
    band_task_one(s.reversed, s.a, s.idiag, nullptr, t.w2 + off, t.jb, t.jend,
                  t.list[k.pos[0] - 1], s.ifirst, nb, s.dinv, s.w, k.flag);
  }
}

void run_update_task(const TaskState &s, const BlockTables &t, const UpdateTask &u, int me) {
  update_task_profile(s.reversed, s.idiag, t.w2, s.a, t.list, s.nb, t.jb, u.first, u.count,
                      u.row_from, u.row_to, &s.packed[me - 1]);
}

// Band step of block b for process me: takes tasks until none is left,
// then waits for the others'.
void band_phase(const TaskState &s, int b, int me) {
  BlockCounters &k = s.counters[b - 1];
  const BlockTables &t = s.tables[b & 1];
  Queue *queues = s.band_queues + static_cast<std::ptrdiff_t>(b - 1) * s.nproc;
  for (int i; (i = take(queues, s.nproc, me)) >= 0;) {
    run_band_task(s, t, t.band[i]);
    k.band_done.v.fetch_add(1, std::memory_order_release);
  }
  wait_count(k.band_done, k.bands);
}

void run_update(const TaskState &s, BlockCounters &k, const BlockTables &t, const UpdateTask &u,
                int me) {
  run_update_task(s, t, u, me);
  if (u.lead) k.lead_done.v.fetch_add(1, std::memory_order_release);
  k.update_done.v.fetch_add(1, std::memory_order_release);
}

// The caller's lead tasks of block b (the first ones of its queue).
void lead_phase(const TaskState &s, int b) {
  BlockCounters &k = s.counters[b - 1];
  const BlockTables &t = s.tables[b & 1];
  Queue &q = s.update_queues[static_cast<std::ptrdiff_t>(b - 1) * s.nproc];
  for (;;) {
    if (q.next.load(std::memory_order_relaxed) >= q.count) break;
    if (!t.update[q.begin + q.next.load(std::memory_order_relaxed)].lead) break;
    const int i = q.next.fetch_add(1, std::memory_order_relaxed);
    if (i >= q.count) break;
    run_update(s, k, t, t.update[q.begin + i], 1);
  }
}

// Update step of block b for process me: takes tasks until none is left.
void update_phase(const TaskState &s, int b, int me) {
  BlockCounters &k = s.counters[b - 1];
  const BlockTables &t = s.tables[b & 1];
  Queue *queues = s.update_queues + static_cast<std::ptrdiff_t>(b - 1) * s.nproc;
  for (int i; (i = take(queues, s.nproc, me)) >= 0;) run_update(s, k, t, t.update[i], me);
}

// The job of every helper for the whole call; me is its process number.
void task_helper(void *state, void *me, void *, void *, void *, void *, void *, void *, void *,
                 void *, void *, void *, void *, void *, void *, void *, void *, void *, void *,
                 void *) {
  const TaskState &s = *static_cast<const TaskState *>(state);
  const int process = *static_cast<const int *>(me);
  int last = 0;
  for (;;) {
    int e;
    unsigned rounds = 0;
    while ((e = s.epoch.load(std::memory_order_acquire)) == last) spin_pause(rounds);
    if (e < 0) return;
    last = e;
    band_phase(s, e, process);
    update_phase(s, e, process);
  }
}

// Several processes: builds each block's lists and tasks, publishes the
// block to the helpers and takes tasks with them (see above).
template <class Form, class Diagonal>
void task_driver(const int *idiag, int n, double *dinv, double *a, int nproc, int jstart,
                 const int *ifirst, const int *bfirst, const int *owner, int maxh,
                 double *w, const double *own_w, Diagonal &diagonal,
                 ProcessWord *words) {
  const int nb = kBlock;
  const int nblocks = (n + nb - 1) / nb;
  const std::size_t slots = static_cast<std::size_t>(maxh) + 1;
  const std::size_t queues = static_cast<std::size_t>(nblocks) * nproc;
  TaskState s;
  s.reversed = Form::reversed;
  s.nproc = nproc;
  s.a = a;
  s.idiag = idiag;
  s.dinv = dinv;
  s.ifirst = ifirst;
  s.nb = nb;
  s.w = w;
  s.counters = new (std::nothrow) BlockCounters[static_cast<std::size_t>(nblocks)];
  s.band_queues = new (std::nothrow) Queue[queues];
  s.update_queues = new (std::nothrow) Queue[queues];
  s.packed = new (std::nothrow) PackedGroup[static_cast<std::size_t>(nproc)];
  if (!s.counters || !s.band_queues || !s.update_queues || !s.packed) refuse_allocation();
  for (BlockTables &t : s.tables) {
    t.list = checked_alloc<int>(slots);
    t.w2 = checked_alloc<double>(slots * nb);
    t.band = checked_alloc<BandTask>(slots);
    t.update = checked_alloc<UpdateTask>(slots);
    t.update_cap = slots;
  }
  // Tasks as made, with their process, before they are sorted by process.
  BandTask *band_made = checked_alloc<BandTask>(slots);
  UpdateTask *update_made = checked_alloc<UpdateTask>(slots);
  int *band_by = checked_alloc<int>(slots);
  int *update_by = checked_alloc<int>(slots);
  std::size_t made_cap = slots, by_cap = slots;
  const int width = update_task_width();

  // Sorts made tasks by process into table (stable), filling the queues.
  auto distribute = [&](auto *made, const int *by, int count, auto *table, Queue *q) {
    int at = 0;
    for (int p = 1; p <= nproc; ++p) {
      q[p - 1].begin = at;
      for (int i = 0; i < count; ++i)
        if (by[i] == p) table[at++] = made[i];
      q[p - 1].count = at - q[p - 1].begin;
    }
  };

  // Lists and tasks of block b; returns its number of listed columns.
  auto build = [&](int b) {
    BlockTables &t = s.tables[b & 1];
    BlockCounters &k = s.counters[b - 1];
    const int jb = 1 + (b - 1) * nb, jend = std::min(jb + nb - 1, n);
    t.jb = jb;
    t.jend = jend;
    int m = 0, pos = 1;
    for (int kb = b + 1; kb <= nblocks; ++kb) {
      const int first = jb + (kb - b) * nb, last = std::min(first + nb - 1, n);
      if (bfirst[kb - 1] > jend) continue;
      for (int j = first; j <= last; ++j) {
        if (ifirst[j - 1] > jend) continue;
        t.list[m++] = j;
        if (j < jstart) ++pos;
      }
    }
    auto owner_of = [&](int c) { return owner[t.list[c - 1] - 1]; };
    auto full_height = [&](int c) { return ifirst[t.list[c - 1] - 1] <= jb; };
    // Band tasks: each process's full-height columns by four (of one flag),
    // its other columns one by one.
    int made = 0;
    for (int flag = 0; flag < 2; ++flag) {
      const int from = flag == 0 ? 1 : pos, to = flag == 0 ? pos - 1 : m;
      int full[kMaxProcs][4], nfull[kMaxProcs] = {};
      for (int c = from; c <= to; ++c) {
        const int p = owner_of(c);
        if (!full_height(c)) {
          band_by[made] = p;
          band_made[made++] = BandTask{1, flag, {c, c, c, c}};
          continue;
        }
        full[p - 1][nfull[p - 1]++] = c;
        if (nfull[p - 1] == 4) {
          const int *f = full[p - 1];
          band_by[made] = p;
          band_made[made++] = BandTask{4, flag, {f[0], f[1], f[2], f[3]}};
          nfull[p - 1] = 0;
        }
      }
      for (int p = 1; p <= nproc; ++p)
        for (int q = 0; q < nfull[p - 1]; ++q) {
          const int c = full[p - 1][q];
          band_by[made] = p;
          band_made[made++] = BandTask{1, flag, {c, c, c, c}};
        }
    }
    distribute(band_made, band_by, made, t.band,
               s.band_queues + static_cast<std::ptrdiff_t>(b - 1) * nproc);
    k.bands = made;
    // Update tasks: each process's runs of consecutive positions in
    // groups; in every queue first the lead tasks (columns of the next
    // diagonal block, in list order), then the others, the later positions
    // (more entries) first.
    const int next_end = std::min(jend + nb, n);
    int lead_end = pos;  // first position past the next block's columns
    while (lead_end <= m && t.list[lead_end - 1] <= next_end) ++lead_end;
    made = 0;
    // One group of columns in tasks of at most kUpdateRows rows each.
    auto group = [&](int p, int g, int count, int lead) {
      const int rows = g + count - 1;
      for (int r = 1; r <= rows; r += kUpdateRows) {
        const std::size_t want = static_cast<std::size_t>(made) + 1;
        grow(update_made, made_cap, want);
        grow(update_by, by_cap, want);
        update_by[made] = p;
        update_made[made++] =
            UpdateTask{g, count, r, std::min(r + kUpdateRows - 1, rows), lead};
      }
    };
    auto runs = [&](int from, int to, bool forward) {
      for (int c = forward ? from : to; forward ? c <= to : c >= from;) {
        const int p = owner_of(c);
        int first = c, last = c;
        if (forward)
          while (last < to && owner_of(last + 1) == p) ++last;
        else
          while (first > from && owner_of(first - 1) == p) --first;
        if (forward) {
          for (int g = first; g <= last; g += width) group(p, g, std::min(width, last + 1 - g), 1);
          c = last + 1;
        } else {
          for (int g = first + (last - first) / width * width; g >= first; g -= width)
            group(p, g, std::min(width, last + 1 - g), 0);
          c = first - 1;
        }
      }
    };
    runs(pos, lead_end - 1, true);
    const int leads = made;
    runs(lead_end, m, false);
    // Lead tasks of every process before the others in its queue.
    grow(t.update, t.update_cap, static_cast<std::size_t>(made));
    Queue *q = s.update_queues + static_cast<std::ptrdiff_t>(b - 1) * nproc;
    int at = 0;
    for (int p = 1; p <= nproc; ++p) {
      q[p - 1].begin = at;
      for (int i = 0; i < made; ++i)
        if (update_by[i] == p && i < leads) t.update[at++] = update_made[i];
      for (int i = 0; i < made; ++i)
        if (update_by[i] == p && i >= leads) t.update[at++] = update_made[i];
      q[p - 1].count = at - q[p - 1].begin;
    }
    k.updates = made;
    k.leads = leads;
    return m;
  };

  // The caller factors each diagonal block into a copy of its own and then
  // hands it to the band step: written in place, every store of the
  // factorisation would first have to take the line back from the caches
  // of the processes that read the last block's copy.
  auto publish_w = [&](int cols) {
    for (int c = 1; c < cols; ++c)
      std::memcpy(w + static_cast<std::ptrdiff_t>(c) * nb, own_w + static_cast<std::ptrdiff_t>(c) * nb,
                  static_cast<std::size_t>(c) * sizeof(double));
  };
  bool posted = false;
  diagonal(1, std::min(nb, n));
  publish_w(std::min(nb, n));
  for (int b = 1; b < nblocks; ++b) {
    const int jend = std::min(b * nb, n);
    const int m = build(b);
    if (m == 0) {
      diagonal(jend + 1, std::min(jend + nb, n));
      publish_w(std::min(jend + nb, n) - jend);
      continue;
    }
    if (!posted) {
      void *state = &s;
      for (int p = 1; p < nproc; ++p)
        tfork_(&p, task_helper, state, &words[p - 1].value, nullptr, nullptr, nullptr, nullptr,
               nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
               nullptr, nullptr, nullptr, nullptr, nullptr);
      posted = true;
    }
    s.epoch.store(b, std::memory_order_release);
    band_phase(s, b, 1);
    const BlockCounters &k = s.counters[b - 1];
    lead_phase(s, b);
    wait_count(k.lead_done, k.leads);
    diagonal(jend + 1, std::min(jend + nb, n));
    publish_w(std::min(jend + nb, n) - jend);
    update_phase(s, b, 1);
    wait_count(k.update_done, k.updates);
  }
  if (posted) {
    s.epoch.store(-1, std::memory_order_release);
    for (int p = 1; p < nproc; ++p) tjoin_(&p);
  }
  for (BlockTables &t : s.tables) {
    std::free(t.list);
    std::free(t.w2);
    std::free(t.band);
    std::free(t.update);
  }
  std::free(band_made);
  std::free(update_made);
  std::free(band_by);
  std::free(update_by);
  delete[] s.counters;
  delete[] s.band_queues;
  delete[] s.update_queues;
  delete[] s.packed;
}

template <class Form>
void blocked_driver(const int *idiag, int n, double *dinv, double *a, int nproc, int jstart) {
  if (nproc < 1 || nproc > kMaxProcs) refuse_process_count(nproc);
  if (n < 1) return;
  const int nb = kBlock;
  const int first_col = Form::reversed ? 1 : 2;
  const int nblocks = (n + nb - 1) / nb;
  int *ifirst = checked_alloc<int>(static_cast<std::size_t>(n));
  int *bfirst = checked_alloc<int>(static_cast<std::size_t>(n / nb + 1));
  int *owner = checked_alloc<int>(static_cast<std::size_t>(n) + 1);
  double *w = checked_alloc<double>(static_cast<std::size_t>(nb) * nb);
  double *own_w = nproc >= 2 ? checked_alloc<double>(static_cast<std::size_t>(nb) * nb) : w;

  int counter = 0, current = 1, maxh = 0;
  for (int b = 1; b <= nblocks; ++b) {
    const int jb = 1 + (b - 1) * nb, jend = std::min(jb + nb - 1, n);
    bfirst[b - 1] = n;
    for (int j = std::max(jb, first_col); j <= jend; ++j) {
      const int h = Form::height(idiag, j);
      ifirst[j - 1] = j - h + 1;
      if (++counter > kRun) {
        counter = 1;
        if (++current > nproc) current = 1;
      }
      owner[j - 1] = current;
      bfirst[b - 1] = std::min(bfirst[b - 1], ifirst[j - 1]);
      maxh = std::max(maxh, h);
    }
  }
  if (!Form::reversed) ifirst[0] = 1;

  const std::size_t slice = static_cast<std::size_t>(maxh) * nb;
  // The band vectors of the shared tasks are the task driver's own.
  double *wbig = checked_alloc<double>(nproc == 1 ? slice : 0);
  double *w2 = checked_alloc<double>(nproc == 1 ? slice : 0);
  int *list = checked_alloc<int>(static_cast<std::size_t>(maxh) + 1);

  ProcessWord words[kMaxProcs - 1];
  for (int p = 1; p < kMaxProcs; ++p) words[p - 1].value = p + 1;
  const int me = 1;
  const double eps = 1.0e-15;
  int unused = 0;
  auto diagonal = [&](int jb, int jend) {
    if (Form::reversed)
      blkrj_(own_w, &nb, a, idiag, &jb, &jend, dinv, &unused, &eps, &jstart);
    else
      blkj_(own_w, &nb, a, idiag, &jb, &jend, dinv, &unused, &eps, &jstart);
  };
  const numera_skyline_job band = reinterpret_cast<numera_skyline_job>(
      reinterpret_cast<void (*)()>(Form::reversed ? bandrj_ : bandj_));
  const numera_skyline_job update = reinterpret_cast<numera_skyline_job>(
      reinterpret_cast<void (*)()>(Form::reversed ? factrj_ : factj_));

  if (nproc >= 2) {
    task_driver<Form>(idiag, n, dinv, a, nproc, jstart, ifirst, bfirst, owner, maxh, w, own_w,
                      diagonal,
                      words);
  }
  for (int b = 1; nproc == 1 && b <= nblocks; ++b) {
    int jb = 1 + (b - 1) * nb, jend = std::min(jb + nb - 1, n);
    int m = 0;
    for (int k = b + 1; k <= nblocks; ++k) {
      const int s = jb + (k - b) * nb, e = std::min(s + nb - 1, n);
      if (bfirst[k - 1] > jend) continue;
      for (int j = s; j <= e; ++j)
        if (ifirst[j - 1] <= jend) list[++m] = ifirst[j - 1] > jb ? -j : j;
    }
    list[0] = m;
    int pos = 1;
    for (int c = 1; c <= m; ++c)
      if (std::abs(list[c]) < jstart) ++pos;
    if (b == 1) diagonal(1, jend);
    if (b == nblocks) continue;
    if (m > 0) {
      for (int p = 1; p < nproc; ++p)
        tfork_(&p, band, &words[p - 1].value, a, const_cast<int *>(idiag), wbig + p * slice, w2,
               &jb, &jend, ifirst, const_cast<int *>(&nb), dinv, w, &m, list, owner, &pos,
               nullptr, nullptr, nullptr, nullptr, nullptr);
      if (Form::reversed)
        bandrj_(&me, a, idiag, wbig, w2, &jb, &jend, ifirst, &nb, dinv, w, &m, list, owner, &pos);
      else
        bandj_(&me, a, idiag, wbig, w2, &jb, &jend, ifirst, &nb, dinv, w, &m, list, owner, &pos);
      for (int p = 1; p < nproc; ++p) tjoin_(&p);

      for (int p = 1; p < nproc; ++p)
        tfork_(&p, update, &words[p - 1].value, const_cast<int *>(idiag), w2, wbig + p * slice, a,
               list + 1, &m, const_cast<int *>(&nb), &jend, owner, &pos, nullptr, nullptr,
               nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
      if (Form::reversed)
        factrj_(&me, idiag, w2, wbig, a, list + 1, &m, &nb, &jend, owner, &pos);
      else
        factj_(&me, idiag, w2, wbig, a, list + 1, &m, &nb, &jend, owner, &pos);
      for (int p = 1; p < nproc; ++p) tjoin_(&p);
    }
    diagonal(jend + 1, std::min(jend + nb, n));
  }

  std::free(ifirst);
  std::free(bfirst);
  std::free(list);
  std::free(wbig);
  std::free(w2);
  if (own_w != w) std::free(own_w);
  std::free(w);
  std::free(owner);
}

}  // namespace
}  // namespace numera_skyline

extern "C" {

void pslvj_(const int *idiag, const int *n, double *dinv, double *a, int *nb, int *nb2,
            const int *nproc, const int *jstart) {
  *nb = numera_skyline::kBlock;
  *nb2 = numera_skyline::kRun;
  numera_skyline::blocked_driver<numera_skyline::PlainForm>(idiag, *n, dinv, a, *nproc, *jstart);
}

void pslvrj_(const int *idiag, const int *n, double *dinv, double *a, int *nb, int *nb2,
             const int *nproc, const int *jstart) {
  *nb = numera_skyline::kBlock;
  *nb2 = numera_skyline::kRun;
  numera_skyline::blocked_driver<numera_skyline::ReversedForm>(idiag, *n, dinv, a, *nproc,
                                                               *jstart);
}

}  // extern "C"
