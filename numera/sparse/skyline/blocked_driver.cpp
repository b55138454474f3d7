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
// caller takes tasks too.  The update tasks of the columns of the next
// diagonal block come first; once they are done the caller factors that
// diagonal block while the others go on with the rest of the update, so the
// serial block overlaps the update work instead of following it.
//
// A task is a set of whole columns, and an entry's band value or update is
// computed by one kernel call in its fixed order, so the factor is the same
// bit for bit whoever takes which task and for every process count.  The
// band vectors are kept by list position (w2 unscaled, wbpos scaled).

// A counter on a line of its own.
struct alignas(128) Counter {
  std::atomic<int> v{0};
};

// Counters of one block; never reused within a call, so a thread that
// looks at a finished block only finds nothing left to take.
struct BlockCounters {
  Counter band_next, band_done, update_next, update_done, lead_done;
  int bands = 0, updates = 0, leads = 0;  // written before the block is published
};

struct BandTask {
  int count;   // 4: four full-height columns, 1: one column
  int flag;    // 0: gather only (before jstart), 1: compute
  int pos[4];  // list positions
};

struct UpdateTask {
  int first, count;  // list positions first .. first+count-1
};

// Lists and tasks of a block.  Two sets, used by alternate blocks: the
// caller builds a block's set only when the block two before it has ended.
struct BlockTables {
  int jb = 0, jend = 0;
  int *list = nullptr;  // listed columns, list[c-1] (positive)
  BandTask *band = nullptr;
  UpdateTask *update = nullptr;
};

struct TaskState {
  bool reversed = false;
  double *a = nullptr;
  const int *idiag = nullptr;
  double *dinv = nullptr;
  const int *ifirst = nullptr;
  int nb = kBlock;
  const double *w = nullptr;
  double *w2 = nullptr, *wbpos = nullptr;
  BlockCounters *counters = nullptr;  // block b at counters[b-1]
  BlockTables tables[2];
  alignas(128) std::atomic<int> epoch{0};  // the block published last; -1: stop
};

inline void wait_count(const Counter &c, int want) {
  unsigned rounds = 0;
  while (c.v.load(std::memory_order_acquire) < want) spin_pause(rounds);
}

void run_band_task(const TaskState &s, const BlockTables &t, const BandTask &k) {
  const int nb = s.nb;
  if (k.count == 4) {
    int cols[4];
    for (int q = 0; q < 4; ++q) cols[q] = t.list[k.pos[q] - 1];
    band_task_four(s.reversed, s.a, s.idiag, s.wbpos, s.w2, t.jb, t.jend, nb, s.dinv, s.w, cols,
                   k.pos, k.pos, k.flag);
  } else {
    const std::ptrdiff_t off = static_cast<std::ptrdiff_t>(k.pos[0] - 1) * nb;
    band_task_one(s.reversed, s.a, s.idiag, s.wbpos + off, s.w2 + off, t.jb, t.jend,
                  t.list[k.pos[0] - 1], s.ifirst, nb, s.dinv, s.w, k.flag);
  }
}

// Takes and runs band tasks of block b until none is left, then waits for
// the others' band tasks.
void band_phase(const TaskState &s, int b) {
  BlockCounters &k = s.counters[b - 1];
  const BlockTables &t = s.tables[b & 1];
  for (;;) {
    const int i = k.band_next.v.fetch_add(1, std::memory_order_relaxed);
    if (i >= k.bands) break;
    run_band_task(s, t, t.band[i]);
    k.band_done.v.fetch_add(1, std::memory_order_release);
  }
  wait_count(k.band_done, k.bands);
}

// Takes and runs one update task of block b; false when none is left.
bool update_one(const TaskState &s, int b) {
  BlockCounters &k = s.counters[b - 1];
  const int i = k.update_next.v.fetch_add(1, std::memory_order_relaxed);
  if (i >= k.updates) return false;
  const BlockTables &t = s.tables[b & 1];
  const UpdateTask &u = t.update[i];
  update_task(s.reversed, s.idiag, s.w2, s.wbpos, s.a, t.list, s.nb, u.first, u.count);
  if (i < k.leads) k.lead_done.v.fetch_add(1, std::memory_order_release);
  k.update_done.v.fetch_add(1, std::memory_order_release);
  return true;
}

// The job of every helper for the whole call.
void task_helper(void *state, void *, void *, void *, void *, void *, void *, void *, void *,
                 void *, void *, void *, void *, void *, void *, void *, void *, void *, void *,
                 void *) {
  const TaskState &s = *static_cast<const TaskState *>(state);
  int last = 0;
  for (;;) {
    int e;
    unsigned rounds = 0;
    while ((e = s.epoch.load(std::memory_order_acquire)) == last) spin_pause(rounds);
    if (e < 0) return;
    last = e;
    band_phase(s, e);
    while (update_one(s, e)) {
    }
  }
}

// Several processes: builds each block's lists and tasks, publishes the
// block to the helpers and takes tasks with them (see above).
template <class Form, class Diagonal>
void task_driver(const int *idiag, int n, double *dinv, double *a, int nproc, int jstart,
                 const int *ifirst, const int *bfirst, int maxh, const double *w, double *w2,
                 Diagonal &diagonal, ProcessWord *words) {
  const int nb = kBlock;
  const int nblocks = (n + nb - 1) / nb;
  const std::size_t slots = static_cast<std::size_t>(maxh) + 1;
  TaskState s;
  s.reversed = Form::reversed;
  s.a = a;
  s.idiag = idiag;
  s.dinv = dinv;
  s.ifirst = ifirst;
  s.nb = nb;
  s.w = w;
  s.w2 = w2;
  s.wbpos = checked_alloc<double>(slots * nb);
  s.counters = new (std::nothrow) BlockCounters[static_cast<std::size_t>(nblocks)];
  if (!s.counters) refuse_allocation();
  for (BlockTables &t : s.tables) {
    t.list = checked_alloc<int>(slots);
    t.band = checked_alloc<BandTask>(slots);
    t.update = checked_alloc<UpdateTask>(slots);
  }
  const int width = update_task_width();

  // Lists and tasks of block b; returns its number of listed columns.
  auto build = [&](int b) {
    BlockTables &t = s.tables[b & 1];
    BlockCounters &k = s.counters[b - 1];
    const int jb = 1 + (b - 1) * nb, jend = std::min(jb + nb - 1, n);
    t.jb = jb;
    t.jend = jend;
    int m = 0, pos = 1, full[4], nfull = 0, nband = 0;
    auto single = [&](int c, int flag) { t.band[nband++] = BandTask{1, flag, {c, c, c, c}}; };
    for (int kb = b + 1; kb <= nblocks; ++kb) {
      const int first = jb + (kb - b) * nb, last = std::min(first + nb - 1, n);
      if (bfirst[kb - 1] > jend) continue;
      for (int j = first; j <= last; ++j) {
        if (ifirst[j - 1] > jend) continue;
        t.list[m++] = j;
        if (j < jstart) ++pos;
      }
    }
    // Band tasks: full-height columns by four (of one flag), the others one
    // by one; the fours first, as they take longest.
    for (int flag = 0; flag < 2; ++flag) {
      const int from = flag == 0 ? 1 : pos, to = flag == 0 ? pos - 1 : m;
      nfull = 0;
      for (int c = from; c <= to; ++c) {
        if (ifirst[t.list[c - 1] - 1] > jb) continue;
        full[nfull++] = c;
        if (nfull == 4) {
          t.band[nband++] = BandTask{4, flag, {full[0], full[1], full[2], full[3]}};
          nfull = 0;
        }
      }
    }
    for (int flag = 0; flag < 2; ++flag) {
      const int from = flag == 0 ? 1 : pos, to = flag == 0 ? pos - 1 : m;
      // The full-height columns left over from the fours of this flag.
      int left = 0;
      for (int c = from; c <= to; ++c)
        if (ifirst[t.list[c - 1] - 1] <= jb) ++left;
      left %= 4;
      for (int c = to; c >= from && left > 0; --c)
        if (ifirst[t.list[c - 1] - 1] <= jb) {
          single(c, flag);
          --left;
        }
      for (int c = from; c <= to; ++c)
        if (ifirst[t.list[c - 1] - 1] > jb) single(c, flag);
    }
    // Update tasks: the columns of the next diagonal block first (in list
    // order), then the others by decreasing position: the later a column
    // stands in the list, the more entries it updates.
    const int next_end = std::min(jend + nb, n);
    int lead_end = pos;  // first position past the next block's columns
    while (lead_end <= m && t.list[lead_end - 1] <= next_end) ++lead_end;
    int nupdate = 0;
    for (int c = pos; c < lead_end; c += width)
      t.update[nupdate++] = UpdateTask{c, std::min(width, lead_end - c)};
    const int leads = nupdate;
    for (int c = lead_end; c <= m; c += width)
      t.update[nupdate++] = UpdateTask{c, std::min(width, m + 1 - c)};
    std::reverse(t.update + leads, t.update + nupdate);
    k.bands = nband;
    k.updates = nupdate;
    k.leads = leads;
    return m;
  };

  bool posted = false;
  diagonal(1, std::min(nb, n));
  for (int b = 1; b < nblocks; ++b) {
    const int jend = std::min(b * nb, n);
    const int m = build(b);
    if (m == 0) {
      diagonal(jend + 1, std::min(jend + nb, n));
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
    band_phase(s, b);
    BlockCounters &k = s.counters[b - 1];
    bool factored = false;
    for (;;) {
      if (!factored && k.update_next.v.load(std::memory_order_relaxed) >= k.leads) {
        wait_count(k.lead_done, k.leads);
        diagonal(jend + 1, std::min(jend + nb, n));
        factored = true;
      }
      if (!update_one(s, b)) break;
    }
    if (!factored) {
      wait_count(k.lead_done, k.leads);
      diagonal(jend + 1, std::min(jend + nb, n));
    }
    wait_count(k.update_done, k.updates);
  }
  if (posted) {
    s.epoch.store(-1, std::memory_order_release);
    for (int p = 1; p < nproc; ++p) tjoin_(&p);
  }
  for (BlockTables &t : s.tables) {
    std::free(t.list);
    std::free(t.band);
    std::free(t.update);
  }
  delete[] s.counters;
  std::free(s.wbpos);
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
  double *wbig = checked_alloc<double>(static_cast<std::size_t>(nproc) * slice);
  double *w2 = checked_alloc<double>(slice);
  int *list = checked_alloc<int>(static_cast<std::size_t>(maxh) + 1);

  ProcessWord words[kMaxProcs - 1];
  for (int p = 1; p < kMaxProcs; ++p) words[p - 1].value = p + 1;
  const int me = 1;
  const double eps = 1.0e-15;
  int unused = 0;
  auto diagonal = [&](int jb, int jend) {
    if (Form::reversed)
      blkrj_(w, &nb, a, idiag, &jb, &jend, dinv, &unused, &eps, &jstart);
    else
      blkj_(w, &nb, a, idiag, &jb, &jend, dinv, &unused, &eps, &jstart);
  };
  const numera_skyline_job band = reinterpret_cast<numera_skyline_job>(
      reinterpret_cast<void (*)()>(Form::reversed ? bandrj_ : bandj_));
  const numera_skyline_job update = reinterpret_cast<numera_skyline_job>(
      reinterpret_cast<void (*)()>(Form::reversed ? factrj_ : factj_));

  if (nproc >= 2) {
    task_driver<Form>(idiag, n, dinv, a, nproc, jstart, ifirst, bfirst, maxh, w, w2, diagonal,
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
