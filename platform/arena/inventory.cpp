// The hardware inventory: getinvent, setinvent, endinvent.
//
// It lists what the emulated hardware has: the audio device of
// platform/audio-device (class 10).  There is no graphics board entry
// (class 7) and no video device (class 12), so those probes find nothing.
#include "platform/arena/arena.hpp"

#include <cstddef>

namespace {

const inventory_entry_t kInventory[] = {
    {INV_CLASS_AUDIO, 1, 0, 0, 0},
};
constexpr std::size_t kEntries = sizeof kInventory / sizeof kInventory[0];

// Each thread walks on its own; the entry handed out is the thread's copy.
thread_local std::size_t t_next = 0;
thread_local inventory_entry_t t_entry;

}  // namespace

extern "C" inventory_entry_t *getinvent(void) {
  if (t_next >= kEntries)
    return nullptr;
  t_entry = kInventory[t_next++];
  return &t_entry;
}

extern "C" int setinvent(void) {
  t_next = 0;
  return 0;
}

extern "C" void endinvent(void) { t_next = 0; }
