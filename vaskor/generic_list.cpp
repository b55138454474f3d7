// genericList: doubly linked element list with the index cursor.
#include <new>
#include <stdio.h>
#include <stdlib.h>

#include "vaskor/list.h"
#include "vaskor/list_internal.hpp"

namespace {
thread_local unsigned long long indexSteps = 0;
}  // namespace

namespace vaskor_list {
unsigned long long index_steps() { return indexSteps; }
}  // namespace vaskor_list

genericList::genericList() : count(0), cursorIndex(0), cursor(nullptr) {
  head.next = &head;
  head.prev = &head;
  head.data = nullptr;
}

genericList::~genericList() { clear(0); }

void genericList::append(void *element) {
  listPointer *n = new (std::nothrow) listPointer;
  if (!n) return;
  n->data = element;
  n->prev = head.prev;
  n->next = &head;
  head.prev->next = n;
  head.prev = n;
  ++count;
  cursor = nullptr;
}

void genericList::insert(unsigned int i, void *element) {
  if (i >= count) {
    append(element);
    return;
  }
  listPointer *at = index(i);
  listPointer *n = new (std::nothrow) listPointer;
  if (!n) return;
  n->data = element;
  n->next = at;
  n->prev = at->prev;
  at->prev->next = n;
  at->prev = n;
  ++count;
  cursor = nullptr;
}

static void unlink(genericList &l, listPointer *n) {
  n->prev->next = n->next;
  n->next->prev = n->prev;
  delete n;
  --l.count;
  l.cursor = nullptr;
}

void genericList::remove(unsigned int i) { unlink(*this, index(i)); }

void genericList::remove(void *element) {
  listPointer *n = search(element);
  if (n) unlink(*this, n);
}

listPointer *genericList::search(void *element) {
  for (listPointer *n = head.next; n != &head; n = n->next)
    if (n->data == element) return n;
  return nullptr;
}

listPointer *genericList::index(unsigned int i) {
  if (i >= count) {
    // Always on, also in release builds: a position past the end is a
    // caller error that no result can express.
    fprintf(stderr, "genericList::index: Assertion `i < count' failed.\n");
    fflush(stderr);
    abort();
  }
  if (cursor) {
    if (i == cursorIndex) return cursor;
    if (i == cursorIndex + 1) {
      cursor = cursor->next;
      ++indexSteps;
      cursorIndex = i;
      return cursor;
    }
  }
  listPointer *n;
  if (i == 0) {
    n = head.next;
  } else if (i == count - 1) {
    n = head.prev;
  } else if (cursor && i > cursorIndex) {
    n = cursor;
    for (unsigned k = cursorIndex; k < i; ++k, ++indexSteps) n = n->next;
  } else if (cursor && cursorIndex - i <= i) {
    n = cursor;
    for (unsigned k = cursorIndex; k > i; --k, ++indexSteps) n = n->prev;
  } else {
    n = head.next;
    for (unsigned k = 0; k < i; ++k, ++indexSteps) n = n->next;
  }
  cursor = n;
  cursorIndex = i;
  return n;
}

void genericList::clear(unsigned int dispose) {
  while (head.next != &head) {
    listPointer *n = head.next;
    head.next = n->next;
    n->next->prev = &head;
    if (dispose && n->data) destroy(n->data);
    delete n;
  }
  head.next = &head;
  head.prev = &head;
  count = 0;
  cursor = nullptr;
}

genericList &genericList::operator=(genericList &other) {
  if (&other == this) return *this;
  if (count) clear(0);
  for (listPointer *n = other.head.next; n != &other.head; n = n->next) append(n->data);
  return *this;
}

void genericList::destroy(void *element) { free(element); }
