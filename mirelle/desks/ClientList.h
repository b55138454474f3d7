// libmirelle: the growable list of tracked client windows.
#ifndef MIRELLE_DESKS_CLIENTLIST_H
#define MIRELLE_DESKS_CLIENTLIST_H

#include "mirelle/mirelle_api.h"

class DeskClient;

// A growable array of DeskClient pointers that owns none of them: nothing
// here deletes an element, the destructor frees only the array.  The array
// doubles when an add finds it full; a list of capacity 0 never grows and
// rejects every add.
class MIRELLE_API ClientList {
public:
  // A zero-filled array of capacity cells, count 0.
  explicit ClientList(unsigned int capacity);

  // Stores client at the end, growing first when full; false when the
  // list has capacity 0 or cannot grow.
  virtual bool add(DeskClient *client);
  // Forgets every element (none is deleted); count 0.  Always true.
  virtual bool removeAll();
  // Forgets the element at index (not deleted), moving the later ones
  // down; false for an index (taken as unsigned) not below the count.
  virtual bool remove(int index);

  // Doubles the capacity; false when it is 0 or the array cannot grow.
  bool growCells();

  // Frees the array only.
  virtual ~ClientList();

  ClientList(const ClientList &) = delete;
  ClientList &operator=(const ClientList &) = delete;

  DeskClient **cells;
  unsigned int count;
  unsigned int capacity;
};

#endif
