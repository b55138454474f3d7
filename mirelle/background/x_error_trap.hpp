// mirelle_x::ErrorTrap: a temporary X error handler around requests on a
// window or pixmap that another program may destroy at any moment.
#ifndef MIRELLE_BACKGROUND_X_ERROR_TRAP_HPP
#define MIRELLE_BACKGROUND_X_ERROR_TRAP_HPP

#include <X11/Xlib.h>

namespace mirelle_x {

// While alive, errors of requests made on display after construction are
// noted and not reported; errors of earlier requests go to the handler that
// was installed before.  finish() syncs and tells whether any error came.
class ErrorTrap {
public:
  explicit ErrorTrap(Display *display);
  ~ErrorTrap();
  bool finish();  // true when no error was trapped

  ErrorTrap(const ErrorTrap &) = delete;
  ErrorTrap &operator=(const ErrorTrap &) = delete;

private:
  static int handler(Display *display, XErrorEvent *error);
  Display *display_;
  XErrorHandler previous_;
  unsigned long serial_;
  bool failed_ = false;
  bool done_ = false;
  ErrorTrap *outer_;
};

}  // namespace mirelle_x

#endif
