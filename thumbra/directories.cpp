// directories.cpp: open directories and their overview files:
// imageIconDirectory, imageIconDirectoryList, imageIcon::theDirectoryList,
// imageIcon::directoryOpen / directoryClose / directoryIsOpen and the flat
// functions imageIconDirectoryOpen, imageIconDirectoryClose,
// imageIconDirectoryCloseP, imageIconDirectoryIsOpen.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/image/oximage.hpp"
#include "thumbra/image_icon_internal.hpp"
#include "thumbra/imageicon.h"

namespace {
// Overview file names, tried in this order.
const char *const ovnames[] = {"../overview.pcd", "overview.tif", ".overview.tif",
                               "../overview.tif", "../.overview.tif"};
}  // namespace

imageIconDirectoryList imageIcon::theDirectoryList;

imageIconDirectory::imageIconDirectory(const char *p)
    : path(thumbra_icon::copyString(p)), overview(nullptr), next(nullptr), refCount(0) {
  if (!path) return;
  for (const char *name : ovnames) {
    char joined[2048];
    const char *tryName = name;
    if (name[0] != '/') {
      int n = snprintf(joined, sizeof joined, "%s/%s", path, name);
      if (n < 0 || size_t(n) >= sizeof joined) continue;
      tryName = joined;
    }
    if (oxFileImg *image = oxOpenImgFile(tryName, "r")) {
      overview = new imageIconOverview{image};
      break;
    }
  }
}

imageIconDirectory::~imageIconDirectory() {
  free(path);
  if (overview) {
    delete overview->image;
    delete overview;
  }
}

imageIconDirectoryList::imageIconDirectoryList() : first(nullptr) {}

imageIconDirectoryList::~imageIconDirectoryList() {
  while (first) {
    imageIconDirectory *d = first;
    first = d->next;
    delete d;
  }
}

imageIconDirectory *imageIconDirectoryList::lookup(const char *path, int moveToFront) {
  if (!path) return nullptr;
  imageIconDirectory *prev = nullptr;
  for (imageIconDirectory *d = first; d; prev = d, d = d->next) {
    if (strcmp(d->path, path) != 0) continue;
    if (moveToFront && prev) {
      prev->next = d->next;
      d->next = first;
      first = d;
    }
    return d;
  }
  return nullptr;
}

void imageIconDirectoryList::insert(imageIconDirectory *d) {
  d->next = first;
  first = d;
}

void imageIconDirectoryList::remove(imageIconDirectory *d) {
  for (imageIconDirectory **p = &first; *p; p = &(*p)->next)
    if (*p == d) {
      *p = d->next;
      d->next = nullptr;
      return;
    }
}

imageIconDirectory *imageIcon::directoryOpen(const char *path) {
  if (!path) return nullptr;
  if (imageIconDirectory *d = theDirectoryList.lookup(path, 1)) {
    ++d->refCount;
    return d;
  }
  auto *d = new imageIconDirectory(path);
  if (d->bad()) {
    delete d;
    return nullptr;
  }
  d->refCount = 1;
  theDirectoryList.insert(d);
  return d;
}

int imageIcon::directoryClose(imageIconDirectory *d) {
  if (!d) return 0;
  if (--d->refCount > 0) return d->refCount;
  theDirectoryList.remove(d);
  delete d;
  return 0;
}

int imageIcon::directoryClose(const char *path) {
  // A path that is not open changes nothing.
  return directoryClose(theDirectoryList.lookup(path, 0));
}

int imageIcon::directoryIsOpen(const char *path) {
  imageIconDirectory *d = theDirectoryList.lookup(path, 1);
  return d ? d->refCount : 0;
}

extern "C" imageIconDirectory *imageIconDirectoryOpen(const char *path) {
  return imageIcon::directoryOpen(path);
}
extern "C" int imageIconDirectoryClose(const char *path) { return imageIcon::directoryClose(path); }
extern "C" int imageIconDirectoryCloseP(imageIconDirectory *directory) {
  return imageIcon::directoryClose(directory);
}
extern "C" int imageIconDirectoryIsOpen(const char *path) {
  return imageIcon::directoryIsOpen(path);
}
