// Identity lookup: idMap, the principal cache, getPrincipalOid and
// localPrincipalSearch.
#include <new>
#include <unistd.h>

#include "vaskor/identity.hpp"
#include "vaskor/quibError.h"
#include "vaskor/quibPDU.h"
#include "vaskor/transport.hpp"

using vaskor_transport::destroy_pdu;

idMap::idMap() : uid(0) {}
idMap::idMap(idMap &other) : uid(other.uid) { principal.set(other.principal); }

namespace vaskor_identity {

int set_access(genericList &cache, idMap &current, quibTransactionHandler *th, int fd) {
  long uid = static_cast<long>(geteuid());
  if (current.principal.isSet && current.uid == uid) return 0;
  for (listPointer *n = cache.head.next; n != &cache.head; n = n->next) {
    idMap *m = static_cast<idMap *>(n->data);
    if (m->uid == uid) {
      current.principal.set(m->principal);
      current.uid = m->uid;
      return 0;
    }
  }
  quibOid found;
  int r = getPrincipalOid(uid, &found, 0, th, fd);
  if (r) return r;
  current.principal.set(found);
  current.uid = uid;
  idMap *copy = new (std::nothrow) idMap(current);
  if (copy) cache.append(copy);
  return 0;
}

void clear_cache(genericList &cache) {
  for (listPointer *n = cache.head.next; n != &cache.head; n = n->next)
    delete static_cast<idMap *>(n->data);
  cache.clear(0);
}

void move_elements(quibList *from, quibList *to) {
  if (!from) return;
  for (listPointer *n = from->head.next; n != &from->head; n = n->next) {
    if (to)
      to->append(n->data);
    else
      from->destroy(n->data);
  }
  from->clear(0);
}

void hand_over_errors(quibList *answerErrors, quibList *errors) {
  if (!answerErrors || answerErrors->count == 0 || !errors) return;
  errors->clear(1);
  move_elements(answerErrors, errors);
}

}  // namespace vaskor_identity

int getPrincipalOid(long uid, quibOid *oid, unsigned int, quibTransactionHandler *th, int fd) {
  if (th) return localPrincipalSearch(th, fd, uid, oid);
  quibTransactionHandler *own = new (std::nothrow) quibTransactionHandler();
  if (!own) return quibNetworkError;
  int ownFd = own->open();
  if (ownFd < 0) {
    delete own;
    return quibNetworkError;
  }
  int r = localPrincipalSearch(own, ownFd, uid, oid);
  own->close();
  delete own;
  return r;
}

namespace {

// An answer from OSrequest (result 0) as the class its request expects;
// the transaction handler hands over only answers of that class.
template <class T>
T *answer_as(quibRespPDU *a) {
  return static_cast<T *>(reinterpret_cast<quibPDU *>(a));
}

// Restores the handler's time-outs on every way out of the lookup.
struct SettingsGuard {
  quibTransactionHandler *th;
  long initialTimeout;
  int retries;
  explicit SettingsGuard(quibTransactionHandler *t)
      : th(t), initialTimeout(t->initialTimeout), retries(t->retries) {}
  ~SettingsGuard() {
    th->initialTimeout = initialTimeout;
    th->retries = retries;
  }
};

}  // namespace

int localPrincipalSearch(quibTransactionHandler *th, int fd, long uid, quibOid *oid) {
  if (!th) return quibNetworkError;
  SettingsGuard guard(th);
  th->retries = 0;
  th->initialTimeout = 30;
  quibAddress local("127.0.0.1");

  quibList *filter = new (std::nothrow) quibList();
  if (!filter) return quibInternalError;
  quibAid userAttr("59.110.2");
  quibInt value(static_cast<int>(uid));
  quibAttributeValueOp *match = new (std::nothrow) quibAttributeValueOp(&userAttr, &value, 1);
  if (!match) {
    delete filter;
    return quibInternalError;
  }
  filter->append(static_cast<quibType *>(match));
  quibOid principalClass("59.110.0.0");
  quibSearchPDU *search = new (std::nothrow) quibSearchPDU(principalClass, filter, 1);
  if (!search) {
    filter->clear(1);
    delete filter;
    return quibInternalError;
  }
  quibRespPDU *answer = nullptr;
  int r = OSrequest(th, fd, &local, search, &answer);
  destroy_pdu(search);
  if (r) return r;
  quibSearchRespPDU *found = answer_as<quibSearchRespPDU>(answer);
  int status = found->status.value;
  if (status != 0) {
    destroy_pdu(found);
    return status;
  }
  // The first id found; anything but an id counts as nothing found.
  quibOid first;
  bool have = false;
  if (found->found && found->found->count) {
    quibType *v = static_cast<quibType *>(found->found->head.next->data);
    if (v && v->tag == quibTagOid) {
      first.set(*static_cast<quibOid *>(v));
      have = true;
    }
  }
  destroy_pdu(found);
  if (!have) return 0;

  quibList *none = new (std::nothrow) quibList();
  quibGetPDU *get = none ? new (std::nothrow) quibGetPDU(first, none) : nullptr;
  if (!get) {
    delete none;
    oid->set(first);
    return quibInternalError;
  }
  answer = nullptr;
  r = OSrequest(th, fd, &local, get, &answer);
  destroy_pdu(get);
  if (r) {
    oid->set(first);
    return r;
  }
  quibGetRespPDU *object = answer_as<quibGetRespPDU>(answer);
  status = object->status.value;
  if (status != 0) {
    destroy_pdu(object);
    oid->set(first);
    return status;
  }
  quibType *v = (object->attributes && object->attributes->count)
                    ? static_cast<quibType *>(object->attributes->head.next->data)
                    : nullptr;
  if (v && v->tag == quibTagOid)
    oid->set(*static_cast<quibOid *>(v));
  else
    oid->set(first);
  destroy_pdu(object);
  return 0;
}
