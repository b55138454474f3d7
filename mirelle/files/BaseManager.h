/* libmirelle: BaseManager, the editor of small line-oriented text files.
 *
 * A manager loads a file (or a text) into its line list, finds the line
 * that carries a key, replaces, appends or removes it, and writes the file
 * back through a new file in the same folder renamed over the old one, so
 * that a reader sees either the old or the new file, never a part.
 *
 * Lines keep their line end: a line read ends with its newline (except the
 * pieces of a line longer than 4095 characters), and every line built here
 * ends with "\n".  The base form of a keyed line is a resource line,
 * "name:\tvalue\n".  Operations return 1 for success and 0 for failure;
 * some failures set errno (EINVAL for a missing name or text, ERANGE for an
 * over-long line in readString). */
#ifndef MIRELLE_FILES_BASEMANAGER_H
#define MIRELLE_FILES_BASEMANAGER_H

#include "mirelle/files/StringList.h"

class MIRELLE_API BaseManager {
public:
  /* A manager with an empty line list of capacity 300. */
  BaseManager();
  /* Destroys the line list (not virtual). */
  ~BaseManager();

  /* Empties the list, then loads file: each read yields at most 4095
   * characters, so a longer line arrives as several entries.  0 (EINVAL)
   * for a null file, 0 when it cannot be opened or an append fails. */
  virtual Boolean readFile(const char *file);
  /* Empties the list, then loads text split after each "\n" (text after
   * the last newline is not taken).  0 (EINVAL) for a null text, 0 (ERANGE)
   * for a line longer than 4096 bytes with its newline; earlier lines stay. */
  virtual Boolean readString(char *text);
  /* Writes every line to a new file named file plus six random characters
   * (mode 0666 less the umask), then renames it over file.  Any write,
   * close or rename failure gives 0 and leaves file untouched (the new
   * file is then left behind). */
  virtual Boolean writeFile(const char *file);
  /* *out receives all lines concatenated (the caller frees it). */
  virtual Boolean createString(char **out);
  /* Replaces the first line for name by "name:\tvalue\n", or appends that
   * line when there is none.  0 for a null name or value, and when a line
   * that begins with name cannot be parsed (nothing changes then). */
  virtual Boolean searchAndReplace(const char *name, const char *value);
  /* Splits "name : value": *name gets the text before the first ':' less
   * trailing white space, *value the rest after the white space that
   * follows the colon (its own trailing white space and newline kept).
   * Both are new texts the caller frees.  0 when there is no colon or no
   * value. */
  virtual Boolean parseResourceLine(const char *line, char **name, char **value);
  /* Removes the first line for name; 0 when there is none. */
  virtual Boolean searchAndRemove(const char *name);
  /* 1 when the process may read path. */
  virtual Boolean fileExists(char *path);
  /* 1 when the process may write path itself. */
  virtual Boolean canCreate(char *path);

  StringList *lines; /* the lines loaded last */

  BaseManager(const BaseManager &) = delete;
  BaseManager &operator=(const BaseManager &) = delete;
};

#endif
