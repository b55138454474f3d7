// quibActionDesc and quibEventDesc: actions and events of a class (name,
// id, argument descriptions).
#include <new>

#include "vaskor/desc_support.hpp"
#include "vaskor/objectdesc.h"
#include "vaskor/pdu.hpp"

using namespace vaskor_pdu;

namespace {

template <class D> unsigned encode_desc(D &d, char *buf, unsigned len) {
  unsigned used = d.quibType::encode(buf, len);
  if (!used || !put_part(d.name, buf, len, used) || !put_part(d.id, buf, len, used) ||
      !put_part(static_cast<quibType &>(d.arguments), buf, len, used))
    return 0;
  return used;
}

template <class D> unsigned decode_desc(D &d, char *buf, unsigned len) {
  unsigned used = d.quibType::decode(buf, len);
  if (!used || !get_part(d.name, buf, len, used) || !get_part(d.id, buf, len, used) ||
      !get_part(static_cast<quibType &>(d.arguments), buf, len, used))
    return 0;
  return used;
}

template <class D> char *desc_text(D &d, const char *keyword) {
  vaskor_text::TextBuffer t;
  t.append("\t");
  t.append(keyword);
  vaskor_desc::line(t, " ", d.name, " {\n");
  vaskor_desc::line(t, "\t\tid ", d.id, ";\n");
  vaskor_desc::each(t, d.arguments);
  t.append("\t};\n");
  return t.release();
}

}  // namespace

// ---- quibActionDesc ----
quibActionDesc::quibActionDesc() : quibType(quibTagActionDesc) {}

quibActionDesc::quibActionDesc(char *n, quibAid &i, quibList &args) : quibType(quibTagActionDesc) {
  name = n;
  id.set(i);
  arguments = args;
}

quibActionDesc::quibActionDesc(quibString &n, quibAid &i, quibList &args) : quibType(quibTagActionDesc) {
  name = n;
  id.set(i);
  arguments = args;
}

quibActionDesc::~quibActionDesc() { arguments.clear(0); }
unsigned int quibActionDesc::encode(char *buf, unsigned int len) { return encode_desc(*this, buf, len); }
unsigned int quibActionDesc::decode(char *buf, unsigned int len) { return decode_desc(*this, buf, len); }
char *quibActionDesc::getString() { return desc_text(*this, "action"); }

quibType *quibActionDesc::dup() {
  quibList none;
  quibActionDesc *d = new (std::nothrow) quibActionDesc(name, id, none);
  if (d) vaskor_desc::deep_copy(arguments, d->arguments);
  return d;
}

// ---- quibEventDesc ----
quibEventDesc::quibEventDesc() : quibType(quibTagEventDesc) {}

quibEventDesc::quibEventDesc(char *n, quibAid &i, quibList &args) : quibType(quibTagEventDesc) {
  name = n;
  id.set(i);
  arguments = args;
}

quibEventDesc::quibEventDesc(quibString &n, quibAid &i, quibList &args) : quibType(quibTagEventDesc) {
  name = n;
  id.set(i);
  arguments = args;
}

quibEventDesc::~quibEventDesc() { arguments.clear(0); }
unsigned int quibEventDesc::encode(char *buf, unsigned int len) { return encode_desc(*this, buf, len); }
unsigned int quibEventDesc::decode(char *buf, unsigned int len) { return decode_desc(*this, buf, len); }
char *quibEventDesc::getString() { return desc_text(*this, "event"); }

quibType *quibEventDesc::dup() {
  quibList none;
  quibEventDesc *d = new (std::nothrow) quibEventDesc(name, id, none);
  if (d) vaskor_desc::deep_copy(arguments, d->arguments);
  return d;
}
