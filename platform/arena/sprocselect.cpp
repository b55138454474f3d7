// select() that a stopped worker leaves: sprocselect.
//
// A worker's wait also watches its wake descriptor, so the wait is done
// with ppoll() over the caller's sets plus that descriptor, and the results
// are written back into the sets as select(2) reports them.
#include "platform/arena/worker.hpp"

#include <poll.h>

#include <cerrno>
#include <ctime>
#include <vector>

using platform_arena::Worker;

extern "C" int sprocselect(int nfds, fd_set *readfds, fd_set *writefds, fd_set *exceptfds,
                           struct timeval *timeout) {
  Worker *self = platform_arena::current_worker();
  if (!self)
    return select(nfds, readfds, writefds, exceptfds, timeout);
  if (self->stop.load())
    platform_arena::end_worker();
  if (nfds < 0 || nfds > FD_SETSIZE ||
      (timeout && (timeout->tv_sec < 0 || timeout->tv_usec < 0 || timeout->tv_usec >= 1000000))) {
    errno = EINVAL;
    return -1;
  }

  std::vector<pollfd> fds;
  for (int fd = 0; fd < nfds; ++fd) {
    short events = 0;
    if (readfds && FD_ISSET(fd, readfds))
      events |= POLLIN;
    if (writefds && FD_ISSET(fd, writefds))
      events |= POLLOUT;
    if (exceptfds && FD_ISSET(fd, exceptfds))
      events |= POLLPRI;
    if (events)
      fds.push_back(pollfd{fd, events, 0});
  }
  fds.push_back(pollfd{self->wake_fd, POLLIN, 0});

  timespec ts{};
  if (timeout) {
    ts.tv_sec = timeout->tv_sec;
    ts.tv_nsec = timeout->tv_usec * 1000L;
  }
  int n = ppoll(fds.data(), fds.size(), timeout ? &ts : nullptr, nullptr);
  if (self->stop.load())
    platform_arena::end_worker();
  if (n < 0)
    return -1;

  fds.pop_back();  // the wake descriptor
  for (const pollfd &p : fds) {
    if (p.revents & POLLNVAL) {
      errno = EBADF;
      return -1;
    }
  }
  if (readfds)
    FD_ZERO(readfds);
  if (writefds)
    FD_ZERO(writefds);
  if (exceptfds)
    FD_ZERO(exceptfds);
  int ready = 0;
  for (const pollfd &p : fds) {
    // The readiness select(2) gives for each set.
    if ((p.events & POLLIN) && (p.revents & (POLLIN | POLLHUP | POLLERR))) {
      FD_SET(p.fd, readfds);
      ++ready;
    }
    if ((p.events & POLLOUT) && (p.revents & (POLLOUT | POLLERR))) {
      FD_SET(p.fd, writefds);
      ++ready;
    }
    if ((p.events & POLLPRI) && (p.revents & POLLPRI)) {
      FD_SET(p.fd, exceptfds);
      ++ready;
    }
  }
  return ready;
}
