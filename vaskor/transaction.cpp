// quibTransactionHandler, OSrequest and DSrequest: numbered requests with
// resends, and one request-answer exchange with a server.
#include <arpa/inet.h>
#include <errno.h>
#include <new>
#include <string.h>

#include "platform/clock/clock.hpp"
#include "vaskor/quibError.h"
#include "vaskor/quibPDU.h"
#include "vaskor/transport.hpp"

const char *quibDSMulticastAddress = "224.0.1.2";
unsigned char quibDSMulticastTTL = 4;

namespace vaskor_transport {

unsigned response_tag(unsigned t) {
  switch (t) {
    case quibTagCreatePDU: return quibTagCreateRespPDU;
    case quibTagClonePDU: return quibTagCloneRespPDU;
    case quibTagRemovePDU: return quibTagRemoveRespPDU;
    case quibTagGetPDU: return quibTagGetRespPDU;
    case quibTagSetPDU: return quibTagSetRespPDU;
    case quibTagSearchPDU: return quibTagSearchRespPDU;
    case quibTagActionPDU: return quibTagActionRespPDU;
    case quibTagVerifyPDU: return quibTagVerifyRespPDU;
    case quibTagDSsearchPDU: return quibTagDSsearchRespPDU;
    default: return 0;
  }
}

void destroy_pdu(quibPDU *pdu) {
  if (!pdu) return;
  pdu->clear();
  delete pdu;
}

bool to_sockaddr(quibAddress *a, unsigned short port, struct sockaddr_in *out) {
  if (!a || a->family != AF_INET || !a->address) return false;
  memset(out, 0, sizeof *out);
  out->sin_family = AF_INET;
  out->sin_port = htons(port);
  memcpy(&out->sin_addr.s_addr, a->address, 4);
  return true;
}

}  // namespace vaskor_transport

using namespace vaskor_transport;

quibTransactionHandler::quibTransactionHandler()
    : messages(new (std::nothrow) quibMessageHandler()),
      nextTransactionId(0),
      initialTimeout(3),
      retries(2) {}

quibTransactionHandler::~quibTransactionHandler() {
  if (messages) {
    messages->close();
    delete messages;
    messages = nullptr;
  }
  while (pending.count) delete static_cast<quibPendingRequest *>(pending.pop());
}

int quibTransactionHandler::open() { return messages ? messages->open(0) : -1; }
int quibTransactionHandler::close() { return messages ? messages->close() : 0; }

int quibTransactionHandler::send(const struct sockaddr_in *to, quibPDU *request) {
  if (!messages || !request || !to) return quibNetworkError;
  request->transactionId.value = nextTransactionId++;
  int r = messages->send(to, request);
  if (r) return r;
  quibPendingRequest *p = new (std::nothrow) quibPendingRequest;
  if (!p) return quibInternalError;
  memcpy(&p->destination, to, sizeof *to);
  p->request = request;
  p->timeout = initialTimeout;
  p->retriesLeft = retries;
  p->multicast = (ntohl(to->sin_addr.s_addr) >> 28) == 0xe;
  if (!pending.insert(initialTimeout, p)) {
    delete p;
    return quibInternalError;
  }
  return quibNoError;
}

int quibTransactionHandler::recv(struct sockaddr_in *from, quibPDU **answer) {
  if (answer) *answer = nullptr;
  if (!messages) return quibNetworkError;
  quibPDU *pdu = nullptr;
  int r = messages->recv(from, &pdu);
  if (!pdu) return r;
  for (unsigned i = 0; i < pending.count; ++i) {
    quibPendingRequest *p = static_cast<quibPendingRequest *>(pending.index(i)->item);
    if (p->request->transactionId.value != pdu->transactionId.value) continue;
    // Only the request's own response class answers it.
    if (pdu->tag != response_tag(p->request->tag)) continue;
    if (!p->multicast) {
      pending.remove(i);
      delete p;
    }
    if (answer)
      *answer = pdu;
    else
      destroy_pdu(pdu);
    return r;
  }
  destroy_pdu(pdu);
  return r;
}

int quibTransactionHandler::tick(long *remaining, int *status, quibPDU **failed) {
  int localStatus;
  quibPDU *localFailed;
  if (!status) status = &localStatus;
  if (!failed) failed = &localFailed;
  *status = 0;
  *failed = nullptr;
  if (!pending.tick(remaining)) return 0;
  for (;;) {
    quibPendingRequest *p = static_cast<quibPendingRequest *>(pending.pop());
    if (!p) return 0;
    int r;
    if (p->retriesLeft == 0) {
      *status = quibNetworkError;
      *failed = p->request;
      delete p;
      pending.tick(remaining);
      errno = ETIMEDOUT;
      return 1;
    }
    r = messages ? messages->send(&p->destination, p->request) : quibNetworkError;
    if (r) {
      int e = errno;
      *status = r;
      *failed = p->request;
      delete p;
      pending.tick(remaining);
      errno = e;
      return 1;
    }
    --p->retriesLeft;
    p->timeout *= 2;
    if (!pending.insert(p->timeout, p)) {
      *status = quibInternalError;
      *failed = p->request;
      delete p;
      pending.tick(remaining);
      return 1;
    }
    if (!pending.tick(remaining)) return 0;
  }
}

int quibTransactionHandler::flush(unsigned int transactionId) {
  for (unsigned i = 0; i < pending.count; ++i) {
    quibPendingRequest *p = static_cast<quibPendingRequest *>(pending.index(i)->item);
    if (p->request->transactionId.value == transactionId) {
      pending.remove(i);
      delete p;
      return 1;
    }
  }
  return 0;
}

namespace {

quibRespPDU *as_answer(quibPDU *p) { return reinterpret_cast<quibRespPDU *>(p); }

// Waits for the answer to `request`, already sent.  collect: multicast
// collection mode of the directory exchange; responder: where senders go.
int exchange(quibTransactionHandler *th, int fd, quibPDU *request, quibRespPDU **answer,
             quibAddress *responder, bool directory, int firstAnswerEnds) {
  unsigned id = request->transactionId.value;
  long remaining = th->initialTimeout;
  int status = 0;
  quibPDU *failed = nullptr;
  quibPDU *held = nullptr;
  auto finish = [&](int result, quibPDU *out) {
    int e = errno;
    th->flush(id);
    if (answer) *answer = as_answer(out);
    errno = e;
    return result;
  };
  auto timed_out = [&]() {
    if (held) return finish(held->status.value, held);
    return finish(status, failed);
  };
  if (th->tick(&remaining, &status, &failed)) return timed_out();
  for (;;) {
    int w = platform_clock::wait_readable(fd, remaining);
    if (w < 0) {
      int e = errno;
      destroy_pdu(held);
      held = nullptr;
      errno = e;
      return finish(quibNetworkError, nullptr);
    }
    if (w > 0) {
      struct sockaddr_in from;
      memset(&from, 0, sizeof from);
      quibPDU *a = nullptr;
      th->recv(&from, &a);
      if (directory && responder && from.sin_family == AF_INET) *responder = from.sin_addr;
      if (a) {
        if (!directory) return finish(quibNoError, a);
        if (a->status.value != 0) {
          destroy_pdu(held);
          held = nullptr;
          return finish(a->status.value, a);
        }
        if (firstAnswerEnds) return finish(quibNoError, a);
        if (!held)
          held = a;
        else
          destroy_pdu(a);
      }
    }
    // The wait is measured again from the pending list after every wake-up,
    // so datagrams that answer nothing cannot stretch the exchange.
    if (th->tick(&remaining, &status, &failed)) return timed_out();
  }
}

}  // namespace

int OSrequest(quibTransactionHandler *th, int fd, quibAddress *server, quibPDU *request,
              quibRespPDU **answer) {
  struct sockaddr_in to;
  if (!to_sockaddr(server, kObjectServerPort, &to)) return quibAddressError;
  if (!th || !request) return quibNetworkError;
  int r = th->send(&to, request);
  if (r) return r;
  return exchange(th, fd, request, answer, nullptr, false, 1);
}

int DSrequest(quibTransactionHandler *th, int fd, quibAddress *server, quibPDU *request,
              quibRespPDU **answer, quibAddress *responder, int firstAnswerEnds) {
  struct sockaddr_in to;
  if (server) {
    if (!to_sockaddr(server, kDirectoryPort, &to)) return quibAddressError;
    firstAnswerEnds = 1;
  } else {
    quibAddress group(quibDSMulticastAddress);
    if (!to_sockaddr(&group, kDirectoryPort, &to)) return quibAddressError;
  }
  if (!th || !request) return quibNetworkError;
  if (th->send(&to, request)) return quibNetworkError;
  return exchange(th, fd, request, answer, responder, true, firstAnswerEnds);
}
