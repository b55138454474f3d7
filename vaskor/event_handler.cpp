// quibEventHandler: event registrations, the event socket, and renewal of
// registrations whose lease the server announces to expire.
#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <new>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/socket.h>
#include <unistd.h>

#include "vaskor/identity.hpp"
#include "vaskor/quibError.h"
#include "vaskor/quibPDU.h"
#include "vaskor/transport.hpp"

using vaskor_identity::hand_over_errors;
using vaskor_identity::move_elements;
using vaskor_transport::destroy_pdu;

namespace {

const char *const kRegistrationClass = "59.6.0.0";
const char *const kExpiryEvent = "59.6.6";

template <class T>
T *answer_as(quibRespPDU *a) {
  return static_cast<T *>(reinterpret_cast<quibPDU *>(a));
}

// The first IPv4 address of this host's name.
void find_host_address(quibAddress &out) {
  char name[65];
  if (gethostname(name, sizeof name - 1) != 0) return;
  name[sizeof name - 1] = 0;
  struct addrinfo hints;
  memset(&hints, 0, sizeof hints);
  hints.ai_family = AF_INET;
  hints.ai_socktype = SOCK_DGRAM;
  struct addrinfo *res = nullptr;
  if (getaddrinfo(name, nullptr, &hints, &res) != 0 || !res) return;
  for (struct addrinfo *r = res; r; r = r->ai_next)
    if (r->ai_family == AF_INET && r->ai_addr) {
      out = reinterpret_cast<struct sockaddr_in *>(r->ai_addr)->sin_addr;
      break;
    }
  freeaddrinfo(res);
}

// A text of a value for the diagnostics, freed by the caller.
struct Text {
  char *s;
  explicit Text(quibType &v) : s(v.getString()) {}
  ~Text() { free(s); }
  const char *c() const { return s ? s : ""; }
};

void append_attr(quibList *list, const char *aid, quibType *value) {
  if (!value) return;
  quibAid id(aid);
  // The attribute takes `value` itself (its value constructor would copy).
  quibAttribute *a = new (std::nothrow) quibAttribute(&id);
  if (!a) {
    delete value;
    return;
  }
  a->value = value;
  list->append(static_cast<quibType *>(a));
}

// The value of an unsigned integer argument; false for any other class.
bool unsigned_value(quibType *v, unsigned long *out) {
  if (!v) return false;
  switch (v->tag) {
    case quibTagTime:
    case quibTagUnsignedInt:
    case quibTagGauge:
    case quibTagCounter:
      *out = static_cast<quibUnsignedInt *>(v)->value;
      return true;
    case quibTagUnsignedShort:
      *out = static_cast<quibUnsignedShort *>(v)->value;
      return true;
    case quibTagUnsignedChar:
      *out = static_cast<quibUnsignedChar *>(v)->value;
      return true;
    case quibTagUnsignedLong:
      *out = static_cast<quibUnsignedLong *>(v)->value;
      return true;
    default:
      return false;
  }
}

// The object server recorded in a registration ("59.1.1").
quibAddress *registration_server(quibObject *reg) {
  if (!reg || !reg->attributes) return nullptr;
  for (listPointer *n = reg->attributes->head.next; n != &reg->attributes->head; n = n->next) {
    quibAttribute *a = dynamic_cast<quibAttribute *>(static_cast<quibType *>(n->data));
    if (a && a->aid == "59.1.1" && a->value && a->value->tag == quibTagAddress)
      return static_cast<quibAddress *>(a->value);
  }
  return nullptr;
}


// Renews the lease of one of the handler's registrations: a Set of its
// expiry "59.6.5" = the notice's time + 3600, sent to the object server the
// registration was made with.  Notices for registrations this handler did
// not make are ignored.
void renew(quibEventHandler &h, quibEventPDU *ev) {
  quibObject *record = h.findEvent(ev->oid, nullptr);
  quibAddress *server = registration_server(record);
  if (!server) return;
  unsigned long when = 0;
  quibType *first = (ev->arguments && ev->arguments->count)
                        ? static_cast<quibType *>(ev->arguments->head.next->data)
                        : nullptr;
  if (!unsigned_value(first, &when)) {
    if (h.debug) fprintf(stderr, "vaskorEventHandler::receive: expire time arg missing.\n");
    return;
  }
  if (h.transactionFd < 0 || !h.transactions) {
    if (h.debug) perror("vaskorEventHander::receive: error setting notifExpire time");
    return;
  }
  quibList *attrs = new (std::nothrow) quibList();
  if (!attrs) return;
  append_attr(attrs, "59.6.5", new (std::nothrow) quibTime(static_cast<unsigned>(when + 3600)));
  quibSetPDU *request = new (std::nothrow) quibSetPDU(ev->oid, attrs);
  if (!request) {
    attrs->clear(1);
    delete attrs;
    return;
  }
  h.setAccess();
  request->principal.set(h.current.principal);
  quibRespPDU *a = nullptr;
  int r = OSrequest(h.transactions, h.transactionFd, server, request, &a);
  if (r) {
    if (h.debug) perror("vaskorEventHander::receive: error setting notifExpire time");
    destroy_pdu(request);
    return;
  }
  quibSetRespPDU *answer = answer_as<quibSetRespPDU>(a);
  int status = answer->status.value;
  if (status == -1) {
    if (h.debug) {
      fprintf(stderr, "vaskorEventHandler::receive: error setting new timeout\n");
      quibPrintErrorString(status, answer->errors);
    }
  } else if (status != 0 && h.debug) {
    char *why = quibGetErrorString(status, answer->errors);
    fprintf(stderr, "quibEventHandler::receive: pdu error: %s\n", why ? why : "");
    free(why);
  }
  destroy_pdu(answer);
  destroy_pdu(request);
}

}  // namespace

quibEventHandler::quibEventHandler()
    : debug(0),
      eventFd(-1),
      transactionFd(-1),
      messages(new (std::nothrow) quibMessageHandler()),
      transactions(new (std::nothrow) quibTransactionHandler()) {
  find_host_address(hostAddress);
  comminit();
}

quibEventHandler::~quibEventHandler() {
  if (transactions) {
    transactions->close();
    delete transactions;
    transactions = nullptr;
  }
  delete messages;
  messages = nullptr;
  registrations.clear(1);
  vaskor_identity::clear_cache(principalCache);
}

int quibEventHandler::comminit() {
  transactionFd = transactions ? transactions->open() : -1;
  if (transactionFd < 0) {
    perror("vaskorEventHandler: Error opeing transaction handler for event config");
    return quibNetworkError;
  }
  return 0;
}

int quibEventHandler::open() {
  eventFd = messages ? messages->open(0) : -1;
  if (eventFd < 0) {
    perror("vaskorEventHandler::open: cannot open event receive socket");
    return eventFd;
  }
  // 10 is also the error result: the socket moves above it.
  if (eventFd == quibNetworkError) {
    int moved = fcntl(eventFd, F_DUPFD, quibNetworkError + 1);
    if (moved >= 0) {
      ::close(eventFd);
      eventFd = moved;
      messages->fd = moved;
    }
  }
  struct sockaddr_in me;
  socklen_t len = sizeof me;
  if (getsockname(eventFd, reinterpret_cast<struct sockaddr *>(&me), &len) != 0) {
    perror("vaskorEventHandler::open: cannot get my port name.");
    return quibNetworkError;
  }
  port.value = ntohs(me.sin_port);
  return eventFd;
}

int quibEventHandler::close() {
  eventFd = -1;
  return messages ? messages->close() : 0;
}

void quibEventHandler::setEventDebugOn() { debug = 1; }
void quibEventHandler::setEventDebugOff() { debug = 0; }

void quibEventHandler::printEventList() {
  Text t(registrations);
  printf("quibEventHandler: current events:\n%s\n", t.c());
}

int quibEventHandler::setAccess() {
  return vaskor_identity::set_access(principalCache, current, transactions, transactionFd);
}

quibObject *quibEventHandler::findEvent(quibOid &regOid, int *index) {
  int i = 0;
  for (listPointer *n = registrations.head.next; n != &registrations.head; n = n->next, ++i) {
    quibObject *o = dynamic_cast<quibObject *>(static_cast<quibType *>(n->data));
    if (o && o->oid == regOid) {
      if (index) *index = i;
      return o;
    }
  }
  if (index) *index = -1;
  return nullptr;
}

int quibEventHandler::reg(quibOid &oid, quibAid &aid, quibOid *regOid, quibList *errors,
                          quibAddress *server) {
  if (transactionFd < 0 || !transactions) return quibNetworkError;
  // Before open there is no port to announce.
  if (eventFd < 0) return quibNetworkError;
  quibAddress *to = server ? server : &hostAddress;
  quibList *attrs = new (std::nothrow) quibList();
  if (!attrs) return quibInternalError;
  append_attr(attrs, "59.1.1", to->dup());
  append_attr(attrs, "59.6.1", oid.dup());
  append_attr(attrs, "59.6.2", aid.dup());
  append_attr(attrs, "59.6.3", hostAddress.dup());
  append_attr(attrs, "59.6.4", port.dup());
  quibOid cls(kRegistrationClass);
  quibCreatePDU *request = new (std::nothrow) quibCreatePDU(cls, attrs);
  if (!request) {
    attrs->clear(1);
    delete attrs;
    return quibInternalError;
  }
  setAccess();
  request->principal.set(current.principal);
  quibRespPDU *a = nullptr;
  int r = OSrequest(transactions, transactionFd, to, request, &a);
  if (r) {
    destroy_pdu(request);
    return r;
  }
  quibCreateRespPDU *answer = answer_as<quibCreateRespPDU>(a);
  int status = answer->status.value;
  if (status != 0 && status != -1) {
    destroy_pdu(answer);
    destroy_pdu(request);
    return status;
  }
  if (!answer->errors || answer->errors->count == 0) {
    quibObject *record = new (std::nothrow) quibObject(&answer->newOid, attrs);
    if (record) {
      if (regOid) regOid->set(answer->newOid);
      registrations.append(static_cast<quibType *>(record));
      delete request;  // the list now belongs to the registration
    } else {
      destroy_pdu(request);
      status = quibInternalError;
    }
  } else {
    hand_over_errors(answer->errors, errors);
    destroy_pdu(request);
  }
  destroy_pdu(answer);
  return status;
}

int quibEventHandler::unreg(quibOid &regOid, quibAddress *server) {
  if (transactionFd < 0 || !transactions) return quibNetworkError;
  quibAddress *to = server ? server : &hostAddress;
  quibRemovePDU *request = new (std::nothrow) quibRemovePDU(regOid);
  if (!request) return quibInternalError;
  setAccess();
  request->principal.set(current.principal);
  quibRespPDU *a = nullptr;
  int r = OSrequest(transactions, transactionFd, to, request, &a);
  Text id(regOid);
  if (r) {
    if (debug) fprintf(stderr, "quibEventHandler::unreg: cannot remove event %s: network error", id.c());
    delete request;
    return r;
  }
  quibPDU *answer = reinterpret_cast<quibPDU *>(a);
  int status = answer->status.value;
  int index;
  quibObject *record = findEvent(regOid, &index);
  if (record) {
    registrations.remove(static_cast<unsigned>(index));
    delete record;
    if (debug) {
      if (status == 0) {
        fprintf(stderr, "quibEventHander:unregistered for event %s\n", id.c());
      } else {
        char *why = quibGetErrorString(status, nullptr);
        fprintf(stderr, "quibEventHander:cannot unregister for event %s:%s\n", id.c(),
                why ? why : "");
        free(why);
      }
    }
  } else if (debug) {
    fprintf(stderr, "quibEventHander:unreg: cannot find event %s in list\n", id.c());
  }
  destroy_pdu(answer);
  delete request;
  return status;
}

int quibEventHandler::receive(quibAddress *from, quibOid *oid, quibAid *aid,
                              quibList *arguments) {
  if (aid) *aid = "Invalid";
  if (!messages) return quibNetworkError;
  struct sockaddr_in sender;
  memset(&sender, 0, sizeof sender);
  quibPDU *pdu = nullptr;
  if (messages->recv(&sender, &pdu)) return quibNetworkError;
  if (!pdu) return 0;
  if (pdu->tag != quibTagEventPDU) {
    destroy_pdu(pdu);
    return 0;
  }
  quibEventPDU *ev = static_cast<quibEventPDU *>(pdu);
  quibAddress source(sender.sin_addr);
  if (ev->aid == kExpiryEvent) {
    if (debug) {
      Text o(ev->oid), s(source);
      fprintf(stderr, "vaskorEventHandler::receive: got notifyExpire from '%s' at '%s'\n", o.c(),
              s.c());
    }
    renew(*this, ev);
    destroy_pdu(ev);
    return 0;
  }
  if (from) from->set(source);
  if (oid) oid->set(ev->oid);
  if (arguments) arguments->clear(0);
  move_elements(ev->arguments, arguments);
  if (aid) aid->set(ev->aid);
  if (debug) {
    Text e(ev->aid), o(ev->oid), s(source);
    fprintf(stderr, "eventHandler::receive: got event %s for object %s from %s.\n", e.c(), o.c(),
            s.c());
  }
  destroy_pdu(ev);
  return 0;
}
