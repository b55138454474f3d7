// Cache-size probe: the level-2 data cache of this machine, in 8-byte values.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

#include "numera/sparse/engine/engine.hpp"

namespace {
// Size in bytes once a probe has found one; 0 makes the next call probe again.
unsigned long long g_cache_bytes = 0;

// Reads the first line of a small sysfs file into buf; false when absent.
bool read_line(const char *path, char *buf, int size) {
    FILE *f = fopen(path, "re");
    if (f == nullptr) return false;
    bool ok = fgets(buf, size, f) != nullptr;
    fclose(f);
    if (ok) buf[strcspn(buf, "\n")] = '\0';
    return ok;
}

// The cache index of level 2 that holds data ("Data" or "Unified") in
// /sys/devices/system/cpu/cpu0/cache, its "size" being like "1024K".
unsigned long long sysfs_l2_bytes() {
    for (int index = 0; index < 16; index++) {
        char path[128], line[64];
        snprintf(path, sizeof path, "/sys/devices/system/cpu/cpu0/cache/index%d/level", index);
        if (!read_line(path, line, sizeof line)) continue;
        if (strcmp(line, "2") != 0) continue;
        snprintf(path, sizeof path, "/sys/devices/system/cpu/cpu0/cache/index%d/type", index);
        if (!read_line(path, line, sizeof line)) continue;
        if (strcmp(line, "Data") != 0 && strcmp(line, "Unified") != 0) continue;
        snprintf(path, sizeof path, "/sys/devices/system/cpu/cpu0/cache/index%d/size", index);
        if (!read_line(path, line, sizeof line)) continue;
        char *end = nullptr;
        unsigned long long v = strtoull(line, &end, 10);
        if (end == line) continue;
        if (*end == 'K') v *= 1024ULL;
        else if (*end == 'M') v *= 1024ULL * 1024ULL;
        else if (*end == 'G') v *= 1024ULL * 1024ULL * 1024ULL;
        if (v > 0) return v;
    }
    return 0;
}
}  // namespace

namespace numera_sparse {

int cache_rule(unsigned long long bytes) {
    unsigned long long c = bytes / 8;
    if (c > 131072) c = 3 * c / 4;
    // The record keeps the size in an int; no real cache comes near.
    return c > 0x7fffffffULL ? 0x7fffffff : static_cast<int>(c);
}

unsigned long long probe_l2_bytes() {
#ifdef _SC_LEVEL2_CACHE_SIZE
    long v = sysconf(_SC_LEVEL2_CACHE_SIZE);
    if (v > 0) return static_cast<unsigned long long>(v);
#endif
    return sysfs_l2_bytes();
}

}  // namespace numera_sparse

int DEZUVE_cachesize(void) {
    if (g_cache_bytes == 0) g_cache_bytes = numera_sparse::probe_l2_bytes();
    return numera_sparse::cache_rule(g_cache_bytes);
}
