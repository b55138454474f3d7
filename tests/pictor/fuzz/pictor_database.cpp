// Fuzz target: loads a compiled file-type database from the input, decodes
// every area of every type and the conversions, and runs each match and
// icon program (drawing build, no display), with an instance allocated and
// freed per type.  Loads must fail with 136 or decode without reading
// outside the mapping.
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/mman.h>
#include <unistd.h>

#include "pictor/fileicon_records.hpp"
#include "pictor/interpreter.hpp"

namespace {

void ignoreUndefinedOpcode() {}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  pictor_interp::undefinedOpcode = ignoreUndefinedOpcode;
  pictor_interp::stepLimit = 20000;
  fiRenderX();
  // Programs may print; keep the output out of the way.
  if (!freopen("/dev/null", "w", stdout)) return 0;
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  static bool ready = (LLVMFuzzerInitialize(nullptr, nullptr), true);
  (void)ready;
  int fd = memfd_create("pictor-fuzz-db", MFD_CLOEXEC);
  if (fd < 0) return 0;
  size_t done = 0;
  while (done < size) {
    ssize_t n = write(fd, data + done, size - done);
    if (n <= 0) break;
    done += (size_t)n;
  }
  std::string path = "/proc/self/fd/" + std::to_string(fd);
  errno = 0;
  fiFileIconDB *db = fiLoadDB(path.c_str());
  if (!db) {
    if (errno != 136 && errno != ENOMEM) std::abort();
    close(fd);
    return 0;
  }
  _myLoadTypeInfo(db, nullptr, 3);
  int n = 0;
  for (fiType *t = db->firstType; t && n < 64; t = t->next, ++n) {
    _myLoadTypeInfo(db, t, 1);
    _myLoadTypeInfo(db, t, 2);
    db->headOk = 1;
    db->headLen = 16;
    interpret(db, t->matchCode, t->matchData, t->matchStrings);
    IconInstance *icon = allocateIcon(t);
    if (icon) {
      _fiFillIconDb(icon);
      fiType *prog = _fiIconProgramType(t);
      interpret(db, prog->iconCode, prog->iconData, prog->iconStrings);
      fiFreeIconType(icon);
    }
  }
  _fiFindTypeByName(db, "Unknown");
  fiFreeDB(db);
  close(fd);
  return 0;
}
