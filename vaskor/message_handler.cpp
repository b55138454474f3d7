// quibMessageHandler: PDUs over the datagram handler.
#include <errno.h>
#include <stdlib.h>

#include "vaskor/factory.hpp"
#include "vaskor/quibError.h"
#include "vaskor/quibPDU.h"
#include "vaskor/transport.hpp"

quibMessageHandler::quibMessageHandler() : encodeBuffer(nullptr), encodeBufferSize(1024) {}

quibMessageHandler::~quibMessageHandler() {
  free(encodeBuffer);
  encodeBuffer = nullptr;
}

int quibMessageHandler::open(unsigned short port) { return quibDatagramHandler::open(port); }
int quibMessageHandler::close() { return quibDatagramHandler::close(); }

int quibMessageHandler::send(const struct sockaddr_in *to, quibPDU *pdu) {
  if (!pdu) return quibEncodeDecodeError;
  if (!encodeBuffer) {
    encodeBuffer = static_cast<char *>(malloc(encodeBufferSize));
    if (!encodeBuffer) return quibEncodeDecodeError;
  }
  unsigned n;
  while ((n = pdu->encode(encodeBuffer, encodeBufferSize)) == 0) {
    // A peer refuses messages above the limit, so the buffer stops growing
    // there (this also ends an encoding that never fits).
    if (encodeBufferSize >= vaskor_transport::kMaxMessage) return quibEncodeDecodeError;
    free(encodeBuffer);
    encodeBufferSize *= 2;
    encodeBuffer = static_cast<char *>(malloc(encodeBufferSize));
    if (!encodeBuffer) return quibEncodeDecodeError;
  }
  return quibDatagramHandler::send(to, encodeBuffer, n) ? quibNoError : quibNetworkError;
}

int quibMessageHandler::recv(struct sockaddr_in *from, quibPDU **pdu) {
  void *message = nullptr;
  int length = quibDatagramHandler::recv(from, &message);
  if (length == 0) return errno == ENODATA ? quibNoError : quibNetworkError;
  quibType *v = nullptr;
  unsigned used = quibType::decodeCreate(static_cast<char *>(message),
                                         static_cast<unsigned>(length), &v);
  free(message);
  if (!used) {
    vaskor_factory::discard(v);
    if (pdu) *pdu = nullptr;
    return quibEncodeDecodeError;
  }
  if (v->tag < quibTagPDU || v->tag > quibTagDSsearchRespPDU) {
    vaskor_factory::discard(v);
    if (pdu) *pdu = nullptr;
    return quibEncodeDecodeError;
  }
  quibPDU *p = static_cast<quibPDU *>(v);
  if (pdu)
    *pdu = p;
  else
    vaskor_transport::destroy_pdu(p);
  return quibNoError;
}
