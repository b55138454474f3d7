// KLListItem, KLList, KLListIterator: the intrusive list of the viewers.
#include "vistal/KLList.hpp"

KLListItem::~KLListItem() {
  if (list) list->remove(this);
}

KLList::~KLList() {
  KLListItem *i = head;
  while (i) {
    KLListItem *n = i->next;
    i->next = i->prev = nullptr;
    i->list = nullptr;
    i = n;
  }
}

void KLList::deleteAllItems() {
  while (head) delete head;  // each item's destructor unlinks it
}

KLListItem *KLList::append(KLListItem *item) {
  if (!item || item->list == this) return nullptr;
  if (item->list) item->list->remove(item);
  item->list = this;
  item->next = nullptr;
  item->prev = tail;
  if (tail)
    tail->next = item;
  else
    head = item;
  tail = item;
  return item;
}

KLListItem *KLList::remove(KLListItem *item) {
  if (!item || item->list != this) return nullptr;
  if (item->prev)
    item->prev->next = item->next;
  else
    head = item->next;
  if (item->next)
    item->next->prev = item->prev;
  else
    tail = item->prev;
  item->next = item->prev = nullptr;
  item->list = nullptr;
  return item;
}

int KLList::isMember(const KLListItem *item) const { return item && item->list == this ? 1 : 0; }

int KLList::getCount() const {
  int n = 0;
  for (KLListItem *i = head; i; i = i->next) ++n;
  return n;
}

void KLListIterator::reset() {
  current = nullptr;
  next = list ? list->head : nullptr;
  prev = list ? list->tail : nullptr;
}

KLListItem *KLListIterator::getNext() {
  current = next;
  if (current) {
    next = current->getNext();
    prev = current->getPrev();
  }
  return current;
}

KLListItem *KLListIterator::getPrev() {
  current = prev;
  if (current) {
    next = current->getNext();
    prev = current->getPrev();
  }
  return current;
}
