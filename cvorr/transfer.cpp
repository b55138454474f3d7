// The transfers: cVorrReadHeaders, cVorrReadData, cVorrWriteData,
// cVorrSetSeparator, cVorrReadHeadersMulti, cVorrReadDataMulti,
// cVorrWriteHeadersMulti, cVorrWriteDataMulti, cVorrAbort.  Each calls the
// protocol object's operation and copies its error code into the handle.
#include "cvorr/handles.hpp"

using namespace cvorr_handles;

namespace {

// The protocol object of handle, or null (also for a null handle).
VorrProtocol *protocol_of(cVorrHandle handle) { return handle ? object(handle)->protocol : nullptr; }

int finish(cVorrHandle handle, VorrProtocol *p, int result) {
  object(handle)->error = p->error;
  return result;
}

}  // namespace

int cVorrReadHeaders(cVorrHandle handle, cVorrAttrsHandle attrs) {
  VorrProtocol *p = protocol_of(handle);
  if (!p) return -1;
  if (!attrs) {
    object(handle)->error = VORR_ERR_NO_HEADERS;
    return -1;
  }
  return finish(handle, p, p->ReadHeaders(store(attrs)));
}

int cVorrReadData(cVorrHandle handle, char *buffer, int length) {
  VorrProtocol *p = protocol_of(handle);
  return p ? finish(handle, p, p->ReadData(buffer, length)) : -1;
}

int cVorrWriteData(cVorrHandle handle, const char *data, int length) {
  VorrProtocol *p = protocol_of(handle);
  return p ? finish(handle, p, p->WriteData(data, length)) : -1;
}

int cVorrSetSeparator(cVorrHandle handle, const char *separator) {
  VorrProtocol *p = protocol_of(handle);
  return p ? finish(handle, p, p->SetSeparator(separator)) : -1;
}

int cVorrReadHeadersMulti(cVorrHandle handle, cVorrAttrsHandle attrs) {
  VorrProtocol *p = protocol_of(handle);
  return p ? finish(handle, p, p->ReadHeadersMulti(store(attrs))) : -1;
}

int cVorrReadDataMulti(cVorrHandle handle, char *buffer, int length) {
  VorrProtocol *p = protocol_of(handle);
  return p ? finish(handle, p, p->ReadDataMulti(buffer, length)) : -1;
}

int cVorrWriteHeadersMulti(cVorrHandle handle, cVorrAttrsHandle attrs) {
  VorrProtocol *p = protocol_of(handle);
  return p ? finish(handle, p, p->WriteHeadersMulti(store(attrs))) : -1;
}

int cVorrWriteDataMulti(cVorrHandle handle, const char *data, int length, int last) {
  VorrProtocol *p = protocol_of(handle);
  return p ? finish(handle, p, p->WriteDataMulti(data, length, last)) : -1;
}

int cVorrAbort(cVorrHandle handle, int how) {
  VorrProtocol *p = protocol_of(handle);
  return p ? finish(handle, p, p->Abort(how)) : -1;
}
