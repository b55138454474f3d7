// Token table, records, allocation, clock, permutation inverse and the
// engine's error exits.
#include <climits>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/time.h>

#include "numera/sparse/engine/engine.hpp"
#include "platform/mp/mp.hpp"

namespace {
constexpr int kMaxSystems = 20;
}

DEZUVE_System **All_Systems = nullptr;

namespace numera_sparse {

void fail(const char *format, ...) {
    va_list ap;
    va_start(ap, format);
    vprintf(format, ap);
    va_end(ap);
    fflush(stdout);
    exit(1);
}

int fit_int(const char *what, long long v) {
    if (v > INT_MAX || v < INT_MIN) fail("DEZUVE Error: %s too large (%lld)\n", what, v);
    return static_cast<int>(v);
}

int numthreads() {
    int p = mp_numthreads_();
    return p < 1 ? 1 : p;
}

}  // namespace numera_sparse

using namespace numera_sparse;

void *smalloc(size_t size) {
    void *p = malloc(size);
    if (p == nullptr && size != 0) fail("Error: out of memory\n");
    return p;
}

DEZUVE_System *WhichSystem(int token) {
    if (All_Systems == nullptr) {
        All_Systems = static_cast<DEZUVE_System **>(smalloc(kMaxSystems * sizeof(DEZUVE_System *)));
        for (int i = 0; i < kMaxSystems; i++) All_Systems[i] = nullptr;
        return nullptr;
    }
    for (int i = 0; i < kMaxSystems; i++)
        if (All_Systems[i] != nullptr && All_Systems[i]->token == token) return All_Systems[i];
    return nullptr;
}

DEZUVE_System *NewSystem(int token) {
    if (All_Systems == nullptr) WhichSystem(token);
    int slot = -1;
    for (int i = 0; i < kMaxSystems && slot < 0; i++)
        if (All_Systems[i] == nullptr) slot = i;
    if (slot < 0) fail("DEZUVE Error: exceeded maximum of %d systems at a time\n", kMaxSystems);
    EngineSystem *e = static_cast<EngineSystem *>(smalloc(sizeof(EngineSystem)));
    memset(e, 0, sizeof *e);
    DEZUVE_System *s = &e->pub;
    s->token = token;
    s->nthreads = numthreads();
    s->method = 1;
    s->amalgamate = 1;
    s->verbose = (getenv("DEZUVE_VERBOSE") != nullptr || getenv("ZUZEV_VERBOSE") != nullptr) ? 1 : 0;
    s->defer = -1;
    e->perm_n = -1;
    All_Systems[slot] = s;
    return s;
}

DEZUVE_System *RemoveSystem(int token) {
    if (All_Systems == nullptr) return nullptr;
    for (int i = 0; i < kMaxSystems; i++) {
        if (All_Systems[i] != nullptr && All_Systems[i]->token == token) {
            DEZUVE_System *s = All_Systems[i];
            All_Systems[i] = nullptr;
            return s;
        }
    }
    return nullptr;
}

double DEZUVE_dclock(void) {
    struct timeval tv;
    gettimeofday(&tv, nullptr);
    return static_cast<double>(tv.tv_sec) + static_cast<double>(tv.tv_usec) / 1000000.0;
}

void DEZUVE_InvertPerm(int n, int *p, int *q) {
    for (int i = 0; i <= n; i++) q[p[i]] = i;
}
