// Internal: the class the value factory makes for each tag byte.
#ifndef VASKOR_FACTORY_HPP
#define VASKOR_FACTORY_HPP

#include "vaskor/type.h"

namespace vaskor_factory {

// A new default-constructed value of the tag's class (its quibType base),
// or null for a tag that names no class the factory makes, or when memory
// runs out.
quibType *make(unsigned char tag);

// Destroys a value that a failed decode left behind, with everything its
// decode gathered (list elements, a PDU's lists).  Null does nothing.
void discard(quibType *v);

// Destroys a copy that dup made of such a value: the same, except that the
// copies of PDUs whose dup shares lists are deleted without their lists.
void discard_copy(quibType *v);

}  // namespace vaskor_factory

#endif
