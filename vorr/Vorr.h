// Vorr: the object through which a program opens a URL and then exchanges
// headers and data with it through the protocol object of its scheme.
#ifndef VORR_VORR_H
#define VORR_VORR_H

#include "platform/vorrutil/vorr_attrs.h"
#include "platform/vorrutil/vorr_error.h"
#include "platform/vorrutil/vorr_protocol.h"
#include "platform/vorrutil/vorr_types.h"
#include "vorr/vorr_api.h"

// Open flag: set by the caller, no proxy is looked up.  On the way to the
// protocol object it is set when no proxy is used and clear when the
// request goes through one.
#define VORR_FLAG_NO_PROXY 4

// A URL object.  Its error code (VorrError::error) is the outcome of the
// last operation: 0, 1014 or 1015 for the object's own failures, otherwise
// the protocol object's code.  Reading and writing go straight to
// `protocol` (see the C binding in cvorr/cvorr.h).
class VORR_API Vorr : public VorrError {
 public:
  // Error code 0, no protocol object, no URL.
  Vorr();
  // Deletes the protocol object and releases the URL.
  ~Vorr() override;
  Vorr(const Vorr &) = delete;
  Vorr &operator=(const Vorr &) = delete;

  // Opens url: a URL without scheme gets "http://" in front; the URL is
  // canonicalised; the protocol object of its scheme is reused when its
  // getScheme() begins with the scheme, otherwise replaced by a new one
  // from the module's "constructor"; a configured proxy that applies to
  // the server puts its prefix in front of the URL.  The protocol object's
  // Open then gets the URL, a copy of attrs (may be null), extra unchanged
  // and flags (VORR_FLAG_NO_PROXY as above, other bits unchanged).
  // Returns the protocol object's result and takes its error code; -1 with
  // error 1015 (no URL, a URL that does not canonicalise, no module for the
  // scheme, no server in the URL while a proxy is configured, no memory) or
  // 1014 (the module made no protocol object).
  int Open(const char *url, const VorrAttrs *attrs, const char *extra, int flags);

  // A new list (release it with free) of the protocol object's descriptor
  // pairs whose fd is above 0 and whose events are non-zero, ended by
  // {VORR_FD_END, 0}.  Null without protocol object or memory.
  VorrFdSelect *getFdSelectOn() const;

  // The protocol object made for the last scheme opened, or null; owned.
  VorrProtocol *protocol;
  // The canonical URL while Open works (and after an Open that failed
  // past canonicalisation), else null; owned, released with free.
  char *url;
};

#endif
