// The playback event queue: mvGetEventFD, mvSetSelectEvents,
// mvGetSelectEvents, mvNextEvent, mvPeekEvent, mvPendingEvents,
// __mvPB_GetAppFD, __mvEV_SendEvent, __mvEV_DestroyEventQueue,
// __mvEV_DestroyAllEvents.
//
// A ring of nodes that grows by 10 whenever an event finds no free node;
// the main playback thread adds, the application takes, both under the
// event lock.  The event signal's descriptor is readable exactly while
// events are pending.
#include "glossel/movie/playback/engine_internal.hpp"
#include "platform/arena/arena.hpp"

#include <sys/times.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <mutex>
#include <new>

namespace {

struct Node {
  mvEvent event;
  Node *next;
  Node *previous;
};

constexpr int kGrowth = 10;

std::mutex g_make;  // guards making the queue
ussema_t *g_lock = nullptr;
ussema_t *g_signal = nullptr;
int g_fd = -1;
Node *g_read = nullptr;
Node *g_write = nullptr;
int g_nodes = 0;
int g_free = 0;
unsigned int g_mask = MV_EVENT_MASK_STOP | MV_EVENT_MASK_ERROR;

// Links kGrowth new nodes in after `after` (or as a ring of their own when
// after is null); the first new node, or null when memory runs out.
Node *grow(Node *after) {
  Node *first = nullptr, *last = nullptr;
  for (int i = 0; i < kGrowth; ++i) {
    Node *n = new (std::nothrow) Node{};
    if (!n) {
      while (first) {
        Node *next = first == last ? nullptr : first->next;
        delete first;
        first = next;
      }
      errno = ENOMEM;
      return nullptr;
    }
    if (!first)
      first = n;
    else {
      last->next = n;
      n->previous = last;
    }
    last = n;
  }
  if (!after) {
    last->next = first;
    first->previous = last;
  } else {
    Node *following = after->next;
    after->next = first;
    first->previous = after;
    last->next = following;
    following->previous = last;
  }
  g_nodes += kGrowth;
  g_free += kGrowth;
  return first;
}

unsigned int stamp() {
  struct tms t;
  const clock_t now = times(&t);
  const long ticks = sysconf(_SC_CLK_TCK);
  if (now == static_cast<clock_t>(-1) || ticks <= 0)
    return 0xFFFFFFFFu;
  const long double ms = static_cast<long double>(now) * 1000.0L / static_cast<long double>(ticks);
  if (ms < 0 || ms > 4294967295.0L)
    return 0xFFFFFFFFu;
  return static_cast<unsigned int>(ms);
}

// Makes the queue, its lock and its signal once; 0 or -1 with mvErrno.
int make_queue() {
  std::lock_guard<std::mutex> hold(g_make);
  if (g_signal)
    return 0;
  mvSharedArena arena = nullptr;
  if (__mvPB_GetSharedArena(&arena) < 0)
    return -1;
  ussema_t *lock = usnewsema(arena, 1);
  if (!lock) {
    __mvSetErrno(oserror());
    return -1;
  }
  ussema_t *signal = usnewpollsema(arena, 0);
  if (!signal) {
    __mvSetErrno(oserror());
    usfreesema(lock, arena);
    return -1;
  }
  const int fd = usopenpollsema(signal, 0600);
  if (fd < 0) {
    __mvSetErrno(errno);
    usfreepollsema(signal, arena);
    usfreesema(lock, arena);
    return -1;
  }
  if (!g_write) {
    Node *first = grow(nullptr);
    if (!first) {
      __mvSetErrno(ENOMEM);
      usfreepollsema(signal, arena);
      usfreesema(lock, arena);
      return -1;
    }
    // The write node is the newest event's; the first event goes after it.
    g_write = first->previous;
    g_read = first;
  }
  uspsema(signal);  // arms the descriptor
  g_lock = lock;
  g_fd = fd;
  g_signal = signal;
  return 0;
}

}  // namespace

namespace glossel_playback {

int event_node_count() { return g_nodes; }

}  // namespace glossel_playback

extern "C" {

int __mvPB_GetAppFD(void) {
  if (make_queue() < 0)
    return -1;
  return g_fd;
}

int mvGetEventFD(int *fd) {
  const int d = __mvPB_GetAppFD();
  if (d < 0)
    return -1;
  if (fd)
    *fd = d;
  return 0;
}

void mvSetSelectEvents(unsigned int mask) { g_mask = mask; }

unsigned int mvGetSelectEvents(void) { return g_mask; }

int mvPendingEvents(void) {
  if (!g_lock)
    return 0;
  uspsema(g_lock);
  const int n = g_nodes - g_free;
  usvsema(g_lock);
  return n;
}

int __mvEV_SendEvent(mvPlayback *playback, int kind) {
  if (!(g_mask & static_cast<unsigned int>(kind)) || !g_signal)
    return 0;
  const unsigned int time = stamp();
  uspsema(g_lock);
  if (g_free == 0) {
    Node *first = grow(g_write);
    if (!first) {
      usvsema(g_lock);
      __mvSetErrno(ENOMEM);
      return -1;
    }
    g_write = first;
  } else {
    g_write = g_write->next;
  }
  --g_free;
  if (g_nodes - g_free == 1) {
    g_read = g_write;
    usvsema(g_signal);
  }
  mvEvent &e = g_write->event;
  e = mvEvent{};
  e.time = time;
  e.movie = playback ? playback->movie : 0;
  e.frame = playback ? playback->displayedFrame : 0;
  switch (kind) {
    case MV_EVENT_MASK_FRAME:
      e.type = MV_EVENT_FRAME;
      break;
    case MV_EVENT_MASK_STOP:
      e.type = MV_EVENT_STOP;
      break;
    case MV_EVENT_MASK_ERROR:
      e.type = MV_EVENT_ERROR;
      e.detail = playback ? playback->pendingError : 0;
      break;
    default:
      e.type = MV_EVENT_SLOW;
      e.detail = 0;
      break;
  }
  usvsema(g_lock);
  return 0;
}

void mvNextEvent(mvEvent *event) {
  if (make_queue() < 0)
    return;
  uspsema(g_lock);
  if (g_nodes - g_free > 0) {
    const mvEvent e = g_read->event;
    ++g_free;
    if (g_nodes - g_free > 0)
      g_read = g_read->next;
    else
      uspsema(g_signal);  // re-arms: the descriptor stops being readable
    if (event)
      *event = e;
  }
  usvsema(g_lock);
}

void mvPeekEvent(mvEvent *event) {
  if (make_queue() < 0)
    return;
  uspsema(g_lock);
  if (g_nodes - g_free > 0 && event)
    *event = g_read->event;
  usvsema(g_lock);
}

void __mvEV_DestroyEventQueue(void) {
  std::lock_guard<std::mutex> hold(g_make);
  mvSharedArena arena = nullptr;
  if (__mvPB_GetSharedArena(&arena) < 0)
    arena = nullptr;
  if (g_signal) {
    usclosepollsema(g_signal);
    usfreepollsema(g_signal, arena);
    g_signal = nullptr;
    g_fd = -1;
  }
  if (g_lock) {
    usfreesema(g_lock, arena);
    g_lock = nullptr;
  }
}

void __mvEV_DestroyAllEvents(void) {
  std::lock_guard<std::mutex> hold(g_make);
  if (g_write) {
    Node *n = g_write->next;
    g_write->next = nullptr;
    while (n) {
      Node *next = n->next;
      delete n;
      n = next;
    }
  }
  g_read = g_write = nullptr;
  g_nodes = g_free = 0;
}

}  // extern "C"
