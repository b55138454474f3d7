/* libmirelle: SessionManager, the editor of keyed shell-command files.
 *
 * Each line the manager writes is "command\t<start>key<end>\n" (default
 * delimiters "# " and " #"), so that a shell running the file sees the tag
 * as a comment and a tool can later replace or remove exactly the command
 * it wrote under that key.  Other lines are kept unchanged and in order.
 * Lists are NULL-ended; a pair of lists ends at the first NULL of either.
 * Operations return 1 for success and 0 for failure. */
#ifndef MIRELLE_FILES_SESSIONMANAGER_H
#define MIRELLE_FILES_SESSIONMANAGER_H

#include "mirelle/files/BaseManager.h"

class MIRELLE_API SessionManager : public BaseManager {
public:
  /* A manager of name (see setFileName) with the default delimiters. */
  explicit SessionManager(char *name);
  /* Frees fileName and the delimiters (not virtual). */
  ~SessionManager();

  /* Replaces the first line tagged key by "command\t<start>key<end>\n", or
   * appends it.  A line is tagged key when the key and the end delimiter
   * follow directly the line's first start delimiter.  0 for a null key
   * or command. */
  Boolean searchAndReplace(const char *key, const char *command) override;
  /* Removes the first line tagged key; 0 when there is none. */
  Boolean searchAndRemove(const char *key) override;

  /* Each edit: 0 at once without a file; 0 (EINVAL) for a null argument;
   * otherwise loads the file (a missing file counts as empty), edits and
   * gives the result of writing it back. */
  /* Saves command under key. */
  virtual Boolean saveCommand(char *key, char *command);
  /* saveCommand for each pair, in order. */
  virtual Boolean saveCommands(char **keys, char **commands);
  /* Removes the line of key (a missing key is no failure). */
  virtual Boolean deleteCommand(char *key);
  /* deleteCommand for each key, in order. */
  virtual Boolean deleteCommands(char **keys);

  /* Sets the file: a name beginning with '/' as it is, any other name
   * under the desktop directory (made if missing).  The path is kept only
   * when the file exists and may be read and written, or its folder
   * exists and may be read and written; otherwise fileName is NULL. */
  void setFileName(const char *name);
  /* Replace the delimiters by copies of text (not NULL). */
  void setStartDelimiter(const char *text);
  void setEndDelimiter(const char *text);
  /* 1 when path is a directory the process may write, else makes it
   * (mode 0777 less the umask): 1 on success, 0 on failure. */
  Boolean createDirectory(const char *path);

  char *fileName;       /* owned; NULL: every edit fails */
  char *startDelimiter; /* owned, default "# " */
  char *endDelimiter;   /* owned, default " #" */
};

#endif
