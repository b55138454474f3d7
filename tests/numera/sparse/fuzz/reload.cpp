// Fuzz target of the unload file reader: the input is the file's contents;
// its first byte picks the factor size asked for and the engine.  The
// reader must take exactly a file of the right size and refuse anything
// else without reading past its buffers.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

#include "numera/sparse/engine/engine.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (size == 0) return 0;
    const int lu = data[0] & 1;
    // Ask for the size the rest of the input has, or a little off it.
    const size_t body = size - 1;
    int lnz = static_cast<int>(body / (lu ? 16 : 8)) + static_cast<int>((data[0] >> 1) % 3) - 1;
    char path[] = "/tmp/numera_reload_fuzz_XXXXXX";
    int fd = mkstemp(path);
    if (fd < 0) return 0;
    bool written = numera_sparse::write_all(fd, data + 1, body);
    close(fd);
    if (written) {
        double *lv = nullptr, *uv = nullptr;
        int r = numera_sparse::read_unload_file(path, lnz, lu, &lv, &uv);
        size_t expect = static_cast<size_t>(lnz > 0 ? lnz : 0) * (lu ? 16 : 8);
        if (r == 0) {
            if (expect != body) abort();
            if (body > 0 && std::memcmp(lv, data + 1, expect / (lu ? 2 : 1)) != 0) abort();
            if (lu && body > 0 && std::memcmp(uv, data + 1 + expect / 2, expect / 2) != 0) abort();
        } else if (expect == body) {
            abort();
        }
        free(lv);
        free(uv);
    }
    unlink(path);
    return 0;
}
