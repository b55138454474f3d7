// timeoutList: a delta list of expiry times, the pending list of the
// transaction handler.  Each node keeps the seconds from the expiry of the
// node before it (the first node: from the list's last tick), so a tick
// touches only the first node.
#ifndef VASKOR_TIMELIST_H
#define VASKOR_TIMELIST_H

#include "vaskor/vaskor_api.h"

// One node of a timeoutList (circular, doubly linked; the head is the
// list's own node).
struct timeoutListPointer {
  timeoutListPointer *next;
  timeoutListPointer *prev;
  // First node: seconds from the last tick to its expiry (0 or less:
  // expired); any other node: seconds after the expiry of the node before.
  long seconds;
  // The caller's item; the list never frees it except in clear(non-zero).
  void *item;
};

class VASKOR_API timeoutList {
public:
  // Head of the ring; carries no time and no item.
  timeoutListPointer head;
  // Seconds since the epoch at the last tick (construction time at first).
  long lastTick;
  // Number of items.
  unsigned int count;
  // The node last found by index (cursorNode null when not valid).
  unsigned int cursorIndex;
  timeoutListPointer *cursorNode;

  // An empty list; lastTick is now.
  timeoutList();
  // Frees the nodes, never the items.
  ~timeoutList();

  // Adds an item that expires `seconds` from now; items with equal expiry
  // keep their insertion order.  Null when memory runs out.
  timeoutListPointer *insert(long seconds, void *item);
  // Brings the first node up to date; `remaining` (when given and the list
  // is not empty) receives its seconds left.  1 when it has expired.
  int tick(long *remaining);
  // Takes out the first item (null when empty); the next keeps its expiry.
  void *pop();
  // The node at position i (0: the earliest expiry).  i must be below
  // count: a larger index stops the process ("i < count").
  timeoutListPointer *index(unsigned int i);
  // Takes out the node at position i; the item is not freed.
  void remove(unsigned int i);
  // Takes out every node holding `item`.
  void remove(void *item);
  // Takes out every node; with deleteItems non-zero each item is released
  // with operator delete as well (items must be plain records allocated
  // with new).
  void clear(unsigned int deleteItems);
};

#endif
