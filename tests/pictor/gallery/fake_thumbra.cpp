// fake_thumbra.cpp: a stand-in "libthumbra.so" for the tests of libpictor's
// gallery stubs.  Each target records its call (name, arguments and the
// instance's type field as seen during the call) in fakeThumbraCalls and
// returns a value of its own, so that the tests can tell that the stub
// passed the target's result on.  Built twice: complete, and with
// FAKE_THUMBRA_PARTIAL, which leaves out four of the targets.
#include <cstdio>
#include <cstring>

#include "pictor/fileicon.h"
#include "pictor/fileicon_records.hpp"
#include "pictor/gallery/gallery_types.h"
#include "tests/pictor/gallery/fake_thumbra.hpp"

#define FAKE_API __attribute__((visibility("default")))

extern "C" {

FAKE_API FakeThumbraCall fakeThumbraCalls[kFakeThumbraMaxCalls];
FAKE_API int fakeThumbraCallCount = 0;
FAKE_API int fakeThumbraDirectory = 0;  // its address is the directory handle

}  // extern "C"

namespace {

FakeThumbraCall *record(const char *name, IconInstance *icon) {
  if (fakeThumbraCallCount >= kFakeThumbraMaxCalls) return nullptr;
  FakeThumbraCall *c = &fakeThumbraCalls[fakeThumbraCallCount++];
  std::memset(c, 0, sizeof *c);
  std::snprintf(c->name, sizeof c->name, "%s", name);
  c->icon = icon;
  c->typeField = icon ? icon->typeIndex : 0;
  return c;
}

[[maybe_unused]] void copy_path(FakeThumbraCall *c, const char *path) {
  if (!c) return;
  c->pathNull = path == nullptr;
  if (path) std::snprintf(c->path, sizeof c->path, "%s", path);
}

}  // namespace

extern "C" {

FAKE_API void fiEnableGalleryView(IconInstance *icon, unsigned char flag) {
  if (FakeThumbraCall *c = record("fiEnableGalleryView", icon)) c->flag = flag;
}

FAKE_API void fiGalleryGetParameters(fiGalleryParameters *p) {
  if (FakeThumbraCall *c = record("fiGalleryGetParameters", nullptr)) c->parameters = p;
  if (p) *p = fiGalleryParameters{11, 12, 13, 14, 15, 16};
}

FAKE_API void fiGallerySupportX(void) { record("fiGallerySupportX", nullptr); }

#ifndef FAKE_THUMBRA_PARTIAL
FAKE_API int fiCreateGalleryView(IconInstance *icon, const char *path) {
  copy_path(record("fiCreateGalleryView", icon), path);
  return 7;
}

FAKE_API void fiGallerySetParameters(int mask, fiGalleryParameters *p) {
  if (FakeThumbraCall *c = record("fiGallerySetParameters", nullptr)) {
    c->mask = mask;
    c->parameters = p;
  }
}

FAKE_API void *imageIconDirectoryOpen(const char *path) {
  copy_path(record("imageIconDirectoryOpen", nullptr), path);
  return &fakeThumbraDirectory;
}

FAKE_API int imageIconDirectoryClose(const char *path) {
  copy_path(record("imageIconDirectoryClose", nullptr), path);
  return 5;
}
#endif

}  // extern "C"
