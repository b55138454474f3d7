// nmbx_internal.hpp: wire layouts of the "QEL-NewMultibuffering" extension
// (in the connection's byte order, as every X request and reply), the
// per-display record lookup, the event and error hooks' bodies, and the
// capability fetch used by the visual filter and the icon-visual chooser.
#ifndef PICTOR_NMBX_INTERNAL_HPP
#define PICTOR_NMBX_INTERNAL_HPP

#include <X11/Xlibint.h>
// extutil.h declares its calls without C linkage of its own.
extern "C" {
#include <X11/extensions/extutil.h>
}

#include "pictor/qelnmbx.h"

// Minor opcodes.
enum {
  X_NmbxGetVersion = 0,
  X_NmbxGetVisualCapabilities = 1,
  X_NmbxEnableCapability = 2,
  X_NmbxReleaseCapability = 3
};

struct xNmbxGetVersionReq {
  CARD8 reqType;
  CARD8 nmbxReqType;
  CARD16 length;
};
#define sz_xNmbxGetVersionReq 4

struct xNmbxGetVisualCapabilitiesReq {
  CARD8 reqType;
  CARD8 nmbxReqType;
  CARD16 length;
  CARD32 visual;
};
#define sz_xNmbxGetVisualCapabilitiesReq 8

// Enable and release capability.
struct xNmbxCapabilityReq {
  CARD8 reqType;
  CARD8 nmbxReqType;
  CARD16 length;
  CARD32 first;
  CARD32 second;
};

struct xNmbxGetVersionReply {
  BYTE type;
  BYTE pad0;
  CARD16 sequenceNumber;
  CARD32 length;
  CARD8 first;
  CARD8 second;
  CARD16 pad1;
  CARD32 pad2[5];
};

struct xNmbxGetVisualCapabilitiesReply {
  BYTE type;
  BYTE pad0;
  CARD16 sequenceNumber;
  CARD32 length;  // extra data: count pairs of atom, value
  CARD16 count;
  CARD16 pad1;
  CARD32 pad2[5];
};

// Both events: type (bit 7: sent by a client), state (event 0),
// sequence number, id, value (event 1).
struct xNmbxEvent {
  BYTE type;
  CARD8 state;
  CARD16 sequenceNumber;
  CARD32 id;
  CARD32 value;
  CARD32 pad[5];
};

// The display's extension record (found or added).
XExtDisplayInfo *_NMBX_find_display(Display *dpy);

namespace pictor_nmbx {

// Event codes relative to the extension's first event code.
enum { kNmbxStateNotify = 0, kNmbxValueNotify = 1 };

// Bodies of the wire-to-event, event-to-wire and error-string hooks, with
// the extension's first event code given.
Bool wireToEvent(Display *dpy, int firstEvent, XEvent *re, xEvent *event);
Status eventToWire(Display *dpy, int firstEvent, XEvent *re, xEvent *event);
char *errorString(Display *dpy, int code, XExtCodes *codes, char *buf, int n);

// Capability lists of visuals: qelXnmbxGetVisualCapabilities, or a list
// the tests inject.  The result is freed with free().
extern NmbxCapability *(*fetchCapabilities)(Display *, Visual *, int *);

// Whether a visual's capability list (haveList false: none could be had)
// passes every criterion.
bool passesAll(const NmbxCapability *caps, int count, bool haveList, int ncriteria,
               const NmbxCriterion *criteria);

}  // namespace pictor_nmbx

#endif
