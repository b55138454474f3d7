// libmirelle: the growable list of known desks.
#ifndef MIRELLE_DESKS_DESKLIST_H
#define MIRELLE_DESKS_DESKLIST_H

#include "mirelle/desks/DeskInfoClass.h"
#include "mirelle/mirelle_api.h"

// A growable array of DeskInfoClass pointers.  removeAll deletes the
// elements; remove hands the removed element back to the caller; the
// destructor frees only the array (elements still listed are the owner's).
// The array doubles when an add finds it full; a list of capacity 0 never
// grows and rejects every add.
class MIRELLE_API DeskList {
public:
  // A zero-filled array of capacity cells, count 0.
  explicit DeskList(unsigned int capacity);

  // Stores desk at the end, growing first when full; false when the list
  // has capacity 0 or cannot grow.
  virtual bool add(DeskInfoClass *desk);
  // Deletes every element; count 0.  Always true.
  virtual bool removeAll();

  // Takes the element at index out of the list (later ones move down) and
  // returns it, not deleted; null for an index (taken as unsigned) not
  // below the count.
  DeskInfoClass *remove(int index);
  // Index of the first element whose desk id is id, -1 when none.
  int search(unsigned long id);
  // Doubles the capacity; false when it is 0 or the array cannot grow.
  bool growCells();

  // Frees the array only.
  virtual ~DeskList();

  DeskList(const DeskList &) = delete;
  DeskList &operator=(const DeskList &) = delete;

  DeskInfoClass **cells;
  unsigned int count;
  unsigned int capacity;
};

#endif
