// libmirelle: the growable list of queued text requests.
#ifndef MIRELLE_DESKS_EVENTLIST_H
#define MIRELLE_DESKS_EVENTLIST_H

#include "mirelle/desks/EventInfo.h"
#include "mirelle/mirelle_api.h"

// A growable array of EventInfo pointers that owns its elements: replace,
// remove, removeAll and the destructor delete the elements they drop.  The
// array doubles when an append finds it full; a list made with capacity 0
// (or whose first array could not be made) never grows and rejects every
// append.
class MIRELLE_API EventList {
public:
  // A zero-filled array of capacity cells, count 0.
  explicit EventList(unsigned int capacity);

  // Stores info at the end, growing first when full; false when the list
  // has capacity 0 or cannot grow (info is then not taken).
  virtual bool append(EventInfo *info);
  // Deletes the element at index and stores info there; false when the
  // capacity is 0 or index is not below the count.
  virtual bool replace(int index, EventInfo *info);
  // Deletes every element; count 0.  Always true.
  virtual bool removeAll();
  // Deletes the element at index and moves the later ones down; false for
  // an index (taken as unsigned) not below the count.
  virtual bool remove(int index);

  // Doubles the capacity; false when it is 0 or the array cannot grow (the
  // list then keeps its old array).
  bool growCells();

  // Deletes the remaining elements and the array.
  virtual ~EventList();

  EventList(const EventList &) = delete;
  EventList &operator=(const EventList &) = delete;

  EventInfo **cells;
  unsigned int count;
  unsigned int capacity;
};

#endif
