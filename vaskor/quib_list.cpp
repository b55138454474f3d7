// quibList: the list of typed values (tag 0x80) and its wire form.
#include <new>

#include "vaskor/codec.hpp"
#include "vaskor/factory.hpp"
#include "vaskor/list.h"
#include "vaskor/text_buffer.hpp"

quibList::quibList() : genericList(), quibType(quibTagList) {}
quibList::~quibList() { clear(0); }

void quibList::destroy(void *element) {
  quibType *v = static_cast<quibType *>(element);
  // The tag alone does not prove a list: any value may carry the byte
  // 0x80 after a decode, so the class is checked too.
  if (v->tag == quibTagList) {
    if (quibList *l = dynamic_cast<quibList *>(v)) l->clear(1);
  }
  delete v;
}

int quibList::compare(quibType &other) {
  quibList *o = vaskor_codec::same_kind<quibList>(*this, other);
  if (!o) return 1;
  if (count != o->count) return count < o->count ? -1 : 1;
  listPointer *a = head.next, *b = o->head.next;
  for (; a != &head && b != &o->head; a = a->next, b = b->next) {
    int r = static_cast<quibType *>(a->data)->compare(*static_cast<quibType *>(b->data));
    if (r) return r;
  }
  return 0;
}

int quibList::operator==(quibType &other) {
  if (!quibType::operator==(other)) return 0;
  quibList *o = vaskor_codec::same_kind<quibList>(*this, other);
  return o && *this == *o;
}

int quibList::operator==(quibList &other) {
  if (count != other.count) return 0;
  listPointer *a = head.next, *b = other.head.next;
  for (; a != &head && b != &other.head; a = a->next, b = b->next)
    if (a->data != b->data) return 0;
  return 1;
}

unsigned int quibList::encode(char *buf, unsigned int len) {
  if (len < 1) return 0;
  buf[0] = static_cast<char>(tag);
  unsigned used = 1;
  quibUnsignedInt n(count);
  unsigned k = n.encode(buf + used, len - used);
  if (!k) return 0;
  used += k;
  for (listPointer *p = head.next; p != &head; p = p->next) {
    k = static_cast<quibType *>(p->data)->encode(buf + used, len - used);
    if (!k) return 0;
    used += k;
  }
  return used;
}

unsigned int quibList::decode(char *buf, unsigned int len) {
  if (len < 1) return 0;
  tag = static_cast<unsigned char>(buf[0]);
  unsigned used = 1;
  quibUnsignedInt n;
  unsigned k = n.decode(buf + used, len - used);
  if (!k) return 0;
  used += k;
  for (uint32_t i = 0; i < n.value; ++i) {
    quibType *v = nullptr;
    k = quibType::decodeCreate(buf + used, len - used, &v);
    if (!k) {
      vaskor_factory::discard(v);
      return 0;
    }
    append(v);
    used += k;
  }
  return used;
}

char *quibList::getString() {
  vaskor_text::TextBuffer t;
  for (listPointer *p = head.next; p != &head; p = p->next) {
    char *s = static_cast<quibType *>(p->data)->getString();
    if (t.size() && s) t.append(", ");
    t.take(s);
  }
  return t.release();
}

quibType *quibList::dup() {
  quibList *l = new (std::nothrow) quibList();
  if (!l) return nullptr;
  for (listPointer *p = head.next; p != &head; p = p->next) {
    quibType *v = static_cast<quibType *>(p->data)->dup();
    if (v) l->append(v);
  }
  return static_cast<quibType *>(l);
}
