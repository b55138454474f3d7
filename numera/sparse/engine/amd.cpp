// Approximate minimum degree ordering on a quotient graph: eliminated nodes
// become cliques, nodes of equal structure merge into supernodes, covered
// cliques are absorbed, nodes left with only the new clique are eliminated
// with the pivot, and dense or deferred nodes are numbered last.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <sys/mman.h>

#include "numera/sparse/engine/engine.hpp"

namespace {

// What an elimination step reads and writes for each member of the new
// clique (and for each clique it absorbs), in half a cache line: kept in
// separate arrays, these fields cost one cache miss each on large graphs.
// weight and size stay in compact arrays of their own, because they are
// also read for every neighbour of every member.
struct alignas(32) Node {
    int *list;       // the node's list: its segment of indices or a block of its own
    int len;         // entries in list
    int nel;         // a variable's list holds nel cliques first, then variables
    int score;       // key of a free variable's score list
    int score_prev;  // links of the score lists; -1 ends
    int score_next;
    // A variable's: entries of its segment of indices; a clique's: -1 when
    // its list is a block of its own from malloc (to be freed), else 0 (its
    // old segment or a piece of the block pool).  Kept here, the flag comes
    // with the record a clique's absorption touches anyway.
    int room;
};

// How supernodes were merged: merged, the supernode merged into this one
// last (-1: none); sibling, the one merged into the same node before this
// one.  Read once per node at the end, in a compact array of their own.
struct Merge {
    int merged, sibling;
};

// The ordering's working state (one ordering at a time per process).
struct AmdState {
    int n, nfree;
    int *pointers, *indices, *perm, *invp;
    Node *node;
    int *size, *weight;
    // The supernodes in the order they were numbered (each stands for its
    // members, expanded at the end) are kept in perm, unused until then;
    // num_heads of them.
    Merge *merge;
    int *score_head;
    int *hash_head, *hash_next, *mark, *clique;
    // touched: the cliques whose weight left -1 in the current step, so that
    // only they are set back; hash_sum: the list sum of each clique member,
    // formed while its list is purged.
    int *touched;
    unsigned long long *hash_sum;
    int min_score, clique_len, num_elim, num_touched, num_heads;
} AMD;

bool own_block(int i) { return AMD.node[i].room < 0; }

// Lists of new cliques too long for their old segment are cut from chunks
// of a pool, freed all together at the end, instead of one malloc and free
// each (4 % of the time on 2-D 500²).  The pool is capped at the size of the
// graph's own index array and n more, about what all such lists take on grid
// graphs; beyond that lists come from malloc, so that the memory held stays
// near that of freeing each list when its clique is absorbed.
struct BlockPool {
    int *next;               // first free entry of the current chunk
    std::size_t left;        // free entries in it
    std::size_t budget;      // entries the pool may still take from malloc
    void *chunks;            // last chunk; each starts with a link to the one before
    long long mallocs;       // lists taken from malloc (0: none to look for at the end)
} POOL;

constexpr std::size_t kChunkInts = std::size_t{1} << 14;
constexpr std::size_t kChunkHead = 16;  // bytes before a chunk's entries

// k entries from the pool, or nullptr when its budget is spent.
int *PoolTake(std::size_t k) {
    if (k > POOL.left) {
        const std::size_t ints = k > kChunkInts ? k : kChunkInts;
        if (ints > POOL.budget) return nullptr;
        char *c = static_cast<char *>(malloc(kChunkHead + ints * sizeof(int)));
        if (c == nullptr) return nullptr;
        memcpy(c, &POOL.chunks, sizeof(void *));
        POOL.chunks = c;
        POOL.budget -= ints;
        POOL.next = reinterpret_cast<int *>(c + kChunkHead);
        POOL.left = ints;
    }
    int *b = POOL.next;
    POOL.next += k;
    POOL.left -= k;
    return b;
}

void PoolFree() {
    while (POOL.chunks != nullptr) {
        void *prev;
        memcpy(&prev, POOL.chunks, sizeof(void *));
        free(POOL.chunks);
        POOL.chunks = prev;
    }
    POOL.next = nullptr;
    POOL.left = POOL.budget = 0;
}

// The hot routines copy the state's pointers and counts into locals first:
// the library is built without strict aliasing, so every store through an
// int pointer would otherwise make the compiler reload them from AMD.
void score_insert(int v, int s) {
    Node *const node = AMD.node;
    int *const head = AMD.score_head;
    const int first = head[s];
    node[v].score = s;
    node[v].score_prev = -1;
    node[v].score_next = first;
    if (first != -1) node[first].score_prev = v;
    head[s] = v;
    if (s < AMD.min_score) AMD.min_score = s;
}

void score_remove(int v) {
    Node *const node = AMD.node;
    const int s = node[v].score;
    const int prev = node[v].score_prev, next = node[v].score_next;
    // Both links are stored without branches (whether v heads its list or
    // ends it is hard to predict): a missing successor's back link goes to
    // the spare node n, never read.
    int *slot = prev != -1 ? &node[prev].score_next : &AMD.score_head[s];
    *slot = next;
    node[next != -1 ? next : AMD.n].score_prev = prev;
    // v's own links are left: it is inserted again (which sets them) or
    // leaves the lists for good.
}

void KillClique(int e) {
    if (own_block(e)) free(AMD.node[e].list);
    AMD.node[e].room = 0;
    AMD.node[e].list = nullptr;
    AMD.node[e].len = 0;
    AMD.weight[e] = -2;
}

// Numbers v and the w - 1 nodes merged into it.  Only v is recorded: its
// members are found once, at the end, instead of walking them here (one
// cache miss per member on large graphs).
void Eliminated(int v, int w) {
    AMD.perm[AMD.num_heads++] = v;
    AMD.num_elim += w;
}

// Gives the members of the numbered supernodes their places in invp: a
// supernode's own node first, then each supernode merged into it, in the
// order of merging, each with its own members likewise.  merged lists them
// last merged first, so pushing them in that order pops the first first.
void ExpandSupernodes(int *stack) {
    const Merge *const merge = AMD.merge;
    const int *const heads = AMD.perm;
    int *const invp = AMD.invp;
    int k = 0;
    for (int h = 0; h < AMD.num_heads; h++) {
        int top = 0;
        stack[top++] = heads[h];
        while (top > 0) {
            int u = stack[--top];
            invp[u] = k++;
            for (int c = merge[u].merged; c != -1; c = merge[c].sibling) stack[top++] = c;
        }
    }
}


// Sets aside dense and deferred free nodes, numbered last by size.
// Returns their number, or -1 when scratch memory is short.
int NukeDense(int defer, long long sum) {
    const int n = AMD.n;
    long long threshold = 50 * (sum / n);
    char *aside = static_cast<char *>(calloc(static_cast<std::size_t>(n), 1));
    int *count = static_cast<int *>(calloc(static_cast<std::size_t>(n) + 1, sizeof(int)));
    if (aside == nullptr || count == nullptr) {
        free(aside);
        free(count);
        return -1;
    }
    int nd = 0;
    for (int i = 0; i < AMD.nfree; i++) {
        if (AMD.size[i] > threshold || i >= defer) {
            aside[i] = 1;
            nd++;
        }
    }
    if (nd > 0) {
        for (int i = 0; i < AMD.nfree; i++)
            if (aside[i]) count[AMD.size[i]]++;
        int pos = AMD.nfree - nd;
        for (int s = 0; s <= n; s++) {
            int c = count[s];
            count[s] = pos;
            pos += c;
        }
        for (int i = 0; i < AMD.nfree; i++)
            if (aside[i]) AMD.invp[i] = count[AMD.size[i]]++;
        for (int i = 0; i < n; i++) {
            if (aside[i]) {
                score_remove(i);
                KillClique(i);
                continue;
            }
            int *l = AMD.node[i].list;
            if (l == nullptr) continue;
            int kept = 0;
            for (int k = 0; k < AMD.node[i].len; k++)
                if (!aside[l[k]]) l[kept++] = l[k];
            AMD.node[i].len = kept;
        }
    }
    free(aside);
    free(count);
    return nd;
}

void FormNewClique(int p) {
    Node *const node = AMD.node;
    int *const weight = AMD.weight;
    int *const clique = AMD.clique;
    int clique_len = 0;
    int sp = 0;
    weight[p] = -1;
    const int *lp = node[p].list;
    const int nel = node[p].nel, len = node[p].len;
    auto take = [&](int u) {
        int wu = weight[u];
        if (wu > 0) {
            clique[clique_len++] = u;
            sp += wu;
            weight[u] = -wu;
        }
    };
    for (int k = 0; k < nel; k++) {
        int e = lp[k];
        const int *le = node[e].list;
        const int ne = node[e].len;
        for (int m = 0; m < ne; m++) take(le[m]);
        KillClique(e);
    }
    for (int k = nel; k < len; k++) take(lp[k]);
    AMD.size[p] = sp;
    AMD.clique_len = clique_len;
    // The free members leave their score lists in CompleteElimination, each
    // just before it is inserted again (nothing reads the lists until then).
}

void ComputeCliqueIntersections() {
    int *const weight = AMD.weight;
    const int *const size = AMD.size;
    int *const touched = AMD.touched;
    const int clique_len = AMD.clique_len;
    const int *const clique = AMD.clique;
    const Node *const node = AMD.node;
    // The cliques still alive in each member's list move to its front, and
    // their number to live_cliques[k] (hash_next is free until the supernode
    // pass): the purge then reads only those, not again the dead ones (about
    // a third of the entries, mostly the cliques just absorbed into p).  The
    // purge keeps them in the same order, so every list comes out the same.
    int *const live_cliques = AMD.hash_next;
    int num_touched = 0;
    for (int k = 0; k < clique_len; k++) {
        int v = clique[k];
        int wv = -weight[v];
        int *l = node[v].list;
        const int nel = node[v].nel;
        int live = 0;
        for (int m = 0; m < nel; m++) {
            int e = l[m];
            int we = weight[e];
            if (we > 0) {
                we -= wv;
                weight[e] = we;
                if (we == 0)
                    KillClique(e);
                else
                    l[live++] = e;
            } else if (we == -1) {
                weight[e] = size[e] - wv;
                touched[num_touched++] = e;
                l[live++] = e;
            }
        }
        live_cliques[k] = live;
    }
    AMD.num_touched = num_touched;
}

void UpdateAndPurge(int p) {
    int *const weight = AMD.weight;
    int *const size = AMD.size;
    unsigned long long *const hash_sum = AMD.hash_sum;
    const int clique_len = AMD.clique_len;
    const int nfree = AMD.nfree;
    const int *const clique = AMD.clique;
    Node *const node = AMD.node;
    const int n = AMD.n;
    const int sp = size[p];
    const int *const live_cliques = AMD.hash_next;
    node[p].len = 0;
    for (int k = 0; k < clique_len; k++) {
        int v = clique[k];
        Node &x = node[v];
        if (x.len == 0) continue;
        int wv = -weight[v];
        long long bound = static_cast<long long>(size[v]) + sp - wv;
        const long long left = n - AMD.num_elim;
        if (bound > left) bound = left;
        long long d = sp - wv;
        // The list sum for supernode detection, of the entries kept and p.
        unsigned long long sum = static_cast<unsigned long long>(p);
        int *l = x.list;
        // Cliques alive at the intersections first, variables from nel on.
        const int nv = live_cliques[k], lv = x.len;
        int kept = 0;
        // Which cliques of a longer list survive (those absorbed since the
        // intersections go) is hard to predict: there every entry is stored
        // and the count advanced by the test instead of a branch.  Short
        // lists, the rule on 2-D grids, keep the branch, which costs less
        // there.
        if (nv >= 4) {
            for (int m = 0; m < nv; m++) {
                int e = l[m];
                int we = weight[e];
                const bool live = we > 0;
                l[kept] = e;
                kept += live;
                d += live ? we : 0;
                sum += live ? static_cast<unsigned long long>(e) : 0;
            }
        } else {
            for (int m = 0; m < nv; m++) {
                int e = l[m];
                int we = weight[e];
                if (we > 0) {
                    l[kept++] = e;
                    d += we;
                    sum += static_cast<unsigned long long>(e);
                }
            }
        }
        int cliques = kept;
        for (int m = x.nel; m < lv; m++) {
            int u = l[m];
            int wu = weight[u];
            if (wu > 0) {
                l[kept++] = u;
                d += wu;
                sum += static_cast<unsigned long long>(u);
            }
        }
        x.nel = cliques;
        x.len = kept;
        size[v] = static_cast<int>(d);
        if (kept == 0 && v < nfree) {
            Eliminated(v, wv);
            weight[v] = 0;
            continue;
        }
        hash_sum[k] = sum;
        l[kept] = l[cliques];
        l[cliques] = l[0];
        l[0] = p;
        x.nel = cliques + 1;
        x.len = kept + 1;
        if (bound < d) size[v] = static_cast<int>(bound);
    }
    // Every clique still listed by a member was touched in this step and
    // holds a positive outside weight; those are exactly the ones set back.
    const int *const touched = AMD.touched;
    const int num_touched = AMD.num_touched;
    for (int t = 0; t < num_touched; t++) {
        int e = touched[t];
        if (weight[e] > 0) weight[e] = -1;
    }
}

// Whether every entry of v's list is in u's (the lists are of equal length).
bool SameStructure(int u, int v) {
    int *const mark = AMD.mark;
    const int *lu = AMD.node[u].list, *lv = AMD.node[v].list;
    const int nu = AMD.node[u].len, nv = AMD.node[v].len;
    // Short lists are searched directly: the same answer without marking
    // (and unmarking) entries at random places of mark.
    if (nu <= 8) {
        for (int m = 0; m < nv; m++) {
            const int x = lv[m];
            int k = 0;
            while (k < nu && lu[k] != x) k++;
            if (k == nu) return false;
        }
        return true;
    }
    // mark is zero but while a list is marked (with u + 1): it starts as
    // zeroed memory, touched only where lists are marked.
    const int stamp = u + 1;
    for (int m = 0; m < nu; m++) mark[lu[m]] = stamp;
    int m = 0;
    while (m < nv && mark[lv[m]] == stamp) m++;
    for (int k = 0; k < nu; k++) mark[lu[k]] = 0;
    return m == nv;
}

void MergeSupers(int u, int v) {
    AMD.merge[v].sibling = AMD.merge[u].merged;
    AMD.merge[u].merged = v;
    AMD.weight[u] += AMD.weight[v];
    AMD.size[u] -= AMD.weight[v];
    AMD.node[v].len = 0;
    AMD.weight[v] = 0;
}

// Merges members of equal structure and compacts the clique to the members
// left (those neither merged nor eliminated), whose weights it sums into
// size[p]; the others leave their score lists.
void FindSupers(int p) {
    long long m4 = 4LL * AMD.clique_len;
    const int M = static_cast<int>(m4 < AMD.n ? m4 : AMD.n);
    AMD.size[p] = 0;
    if (M == 0) return;
    int *const weight = AMD.weight;
    int *const hash_head = AMD.hash_head;
    int *const hash_next = AMD.hash_next;
    int *const clique = AMD.clique;
    unsigned long long *const hash_sum = AMD.hash_sum;
    const Node *const node = AMD.node;
    const int clique_len = AMD.clique_len;
    const int nfree = AMD.nfree;
    // Nodes of equal structure have equal sums, so they meet in one bucket
    // whatever the function from sum to bucket; a bucket never holds two
    // of equal structure (the second merges into the first), so each node
    // matches at most one in its bucket and the merges do not depend on the
    // function.  A power of two buckets and a multiplicative hash spare a
    // division per member.
    unsigned buckets = 1;
    while (buckets * 2 <= static_cast<unsigned>(M)) buckets *= 2;
    const unsigned mask = buckets - 1;
    for (unsigned h = 0; h < buckets; h++) hash_head[h] = -1;
    // Members left are moved down to position kept as they are met (no
    // later member reads an earlier position but through the buckets, which
    // hold the new positions).  Merging moves weight, so the weights of all
    // members not eliminated sum to those of the members left.
    int kept = 0;
    long long total = 0;
    for (int k = 0; k < clique_len; k++) {
        int v = clique[k];
        // The members' weights, negated since the clique was formed, are
        // set back here (before v can merge into an earlier member).
        const int wv = weight[v];
        if (wv < 0) weight[v] = -wv;
        if (node[v].len == 0) {
            if (v < nfree) score_remove(v);
            continue;
        }
        total += -wv;
        const unsigned long long sum = hash_sum[k];
        const int h = static_cast<int>(static_cast<unsigned>((sum * 0x9E3779B97F4A7C15ULL) >> 32) & mask);
        // The buckets hold positions in the clique, so their links stay in
        // a short array instead of one indexed by node.
        bool merged = false;
        for (int j = hash_head[h]; j != -1; j = hash_next[j]) {
            const int u = clique[j];
            // Equal lists have equal sums (no list repeats an entry).
            if (hash_sum[j] == sum && node[u].len == node[v].len && (u < nfree) == (v < nfree) &&
                SameStructure(u, v)) {
                MergeSupers(u, v);
                merged = true;
                break;
            }
        }
        if (merged) {
            if (v < nfree) score_remove(v);
            continue;
        }
        clique[kept] = v;
        hash_sum[kept] = sum;
        hash_next[kept] = hash_head[h];
        hash_head[h] = kept;
        kept++;
    }
    AMD.clique_len = kept;
    AMD.size[p] = static_cast<int>(total);
}

// Score of a member from its degree bound d and the rest of the clique c;
// a negative difference (a bound tighter than the clique) counts as 0 and
// no score exceeds n, the last score list.
// The rounded square roots of 0 ... kRootTable - 1 by the rule below (s
// with s(s - 1) < x <= s(s + 1)), built at compile time: nearly all scores
// of 2-D grids and two thirds of those of 3-D ones come from below 2^12,
// where a load from this table replaces the root and its correction.
constexpr int kRootTable = 1 << 12;
struct RootTable {
    unsigned char s[kRootTable];
    constexpr RootTable() : s() {
        int r = 0;
        for (int x = 0; x < kRootTable; x++) {
            while (r * (r + 1) < x) r++;
            s[x] = static_cast<unsigned char>(r);
        }
    }
};
constexpr RootTable kRoots{};

int fill_score(long long d, long long c) {
    long long x = d * (d - 1) - c * (c - 1);
    if (x <= 0) return 0;
    long long s;
    if (x < kRootTable) {
        s = kRoots.s[x];
    } else if (x < (1LL << 44)) {
        // Below 2^44 the rounded double square root is the integer s with
        // s(s - 1) < x <= s(s + 1) (the root is never within the double's
        // error of a half): a single-precision estimate, off by at most
        // one, corrected exactly.
        s = static_cast<long long>(std::sqrt(static_cast<float>(x)) + 0.5f);
        while (s * (s + 1) < x) s++;
        while (s * (s - 1) >= x) s--;
    } else {
        // The rounded value is positive, so truncation is the floor.
        s = static_cast<long long>(std::sqrt(static_cast<double>(x)) + 0.5);
    }
    return s > AMD.n ? AMD.n : static_cast<int>(s);
}

bool CompleteElimination(int p) {
    int *const clique = AMD.clique;
    Node *const node = AMD.node;
    const int *const weight = AMD.weight;
    int *const size = AMD.size;
    const int clique_len = AMD.clique_len;
    const int nfree = AMD.nfree;
    const int kept = clique_len;
    const long long total = size[p];
    // p was a variable until now, so its list is still its own segment.
    int *block = node[p].list;
    if (kept > node[p].room) {
        block = PoolTake(static_cast<std::size_t>(kept));
        if (block != nullptr) {
            node[p].room = 0;
        } else {
            block = static_cast<int *>(malloc(static_cast<std::size_t>(kept) * sizeof(int)));
            if (block == nullptr) return false;
            node[p].room = -1;
            POOL.mallocs++;
        }
    } else {
        node[p].room = 0;
    }
    // The members become p's list as they are scored.
    for (int k = 0; k < kept; k++) {
        int v = clique[k];
        block[k] = v;
        int s = fill_score(size[v], total - weight[v]);
        if (v < nfree) {
            score_remove(v);
            score_insert(v, s);
        } else {
            node[v].score = s;
        }
    }
    AMD.node[p].list = block;
    AMD.node[p].len = kept;
    AMD.node[p].nel = 0;
    return true;
}

bool EliminateNode(int p) {
    Eliminated(p, AMD.weight[p]);
    FormNewClique(p);
    ComputeCliqueIntersections();
    UpdateAndPurge(p);
    FindSupers(p);
    return CompleteElimination(p);
}

// All the working arrays share one block, allocated and freed once per
// ordering.  A large block is mapped directly, with huge pages asked for the
// arrays every call touches in full: in 4 KiB pages each page costs a fault
// (and the kernel's clearing of it) at every call, several per cent of the
// time on 2-D 500² and 1000².  The arrays used only in part come after them,
// so that their untouched pages are never faulted in.
struct WorkBlock {
    void *base;
    std::size_t mapped;  // bytes mapped; 0 when base came from malloc
} WORK;

constexpr std::size_t kHugePage = std::size_t{2} << 20;

// Takes the next array of `bytes` from the block, on a cache line of its own.
void *Carve(char *&at, std::size_t bytes) {
    void *p = at;
    at += (bytes + 63) & ~std::size_t{63};
    return p;
}

// Sets up the working arrays for n >= 0 nodes; false when memory is short.
bool AllocateWork(std::size_t n) {
    const std::size_t r = n + 1;  // entries per array (score_head and node use n + 1)
    const std::size_t full = r * (sizeof(Node) + 3 * sizeof(int) + sizeof(Merge)) + 5 * 64;
    const std::size_t total = full + r * (5 * sizeof(int) + sizeof(unsigned long long)) + 6 * 64;
    char *base;
    if (total >= kHugePage) {
        // One huge page more than needed, to start the arrays on a boundary.
        const std::size_t bytes = total + kHugePage;
        void *p = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (p == MAP_FAILED) return false;
        WORK.base = p;
        WORK.mapped = bytes;
        const std::uintptr_t a = reinterpret_cast<std::uintptr_t>(p);
        base = reinterpret_cast<char *>((a + kHugePage - 1) & ~std::uintptr_t{kHugePage - 1});
        // Only advice: without huge pages the block works the same.
        (void)madvise(base, (full + kHugePage - 1) & ~(kHugePage - 1), MADV_HUGEPAGE);
    } else {
        base = static_cast<char *>(aligned_alloc(64, (total + 63) & ~std::size_t{63}));
        if (base == nullptr) return false;
        WORK.base = base;
        WORK.mapped = 0;
    }
    char *at = base;
    AMD.node = static_cast<Node *>(Carve(at, r * sizeof(Node)));
    AMD.size = static_cast<int *>(Carve(at, r * sizeof(int)));
    AMD.weight = static_cast<int *>(Carve(at, r * sizeof(int)));
    AMD.score_head = static_cast<int *>(Carve(at, r * sizeof(int)));
    AMD.merge = static_cast<Merge *>(Carve(at, r * sizeof(Merge)));
    AMD.hash_head = static_cast<int *>(Carve(at, r * sizeof(int)));
    AMD.hash_next = static_cast<int *>(Carve(at, r * sizeof(int)));
    AMD.clique = static_cast<int *>(Carve(at, r * sizeof(int)));
    AMD.touched = static_cast<int *>(Carve(at, r * sizeof(int)));
    AMD.hash_sum = static_cast<unsigned long long *>(Carve(at, r * sizeof(unsigned long long)));
    AMD.mark = static_cast<int *>(Carve(at, r * sizeof(int)));
    // mark starts as zeros: a fresh mapping is zero already.
    if (WORK.mapped == 0) memset(AMD.mark, 0, r * sizeof(int));
    return true;
}

}  // namespace

void DEZUVE_Nuke(int all) {
    if (all && AMD.node != nullptr && POOL.mallocs != 0)
        for (int i = 0; i < AMD.n; i++)
            if (own_block(i)) free(AMD.node[i].list);
    POOL.mallocs = 0;
    PoolFree();
    if (WORK.mapped != 0)
        munmap(WORK.base, WORK.mapped);
    else
        free(WORK.base);
    WORK.base = nullptr;
    WORK.mapped = 0;
    AMD.size = AMD.weight = AMD.score_head = nullptr;
    AMD.hash_head = AMD.hash_next = AMD.clique = AMD.touched = AMD.mark = nullptr;
    AMD.node = nullptr;
    AMD.merge = nullptr;
    AMD.hash_sum = nullptr;
}

int DEZUVE_MyAMD(int n, int nfree, int defer, int *pointers, int *indices, int *perm, int *invp) {
    AMD.n = n;
    AMD.nfree = nfree;
    AMD.pointers = pointers;
    AMD.indices = indices;
    AMD.perm = perm;
    AMD.invp = invp;
    const std::size_t m = static_cast<std::size_t>(n > 0 ? n : 0);
    if (!AllocateWork(m)) {
        DEZUVE_Nuke(0);
        return 1;
    }
    POOL.budget = static_cast<std::size_t>(n > 0 ? pointers[n] : 0) + m;
    for (std::size_t s = 0; s <= m; s++) AMD.score_head[s] = -1;
    AMD.num_elim = 0;
    AMD.num_heads = 0;
    AMD.min_score = 0;
    if (defer < 0 || defer > nfree) defer = nfree;
    // One pass sets up each node and puts it on its score list (the list's
    // earlier nodes are set up already).
    long long sum = 0;
    for (int i = 0; i < n; i++) {
        Node &x = AMD.node[i];
        const int len = pointers[i + 1] - pointers[i];
        x.list = indices + pointers[i];
        x.len = len;
        x.nel = 0;
        x.score = len;
        x.score_prev = x.score_next = -1;
        x.room = len;
        AMD.merge[i].merged = -1;
        AMD.weight[i] = 1;
        AMD.size[i] = len;
        sum += len;
        if (i >= nfree) continue;
        // An isolated node is numbered at once, unless it is deferred:
        // deferral wins, so deferred nodes always come after the others.
        if (len == 0 && i < defer) {
            Eliminated(i, 1);
            AMD.weight[i] = 0;
        } else {
            score_insert(i, len);
        }
    }
    int nd = 0;
    if (n > 0) {
        nd = NukeDense(defer, sum);
        if (nd < 0) {
            DEZUVE_Nuke(1);
            return 1;
        }
    }
    while (AMD.num_elim < nfree - nd) {
        while (AMD.min_score <= n && AMD.score_head[AMD.min_score] == -1) AMD.min_score++;
        if (AMD.min_score > n) {
            DEZUVE_Nuke(1);
            numera_sparse::fail("Lost some\n");
        }
        int p = AMD.score_head[AMD.min_score];
        score_remove(p);
        if (!EliminateNode(p)) {
            DEZUVE_Nuke(1);
            numera_sparse::fail("DEZUVE_Error: out of memory in AMD");
        }
    }
    // Every place of invp is set now or was set when dense nodes were put
    // aside, so invp needs no setting up.
    ExpandSupernodes(AMD.hash_next);
    invp[n] = n;
    for (int i = nfree; i < n; i++) invp[i] = i;
    DEZUVE_InvertPerm(n, invp, perm);
    DEZUVE_Nuke(1);
    return 0;
}
