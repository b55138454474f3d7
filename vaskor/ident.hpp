// Internal: the dotted-text parser and the wire body shared by the
// identifier classes quibOid and quibAid.
#ifndef VASKOR_IDENT_HPP
#define VASKOR_IDENT_HPP

#include <stdint.h>

namespace vaskor_ident {

// Parses text (cut to maxText characters) into up to maxParts components.
// 1 when it holds two to maxParts numbers (the rest of out set to 0),
// else 0 with out untouched.
int parse(const char *text, unsigned maxText, unsigned maxParts, uint32_t *out);

// Encodes tag, flag and (when set) the components; room asked for is
// 1 + 1 + 5 * parts.
unsigned encode(unsigned char tag, uint32_t isSet, const uint32_t *c, unsigned parts, char *buf,
                unsigned len);

// Decodes tag, flag and (for a non-zero flag) the components.  The tag is
// taken over; *isSet and c change only on success (an unset identifier
// keeps its components).
unsigned decode(unsigned char *tag, uint32_t *isSet, uint32_t *c, unsigned parts, char *buf,
                unsigned len);

// Three-way comparison of flags, then components.
int compare(uint32_t aSet, const uint32_t *a, uint32_t bSet, const uint32_t *b, unsigned parts);

}  // namespace vaskor_ident

#endif
