// VorrError: the error base of the URL objects and protocol objects.
#ifndef PLATFORM_VORRUTIL_VORR_ERROR_H
#define PLATFORM_VORRUTIL_VORR_ERROR_H

#include "platform/vorrutil/vorrutil_api.h"

// Error codes the facade itself sets; any other code is a protocol
// object's own.
enum {
  VORR_ERR_NO_OBJECT = 1014,  // the module's constructor made no protocol object
  VORR_ERR_BAD_URL = 1015,    // bad URL, no module for its scheme, bad proxy server
  VORR_ERR_NO_HEADERS = 1023  // headers asked for without a header store
};

// The base of every object that reports the outcome of its last operation
// as an integer error code.  The code is the class's only data, so it sits
// at the same place (right after the vtable pointer) in every VorrError,
// whatever derives from it.
class VORRUTIL_API VorrError {
 public:
  // Error code 0.
  VorrError();
  virtual ~VorrError();
  // The outcome of the last operation: 0, or an error code.
  int error;
};

#endif
