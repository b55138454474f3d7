// Internal helpers of the PDU codecs: one part at a time into or out of
// the rest of the buffer, held lists, and the " : "-joined text.
#ifndef VASKOR_PDU_HPP
#define VASKOR_PDU_HPP

#include "vaskor/list.h"
#include "vaskor/text_buffer.hpp"
#include "vaskor/type.h"

namespace vaskor_pdu {

// Encodes v into buf[used..len); false when it does not fit.
inline bool put_part(quibType &v, char *buf, unsigned len, unsigned &used) {
  unsigned n = v.encode(buf + used, len - used);
  used += n;
  return n != 0;
}

// Decodes v from buf[used..len); false on failure.
inline bool get_part(quibType &v, char *buf, unsigned len, unsigned &used) {
  unsigned n = v.decode(buf + used, len - used);
  used += n;
  return n != 0;
}

// The same for a held list (a missing list fails).
inline bool put_part(quibList *l, char *buf, unsigned len, unsigned &used) {
  return l && put_part(*static_cast<quibType *>(l), buf, len, used);
}

inline bool get_part(quibList *l, char *buf, unsigned len, unsigned &used) {
  return l && get_part(*static_cast<quibType *>(l), buf, len, used);
}

// Destroys a held list's elements and the list, and forgets it.
inline void free_list(quibList *&l) {
  if (!l) return;
  l->clear(1);
  delete l;
  l = nullptr;
}

// " : " and the value's text.
inline void field(vaskor_text::TextBuffer &t, quibType &v) {
  t.append(" : ");
  t.take(v.getString());
}

inline void field(vaskor_text::TextBuffer &t, quibList *l) {
  t.append(" : ");
  if (l) t.take(static_cast<quibType *>(l)->getString());
}

// A deep copy of a list (null for none or when memory runs out).
inline quibList *copy_list(quibList *l) {
  if (!l) return nullptr;
  return static_cast<quibList *>(static_cast<quibType *>(l)->dup());
}

}  // namespace vaskor_pdu

#endif
