/* notes-stub-helper: a helper program for the note tests.  argv[1] is the
 * log file, argv[2] what to do: "exit:N" ends with status N, "term"
 * kills itself with SIGTERM, "sleep" sleeps 30 s, "ignore" ignores
 * SIGTERM and sleeps 30 s.  The log gets every argument on a line, then
 * GLRES, XENVIRONMENT and the content of the file XENVIRONMENT names. */
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

int main(int argc, char **argv) {
  if (argc < 3) return 100;
  FILE *log = fopen(argv[1], "w");
  if (log == NULL) return 101;
  for (int i = 0; i < argc; ++i) fprintf(log, "arg:%s\n", argv[i]);
  const char *glres = getenv("GLRES");
  const char *xenv = getenv("XENVIRONMENT");
  fprintf(log, "GLRES:%s\n", glres ? glres : "(none)");
  fprintf(log, "XENVIRONMENT:%s\n", xenv ? xenv : "(none)");
  if (xenv != NULL) {
    FILE *f = fopen(xenv, "r");
    if (f != NULL) {
      char buf[256];
      size_t n;
      while ((n = fread(buf, 1, sizeof buf, f)) > 0) fwrite(buf, 1, n, log);
      fclose(f);
    }
  }
  fprintf(log, "END\n");
  fclose(log);
  if (strncmp(argv[2], "exit:", 5) == 0) return atoi(argv[2] + 5);
  if (strcmp(argv[2], "term") == 0) {
    raise(SIGTERM);
    return 0;
  }
  if (strcmp(argv[2], "ignore") == 0) signal(SIGTERM, SIG_IGN);
  sleep(30);
  return 0;
}
