// vaskor_factory::discard (internal): disposes of a decoded value with
// everything its decode created, whatever the class's own ownership rule
// (descriptions do not own their list elements, PDUs free lists only in
// clear).
#include "vaskor/factory.hpp"
#include "vaskor/list.h"
#include "vaskor/objectdesc.h"
#include "vaskor/quibAttr.h"
#include "vaskor/quibPDU.h"

namespace vaskor_factory {

namespace {

// Discards every element and empties the list.
void empty(quibList &l) {
  for (listPointer *p = l.head.next; p != &l.head; p = p->next) discard(static_cast<quibType *>(p->data));
  l.clear(0);
}

// Discards a held list with its elements and forgets it.
void drop(quibList *&l) {
  if (!l) return;
  empty(*l);
  delete l;
  l = nullptr;
}

void drop_pdu_lists(quibPDU *p) {
  if (quibRespPDU *r = dynamic_cast<quibRespPDU *>(p)) {
    drop(r->errors);
    if (quibGetRespPDU *g = dynamic_cast<quibGetRespPDU *>(r)) drop(g->attributes);
    if (quibSearchRespPDU *s = dynamic_cast<quibSearchRespPDU *>(r)) drop(s->found);
    if (quibDSsearchRespPDU *d = dynamic_cast<quibDSsearchRespPDU *>(r)) {
      drop(d->firstList);
      drop(d->secondList);
    }
  } else if (quibCreatePDU *c = dynamic_cast<quibCreatePDU *>(p)) {
    drop(c->attributes);
  } else if (quibGetPDU *g = dynamic_cast<quibGetPDU *>(p)) {
    drop(g->attributes);
  } else if (quibSearchPDU *s = dynamic_cast<quibSearchPDU *>(p)) {
    drop(s->filter);
  } else if (quibEventPDU *e = dynamic_cast<quibEventPDU *>(p)) {
    drop(e->arguments);
  } else if (quibActionPDU *a = dynamic_cast<quibActionPDU *>(p)) {
    drop(a->arguments);
  } else if (quibDSsearchPDU *d = dynamic_cast<quibDSsearchPDU *>(p)) {
    drop(d->firstList);
    drop(d->secondList);
  }
}

}  // namespace

void discard(quibType *v) {
  if (!v) return;
  if (quibList *l = dynamic_cast<quibList *>(v)) {
    empty(*l);
  } else if (quibPDU *p = dynamic_cast<quibPDU *>(v)) {
    drop_pdu_lists(p);
  } else if (quibAttribute *a = dynamic_cast<quibAttribute *>(v)) {
    if (!dynamic_cast<quibOmAttribute *>(a)) {
      discard(a->value);
      a->value = nullptr;
    }
  } else if (quibObject *o = dynamic_cast<quibObject *>(v)) {
    if (o->attributes) empty(*o->attributes);
  } else if (quibActionDesc *d = dynamic_cast<quibActionDesc *>(v)) {
    empty(d->arguments);
  } else if (quibEventDesc *e = dynamic_cast<quibEventDesc *>(v)) {
    empty(e->arguments);
  } else if (quibObjectDesc *od = dynamic_cast<quibObjectDesc *>(v)) {
    empty(od->attributes);
    empty(od->actions);
    empty(od->events);
  }
  delete v;
}

}  // namespace vaskor_factory
