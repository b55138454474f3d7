// cVorrNew, cVorrEnd, cVorrDestroy, cVorrGetFdSelectOn, cVorrOpen,
// cVorrClose, cVorrGetVorrErrno.
#include <cstdlib>
#include <new>

#include "cvorr/handles.hpp"
#include "platform/vorrutil/vorr_modules.h"

using namespace cvorr_handles;

cVorrHandle cVorrNew(void) { return reinterpret_cast<cVorrHandle>(new (std::nothrow) Vorr); }

int cVorrEnd(void) { return VorrEnd(); }

void cVorrDestroy(cVorrHandle handle) {
  // Only the memory: whatever an unclosed handle still holds stays.
  ::operator delete(static_cast<void *>(object(handle)));
}

VorrFdSelect *cVorrGetFdSelectOn(cVorrHandle handle) {
  return handle ? object(handle)->getFdSelectOn() : nullptr;
}

int cVorrOpen(cVorrHandle handle, const char *url, const cVorrAttrsHandle attrs, const char *extra,
              int flags) {
  if (!handle) return -1;
  return object(handle)->Open(url, store(attrs), extra, flags);
}

int cVorrClose(cVorrHandle handle) {
  if (!handle) return 0;
  Vorr *v = object(handle);
  delete v->protocol;
  v->protocol = nullptr;
  std::free(v->url);
  v->url = nullptr;
  return 0;
}

int cVorrGetVorrErrno(cVorrHandle handle) { return handle ? object(handle)->error : 0; }
