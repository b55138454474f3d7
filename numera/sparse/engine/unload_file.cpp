// Raw reads and writes of the factor unload file (8-byte reals in host
// order, no header), with every length checked.
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "numera/sparse/engine/engine.hpp"

namespace numera_sparse {

bool write_all(int fd, const void *buf, std::size_t bytes) {
    const char *p = static_cast<const char *>(buf);
    while (bytes > 0) {
        ssize_t w = write(fd, p, bytes);
        if (w < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (w == 0) return false;
        p += w;
        bytes -= static_cast<std::size_t>(w);
    }
    return true;
}

bool read_exact(int fd, void *buf, std::size_t bytes) {
    char *p = static_cast<char *>(buf);
    while (bytes > 0) {
        ssize_t r = read(fd, p, bytes);
        if (r < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        if (r == 0) return false;
        p += r;
        bytes -= static_cast<std::size_t>(r);
    }
    return true;
}

int read_unload_file(const char *path, int lnz, int lu, double **lvalues, double **uvalues) {
    *lvalues = nullptr;
    *uvalues = nullptr;
    int fd = open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0) return 1;
    const std::size_t count = lnz > 0 ? static_cast<std::size_t>(lnz) : 0;
    const std::size_t bytes = count * sizeof(double);
    struct stat st;
    bool ok = fstat(fd, &st) == 0 && S_ISREG(st.st_mode) &&
              static_cast<unsigned long long>(st.st_size) == (lu ? 2 : 1) * static_cast<unsigned long long>(bytes);
    double *lv = nullptr;
    double *uv = nullptr;
    if (ok) {
        lv = alloc<double>(count);
        ok = read_exact(fd, lv, bytes);
    }
    if (ok && lu) {
        uv = alloc<double>(count);
        ok = read_exact(fd, uv, bytes);
    }
    if (close(fd) != 0) ok = false;
    if (!ok) {
        free(lv);
        free(uv);
        return 2;
    }
    *lvalues = lv;
    *uvalues = uv;
    return 0;
}

}  // namespace numera_sparse
