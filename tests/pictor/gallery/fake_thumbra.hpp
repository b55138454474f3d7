// fake_thumbra.hpp: the call log of the fake "libthumbra.so" (fake_thumbra.cpp),
// read by the binding tests through dlsym.
#ifndef TESTS_PICTOR_GALLERY_FAKE_THUMBRA_HPP
#define TESTS_PICTOR_GALLERY_FAKE_THUMBRA_HPP

#include <cstdint>

#include "pictor/fileicon.h"
#include "pictor/gallery/gallery_types.h"

extern "C" {

enum { kFakeThumbraMaxCalls = 32 };

// One call of a fake target.
struct FakeThumbraCall {
  char name[40];
  IconInstance *icon;
  intptr_t typeField;  // the instance's typeIndex during the call
  char path[1200];
  int pathNull;
  int flag;
  int mask;
  fiGalleryParameters *parameters;
};

}  // extern "C"

#endif
