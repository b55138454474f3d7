// ResourceFile: the media viewer's resource lookups by a name and a key,
// with the name "default" as fallback.
#ifndef VISTAL_RESOURCEFILE_HPP
#define VISTAL_RESOURCEFILE_HPP

#include <X11/Xlib.h>
#include <X11/Xresource.h>

class ResourceFile {
public:
  // With a display: merges the file at path into the display's resource
  // database (override 0: entries already there win) and looks up there.
  // Without one: reads the file alone (a file that cannot be read gives no
  // database, and every lookup answers not found).
  ResourceFile(const char *path, Display *display, int override);
  // Leaves the database untouched (a file-only database is the reader's and
  // is destroyed with it).
  virtual ~ResourceFile();
  ResourceFile(const ResourceFile &) = delete;
  ResourceFile &operator=(const ResourceFile &) = delete;

  // The value of the resource with exactly this full name (empty class)
  // when it exists and its type is "String"; else null.  No fallback.
  const char *getValue(const char *name);
  // The value of "<valid name>.<key>", else of "default.<key>"; null for a
  // null name or key.  The valid name is name (its first 255 characters)
  // with every character other than a letter or digit made '_'.
  const char *getValue(const char *name, const char *key);
  // 1 when "<valid name>.<key>" is "true" or "on" (any case) or "1", 0 for
  // another value; "default.<key>" when it is missing; 0 at last.
  int getBoolean(const char *name, const char *key);

private:
  XrmDatabase db = nullptr;
  bool ownsDb = false;
};

#endif
