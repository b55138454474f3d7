// quibQueryHandler: one request around the caller's lists, one exchange,
// and the answer's contents moved into the caller's lists.
#include <errno.h>
#include <new>
#include <stdio.h>
#include <stdlib.h>
#include <sys/socket.h>

#include "vaskor/attr_codec.hpp"
#include "vaskor/identity.hpp"
#include "vaskor/quibError.h"
#include "vaskor/quibPDU.h"
#include "vaskor/transport.hpp"

using vaskor_identity::hand_over_errors;
using vaskor_identity::move_elements;
using vaskor_transport::destroy_pdu;

namespace {

template <class T>
T *answer_as(quibRespPDU *a) {
  return static_cast<T *>(reinterpret_cast<quibPDU *>(a));
}

int apply_ttl(int fd) {
  unsigned char ttl = quibDSMulticastTTL;
  return setsockopt(fd, IPPROTO_IP, IP_MULTICAST_TTL, &ttl, sizeof ttl) == 0 ? 0
                                                                           : quibNetworkError;
}

}  // namespace

quibQueryHandler::quibQueryHandler() : transactions(nullptr), fd(-1) { comminit(); }

quibQueryHandler::~quibQueryHandler() {
  if (transactions) {
    transactions->close();
    delete transactions;
    transactions = nullptr;
  }
  vaskor_identity::clear_cache(principalCache);
}

int quibQueryHandler::comminit() {
  if (!transactions) transactions = new (std::nothrow) quibTransactionHandler();
  if (!transactions) return quibNetworkError;
  fd = transactions->open();
  if (fd < 0) return quibNetworkError;
  return apply_ttl(fd);
}

int quibQueryHandler::setAccess() {
  return vaskor_identity::set_access(principalCache, current, transactions, fd);
}

namespace {

// Steps shared by every object-server operation: stamp the principal, run
// the exchange, and sort out the results that hand nothing over.  Returns
// true with *answer set when the status is 0 or -1.
bool run(quibQueryHandler &h, quibAddress *server, quibPDU *request, quibRespPDU **answer,
         int *result) {
  h.setAccess();
  request->principal.set(h.current.principal);
  *answer = nullptr;
  int r = OSrequest(h.transactions, h.fd, server, request, answer);
  if (r) {
    *result = r;
    return false;
  }
  int status = reinterpret_cast<quibPDU *>(*answer)->status.value;
  if (status != 0 && status != -1) {
    destroy_pdu(reinterpret_cast<quibPDU *>(*answer));
    *result = status;
    return false;
  }
  *result = status;
  return true;
}

}  // namespace

int quibQueryHandler::get(quibAddress *server, quibOid &oid, quibList &attributes,
                          quibList *errors) {
  if (fd < 0 || !transactions) return quibNetworkError;
  quibGetPDU *request = new (std::nothrow) quibGetPDU(oid, &attributes);
  if (!request) return quibInternalError;
  quibRespPDU *a;
  int result;
  if (run(*this, server, request, &a, &result)) {
    quibGetRespPDU *answer = answer_as<quibGetRespPDU>(a);
    if (answer->attributes) {
      listPointer *mine = attributes.head.next;
      listPointer *theirs = answer->attributes->head.next;
      for (; mine != &attributes.head && theirs != &answer->attributes->head;
           mine = mine->next, theirs = theirs->next) {
        quibAttribute *to = dynamic_cast<quibAttribute *>(static_cast<quibType *>(mine->data));
        quibAttribute *from =
            dynamic_cast<quibAttribute *>(static_cast<quibType *>(theirs->data));
        // Only attributes carry values; anything else counts as missing.
        if (!to || !from) continue;
        vaskor_attr::destroy_value(to->value);
        to->value = from->value;
        from->value = nullptr;
      }
    }
    hand_over_errors(answer->errors, errors);
    destroy_pdu(answer);
  }
  delete request;
  return result;
}

int quibQueryHandler::set(quibAddress *server, quibOid &oid, quibList &attributes,
                          quibList *errors) {
  if (fd < 0 || !transactions) return quibNetworkError;
  quibSetPDU *request = new (std::nothrow) quibSetPDU(oid, &attributes);
  if (!request) return quibInternalError;
  quibRespPDU *a;
  int result;
  if (run(*this, server, request, &a, &result)) {
    hand_over_errors(a->errors, errors);
    destroy_pdu(a);
  }
  delete request;
  return result;
}

int quibQueryHandler::search(quibAddress *server, quibOid &oid, quibList &filter,
                             quibList &result, int, quibList *errors) {
  if (fd < 0 || !transactions) return quibNetworkError;
  quibSearchPDU *request = new (std::nothrow) quibSearchPDU(oid, &filter, 1);
  if (!request) return quibInternalError;
  quibRespPDU *a;
  int code;
  if (run(*this, server, request, &a, &code)) {
    quibSearchRespPDU *answer = answer_as<quibSearchRespPDU>(a);
    if (answer->found && answer->found->count) {
      result.clear(0);
      move_elements(answer->found, &result);
    }
    if (errors) {
      errors->clear(1);
      move_elements(answer->errors, errors);
    }
    destroy_pdu(answer);
  }
  delete request;
  return code;
}

namespace {

int make_object(quibQueryHandler &h, quibAddress *server, quibCreatePDU *request,
                quibOid &newOid, quibList *errors) {
  if (!request) return quibInternalError;
  quibRespPDU *a;
  int result;
  if (run(h, server, request, &a, &result)) {
    quibCreateRespPDU *answer = answer_as<quibCreateRespPDU>(a);
    if (!answer->errors || answer->errors->count == 0)
      newOid.set(answer->newOid);
    else
      hand_over_errors(answer->errors, errors);
    destroy_pdu(answer);
  }
  delete request;
  return result;
}

int header_only(quibQueryHandler &h, quibAddress *server, quibPDU *request) {
  if (!request) return quibInternalError;
  quibRespPDU *a;
  int result;
  if (run(h, server, request, &a, &result)) destroy_pdu(reinterpret_cast<quibPDU *>(a));
  delete request;
  return result;
}

}  // namespace

int quibQueryHandler::create(quibAddress *server, quibOid &oid, quibList &attributes,
                             quibOid &newOid, quibList *errors) {
  if (fd < 0 || !transactions) return quibNetworkError;
  return make_object(*this, server, new (std::nothrow) quibCreatePDU(oid, &attributes), newOid,
                     errors);
}

int quibQueryHandler::clone(quibAddress *server, quibOid &oid, quibList &attributes,
                            quibOid &newOid, quibList *errors) {
  if (fd < 0 || !transactions) return quibNetworkError;
  return make_object(*this, server, new (std::nothrow) quibClonePDU(oid, &attributes), newOid,
                     errors);
}

int quibQueryHandler::remove(quibAddress *server, quibOid &oid) {
  if (fd < 0 || !transactions) return quibNetworkError;
  return header_only(*this, server, new (std::nothrow) quibRemovePDU(oid));
}

int quibQueryHandler::verify(quibAddress *server, quibOid &oid) {
  if (fd < 0 || !transactions) return quibNetworkError;
  return header_only(*this, server, new (std::nothrow) quibVerifyPDU(oid));
}

int quibQueryHandler::DSsearch(quibAddress *server, quibOid &oid, quibList &firstRequest,
                               quibList &result, quibList &secondRequest,
                               quibAddress *responder, quibList *secondAnswer,
                               quibList *errors) {
  if (fd < 0 || !transactions) return quibNetworkError;
  quibTransactionHandler *th = transactions;
  long savedTimeout = th->initialTimeout;
  int savedRetries = th->retries;
  auto restore = [&]() {
    th->initialTimeout = savedTimeout;
    th->retries = savedRetries;
  };
  quibAddress found;
  if (!server) {
    static const struct {
      unsigned char ttl;
      long timeout;
    } rings[] = {{1, 3}, {2, 3}, {4, 5}, {8, 5}};
    bool answered = false;
    for (const auto &ring : rings) {
      th->initialTimeout = ring.timeout;
      th->retries = 0;
      quibDSMulticastTTL = ring.ttl;
      if (apply_ttl(fd)) {
        restore();
        return quibNetworkError;
      }
      quibDSsearchPDU *probe = new (std::nothrow) quibDSsearchPDU();
      if (!probe) {
        restore();
        return quibInternalError;
      }
      quibRespPDU *a = nullptr;
      int r = DSrequest(th, fd, nullptr, probe, &a, &found, 1);
      int e = errno;
      quibPDU *answer = reinterpret_cast<quibPDU *>(a);
      if (answer && answer != probe) {
        // Any answer at all names a directory server.
        destroy_pdu(answer);
        destroy_pdu(probe);
        answered = true;
        break;
      }
      destroy_pdu(probe);
      if (r == quibNetworkError && e == ETIMEDOUT) {
        errno = e;
        continue;
      }
      restore();
      errno = e;
      return quibNetworkError;
    }
    if (!answered) {
      restore();
      errno = ETIMEDOUT;
      return quibNetworkError;
    }
  }
  quibAddress *target = server ? server : &found;
  quibDSsearchPDU *request = new (std::nothrow) quibDSsearchPDU(oid, &firstRequest, &secondRequest);
  if (!request) {
    restore();
    return quibInternalError;
  }
  setAccess();
  request->principal.set(current.principal);
  restore();
  quibRespPDU *a = nullptr;
  quibAddress sender;
  int r = DSrequest(th, fd, target, request, &a, &sender, 0);
  quibPDU *got = reinterpret_cast<quibPDU *>(a);
  if (!got || got == request) {
    delete request;
    return r;
  }
  quibDSsearchRespPDU *answer = static_cast<quibDSsearchRespPDU *>(got);
  int status = answer->status.value;
  if (status != 0 && status != -1) {
    destroy_pdu(answer);
    delete request;
    return status;
  }
  if (responder) responder->set(*target);
  if (answer->firstList && answer->firstList->count) {
    result.clear(0);
    move_elements(answer->firstList, &result);
  }
  if (answer->secondList && answer->secondList->count) {
    if (secondAnswer) {
      secondAnswer->clear(1);
      move_elements(answer->secondList, secondAnswer);
    }
  } else if (errors) {
    errors->clear(1);
    move_elements(answer->errors, errors);
  }
  destroy_pdu(answer);
  delete request;
  return status;
}

int quibQueryHandler::checkAttrLists(quibList *expected, quibList *got) {
  if (!expected || !got) return quibInternalError;
  if (expected->count != got->count) {
    fprintf(stderr, "vaskorQueryHandler: attr list count %d != %d\n",
            static_cast<int>(expected->count), static_cast<int>(got->count));
    return quibInternalError;
  }
  int result = 0;
  int i = 0;
  for (listPointer *a = expected->head.next, *b = got->head.next;
       a != &expected->head && b != &got->head; a = a->next, b = b->next, ++i) {
    quibAttribute *x = dynamic_cast<quibAttribute *>(static_cast<quibType *>(a->data));
    quibAttribute *y = dynamic_cast<quibAttribute *>(static_cast<quibType *>(b->data));
    if (!x || !y) {
      result = quibInternalError;
      continue;
    }
    if (!(x->aid == y->aid)) {
      char *s = x->aid.getString();
      char *t = y->aid.getString();
      fprintf(stderr, "vaskorQueryHandler: Attr %d: Should be %s != %s\n", i, s ? s : "",
              t ? t : "");
      free(s);
      free(t);
      result = quibInternalError;
    }
  }
  return result;
}

int quibQueryHandler::checkPDUs(quibPDU *, quibPDU *) { return 0; }
