// A fake viewer plug-in for the tests: records every call (entry, handle,
// target atom name, data, length) through vistal_test_record, which the
// test program exports, and its unloading.  Built three ways: complete,
// without "hide" (FAKE_NO_HIDE) and without "destroy" (FAKE_NO_DESTROY).
// It frees a file-contents buffer with XtFree as plug-ins must; the tests'
// file contents hold no NUL, so a buffer whose only NUL is its last counted
// byte is a file name.
#include <X11/Intrinsic.h>
#include <dlfcn.h>

#include <cstdlib>
#include <cstring>

#include "vistal/vistal_plugin.h"

extern "C" void vistal_test_record(const char *library, const char *entry, long handle,
                                   const char *target, const void *data, unsigned long length);

namespace {

struct Handle {
  long id;
  Display *display;
};

long next_id = 1;

const char *self() {
  Dl_info info;
  if (dladdr(reinterpret_cast<void *>(&self), &info) && info.dli_fname) return info.dli_fname;
  return "?";
}

__attribute__((destructor)) void unloaded() {
  vistal_test_record(self(), "unload", 0, nullptr, nullptr, 0);
}

}  // namespace

extern "C" {

void *create(Widget frame) {
  Handle *h = new Handle{next_id++, XtDisplay(frame)};
  vistal_test_record(self(), "create", h->id, XtName(frame), nullptr, 0);
  return h;
}

int view(void *handle, Atom target, void *data, unsigned long length) {
  Handle *h = static_cast<Handle *>(handle);
  char *name = target ? XGetAtomName(h->display, target) : nullptr;
  vistal_test_record(self(), "view", h->id, name ? name : "", data, length);
  const bool constant = name && strcmp(name, "STRING") == 0;
  const bool fileName = length > 0 && memchr(data, 0, length) == static_cast<char *>(data) + length - 1;
  if (data && !constant && !fileName) XtFree(static_cast<char *>(data));
  if (name) XFree(name);
  return 1;
}

#ifndef FAKE_NO_HIDE
void hide(void *handle) {
  vistal_test_record(self(), "hide", static_cast<Handle *>(handle)->id, nullptr, nullptr, 0);
}
#endif

#ifndef FAKE_NO_DESTROY
void destroy(void *handle) {
  Handle *h = static_cast<Handle *>(handle);
  vistal_test_record(self(), "destroy", h->id, nullptr, nullptr, 0);
  delete h;
}
#endif
}
