// mirelle_files: the two customisation warnings, shown by the confirmation
// dialog program (through the fixed-path table) in a detached process.
#ifndef MIRELLE_FILES_RESOURCE_WARNINGS_HPP
#define MIRELLE_FILES_RESOURCE_WARNINGS_HPP

#include <X11/Xlib.h>

#include <string>
#include <vector>

namespace mirelle_files {

// Starts argv by a double fork (nobody waits for it) with DISPLAY set to
// display's name and standard output on /dev/null; never through a shell.
void startDetached(const std::vector<std::string> &argv, Display *display);

// The ~/.Xdefaults / ~/.Xresources warning ("uxqeldesktop:607").
void showConflictWarning(Display *display);

// The search-path warning naming entry ("uxqeldesktop:605").
void showSearchPathWarning(Display *display, const std::string &entry);

}  // namespace mirelle_files

#endif
