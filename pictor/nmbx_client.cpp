// nmbx_client.cpp: the client side of the X extension
// "QEL-NewMultibuffering": the per-display extension record and its hooks
// (Xlib's extension utilities), the four requests and the two visual
// filters.
#include <X11/Xlibint.h>
#include <X11/extensions/Xext.h>
// extutil.h declares its calls without C linkage of its own.
extern "C" {
#include <X11/extensions/extutil.h>
}
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "pictor/nmbx_internal.hpp"
#include "pictor/qelnmbx.h"

namespace pictor_nmbx {

static_assert(sizeof(xNmbxGetVersionReq) == 4, "get version request is 4 bytes");
static_assert(sizeof(xNmbxGetVisualCapabilitiesReq) == 8, "capabilities request is 8 bytes");
static_assert(sizeof(xNmbxCapabilityReq) == 12, "enable / release request is 12 bytes");
static_assert(sizeof(xNmbxGetVersionReply) == 32 && sizeof(xNmbxGetVisualCapabilitiesReply) == 32,
              "replies are 32 bytes");
static_assert(sizeof(xNmbxEvent) == 32, "events are 32 bytes");

}  // namespace pictor_nmbx

using namespace pictor_nmbx;

extern "C" {
const char *_NMBX_extension_name = "QEL-NewMultibuffering";
}

namespace {

XExtensionInfo nmbx_info_data;
XExtensionInfo *nmbx_info = &nmbx_info_data;

const char *nmbx_error_list[] = {"BadBuffer", ""};

int nmbx_close_display(Display *dpy, XExtCodes *) { return XextRemoveDisplay(nmbx_info, dpy); }

Bool nmbx_wire_to_event(Display *dpy, XEvent *re, xEvent *event) {
  XExtDisplayInfo *info = _NMBX_find_display(dpy);
  if (!XextHasExtension(info)) return False;
  return wireToEvent(dpy, info->codes->first_event, re, event);
}

Status nmbx_event_to_wire(Display *dpy, XEvent *re, xEvent *event) {
  XExtDisplayInfo *info = _NMBX_find_display(dpy);
  if (!XextHasExtension(info)) return 0;
  return eventToWire(dpy, info->codes->first_event, re, event);
}

char *nmbx_error_string(Display *dpy, int code, XExtCodes *codes, char *buf, int n) {
  return errorString(dpy, code, codes, buf, n);
}

XExtensionHooks nmbx_extension_hooks = {
    nullptr,             // create_gc
    nullptr,             // copy_gc
    nullptr,             // flush_gc
    nullptr,             // free_gc
    nullptr,             // create_font
    nullptr,             // free_font
    nmbx_close_display,  // close_display
    nmbx_wire_to_event,  // wire_to_event
    nmbx_event_to_wire,  // event_to_wire
    nullptr,             // error
    nmbx_error_string,   // error_string
};

// Finishes a request: the display's synchronous handler, when set.
void finish(Display *dpy) {
  UnlockDisplay(dpy);
  SyncHandle();
}

// The entries of a capability list that name `atom`: whether there is one,
// and whether every one passes `op` against `value`.
bool passes(const NmbxCapability *caps, int count, const NmbxCriterion &c) {
  bool have = false, all = true;
  for (int i = 0; i < count; ++i) {
    if (caps[i].capability != c.capability) continue;
    have = true;
    unsigned v = caps[i].value, w = c.value;
    bool ok;
    switch (c.op) {
      case 0: ok = v == w; break;
      case 1: ok = v != w; break;
      case 2: ok = v > w; break;
      case 3: ok = v >= w; break;
      case 4: ok = v < w; break;
      case 5: ok = v <= w; break;
      default: ok = true; break;
    }
    all = all && ok;
  }
  switch (c.op) {
    case 0: case 1: case 2: case 3: case 4: case 5: return have && all;
    case 6: return have;
    case 7: return !have;
    default: return false;
  }
}

}  // namespace

namespace pictor_nmbx {

NmbxCapability *(*fetchCapabilities)(Display *, Visual *, int *) = qelXnmbxGetVisualCapabilities;

Bool wireToEvent(Display *dpy, int firstEvent, XEvent *re, xEvent *event) {
  const auto *wire = reinterpret_cast<const xNmbxEvent *>(event);
  int type = wire->type & 0x7F;
  if (type != firstEvent + kNmbxStateNotify && type != firstEvent + kNmbxValueNotify) return False;
  auto *ev = reinterpret_cast<NmbxEvent *>(re);
  ev->type = type;
  ev->serial = _XSetLastRequestRead(dpy, reinterpret_cast<xGenericReply *>(event));
  ev->send_event = (wire->type & 0x80) != 0;
  ev->display = dpy;
  ev->id = wire->id;
  ev->value = type == firstEvent + kNmbxStateNotify ? (int)wire->state : (int)wire->value;
  return True;
}

Status eventToWire(Display *, int firstEvent, XEvent *re, xEvent *event) {
  const auto *ev = reinterpret_cast<const NmbxEvent *>(re);
  if (ev->type != firstEvent + kNmbxStateNotify && ev->type != firstEvent + kNmbxValueNotify)
    return 0;
  auto *wire = reinterpret_cast<xNmbxEvent *>(event);
  wire->type = (CARD8)ev->type;
  wire->sequenceNumber = (CARD16)(ev->serial & 0xFFFF);
  wire->id = (CARD32)ev->id;
  if (ev->type == firstEvent + kNmbxStateNotify)
    wire->state = (CARD8)ev->value;
  else
    wire->value = (CARD32)ev->value;
  return 1;
}

XEXT_GENERATE_ERROR_STRING(errorString, _NMBX_extension_name, 2, nmbx_error_list)

bool passesAll(const NmbxCapability *caps, int count, bool haveList, int ncriteria,
               const NmbxCriterion *criteria) {
  for (int i = 0; i < ncriteria; ++i) {
    const NmbxCriterion &c = criteria[i];
    if (c.capability == 0) continue;
    if (!haveList) {
      if (c.op != 7) return false;
      continue;
    }
    if (!passes(caps, count, c)) return false;
  }
  return true;
}

}  // namespace pictor_nmbx

XExtDisplayInfo *_NMBX_find_display(Display *dpy) {
  XExtDisplayInfo *info = XextFindDisplay(nmbx_info, dpy);
  if (!info)
    info = XextAddDisplay(nmbx_info, dpy, _NMBX_extension_name, &nmbx_extension_hooks, 2, nullptr);
  return info;
}

extern "C" {

int qelXnmbxQueryExtension(Display *dpy, int *event_base, int *error_base) {
  XExtDisplayInfo *info = _NMBX_find_display(dpy);
  if (!XextHasExtension(info)) return 0;
  if (event_base) *event_base = info->codes->first_event;
  if (error_base) *error_base = info->codes->first_error;
  return 1;
}

int qelXnmbxGetVersion(Display *dpy, int *first, int *second) {
  XExtDisplayInfo *info = _NMBX_find_display(dpy);
  XextCheckExtension(dpy, info, _NMBX_extension_name, 0);
  LockDisplay(dpy);
  xNmbxGetVersionReq *req;
  GetReq(NmbxGetVersion, req);
  req->reqType = (CARD8)info->codes->major_opcode;
  req->nmbxReqType = X_NmbxGetVersion;
  xNmbxGetVersionReply rep;
  // The version reply carries no extra data: any the server sends is
  // discarded (xTrue), so the stream stays in step instead of Xlib aborting.
  if (!_XReply(dpy, reinterpret_cast<xReply *>(&rep), 0, xTrue)) {
    finish(dpy);
    return 0;
  }
  finish(dpy);
  if (first) *first = rep.first;
  if (second) *second = rep.second;
  return 1;
}

NmbxCapability *qelXnmbxGetVisualCapabilities(Display *dpy, Visual *visual, int *count) {
  if (count) *count = 0;
  XExtDisplayInfo *info = _NMBX_find_display(dpy);
  XextCheckExtension(dpy, info, _NMBX_extension_name, nullptr);
  LockDisplay(dpy);
  xNmbxGetVisualCapabilitiesReq *req;
  GetReq(NmbxGetVisualCapabilities, req);
  req->reqType = (CARD8)info->codes->major_opcode;
  req->nmbxReqType = X_NmbxGetVisualCapabilities;
  req->visual = visual ? (CARD32)visual->visualid : 0;
  xNmbxGetVisualCapabilitiesReply rep;
  if (!_XReply(dpy, reinterpret_cast<xReply *>(&rep), 0, xFalse)) {
    finish(dpy);
    return nullptr;
  }
  // Entries beyond the reply's extra data are not read; extra data beyond
  // the entries is read and dropped.
  unsigned long words = rep.length;
  unsigned long n = rep.count;
  if (n > words / 2) n = words / 2;
  auto *caps = static_cast<NmbxCapability *>(std::calloc(n ? n : 1, sizeof(NmbxCapability)));
  auto *wire = static_cast<CARD32 *>(std::malloc((n ? n : 1) * 8));
  if (!caps || !wire) {
    std::free(caps);
    std::free(wire);
    _XEatDataWords(dpy, words);
    finish(dpy);
    return nullptr;
  }
  if (n) _XRead(dpy, reinterpret_cast<char *>(wire), (long)(n * 8));
  if (words > 2 * n) _XEatDataWords(dpy, words - 2 * n);
  finish(dpy);
  for (unsigned long i = 0; i < n; ++i) {
    caps[i].capability = wire[2 * i];
    caps[i].value = wire[2 * i + 1];
    caps[i].reserved = 0;
  }
  std::free(wire);
  if (count) *count = (int)n;
  return caps;
}

static void capability_request(Display *dpy, int minor, unsigned int first, unsigned int second) {
  XExtDisplayInfo *info = _NMBX_find_display(dpy);
  XextSimpleCheckExtension(dpy, info, _NMBX_extension_name);
  LockDisplay(dpy);
  auto *req = static_cast<xNmbxCapabilityReq *>(
      _XGetRequest(dpy, (CARD8)minor, sizeof(xNmbxCapabilityReq)));
  req->reqType = (CARD8)info->codes->major_opcode;
  req->nmbxReqType = (CARD8)minor;
  req->first = first;
  req->second = second;
  finish(dpy);
}

void qelXnmbxEnableCapability(Display *dpy, unsigned int first, unsigned int second) {
  capability_request(dpy, X_NmbxEnableCapability, first, second);
}

void qelXnmbxReleaseCapability(Display *dpy, unsigned int first, unsigned int second) {
  capability_request(dpy, X_NmbxReleaseCapability, first, second);
}

XVisualInfo *qelXnmbxGetExtendedVisualInfo(Display *dpy, long mask, XVisualInfo *templ, int *count,
                                           int ncriteria, const NmbxCriterion *criteria) {
  int n = 0;
  XVisualInfo *list = XGetVisualInfo(dpy, mask, templ, &n);
  int kept = 0;
  for (int i = 0; list && i < n; ++i) {
    int ncaps = 0;
    NmbxCapability *caps = fetchCapabilities(dpy, list[i].visual, &ncaps);
    bool ok = passesAll(caps, caps ? ncaps : 0, caps != nullptr, ncriteria > 0 ? ncriteria : 0,
                        criteria);
    std::free(caps);
    if (ok) list[kept++] = list[i];
  }
  if (count) *count = kept;
  if (kept == 0) {
    if (list) XFree(list);
    return nullptr;
  }
  return list;
}

int qelXnmbxMatchExtendedVisualInfo(Display *dpy, int screen, int depth, int c_class, int ncriteria,
                                    const NmbxCriterion *criteria, XVisualInfo *result) {
  XVisualInfo templ;
  std::memset(&templ, 0, sizeof templ);
  templ.screen = screen;
  templ.depth = depth;
  templ.c_class = c_class;
  int n = 0;
  XVisualInfo *list = qelXnmbxGetExtendedVisualInfo(
      dpy, VisualScreenMask | VisualDepthMask | VisualClassMask, &templ, &n, ncriteria, criteria);
  if (!list) return 0;
  if (result) *result = list[0];
  XFree(list);
  return 1;
}

}  // extern "C"
