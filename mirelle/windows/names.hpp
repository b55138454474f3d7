// mirelle_windows: selection and property names of the well-known windows,
// built without a length limit.
#ifndef MIRELLE_WINDOWS_NAMES_HPP
#define MIRELLE_WINDOWS_NAMES_HPP

#include <X11/Xlib.h>

#include <cstdio>
#include <string>

namespace mirelle_windows {

// The stem followed by the root's id in lower-case hexadecimal ("%s%x").
inline std::string selection_name(const char *stem, Window root) {
  char hex[2 * sizeof(Window) + 1];
  std::snprintf(hex, sizeof hex, "%lx", static_cast<unsigned long>(root));
  return std::string(stem ? stem : "") + hex;
}

// The run-once selection "_QEL_%s:%d".
inline std::string run_once_name(const char *name, int screen) {
  return "_QEL_" + std::string(name ? name : "") + ":" + std::to_string(screen);
}

}  // namespace mirelle_windows

#endif
