// The pause between the tries of DeskManager::handleDeskManagerStart.  A
// hidden hook so that tests can replace the real sleep.
#ifndef MIRELLE_DESKS_DESK_SLEEP_HPP
#define MIRELLE_DESKS_DESK_SLEEP_HPP

namespace mirelle_desks {

// Sleeps the given number of seconds (interrupted sleeps resume).
void real_sleep(unsigned int seconds);

// The sleep used; real_sleep unless replaced.
extern void (*desk_sleep)(unsigned int seconds);

}  // namespace mirelle_desks

#endif
