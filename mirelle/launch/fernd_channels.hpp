// mirelle_launch: the two output channels of a launched command to the
// desktop's output daemon, prepared in the caller before the fork and
// taken up in the child with system calls only.
#ifndef MIRELLE_LAUNCH_FERND_CHANNELS_HPP
#define MIRELLE_LAUNCH_FERND_CHANNELS_HPP

#include <X11/Xlib.h>
#include <netinet/in.h>

#include <string>
#include <vector>

namespace mirelle_launch {

struct Channels {
  enum Road { kNone, kOfferedFifos, kNewFifos, kListeners } road = kNone;
  int out = -1;                 // open FIFO (offered pair) or listener
  int err = -1;
  std::string outName;          // the record's channel names: FIFO paths
  std::string errName;          // or "%d@%s" listener names
  std::vector<in_addr> allowed; // the daemon host's addresses (listeners)
};

// Prepares the channels to the daemon owning daemon; false (nothing left
// open) when they cannot be had.
bool prepareChannels(Display *display, Window daemon, Channels &channels);

// Closes what prepareChannels opened (in the caller, after the fork).
void closeChannels(Channels &channels);

// In the child: makes the output channel descriptor 1 and the error
// channel descriptor 2 (a channel that cannot be had leaves it as it is).
void takeChannels(const Channels &channels);

// Appends the launch record for label to the daemon's "_QEL_FERND_COMMAND"
// and flushes.
void appendRecord(Display *display, Window daemon, const char *label, const Channels &channels);

}  // namespace mirelle_launch

#endif
