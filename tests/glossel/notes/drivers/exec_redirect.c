/* notes_exec_redirect: lets the note tests stand a stub in for the helper
 * programs the notes run by a fixed path ("/usr/lib/Glossel/linkrunner",
 * "/usr/lib/Glossel/scenepeek"), so nothing is installed under /usr/lib.
 *
 * The library defines execv.  Linked into a test program (or preloaded with
 * LD_PRELOAD) it comes before the C library in the symbol lookup, so the
 * execv a note calls in its helper's grandchild lands here.  It is inert
 * until the test sets NOTES_EXEC_STUB:
 *
 *   NOTES_EXEC_STUB    the program to run instead (notes-stub-helper); a
 *                      path that does not exist makes the exec fail, as a
 *                      missing helper program would
 *   NOTES_EXEC_PREFIX  the paths redirected (a prefix; default
 *                      "/usr/lib/Glossel/")
 *   NOTES_STUB_LOG     when set, inserted as argv[1], with
 *   NOTES_STUB_ACTION  (default "exit:0") as argv[2]: the log file and
 *                      what to do, as notes-stub-helper takes them
 *
 * The stub then sees argv[0] as the fixed path the note named, argv[1] and
 * argv[2] as the log and the action, and the note's own arguments from
 * argv[3] on: its log's first line is "arg:/usr/lib/Glossel/linkrunner",
 * the fourth line on are the note's arguments.  Without NOTES_STUB_LOG the argument list
 * is passed on unchanged.  Every other exec goes to the system untouched.
 *
 * A test links the library (target notes_exec_redirect) and calls
 * notesExecRedirectInstalled() once, which also keeps a linker that drops
 * unused libraries from dropping it; the environment variables are set in
 * the test process before the note plays: the helper child and its
 * grandchild inherit them. */
#include <errno.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

extern char **environ;

int notesExecRedirectInstalled(void) { return 1; }

int execv(const char *path, char *const argv[]) {
  const char *stub = getenv("NOTES_EXEC_STUB");
  const char *prefix = getenv("NOTES_EXEC_PREFIX");
  if (prefix == NULL) prefix = "/usr/lib/Glossel/";
  if (stub == NULL || strncmp(path, prefix, strlen(prefix)) != 0)
    return execve(path, argv, environ);
  const char *log = getenv("NOTES_STUB_LOG");
  if (log == NULL) return execve(stub, argv, environ);
  const char *action = getenv("NOTES_STUB_ACTION");
  if (action == NULL) action = "exit:0";
  size_t n = 0;
  while (argv[n] != NULL) ++n;
  /* argv[0], log, action, argv[1..n-1], NULL */
  char **args = calloc(n + 3, sizeof *args);
  if (args == NULL) {
    errno = ENOMEM;
    return -1;
  }
  size_t k = 0;
  args[k++] = n > 0 ? argv[0] : (char *)path;
  args[k++] = (char *)log;
  args[k++] = (char *)action;
  for (size_t i = 1; i < n; ++i) args[k++] = argv[i];
  args[k] = NULL;
  execve(stub, args, environ);
  const int saved = errno;
  free(args);
  errno = saved;
  return -1;
}
