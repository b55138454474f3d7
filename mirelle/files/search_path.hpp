// mirelle_files::resolveOnPath: finding a class's file on an X file search
// path with a predicate, without an Xt-opened display.
#ifndef MIRELLE_FILES_SEARCH_PATH_HPP
#define MIRELLE_FILES_SEARCH_PATH_HPP

#include <X11/Intrinsic.h>

#include <string>

namespace mirelle_files {

// Tries path's ':'-separated entries in order, each with %N replaced by
// name, %% by a percent and every other substitution by nothing, and
// returns the first that test accepts; "" when none does.
std::string resolveOnPath(const char *path, const char *name, Boolean (*test)(char *));

}  // namespace mirelle_files

#endif
