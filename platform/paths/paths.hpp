// platform_paths: the table of the system's fixed installation paths.
//
// The libraries name the places of outside programs and files by the fixed
// paths they have on an installed system ("/usr/sbin/dezuvoz",
// "/usr/bin/X11/xaffirm", "/usr/lib/X11/app-defaults/...").  Every such path
// goes through resolve() before it is used, so that one hidden table can
// move a whole prefix elsewhere: tests point the prefixes at folders of
// their own holding small recording programs and resource files.  With an
// empty table every path is used as written.
#ifndef PLATFORM_PATHS_PATHS_HPP
#define PLATFORM_PATHS_PATHS_HPP

#include <string>

namespace platform_paths {

// Fixed prefixes and files the libraries use.
constexpr const char *kSbinDir = "/usr/sbin/";          // the help server's folder
constexpr const char *kXBinDir = "/usr/bin/X11/";       // the dialog program's folder
constexpr const char *kXLibDir = "/usr/lib/X11/";       // app-defaults and locale folders
constexpr const char *kAffirm = "/usr/bin/X11/xaffirm"; // the confirmation-dialog program

// The path with its longest registered prefix replaced; unchanged when no
// registered prefix matches.
std::string resolve(const std::string &path);

// Registers a replacement for a prefix (replacing an earlier one for the
// same prefix); a null replacement removes the prefix from the table.
void set_prefix(const std::string &prefix, const char *replacement);

// Empties the table.
void clear();

}  // namespace platform_paths

#endif
