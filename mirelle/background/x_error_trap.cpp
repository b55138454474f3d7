// mirelle_x::ErrorTrap: the temporary X error handler.
#include "mirelle/background/x_error_trap.hpp"

namespace mirelle_x {
namespace {
ErrorTrap *current = nullptr;
}

ErrorTrap::ErrorTrap(Display *display)
    : display_(display), previous_(XSetErrorHandler(handler)), serial_(NextRequest(display)),
      outer_(current) {
  current = this;
}

int ErrorTrap::handler(Display *display, XErrorEvent *error) {
  ErrorTrap *trap = current;
  if (trap && display == trap->display_ && error->serial >= trap->serial_) {
    trap->failed_ = true;
    return 0;
  }
  if (trap && trap->previous_) return trap->previous_(display, error);
  return 0;
}

bool ErrorTrap::finish() {
  if (!done_) {
    XSync(display_, False);
    done_ = true;
    current = outer_;
    XSetErrorHandler(previous_);
  }
  return !failed_;
}

ErrorTrap::~ErrorTrap() { finish(); }

}  // namespace mirelle_x
