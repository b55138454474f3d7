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
// Failures answer -1 with errno, as ioctl(2) does.
#ifndef PLATFORM_AUDIO_DEVICE_AUDIO_DEVICE_HPP
#define PLATFORM_AUDIO_DEVICE_AUDIO_DEVICE_HPP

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

}  // namespace platform_audio_device

#endif
