// quibObjectDesc: a class description (name, id, derivedFrom, attribute,
// action and event descriptions).
#include <new>

#include "vaskor/desc_support.hpp"
#include "vaskor/objectdesc.h"
#include "vaskor/pdu.hpp"

using namespace vaskor_pdu;

quibObjectDesc::quibObjectDesc() : quibType(quibTagObjectDesc) {}

quibObjectDesc::quibObjectDesc(quibString &n, quibOid &i, quibOid &from, quibList &attrs,
                               quibList &acts, quibList &evs)
    : quibType(quibTagObjectDesc) {
  name = n;
  id.set(i);
  derivedFrom.set(from);
  attributes = attrs;
  actions = acts;
  events = evs;
}

quibObjectDesc::~quibObjectDesc() {
  attributes.clear(0);
  actions.clear(0);
  events.clear(0);
}

unsigned int quibObjectDesc::encode(char *buf, unsigned int len) {
  unsigned used = quibType::encode(buf, len);
  if (!used || !put_part(name, buf, len, used) || !put_part(id, buf, len, used) ||
      !put_part(derivedFrom, buf, len, used) || !put_part(static_cast<quibType &>(attributes), buf, len, used) ||
      !put_part(static_cast<quibType &>(actions), buf, len, used) ||
      !put_part(static_cast<quibType &>(events), buf, len, used))
    return 0;
  return used;
}

unsigned int quibObjectDesc::decode(char *buf, unsigned int len) {
  unsigned used = quibType::decode(buf, len);
  if (!used || !get_part(name, buf, len, used) || !get_part(id, buf, len, used) ||
      !get_part(derivedFrom, buf, len, used) || !get_part(static_cast<quibType &>(attributes), buf, len, used) ||
      !get_part(static_cast<quibType &>(actions), buf, len, used) ||
      !get_part(static_cast<quibType &>(events), buf, len, used))
    return 0;
  return used;
}

char *quibObjectDesc::getString() {
  vaskor_text::TextBuffer t;
  vaskor_desc::line(t, "object ", name, " {\n");
  vaskor_desc::line(t, "\tid ", id, ";\n");
  vaskor_desc::line(t, "\tderivedFrom ", derivedFrom, ";\n");
  vaskor_desc::each(t, attributes);
  vaskor_desc::each(t, actions);
  vaskor_desc::each(t, events);
  t.append("};\n");
  return t.release();
}

quibType *quibObjectDesc::dup() {
  quibList none;
  quibObjectDesc *d = new (std::nothrow) quibObjectDesc(name, id, derivedFrom, none, none, none);
  if (!d) return nullptr;
  vaskor_desc::deep_copy(attributes, d->attributes);
  vaskor_desc::deep_copy(actions, d->actions);
  vaskor_desc::deep_copy(events, d->events);
  return d;
}
