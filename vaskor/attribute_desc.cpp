// quibAttributeDesc: an attribute of a class (name, id, type, default,
// access, storage, requiredOnCreate).
#include <new>

#include "vaskor/desc_support.hpp"
#include "vaskor/factory.hpp"
#include "vaskor/objectdesc.h"
#include "vaskor/pdu.hpp"

using namespace vaskor_pdu;

namespace {
quibType *default_of(quibType *v) {
  quibType *d = v ? v->dup() : nullptr;
  return d ? d : new (std::nothrow) quibType();
}
}  // namespace

quibAttributeDesc::quibAttributeDesc()
    : quibType(quibTagAttributeDesc), type(0u), defval(new (std::nothrow) quibType()), access(0u),
      storage(0u), requiredOnCreate(0u) {}

quibAttributeDesc::quibAttributeDesc(char *n, quibAid &i, unsigned int t, quibType *d, unsigned int a,
                                     unsigned int s, unsigned int r)
    : quibType(quibTagAttributeDesc), type(t), defval(default_of(d)), access(a), storage(s),
      requiredOnCreate(r) {
  name = n;
  id.set(i);
}

quibAttributeDesc::quibAttributeDesc(quibString &n, quibAid &i, quibUnsignedInt &t, quibType &d,
                                     quibUnsignedInt &a, quibUnsignedInt &s, quibBool &r)
    : quibType(quibTagAttributeDesc), type(t.value), defval(default_of(&d)), access(a.value),
      storage(s.value), requiredOnCreate(r.value) {
  name = n;
  id.set(i);
}

quibAttributeDesc::~quibAttributeDesc() { vaskor_factory::discard(defval); }

unsigned int quibAttributeDesc::encode(char *buf, unsigned int len) {
  unsigned used = quibType::encode(buf, len);
  if (!used || !defval || !put_part(name, buf, len, used) || !put_part(id, buf, len, used) ||
      !put_part(type, buf, len, used) || !put_part(*defval, buf, len, used) ||
      !put_part(access, buf, len, used) || !put_part(storage, buf, len, used) ||
      !put_part(requiredOnCreate, buf, len, used))
    return 0;
  return used;
}

unsigned int quibAttributeDesc::decode(char *buf, unsigned int len) {
  unsigned used = quibType::decode(buf, len);
  if (!used || !get_part(name, buf, len, used) || !get_part(id, buf, len, used) ||
      !get_part(type, buf, len, used))
    return 0;
  quibType *d = nullptr;
  unsigned n = used < len ? quibType::decodeCreate(buf + used, len - used, &d) : 0;
  if (!n) {
    vaskor_factory::discard(d);
    return 0;
  }
  vaskor_factory::discard(defval);
  defval = d;
  used += n;
  if (!get_part(access, buf, len, used) || !get_part(storage, buf, len, used) ||
      !get_part(requiredOnCreate, buf, len, used))
    return 0;
  return used;
}

char *quibAttributeDesc::getString() {
  vaskor_text::TextBuffer t;
  vaskor_desc::line(t, "\tattribute ", name, " {\n");
  vaskor_desc::line(t, "\t\tid ", id, ";\n");
  vaskor_desc::line(t, "\t\ttype ", type, ";\n");
  t.append("\t\tdefval ");
  if (defval) t.take(defval->getString());
  t.append(";\n");
  vaskor_desc::line(t, "\t\taccess ", access, ";\n");
  vaskor_desc::line(t, "\t\tstorage ", storage, ";\n");
  vaskor_desc::line(t, "\t\trequiredOnCreate ", requiredOnCreate, ";\n");
  t.append("\t};\n");
  return t.release();
}

quibType *quibAttributeDesc::dup() {
  quibType empty;
  return new (std::nothrow)
      quibAttributeDesc(name, id, type, defval ? *defval : empty, access, storage, requiredOnCreate);
}
