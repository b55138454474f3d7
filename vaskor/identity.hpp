// Internal: the principal cache shared by the query and event handlers.
#ifndef VASKOR_IDENTITY_HPP
#define VASKOR_IDENTITY_HPP

#include "vaskor/quibPDU.h"

namespace vaskor_identity {

// Makes `current` the principal of the effective user id: from `current`
// itself, from the cache, or by a lookup on th/fd whose success (also
// "no principal") is cached.  0, or the failed lookup's code.
int set_access(genericList &cache, idMap &current, quibTransactionHandler *th, int fd);

// Deletes the cache's idMap entries.
void clear_cache(genericList &cache);

// Moves the elements of `from` to the end of `to` (from ends empty).
void move_elements(quibList *from, quibList *to);

// When the answer has errors and the caller wants them: `errors` is
// cleared (elements destroyed) and receives them.
void hand_over_errors(quibList *answerErrors, quibList *errors);

}  // namespace vaskor_identity

#endif
