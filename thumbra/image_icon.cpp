// image_icon.cpp: the image icons: imageIcon::Create, imageIconP,
// imageIconPfromOverview (caching, preferred size, calczoom,
// get_fromimg_and_final_size), imageIcon::GetGLIcon and the flat functions
// imageIconCreate, imageIconDelete, imageIconGetPreferredMaxIconSize,
// imageIconCacheImageAndCloseFile, imageIconGetGLIcon, imageIconDrawGL.
#include "thumbra/imageicon.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/image/oximage.hpp"
#include "thumbra/image_icon_internal.hpp"

namespace {
bool done_already = false;
bool noImages = false;

void set_up_once() {
  if (done_already) return;
  done_already = true;
  if (!getenv("_GALLERY_LEAVE_MP_ALONE")) oxMpSetMaxProcs(0);
  if (!getenv("OX_CACHE_SIZE") && !getenv("OX_CACHE_FRACTION")) oxSetMaxCacheSize(0x80000);
  if (!getenv("OX_HW_ACCELERATE")) {
    oxHwAccelerate(0);
    oxHwAccelerateClass("oxABGRImg", 0);
  }
  if (getenv("_NO_DESKTOP_IMAGES")) noImages = true;
}

// The path's directory: up to its last '/', "/" for a first-character '/',
// "." without one.
std::string directory_of(const char *path) {
  const char *slash = strrchr(path, '/');
  if (!slash) return ".";
  if (slash == path) return "/";
  return std::string(path, size_t(slash - path));
}
}  // namespace

namespace thumbra_icon {
char *strndup(const char *s, size_t n) {
  size_t len = 0;
  while (len < n && s[len]) ++len;
  char *copy = static_cast<char *>(malloc(len + 1));
  if (!copy) return nullptr;
  memcpy(copy, s, len);
  copy[len] = '\0';
  return copy;
}

void resetForTests() {
  done_already = false;
  noImages = false;
}
char *copyString(const char *s) { return s ? strndup(s, strlen(s)) : nullptr; }
}  // namespace thumbra_icon

int imageIcon::verbose = 0;

imageIcon::imageIcon() = default;
imageIcon::~imageIcon() = default;

imageIcon *imageIcon::Create(const char *path, imageIconDirectory *directory,
                             int lookUpDirectory) {
  set_up_once();
  if (noImages || !path) return nullptr;
  if (!directory && lookUpDirectory)
    directory = theDirectoryList.lookup(directory_of(path).c_str(), 1);
  imageIconP *icon;
  if (directory && directory->overview)
    icon = new imageIconPfromOverview(path, directory->overview);
  else
    icon = new imageIconP(path);
  if (icon->bad()) {
    delete icon;
    return nullptr;
  }
  return icon;
}

// ---- imageIconP ----

imageIconP::imageIconP() : path(nullptr), file(nullptr), cached(nullptr), zoom(nullptr) {}

imageIconP::imageIconP(const char *p) : imageIconP() {
  path = thumbra_icon::copyString(p);
  if (!path) return;
  file = oxOpenImgFile(path, "r");
  if (!file || file->getXsize() == 0 || file->getYsize() == 0 || !file->setCurrentImage(0)) {
    delete file;
    file = nullptr;
    free(path);
    path = nullptr;
  }
}

imageIconP::~imageIconP() {
  delete zoom;
  delete cached;
  delete file;
  free(path);
}

bool imageIconP::bad() const { return path == nullptr; }

double imageIconP::calczoom(int width, int height, int maxWidth, int maxHeight, int crop) {
  if (width <= 0 || height <= 0) return 1;
  bool tall = int64_t(width) * maxHeight < int64_t(height) * maxWidth;
  if (tall == (crop != 0)) return double(maxWidth) / width;
  return double(maxHeight) / height;
}

int imageIconP::cachePicture(oxFileImg *picture, int maxWidth, int maxHeight, int crop) {
  if (maxWidth <= 0 || maxHeight <= 0) return 0;
  double z = calczoom(picture->getXsize(), picture->getYsize(), maxWidth, maxHeight, crop);
  if (z > 1) z = 1;
  oxImage *result = picture;
  oxRotZoomImg *zoomOp = nullptr;
  oxRGBImg *rgbOp = nullptr;
  oxScaleImg *scaleOp = nullptr;
  if (z != 1) result = zoomOp = new oxRotZoomImg(result, 0, z, z, 0, 2);
  if (result->getColorModel() != oxRGB) result = rgbOp = new oxRGBImg(result);
  if (result->getMinValue(0) != 0 || result->getMaxValue(0) != 255)
    result = scaleOp = new oxScaleImg(result);
  int w = result->getXsize(), h = result->getYsize();
  if (crop) {
    if (w > maxWidth) w = maxWidth;
    if (h > maxHeight) h = maxHeight;
  }
  auto *memory = new oxMemoryImg(w, h, 3, oxRGB);
  bool ok = memory->getXsize() > 0 &&
            memory->copyFrom(result, (result->getXsize() - w) / 2, (result->getYsize() - h) / 2);
  delete scaleOp;
  delete rgbOp;
  delete zoomOp;
  if (!ok) {
    delete memory;
    return 0;
  }
  cached = memory;
  return 1;
}

int imageIconP::CacheImageAndCloseFile(int maxWidth, int maxHeight, int crop) {
  if (cached) {
    fprintf(stderr,
            "imageIcon::CacheImageAndCloseFile(): max size for %s icon has already been set???\n",
            path);
    return 0;
  }
  if (!file) {
    fprintf(stderr, "imageIcon::CacheImageAndCloseFile(): no connection to file %s???\n", path);
    return 0;
  }
  int ok = cachePicture(file, maxWidth, maxHeight, crop);
  delete file;
  file = nullptr;
  return ok;
}

int imageIconP::GetPreferredMaxIconSize(int *width, int *height) {
  if (!file) {
    fprintf(stderr, "imageIcon::GetPreferredMaxIconSize(): no connection to file %s???\n", path);
    return 0;
  }
  int w = file->getXsize(), h = file->getYsize();
  if (strcmp(file->getFormatName(), "PhotoCD") == 0) {
    bool wide = w > h;
    w = wide ? 96 : 64;
    h = wide ? 64 : 96;
  }
  if (width) *width = w;
  if (height) *height = h;
  return 1;
}

int imageIconP::get_fromimg_and_final_size(int maxWidth, int maxHeight, int crop,
                                           oxImage **image, int size[2]) {
  if (!cached || maxWidth <= 0 || maxHeight <= 0) return 0;
  double z = calczoom(cached->getXsize(), cached->getYsize(), maxWidth, maxHeight, crop);
  oxImage *from = cached;
  if (z != 1) {
    if (!zoom)
      zoom = new oxRotZoomImg(cached, 0, z, z, 0, 2);
    else
      zoom->setZoom(z, z);
    from = zoom;
  }
  int w = from->getXsize(), h = from->getYsize();
  if (crop) {
    // The box, but never more than the zoomed picture holds (a zoom that
    // rounds down may leave it a pixel short).
    w = maxWidth < w ? maxWidth : w;
    h = maxHeight < h ? maxHeight : h;
  }
  *image = from;
  size[0] = w;
  size[1] = h;
  return 1;
}

unsigned char *imageIcon::GetGLIcon(int maxWidth, int maxHeight, int crop, int *width,
                                    int *height) {
  auto *self = static_cast<imageIconP *>(this);
  oxImage *from;
  int size[2];
  if (!self->get_fromimg_and_final_size(maxWidth, maxHeight, crop, &from, size)) return nullptr;
  const int w = size[0], h = size[1];
  const size_t bytes = size_t(w) * h * 4;
  auto *buffer = static_cast<unsigned char *>(malloc(bytes));
  if (!buffer) {
    fprintf(stderr, "imageIcon::GetGLIcon: can't allocate %d bytes for icon\n", int(bytes));
    return nullptr;
  }
  oxABGRImg abgr(from);
  std::vector<uint16_t> tile(bytes);
  if (!abgr.getTile((from->getXsize() - w) / 2, (from->getYsize() - h) / 2, w, h, tile.data())) {
    free(buffer);
    return nullptr;
  }
  for (size_t i = 0; i < bytes; ++i) buffer[i] = uint8_t(tile[i] > 255 ? 255 : tile[i]);
  if (width) *width = w;
  if (height) *height = h;
  return buffer;
}

// ---- imageIconPfromOverview ----

namespace thumbra_icon {
int overviewIndexOf(const char *path, int count) {
  const char *base = strrchr(path, '/');
  base = base ? base + 1 : path;
  size_t n = strlen(base);
  if (n < 7 || strncmp(base, "img", 3) != 0 || strcmp(base + n - 4, ".pcd") != 0) return -1;
  // The number after "img", read like atoi (sign, digits) but with a range
  // check: an overflowing number is no index.
  errno = 0;
  char *end = nullptr;
  long v = strtol(base + 3, &end, 10);
  if (end == base + 3 || errno == ERANGE || v < INT_MIN || v > INT_MAX) return -1;
  long index = v - 1;
  if (index < 0 || index >= count) return -1;
  return int(index);
}
}  // namespace thumbra_icon

imageIconPfromOverview::imageIconPfromOverview(const char *p, imageIconOverview *ov)
    : overview(ov), overviewIndex(-1) {
  path = thumbra_icon::copyString(p);
  if (!path) return;
  if (!overview || !overview->image ||
      strcmp(overview->image->getFormatName(), "PhotoCDO") != 0)
    return;
  overviewIndex = thumbra_icon::overviewIndexOf(path, overview->image->getNumImages());
}

imageIconPfromOverview::~imageIconPfromOverview() = default;

bool imageIconPfromOverview::bad() const { return overviewIndex == -1 || path == nullptr; }

int imageIconPfromOverview::CacheImageAndCloseFile(int maxWidth, int maxHeight, int crop) {
  if (!overview || !overview->image) {
    fprintf(stderr,
            "imageIcon::CacheImageAndCloseFile(): no connection to overview file for %s???\n",
            path);
    return 0;
  }
  if (cached) {
    fprintf(stderr,
            "imageIcon::CacheImageAndCloseFile(): max size for %s icon has already been set???\n",
            path);
    return 0;
  }
  oxFileImg *ov = overview->image;
  if (!ov->setCurrentImage(overviewIndex)) return 0;
  if (strcmp(ov->getFormatName(), "PhotoCDO") == 0) {
    int o = ov->getOrientation();
    if (o >= 1 && o <= 4)
      ov->setDecodingSize(maxWidth, maxHeight);
    else
      ov->setDecodingSize(maxHeight, maxWidth);
  }
  return cachePicture(ov, maxWidth, maxHeight, crop);
}

int imageIconPfromOverview::GetPreferredMaxIconSize(int *width, int *height) {
  if (!overview || !overview->image) {
    fprintf(stderr,
            "imageIcon::GetPreferredMaxIconSize(): no connection to overview file for %s???\n",
            path);
    return 0;
  }
  oxFileImg *ov = overview->image;
  if (!ov->setCurrentImage(overviewIndex)) {
    fprintf(stderr,
            "imageIcon::GetPreferredMaxIconSize(): can't set current index to %d in overview "
            "file %s???\n",
            overviewIndex, ov->getFileName());
    return 0;
  }
  int w = ov->getXsize(), h = ov->getYsize();
  if (strcmp(ov->getFormatName(), "PhotoCDO") == 0) {
    bool wide = w > h;
    w = wide ? 96 : 64;
    h = wide ? 64 : 96;
  }
  if (width) *width = w;
  if (height) *height = h;
  return 1;
}

// ---- flat functions ----

extern "C" imageIcon *imageIconCreate(const char *path) {
  return imageIcon::Create(path, nullptr, 1);
}

extern "C" void imageIconDelete(imageIcon *icon) { delete icon; }

extern "C" int imageIconGetPreferredMaxIconSize(imageIcon *icon, int *width, int *height) {
  return icon ? icon->GetPreferredMaxIconSize(width, height) : 0;
}

extern "C" int imageIconCacheImageAndCloseFile(imageIcon *icon, int maxWidth, int maxHeight,
                                               int crop) {
  return icon ? icon->CacheImageAndCloseFile(maxWidth, maxHeight, crop) : 0;
}

extern "C" unsigned char *imageIconGetGLIcon(imageIcon *icon, int maxWidth, int maxHeight,
                                             int crop, int *width, int *height) {
  return icon ? icon->GetGLIcon(maxWidth, maxHeight, crop, width, height) : nullptr;
}

extern "C" int imageIconDrawGL(imageIcon *, int, int, int, int, int) { return 1; }
