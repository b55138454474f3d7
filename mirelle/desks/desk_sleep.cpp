// The replaceable pause of the desk manager start-up.
#include "mirelle/desks/desk_sleep.hpp"

#include <cerrno>
#include <ctime>

namespace mirelle_desks {

void real_sleep(unsigned int seconds) {
  timespec left{static_cast<time_t>(seconds), 0};
  while (nanosleep(&left, &left) != 0 && errno == EINTR) {
  }
}

void (*desk_sleep)(unsigned int seconds) = real_sleep;

}  // namespace mirelle_desks
