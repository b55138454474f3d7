// The audio library's way to the audio device nodes: open, control and
// close a node.  The emulated device (emulator.cpp) serves the paths it
// owns, the master node "/dev/vrdx/vrdx0master" and the port nodes
// "/dev/vrdx/vrdx0r%d"; every other path goes to the kernel, so a master
// path pointed elsewhere fails as the system says (ENOENT...).
//
// Descriptors of emulated nodes are real descriptors (close-on-exec), so a
// caller may select on them and /proc/self/fd shows them.
//
// Master requests (argument by address unless noted):
//   2   int: receives a port number (0 .. 7)
//   4   parameter record: word 0 = 1 + 2 x pairs (at most 31 pairs), then
//       (parameter, value) pairs; stores each parameter (0 .. 31)
//   5   the same record; fills in each value in place
//   17  by value: a parameter number; the result is its default (0 .. 31;
//       others fail with ENOENT)
// Port requests:
//   10  by value: a channel count; 2 is accepted, 4 unless the device is
//       set to refuse it (emulator.hpp), others fail with EINVAL
//   8   name record: 20 bytes of name, then a word (2)
//   3, 18  ring record: the shared area's length in words, then a byte of
//       direction (0 input, 1 output)
// Opening a port node that is open already fails with EBUSY.
// Failures answer -1 with errno, as ioctl(2) does.
//
// A port node's descriptor is the write end of a one-page pipe that the
// device keeps full while the ring has less room than the fill point asks
// for, so select/poll see it writable exactly when the writer may go on.
// The shared area is a memfd mapping.  The device's consumer takes what is
// written into output rings and hands it to a sink (emulator.hpp,
// sinks.hpp).
#ifndef PLATFORM_AUDIO_DEVICE_AUDIO_DEVICE_HPP
#define PLATFORM_AUDIO_DEVICE_AUDIO_DEVICE_HPP

#include <cstddef>
#include <cstdint>

namespace platform_audio_device {

// The master node's path.
extern const char kMasterPath[];

// open(2) of a device node (flags as open's).
int open_node(const char *path, int flags);
// A control request; arg is the argument's address, or the value itself
// for requests that take one by value.
int control(int fd, unsigned long request, intptr_t arg);
// close(2) of a node's descriptor.
int close_node(int fd);
// Maps length bytes of a port node, shared, from offset 0 (mmap of any
// other descriptor).  Null with errno on failure.
void *map_node(int fd, size_t length);
// Unmaps a mapping of map_node.
int unmap_node(void *addr, size_t length);

}  // namespace platform_audio_device

#endif
