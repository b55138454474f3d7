// Internal helpers of the schema descriptions: text lines and list copies.
#ifndef VASKOR_DESC_SUPPORT_HPP
#define VASKOR_DESC_SUPPORT_HPP

#include "vaskor/list.h"
#include "vaskor/text_buffer.hpp"

namespace vaskor_desc {

// prefix, the value's text, suffix.
inline void line(vaskor_text::TextBuffer &t, const char *prefix, quibType &v, const char *suffix) {
  t.append(prefix);
  t.take(v.getString());
  t.append(suffix);
}

// Each element's text in list order.
inline void each(vaskor_text::TextBuffer &t, quibList &l) {
  for (listPointer *p = l.head.next; p != &l.head; p = p->next)
    t.take(static_cast<quibType *>(p->data)->getString());
}

// Appends to into new copies of from's elements (the list's dup; the
// temporary list that carried them is deleted without its elements).
inline void deep_copy(quibList &from, quibList &into) {
  quibType *copy = static_cast<quibType &>(from).dup();
  quibList *l = static_cast<quibList *>(copy);
  if (!l) return;
  for (listPointer *p = l->head.next; p != &l->head; p = p->next) into.append(p->data);
  delete l;
}

}  // namespace vaskor_desc

#endif
