// The panel bookkeeping and task loop shared by the numeric factorisations
// (hidden): numfact.cpp (L*D*L^T) and numfact_lu.cpp (L*D*U, on the same
// supernodal structure).  Both walk the same update lists, the same
// internal cache groups and the same task list; only the updates made to
// the panel's values differ, and those are passed in.
#ifndef NUMERA_SPARSE_ENGINE_NUMFACT_TASKS_HPP
#define NUMERA_SPARSE_ENGINE_NUMFACT_TASKS_HPP

#include "numera/sparse/engine/engine.hpp"

namespace numera_sparse {
namespace numfact {

// Values (and row indices) in column j.
inline int count_of(const DEZUVE_System *s, int j) { return s->lcolptr[j + 1] - s->lcolptr[j]; }
// First column of the part (supernode or panel) holding column j.
inline int first_of(const int *part, int j) { return part[j] >= 0 ? j : j + part[j]; }
inline const int *rows_of(const DEZUVE_System *s, int j) { return s->lindices + s->lindptr[j]; }

// Pushes source supernode src onto the list of the panel holding `row`.
inline void link_source(DEZUVE_System *s, int src, int row) {
    int q = first_of(s->panel, row);
    s->update_link[src] = s->update_link[q];
    s->update_link[q] = src;
}

// map[row] = position of row in supernode f's column, unless *cache says
// the map already holds f.
inline void ScatterDestIndices(const DEZUVE_System *s, int f, int *cache, int *map) {
    if (*cache == f) return;
    const int *rows = rows_of(s, f);
    const int m = count_of(s, f);
    for (int p = 0; p < m; p++) map[rows[p]] = p;
    *cache = f;
}

// list[i] = position (less offset) in the destination of source row p0 + i.
inline void FindRelativeIndicesLeft(const DEZUVE_System *s, int src, int p0, int offset, const int *map,
                                    int *list) {
    const int *rows = rows_of(s, src);
    const int m = count_of(s, src) - p0;
    for (int i = 0; i < m; i++) list[i] = map[rows[p0 + i]] - offset;
}

// One external update of a panel: source supernode src (ws columns, ms
// rows) and its rows p0 .. p1-1 that fall in the panel.
struct PanelSource {
    int src, ms, ws, p0, p1;
};

// Takes every source off panel c's update list (remaining[c] of them), in
// list order: advances the source to its rows below the panel and links it
// to the panel of its next row, then calls update(source).
template <class Update> void ReceiveUpdates(DEZUVE_System *s, int c, Update &&update) {
    const int e = c + s->panel[c];
    while (s->remaining[c] != 0) {
        // Single-threaded, a source not yet linked can never arrive.
        if (s->update_link[c] == -1)
            fail("DEZUVE Error: internal error: panel %d waits for an update that is never made\n", c);
        PanelSource u;
        u.src = s->update_link[c];
        s->update_link[c] = s->update_link[u.src];
        u.ms = count_of(s, u.src);
        u.ws = s->snode[u.src];
        const int *rs = rows_of(s, u.src);
        u.p0 = s->next_row[u.src];
        u.p1 = u.p0 + 1;
        while (u.p1 < u.ms && rs[u.p1] < e) u.p1++;
        s->next_row[u.src] = u.p1;
        if (u.p1 < u.ms) link_source(s, u.src, rs[u.p1]);
        update(static_cast<const PanelSource &>(u));
        s->remaining[c]--;
    }
}

// Marks panel c (of supernode f) complete; after the supernode's last
// panel, links the supernode to the panel of its first row below itself.
inline void CompleteInSupernode(DEZUVE_System *s, int c, int f) {
    s->remaining[c] = -1;
    if (c + s->panel[c] == f + s->snode[f]) {
        s->next_row[f] = s->snode[f];
        if (s->snode[f] < count_of(s, f)) link_source(s, f, rows_of(s, f)[s->snode[f]]);
    }
}

// The earlier panels f .. c-1 of panel c's supernode in groups [a, b) that
// fit the cache (or end at a completed panel), in order: apply(a, b).
template <class Apply> void ForEachInternalGroup(DEZUVE_System *s, const int *remaining, int f, int c, Apply &&apply) {
    const long long cache = s->cache_size;
    int a = f, g = f;
    while (a < c) {
        if (a == g && remaining[g] != -1)
            fail("DEZUVE Error: internal error: panel %d waits for panel %d that is never completed\n", c, g);
        while (g < c && remaining[g] == -1) g += s->panel[g];
        int b;
        if (static_cast<long long>(s->lcolptr[g]) - s->lcolptr[a] <= cache) {
            b = g;
        } else {
            b = a + 2;
            while (b < g && static_cast<long long>(s->lcolptr[b + 1]) - s->lcolptr[a] <= cache) b++;
            if (b > g) b = g;
        }
        apply(a, b);
        a = b;
    }
}

// Columns of panel c completed per block: the whole panel when its values
// fit the cache, otherwise as many columns of mc values as fit, a multiple
// of 4 (the whole panel when none).
inline int CompletionBlockWidth(const DEZUVE_System *s, int c) {
    const int width = s->panel[c];
    const int e = c + width;
    const int mc = count_of(s, c);
    int bw = width;
    if (static_cast<long long>(s->lcolptr[e]) - s->lcolptr[c] > s->cache_size) {
        bw = (s->cache_size / mc) / 4 * 4;
        if (bw == 0) bw = width;
    }
    return bw;
}

// Runs the factorisation's panels: with one thread all panels in order;
// otherwise the task list from s->next_task on, each task a single panel
// or a range of panels.  handle_panel(c) factors panel c.
template <class Panel> void RunTasks(DEZUVE_System *s, Panel &&handle_panel) {
    auto range = [&](int first, int end) {
        for (int c = first; c < end; c += s->panel[c]) handle_panel(c);
    };
    if (s->nthreads == 1) {
        range(0, s->n);
    } else {
        for (;;) {
            int t = s->next_task;
            s->next_task = t + 1;
            if (t >= s->ntasks) break;
            int first = s->task_first[t], end = s->task_end[t];
            if (end == first + s->panel[first])
                handle_panel(first);
            else
                range(first, end);
        }
    }
}

}  // namespace numfact
}  // namespace numera_sparse

#endif  // NUMERA_SPARSE_ENGINE_NUMFACT_TASKS_HPP
