// The hardware inventory: getinvent, setinvent, endinvent, and the test
// controls setinvententries and resetinvent.
//
// It lists what the emulated hardware has: the audio device of
// platform/audio-device (class 10).  There is no graphics board entry
// (class 7) and no video device (class 12), so those probes find nothing.
// Tests may put another list in its place.
#include "platform/arena/arena.hpp"

#include <cerrno>
#include <cstddef>
#include <mutex>
#include <new>
#include <vector>

namespace {

const inventory_entry_t kInventory[] = {
    {INV_CLASS_AUDIO, 1, 0, 0, 0},
};

// The list walked; a generation count rewinds every thread's walk when a
// test replaces it.
std::mutex g_lock;
std::vector<inventory_entry_t> g_entries(std::begin(kInventory), std::end(kInventory));
unsigned long g_generation = 0;

// Each thread walks on its own; the entry handed out is the thread's copy.
thread_local std::size_t t_next = 0;
thread_local unsigned long t_generation = 0;
thread_local inventory_entry_t t_entry;

}  // namespace

extern "C" inventory_entry_t *getinvent(void) {
  std::lock_guard<std::mutex> hold(g_lock);
  if (t_generation != g_generation) {
    t_generation = g_generation;
    t_next = 0;
  }
  if (t_next >= g_entries.size())
    return nullptr;
  t_entry = g_entries[t_next++];
  return &t_entry;
}

extern "C" int setinvent(void) {
  t_next = 0;
  return 0;
}

extern "C" void endinvent(void) { t_next = 0; }

extern "C" int setinvententries(const inventory_entry_t *entries, size_t count) {
  if (entries == nullptr && count != 0) {
    errno = EINVAL;
    return -1;
  }
  try {
    std::vector<inventory_entry_t> list(entries, entries + count);
    std::lock_guard<std::mutex> hold(g_lock);
    g_entries.swap(list);
    ++g_generation;
  } catch (const std::bad_alloc &) {
    errno = ENOMEM;
    return -1;
  }
  return 0;
}

extern "C" void resetinvent(void) {
  std::lock_guard<std::mutex> hold(g_lock);
  g_entries.assign(std::begin(kInventory), std::end(kInventory));
  ++g_generation;
}
