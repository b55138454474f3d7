// vaskor_attr (internal): attribute wire form and text.
#include "vaskor/attr_codec.hpp"

#include "vaskor/factory.hpp"
#include "vaskor/text_buffer.hpp"

namespace vaskor_attr {

namespace {
constexpr size_t kTextLimit = 1023;
}  // namespace

void destroy_value(quibType *v) {
  if (!v) return;
  if (v->tag == quibTagList) {
    if (quibList *l = dynamic_cast<quibList *>(v)) l->clear(1);
  }
  delete v;
}

unsigned encode(quibAttribute &a, quibChar *op, char *buf, unsigned len) {
  unsigned used = a.quibType::encode(buf, len);
  if (!used) return 0;
  unsigned n = a.aid.encode(buf + used, len - used);
  if (!n) return 0;
  used += n;
  if (len - used < 1) return 0;
  if (a.value) {
    buf[used++] = 1;
    n = a.value->encode(buf + used, len - used);
    if (!n) return 0;
    used += n;
  } else {
    buf[used++] = 0;
  }
  if (op) {
    n = op->encode(buf + used, len - used);
    if (!n) return 0;
    used += n;
  }
  return used;
}

unsigned decode(quibAttribute &a, quibChar *op, bool owns, char *buf, unsigned len) {
  unsigned used = a.quibType::decode(buf, len);
  if (!used) return 0;
  unsigned n = a.aid.decode(buf + used, len - used);
  if (!n) return 0;
  used += n;
  // The presence byte, and for the operator forms the whole operator too.
  if (len - used < (op ? 3u : 1u)) return 0;
  char present = buf[used++];
  quibType *v = nullptr;
  if (present) {
    n = quibType::decodeCreate(buf + used, len - used, &v);
    if (!n) {
      vaskor_factory::discard(v);
      return 0;
    }
    used += n;
  }
  if (owns && a.value != v) destroy_value(a.value);
  a.value = v;
  if (op) {
    n = op->decode(buf + used, len - used);
    if (!n) return 0;
    used += n;
  }
  return used;
}

char *text(quibAttribute &a, quibChar *op) {
  vaskor_text::TextBuffer t;
  t.take(a.aid.getString());
  t.append(" = ");
  if (a.value) t.take(a.value->getString());
  t.truncate(kTextLimit);
  if (op) {
    t.appendf(" op = %u", static_cast<unsigned>(static_cast<unsigned char>(op->value)));
    t.truncate(kTextLimit);
  }
  return t.release();
}

}  // namespace vaskor_attr
