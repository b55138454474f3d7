// Fuzz target of the media viewer's resource file reader: the input is a
// resource file, read without a display and looked up by name and key with
// the "default" fallback, and by long and odd names.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "vistal/ResourceFile.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  char path[] = "/tmp/vistal_fuzz_rc_XXXXXX";
  int fd = mkstemp(path);
  if (fd < 0) return 0;
  size_t done = 0;
  while (done < size) {
    ssize_t n = write(fd, data + done, size - done);
    if (n <= 0) break;
    done += (size_t)n;
  }
  close(fd);
  {
    ResourceFile rf(path, nullptr, 0);
    static const std::string longName(400, 'x');
    const char *names[] = {"image/gif", "default", "1-a", longName.c_str(), ""};
    const char *keys[] = {"viewer", "viewAsFile", "copyFile", "targetType"};
    for (const char *n : names)
      for (const char *k : keys) {
        const char *v = rf.getValue(n, k);
        if (v) (void)std::string(v).size();
        (void)rf.getBoolean(n, k);
      }
    (void)rf.getValue("default.viewer");
  }
  unlink(path);
  return 0;
}
