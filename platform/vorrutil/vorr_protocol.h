// VorrProtocol: the object a protocol module makes for the URLs of its
// scheme.  Modules and the C binding share this header.
#ifndef PLATFORM_VORRUTIL_VORR_PROTOCOL_H
#define PLATFORM_VORRUTIL_VORR_PROTOCOL_H

#include "platform/vorrutil/vorr_attrs.h"
#include "platform/vorrutil/vorr_error.h"
#include "platform/vorrutil/vorr_types.h"
#include "platform/vorrutil/vorrutil_api.h"

// A protocol module is a shared object listed in the module table that
// offers
//   extern "C" VorrProtocol *constructor(void);
// which makes a new protocol object (deleted by its user through the
// virtual destructor).  The error code (VorrError::error) holds the outcome
// of the last call; what the arguments of the transfers mean is the
// module's own.  Every operation returns -1 for failure.
class VORRUTIL_API VorrProtocol : public VorrError {
 public:
  // fds null, error code 0.
  VorrProtocol();
  // 1
  ~VorrProtocol() override;
  // 2: opens url (already canonical, possibly behind a proxy prefix) with
  // the request headers attrs (a copy, gone when the call returns) and the
  // caller's extra text.  flags bit 4 is set when no proxy is used.
  virtual int Open(const char *url, VorrAttrs *attrs, const char *extra, int flags) = 0;
  // 3: the response headers into attrs.
  virtual int ReadHeaders(VorrAttrs *attrs) = 0;
  // 4: reads up to length bytes into buffer.
  virtual int ReadData(char *buffer, int length) = 0;
  // 5: writes length bytes of data.
  virtual int WriteData(const char *data, int length) = 0;
  // 6: the separator of the parts of a multipart transfer.
  virtual int SetSeparator(const char *separator) = 0;
  // 7: the headers of the next part into attrs.
  virtual int ReadHeadersMulti(VorrAttrs *attrs) = 0;
  // 8: reads up to length bytes of the current part into buffer.
  virtual int ReadDataMulti(char *buffer, int length) = 0;
  // 9: writes the headers of a new part.
  virtual int WriteHeadersMulti(VorrAttrs *attrs) = 0;
  // 10: writes length bytes of the current part; last non-zero ends it.
  virtual int WriteDataMulti(const char *data, int length, int last) = 0;
  // 11: stops the transfer; how is the module's own.
  virtual int Abort(int how) = 0;
  // 12: not used by the facade; -1 unless a module gives it a meaning.
  virtual int Reserved();
  // 13: the scheme name this object serves.
  virtual const char *getScheme() = 0;

  // The descriptors the object waits on, ended by {VORR_FD_END, 0}; owned
  // by the object.  Null means none.
  VorrFdSelect *fds;
};

// The type of a module's "constructor".
typedef VorrProtocol *(*VorrProtocolConstructor)(void);

#endif
