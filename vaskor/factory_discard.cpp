// vaskor_factory::discard and discard_copy (internal): dispose of a decoded
// value, or of a copy of one, with everything its decode or dup created,
// whatever the class's own ownership rule (descriptions do not own their
// list elements, PDUs free their lists only in clear).
#include "vaskor/factory.hpp"
#include "vaskor/list.h"
#include "vaskor/objectdesc.h"
#include "vaskor/quibAttr.h"
#include "vaskor/quibPDU.h"

namespace vaskor_factory {

namespace {

void teardown(quibType *v, bool copy);

// Tears down every element and empties the list.
void empty(quibList &l, bool copy) {
  for (listPointer *p = l.head.next; p != &l.head; p = p->next)
    teardown(static_cast<quibType *>(p->data), copy);
  l.clear(0);
}

// Tears down a held list with its elements and forgets it.
void drop(quibList *&l, bool copy) {
  if (!l) return;
  empty(*l, copy);
  delete l;
  l = nullptr;
}

// The copies (dup) of all PDUs but these share their source's lists.
bool copy_shares_lists(quibPDU *p) {
  return !(dynamic_cast<quibGetRespPDU *>(p) || dynamic_cast<quibSetRespPDU *>(p) ||
           dynamic_cast<quibSearchRespPDU *>(p) || dynamic_cast<quibDSsearchRespPDU *>(p));
}

void drop_pdu_lists(quibPDU *p, bool c) {
  if (quibRespPDU *r = dynamic_cast<quibRespPDU *>(p)) {
    drop(r->errors, c);
    if (quibGetRespPDU *g = dynamic_cast<quibGetRespPDU *>(r)) drop(g->attributes, c);
    if (quibSearchRespPDU *s = dynamic_cast<quibSearchRespPDU *>(r)) drop(s->found, c);
    if (quibDSsearchRespPDU *d = dynamic_cast<quibDSsearchRespPDU *>(r)) {
      drop(d->firstList, c);
      drop(d->secondList, c);
    }
  } else if (quibCreatePDU *cr = dynamic_cast<quibCreatePDU *>(p)) {
    drop(cr->attributes, c);
  } else if (quibGetPDU *g = dynamic_cast<quibGetPDU *>(p)) {
    drop(g->attributes, c);
  } else if (quibSearchPDU *s = dynamic_cast<quibSearchPDU *>(p)) {
    drop(s->filter, c);
  } else if (quibEventPDU *e = dynamic_cast<quibEventPDU *>(p)) {
    drop(e->arguments, c);
  } else if (quibActionPDU *a = dynamic_cast<quibActionPDU *>(p)) {
    drop(a->arguments, c);
  } else if (quibDSsearchPDU *d = dynamic_cast<quibDSsearchPDU *>(p)) {
    drop(d->firstList, c);
    drop(d->secondList, c);
  }
}

void teardown(quibType *v, bool copy) {
  if (!v) return;
  if (quibList *l = dynamic_cast<quibList *>(v)) {
    empty(*l, copy);
  } else if (quibPDU *p = dynamic_cast<quibPDU *>(v)) {
    if (!copy || !copy_shares_lists(p)) drop_pdu_lists(p, copy);
  } else if (quibAttribute *a = dynamic_cast<quibAttribute *>(v)) {
    if (!dynamic_cast<quibOmAttribute *>(a)) {
      teardown(a->value, copy);
      a->value = nullptr;
    }
  } else if (quibObject *o = dynamic_cast<quibObject *>(v)) {
    if (o->attributes) empty(*o->attributes, copy);
  } else if (quibActionDesc *d = dynamic_cast<quibActionDesc *>(v)) {
    empty(d->arguments, copy);
  } else if (quibEventDesc *e = dynamic_cast<quibEventDesc *>(v)) {
    empty(e->arguments, copy);
  } else if (quibObjectDesc *od = dynamic_cast<quibObjectDesc *>(v)) {
    empty(od->attributes, copy);
    empty(od->actions, copy);
    empty(od->events, copy);
  } else if (quibAttributeDesc *ad = dynamic_cast<quibAttributeDesc *>(v)) {
    teardown(ad->defval, copy);
    ad->defval = nullptr;
  }
  delete v;
}

}  // namespace

void discard(quibType *v) { teardown(v, false); }

void discard_copy(quibType *v) { teardown(v, true); }

}  // namespace vaskor_factory
