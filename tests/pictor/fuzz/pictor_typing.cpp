// Fuzz target: types the input as a file, by descriptor and by path,
// against the typing test database (glob, magic bytes, executable tags,
// size and directory tests), and reads its ELF tags directly.  Every input
// gives a type or NULL; the ELF readers stop at the end of the file.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/mman.h>
#include <unistd.h>

#include "pictor/fileicon_records.hpp"
#include "pictor/interpreter.hpp"
#include "pictor/typing_internal.hpp"
#include "tests/pictor/typing_fixtures.hpp"

namespace {

fiFileIconDB *g_db = nullptr;

int memfd_with(const void *data, size_t size, const char *name) {
  int fd = memfd_create(name, MFD_CLOEXEC);
  if (fd < 0) return -1;
  const auto *p = static_cast<const unsigned char *>(data);
  size_t done = 0;
  while (done < size) {
    ssize_t n = write(fd, p + done, size - done);
    if (n <= 0) break;
    done += (size_t)n;
  }
  return fd;
}

void load_database() {
  std::string bytes = pictor_test::typing_database();
  // Kept open for the process: the database is loaded through its path.
  int fd = memfd_with(bytes.data(), bytes.size(), "pictor-typing-db");
  if (fd < 0) std::abort();
  g_db = fiLoadDB(("/proc/self/fd/" + std::to_string(fd)).c_str());
  if (!g_db) std::abort();
  fiRenderNone();
  pictor_interp::stepLimit = 20000;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  if (!g_db) load_database();
  int fd = memfd_with(data, size, "pictor-typing-input");
  if (fd < 0) return 0;
  fiFreeIconType(fiIconTypeFromFileDescriptor(g_db, fd));
  std::string path = "/proc/self/fd/" + std::to_string(fd);
  IconInstance *byPath = fiIconTypeFromFileName(g_db, path.c_str());
  if (!byPath) std::abort();  // a path always gets a type in this database
  fiFreeIconType(byPath);
  int tag = 0;
  getElf32Tag(fd, &tag);
  getElf64Tag(fd, &tag);
  close(fd);
  return 0;
}
