// gallery_stubs.cpp: libpictor's gallery binding: the stubs
// fiGallerySupportX, fiCreateGalleryView, fiEnableGalleryView,
// fiGallerySetParameters, fiGalleryGetParameters,
// fiGalleryImageIconDirectoryOpen and fiGalleryImageIconDirectoryClose,
// the one-time load of libthumbra and composeGalleryFile.
#include "pictor/gallery/gallery.h"

#include <dlfcn.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>

#include "pictor/fileicon_records.hpp"
#include "pictor/gallery/gallery_internal.hpp"

namespace {

typedef int (*CreateFn)(IconInstance *, const char *);
typedef void (*EnableFn)(IconInstance *, unsigned char);
typedef void (*SetFn)(int, fiGalleryParameters *);
typedef void (*GetFn)(fiGalleryParameters *);
typedef void *(*DirOpenFn)(const char *);
typedef int (*DirCloseFn)(const char *);
typedef void (*SupportXFn)(void);

unsigned char dlloaded = 0;
unsigned char supportingX = 0;
bool found = false;
CreateFn _fiCreateGalleryView = nullptr;
EnableFn _fiEnableGalleryView = nullptr;
SetFn _fiGallerySetParameters = nullptr;
GetFn _fiGalleryGetParameters = nullptr;
DirOpenFn _fiGalleryImageIconDirectoryOpen = nullptr;
DirCloseFn _fiGalleryImageIconDirectoryClose = nullptr;
SupportXFn _fiGallerySupportX = nullptr;

template <typename F>
F look_up(void *lib, const char *name) {
  return reinterpret_cast<F>(dlsym(lib, name));
}

void initialize() {
  if (dlloaded) return;
  dlloaded = 1;
  void *lib = dlopen("libthumbra.so", RTLD_LAZY);
  if (!lib) return;
  found = true;
  _fiCreateGalleryView = look_up<CreateFn>(lib, "fiCreateGalleryView");
  _fiEnableGalleryView = look_up<EnableFn>(lib, "fiEnableGalleryView");
  _fiGallerySetParameters = look_up<SetFn>(lib, "fiGallerySetParameters");
  _fiGalleryGetParameters = look_up<GetFn>(lib, "fiGalleryGetParameters");
  _fiGalleryImageIconDirectoryOpen = look_up<DirOpenFn>(lib, "imageIconDirectoryOpen");
  _fiGalleryImageIconDirectoryClose = look_up<DirCloseFn>(lib, "imageIconDirectoryClose");
  if (supportingX) {
    _fiGallerySupportX = look_up<SupportXFn>(lib, "fiGallerySupportX");
    if (_fiGallerySupportX) _fiGallerySupportX();
  }
}

// Puts the type record into the instance's type field for one call.
class TypeHandOver {
public:
  TypeHandOver(IconInstance *icon, fiType *type) : icon_(icon), index_(icon->typeIndex) {
    icon->typeIndex = reinterpret_cast<intptr_t>(type);
  }
  ~TypeHandOver() { icon_->typeIndex = index_; }
  TypeHandOver(const TypeHandOver &) = delete;
  TypeHandOver &operator=(const TypeHandOver &) = delete;

private:
  IconInstance *icon_;
  intptr_t index_;
};

}  // namespace

namespace pictor_gallery {

std::string composeGalleryFile(const char *value, const char *path) {
  const std::string v = value ? value : "";
  if (!path || !*path || v[0] == '/') return v.size() > 1023 ? std::string() : v;
  struct stat sb;
  if (stat(path, &sb) != 0) return path;
  std::string joined;
  if (S_ISDIR(sb.st_mode)) {
    joined = std::string(path) + "/" + v;
  } else {
    char cwd[PATH_MAX];
    if (!getcwd(cwd, sizeof cwd)) return path;
    joined = std::string(cwd) + "/" + v;
  }
  if (joined.size() > 1023) return std::string();
  return joined;
}

bool loadTried() { return dlloaded != 0; }
bool libraryLoaded() { return found; }

}  // namespace pictor_gallery

extern "C" void fiGallerySupportX(void) { supportingX = 1; }

extern "C" int fiCreateGalleryView(IconInstance *icon, const char *path) {
  initialize();
  if (!_fiCreateGalleryView || !icon) return 0;
  fiType *type = _fiInstanceType(icon);
  if (!type) return 0;
  std::string image;
  const char *value = fiGetVariableValue(icon, "ImageIcon");
  if (value)
    image = pictor_gallery::composeGalleryFile(value, path);
  else if (path)
    image = path;
  TypeHandOver hand(icon, type);
  return _fiCreateGalleryView(icon, image.c_str());
}

extern "C" int fiEnableGalleryView(IconInstance *icon, unsigned char flag) {
  if (!dlloaded) {
    if (!flag) return 0;
    initialize();
  }
  if (!_fiEnableGalleryView || !icon) return 0;
  fiType *type = _fiInstanceType(icon);
  if (!type) return 0;
  TypeHandOver hand(icon, type);
  _fiEnableGalleryView(icon, flag);
  return 1;
}

extern "C" int fiGallerySetParameters(int mask, fiGalleryParameters *parameters) {
  initialize();
  if (!_fiGallerySetParameters) return 0;
  _fiGallerySetParameters(mask, parameters);
  return 1;
}

extern "C" int fiGalleryGetParameters(fiGalleryParameters *parameters) {
  initialize();
  if (!_fiGalleryGetParameters) return 0;
  _fiGalleryGetParameters(parameters);
  return 1;
}

extern "C" void *fiGalleryImageIconDirectoryOpen(const char *path) {
  initialize();
  if (!_fiGalleryImageIconDirectoryOpen) return nullptr;
  return _fiGalleryImageIconDirectoryOpen(path);
}

extern "C" int fiGalleryImageIconDirectoryClose(const char *path) {
  if (!_fiGalleryImageIconDirectoryClose) return 0;
  return _fiGalleryImageIconDirectoryClose(path);
}
