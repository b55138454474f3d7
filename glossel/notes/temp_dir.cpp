// glossel_notes::defaultTempDir: TMPDIR when it names a directory, else
// the system's temporary directory.
#include "glossel/notes/temp_dir.hpp"

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>

namespace glossel_notes {

std::string defaultTempDir() {
  const char *env = std::getenv("TMPDIR");
  struct stat st;
  if (env != nullptr && *env != '\0' && stat(env, &st) == 0 && S_ISDIR(st.st_mode)) return env;
  return P_tmpdir;
}

}  // namespace glossel_notes
