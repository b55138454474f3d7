// KLCollectable, KLCollection, KLListItem, KLList, KLListIterator: the small
// intrusive doubly linked list that holds the viewers.  An item is in at
// most one list at a time; its destructor takes it out of that list.
#ifndef VISTAL_KLLIST_HPP
#define VISTAL_KLLIST_HPP

class KLCollectable {
public:
  virtual ~KLCollectable() = default;
};

class KLCollection {
public:
  virtual ~KLCollection() = default;
};

class KLList;

class KLListItem : public KLCollectable {
public:
  KLListItem() = default;
  // Removes the item from its list.
  ~KLListItem() override;
  KLListItem(const KLListItem &) = delete;
  KLListItem &operator=(const KLListItem &) = delete;

  KLListItem *getNext() const { return next; }
  KLListItem *getPrev() const { return prev; }
  KLList *getList() const { return list; }

private:
  friend class KLList;
  KLListItem *next = nullptr;
  KLListItem *prev = nullptr;
  KLList *list = nullptr;
};

class KLList : public KLCollection {
public:
  KLList() = default;
  // Unlinks the items left (without destroying them).
  ~KLList() override;
  KLList(const KLList &) = delete;
  KLList &operator=(const KLList &) = delete;

  // Destroys every item (virtual destructor), from the head on.
  virtual void deleteAllItems();
  // Appends item as the new tail; null when item is null or already in this
  // list.  An item still in a different list is first taken out of it.
  KLListItem *append(KLListItem *item);
  // Unlinks item; null when it is not in this list.
  KLListItem *remove(KLListItem *item);
  int isMember(const KLListItem *item) const;
  int getCount() const;
  KLListItem *getHead() const { return head; }
  KLListItem *getTail() const { return tail; }

private:
  friend class KLListIterator;
  KLListItem *head = nullptr;
  KLListItem *tail = nullptr;
};

class KLListIterator {
public:
  explicit KLListIterator(KLList *l) : list(l) { reset(); }
  // No current item; the next one is the head.
  void reset();
  // The item at next, made current; null at the end.
  KLListItem *getNext();
  // The same towards the head, from prev.
  KLListItem *getPrev();
  KLListItem *getCurrent() const { return current; }

private:
  KLList *list;
  KLListItem *current = nullptr;
  KLListItem *next = nullptr;
  KLListItem *prev = nullptr;
};

#endif
