/* libmirelle: the resource file managers.
 *
 * ResourceManager edits one resource file whose path the caller sets.
 * DefaultsResourceManager edits HOME/.Qelresources and, when the server
 * carried a RESOURCE_MANAGER property when the manager was made, that
 * property on the screen's root window too.  ClassResourceManager edits the
 * resource file of one application class found on XUSERFILESEARCHPATH
 * (with the desktop directory's "/%N" entry put first), or, when there is
 * none, the defaults file and property with names qualified by the class.
 *
 * Resource lines read "name:\tvalue\n"; other lines are kept unchanged and
 * in order.  Lists are NULL-ended arrays; a pair of lists ends at the first
 * NULL of either.  Every edit reads, changes and writes within the call and
 * returns 1 for success, 0 for failure. */
#ifndef MIRELLE_FILES_RESOURCEMANAGER_H
#define MIRELLE_FILES_RESOURCEMANAGER_H

#include <X11/Xlib.h>

#include "mirelle/files/BaseManager.h"

class MIRELLE_API ResourceManager : public BaseManager {
public:
  /* Records display, screen, its root and HOME; no file yet.  With check,
   * runs testResourceFiles(0). */
  ResourceManager(Display *display, Screen *screen, char check);
  /* Frees fileName (not virtual). */
  ~ResourceManager();

  /* Each edit: 0 at once without a file; 0 (EINVAL) for a null name,
   * value, line or list; otherwise loads the file (a missing file counts
   * as empty), edits the lines and gives the result of writing it. */
  /* Sets name to value (replacing its first line, or appending). */
  virtual Boolean saveResource(char *name, char *value);
  /* Sets the resource of a "name: value" line (an unparsable line changes
   * nothing; the file is still rewritten). */
  virtual Boolean saveResource(char *line);
  /* saveResource(name, value) for each pair, in order. */
  virtual Boolean saveResources(char **names, char **values);
  /* saveResource(line) for each line, in order. */
  virtual Boolean saveResources(char **lines);
  /* Removes the first line of name (a missing name is no failure). */
  virtual Boolean deleteResource(char *name);
  /* deleteResource for each name, in order. */
  virtual Boolean deleteResources(char **names);

  /* The one-time warning that ~/.Xdefaults or ~/.Xresources may override
   * saved resources: 1 when one of them was found this time.  Without
   * quiet the warning dialog is started and the marker file
   * <desktop directory>/configchecks/checkxdefaults ("1\n") is written. */
  Boolean testResourceFiles(char quiet);
  /* Replaces fileName by a copy of path (NULL allowed). */
  void setFileName(char *path);
  /* A new text (the caller frees it): XUSERFILESEARCHPATH when it begins
   * with "<desktop directory>/%N", else that entry followed by ":" and the
   * variable (or the entry alone when it is unset), with the search-path
   * warning when warn is set.  Without a desktop directory: a copy of the
   * variable, or NULL, and no warning.  The environment is not changed. */
  char *rectifySearchPath(char warn);
  /* 1 when XUSERFILESEARCHPATH is unset or does not begin with the
   * desktop directory's entry (the warning is shown unless quiet); 0
   * otherwise.  Without a desktop directory: 1 without warning. */
  Boolean testSearchPath(char quiet);

  Display *display; /* not owned */
  Screen *screen;   /* not owned */
  Window root;      /* the screen's root window */
  char *home;       /* HOME at construction, NULL when unset (not owned) */
  char *fileName;   /* the managed file (owned); NULL: every edit fails */
};

class MIRELLE_API DefaultsResourceManager : public ResourceManager {
public:
  /* A ResourceManager of HOME/.Qelresources (no file without HOME);
   * propertyPresent when the connection carried a resource string. */
  DefaultsResourceManager(Display *display, Screen *screen, char check);

  /* The ResourceManager edit, then, while propertyPresent, the same edit
   * of the RESOURCE_MANAGER property.  Null arguments give 0 (errno
   * untouched).  0 when the file edit fails (the property is then left
   * alone), and when the property cannot be read or its edited text
   * cannot be built (the file has changed then). */
  Boolean saveResource(char *name, char *value) override;
  Boolean saveResource(char *line) override;
  Boolean saveResources(char **names, char **values) override;
  Boolean saveResources(char **lines) override;
  Boolean deleteResource(char *name) override;
  Boolean deleteResources(char **names) override;

  /* Writes text as RESOURCE_MANAGER (STRING, 8) on root in pieces of
   * XMaxRequestSize * 4 - 28 bytes, the first replacing, the rest
   * appending. */
  virtual void storeProperty(char *text);
  /* *text receives the whole RESOURCE_MANAGER text of root (release it
   * with XFree), NULL when there is none. */
  virtual void readProperty(char **text);

  char propertyPresent; /* 1: edits go to the property too */
};

class MIRELLE_API ClassResourceManager : public DefaultsResourceManager {
public:
  /* A DefaultsResourceManager that then looks up the class file on the
   * search path (rectifySearchPath(warn)): an existing readable and
   * writable file first, else one that can be made; HOME/className is
   * never taken.  When one is found it becomes fileName and the property
   * is not edited; otherwise classFileMissing is set. */
  ClassResourceManager(Display *display, Screen *screen, char *className, char check, char warn);
  /* Frees className (not virtual). */
  ~ClassResourceManager();

  /* Null arguments give 0.  With a class file: the edit of that file.
   * With classFileMissing: names (and lines) beginning with '.' or '*'
   * get the class name put before them, then the defaults edit runs;
   * deleteResources then deletes one name at a time and stops at the
   * first failure (0), 1 when all succeeded or the list is empty. */
  Boolean saveResource(char *name, char *value) override;
  Boolean saveResource(char *line) override;
  Boolean saveResources(char **names, char **values) override;
  Boolean saveResources(char **lines) override;
  Boolean deleteResource(char *name) override;
  Boolean deleteResources(char **names) override;

  char *className;       /* owned */
  char classFileMissing; /* 1: edits go to the defaults file, qualified */
};

#endif
