// quibArgumentDesc: an argument of an action or event (name, type).
#include <new>

#include "vaskor/desc_support.hpp"
#include "vaskor/objectdesc.h"
#include "vaskor/pdu.hpp"

using namespace vaskor_pdu;

quibArgumentDesc::quibArgumentDesc() : quibType(quibTagArgumentDesc), type(0u) {}

quibArgumentDesc::quibArgumentDesc(char *n, unsigned int t) : quibType(quibTagArgumentDesc), type(t) {
  name = n;
}

quibArgumentDesc::quibArgumentDesc(quibString &n, quibUnsignedInt &t)
    : quibType(quibTagArgumentDesc), type(t.value) {
  name = n;
}

quibArgumentDesc::~quibArgumentDesc() {}

unsigned int quibArgumentDesc::encode(char *buf, unsigned int len) {
  unsigned used = quibType::encode(buf, len);
  if (!used || !put_part(name, buf, len, used) || !put_part(type, buf, len, used)) return 0;
  return used;
}

unsigned int quibArgumentDesc::decode(char *buf, unsigned int len) {
  unsigned used = quibType::decode(buf, len);
  if (!used || !get_part(name, buf, len, used) || !get_part(type, buf, len, used)) return 0;
  return used;
}

char *quibArgumentDesc::getString() {
  vaskor_text::TextBuffer t;
  vaskor_desc::line(t, "\t\targument ", name, " {\n");
  vaskor_desc::line(t, "\t\t\ttype ", type, ";\n");
  t.append("\t\t};\n");
  return t.release();
}

quibType *quibArgumentDesc::dup() { return new (std::nothrow) quibArgumentDesc(name, type); }
