// thumbra_image_files.cpp: fuzz target of the image file readers: the input
// is written to a private file, opened as an image icon, cached and drawn
// to an ABGR buffer.  Bad files must give NULL or 0, never a crash.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

#include "thumbra/imageicon.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  static std::string path;
  if (path.empty()) {
    char tmpl[] = "/tmp/thumbra_fuzz_XXXXXX";
    int fd = mkstemp(tmpl);
    if (fd < 0) return 0;
    close(fd);
    path = tmpl;
    atexit([] { unlink(path.c_str()); });
  }
  FILE *f = fopen(path.c_str(), "wb");
  if (!f) return 0;
  fwrite(data, 1, size, f);
  fclose(f);
  imageIcon *icon = imageIconCreate(path.c_str());
  if (!icon) return 0;
  int w = 0, h = 0;
  imageIconGetPreferredMaxIconSize(icon, &w, &h);
  if (imageIconCacheImageAndCloseFile(icon, 64, 64, size & 1)) {
    unsigned char *gl = imageIconGetGLIcon(icon, 32, 32, 0, &w, &h);
    free(gl);
  }
  imageIconDelete(icon);
  return 0;
}
