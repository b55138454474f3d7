// Internal: the wire form and text shared by the four attribute classes.
#ifndef VASKOR_ATTR_CODEC_HPP
#define VASKOR_ATTR_CODEC_HPP

#include "vaskor/quibAttr.h"

namespace vaskor_attr {

// Destroys an owned value (a list with its elements).
void destroy_value(quibType *v);

// Tag, identifier, presence byte and value; then op when op is not null.
unsigned encode(quibAttribute &a, quibChar *op, char *buf, unsigned len);
// The same in reverse.  owns: the old value is destroyed when replaced.
unsigned decode(quibAttribute &a, quibChar *op, bool owns, char *buf, unsigned len);
// "aid = value" (cut to 1023), then " op = n" when op is not null (the
// whole cut to 1023 again).
char *text(quibAttribute &a, quibChar *op);

// The operator byte of an int argument: its low 8 bits.
inline signed char op_byte(int op) {
  return static_cast<signed char>(static_cast<unsigned char>(op & 0xff));
}

}  // namespace vaskor_attr

#endif
