// Value lists: genericList, a doubly linked list of untyped element
// pointers with an index cursor, and quibList, the list of typed values
// that is itself a value (tag 0x80).
//
// Ownership: a list's destructor and clear(0) free only the nodes;
// clear(1) also destroys the elements (a quibList destroys nested lists'
// elements too).  Lists made by decode and dup hold new heap values that
// belong to whoever owns the list.
#ifndef VASKOR_LIST_H
#define VASKOR_LIST_H

#include "vaskor/type.h"
#include "vaskor/vaskor_api.h"

// One node of a genericList.
struct listPointer {
  listPointer *next;
  listPointer *prev;
  // The element.
  void *data;
};

// Doubly linked list of untyped element pointers.  Positions count from 0;
// index keeps a cursor so that visiting the positions in order costs one
// step per call.  Adding or removing a node drops the cursor.
class VASKOR_API genericList {
public:
  // The sentinel: next is the first node, prev the last, both the head
  // itself when the list is empty.
  listPointer head;
  // The number of elements.
  unsigned int count;
  // The cursor node's position (meaningful only while cursor is not null).
  unsigned int cursorIndex;
  // The node index reached last, or null.
  listPointer *cursor;

  // An empty list without cursor.
  genericList();
  // clear(0): frees the nodes, not the elements.
  ~genericList();

  // Adds element after the last node.
  void append(void *element);
  // Puts element at position i (the elements from there move up by one);
  // a position at or beyond count appends.
  void insert(unsigned int i, void *element);
  // Unlinks the node at position i (i must be below count); the element is
  // not touched.
  void remove(unsigned int i);
  // Unlinks the first node holding this very pointer, if any.
  void remove(void *element);
  // The first node holding this very pointer, or null.
  listPointer *search(void *element);
  // The node at position i (its data is the element).  i at or beyond
  // count stops the process (assertion "i < count").
  listPointer *index(unsigned int i);
  // Takes every node off; when dispose is not 0, each non-null element is
  // first passed to destroy.
  void clear(unsigned int dispose);
  // Empties this list, then appends the other's element pointers (the
  // elements are shared, not copied).
  genericList &operator=(genericList &other);
  // Disposes of one element: the base releases it as raw memory (free),
  // running no destructor.
  virtual void destroy(void *element);
};

// The list of typed values (tag 0x80): the element count as a whole
// unsigned integer encoding, then each element's own encoding.  Elements
// are quibType pointers; a nested list is held by its quibType base.
class VASKOR_API quibList : public genericList, public quibType {
public:
  // An empty list with tag 0x80.
  quibList();
  // clear(0): frees the nodes, not the elements.
  ~quibList();

  // Deletes a quibType element; a nested quibList is first emptied with
  // clear(1).
  void destroy(void *element);
  // 1 for a value that is not a list; shorter is less, longer greater;
  // else the first non-zero comparison of elements at the same position.
  int compare(quibType &other);
  // The base test (same tag, elements comparing 0), then operator==(quibList&).
  int operator==(quibType &other);
  // Equal counts and the very same element objects at each position.
  int operator==(quibList &other);
  // Tag, count, elements; 0 when the count or any element does not fit.
  unsigned int encode(char *buf, unsigned int len);
  // Reads the count and the elements (through decodeCreate) and appends
  // them after what the list held; 0 on a short or malformed count or
  // element, with the elements read so far left in the list.
  unsigned int decode(char *buf, unsigned int len);
  // The elements' texts joined by ", " (no separator while the text so far
  // is empty).
  char *getString();
  // A deep copy (dup of each element); the new list's quibType base.
  quibType *dup();
};

#endif
