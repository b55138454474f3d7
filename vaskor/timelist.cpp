// timeoutList: the delta list of expiry times.
#include <new>
#include <stdio.h>
#include <stdlib.h>

#include "platform/clock/clock.hpp"
#include "vaskor/timelist.h"

namespace {

void unlink(timeoutList &l, timeoutListPointer *n) {
  // The node's time carries over to the next one, which keeps its expiry.
  if (n->next != &l.head) n->next->seconds += n->seconds;
  n->prev->next = n->next;
  n->next->prev = n->prev;
  delete n;
  --l.count;
  l.cursorNode = nullptr;
}

}  // namespace

timeoutList::timeoutList()
    : lastTick(platform_clock::now()), count(0), cursorIndex(0), cursorNode(nullptr) {
  head.next = &head;
  head.prev = &head;
  head.seconds = 0;
  head.item = nullptr;
}

timeoutList::~timeoutList() { clear(0); }

timeoutListPointer *timeoutList::insert(long seconds, void *item) {
  tick(nullptr);
  timeoutListPointer *n = new (std::nothrow) timeoutListPointer;
  if (!n) return nullptr;
  long sum = 0;
  timeoutListPointer *at = head.next;
  while (at != &head && sum + at->seconds <= seconds) {
    sum += at->seconds;
    at = at->next;
  }
  n->seconds = seconds - sum;
  n->item = item;
  if (at != &head) at->seconds -= n->seconds;
  n->next = at;
  n->prev = at->prev;
  at->prev->next = n;
  at->prev = n;
  ++count;
  cursorNode = nullptr;
  return n;
}

int timeoutList::tick(long *remaining) {
  long now = platform_clock::now();
  if (count == 0) {
    lastTick = now;
    return 0;
  }
  head.next->seconds -= now - lastTick;
  lastTick = now;
  if (remaining) *remaining = head.next->seconds;
  return head.next->seconds <= 0 ? 1 : 0;
}

void *timeoutList::pop() {
  if (count == 0) return nullptr;
  void *item = head.next->item;
  unlink(*this, head.next);
  return item;
}

timeoutListPointer *timeoutList::index(unsigned int i) {
  if (i >= count) {
    // Always on, also in release builds: a position past the end is a
    // caller error that no result can express.
    fprintf(stderr, "timeoutList::index: Assertion `i < count' failed.\n");
    fflush(stderr);
    abort();
  }
  if (cursorNode) {
    if (i == cursorIndex) return cursorNode;
    if (i == cursorIndex + 1) {
      cursorNode = cursorNode->next;
      cursorIndex = i;
      return cursorNode;
    }
  }
  timeoutListPointer *n;
  if (i == 0) {
    n = head.next;
  } else if (i == count - 1) {
    n = head.prev;
  } else if (cursorNode && i > cursorIndex) {
    n = cursorNode;
    for (unsigned k = cursorIndex; k < i; ++k) n = n->next;
  } else if (cursorNode && cursorIndex - i <= i) {
    n = cursorNode;
    for (unsigned k = cursorIndex; k > i; --k) n = n->prev;
  } else {
    n = head.next;
    for (unsigned k = 0; k < i; ++k) n = n->next;
  }
  cursorNode = n;
  cursorIndex = i;
  return n;
}

void timeoutList::remove(unsigned int i) { unlink(*this, index(i)); }

void timeoutList::remove(void *item) {
  timeoutListPointer *n = head.next;
  while (n != &head) {
    timeoutListPointer *next = n->next;
    if (n->item == item) unlink(*this, n);
    n = next;
  }
}

void timeoutList::clear(unsigned int deleteItems) {
  while (head.next != &head) {
    timeoutListPointer *n = head.next;
    head.next = n->next;
    if (deleteItems && n->item) ::operator delete(n->item);
    delete n;
  }
  head.next = &head;
  head.prev = &head;
  count = 0;
  cursorNode = nullptr;
}
