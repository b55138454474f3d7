// mirelle_files::startDetached, showConflictWarning, showSearchPathWarning.
#include "mirelle/files/resource_warnings.hpp"

#include "platform/catalogue/gettxt.hpp"
#include "platform/helpreq/helpreq.hpp"
#include "platform/paths/paths.hpp"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace mirelle_files {

void startDetached(const std::vector<std::string> &argv, Display *display) {
  if (argv.empty()) return;
  // Everything is built before the fork: the children only make system
  // calls until exec.
  std::vector<std::string> envStrings;
  for (char **e = environ; e && *e; ++e)
    if (std::strncmp(*e, "DISPLAY=", 8) != 0) envStrings.push_back(*e);
  const char *name = display ? DisplayString(display) : nullptr;
  if (name) envStrings.push_back(std::string("DISPLAY=") + name);
  std::vector<char *> envp = helpreq::c_argv(envStrings);
  std::vector<char *> args = helpreq::c_argv(argv);

  pid_t child = fork();
  if (child < 0) return;
  if (child == 0) {
    pid_t grandchild = fork();
    if (grandchild != 0) _exit(grandchild < 0 ? 1 : 0);
    int null = open("/dev/null", O_WRONLY);
    if (null >= 0) {
      dup2(null, 1);
      if (null != 1) close(null);
    }
    helpreq::close_inherited_fds();
    execve(args[0], args.data(), envp.data());
    _exit(127);
  }
  while (waitpid(child, nullptr, 0) < 0 && errno == EINTR) {
  }
}

namespace {

// The dialog's vector: "-c", one "-t" per line of the catalogue text (a
// line "%s" stands for insert), then the header and icon.
std::vector<std::string> dialogVector(const char *text, const std::string &insert) {
  std::vector<std::string> argv = {platform_paths::resolve(platform_paths::kAffirm), "-c"};
  std::string all = text ? text : "";
  size_t start = 0;
  while (start <= all.size()) {
    size_t end = all.find('\n', start);
    if (end == std::string::npos) end = all.size();
    std::string line = all.substr(start, end - start);
    if (!line.empty()) {
      argv.push_back("-t");
      argv.push_back(line == "%s" ? insert : line);
    }
    start = end + 1;
  }
  for (const char *a : {"-header", "Customization Warning", "-icon", "warning"}) argv.push_back(a);
  return argv;
}

}  // namespace

void showConflictWarning(Display *display) {
  const char *text = gettxt("uxqeldesktop:607",
                            "You appear to have either a .Xdefaults or .Xresources file in your home "
                            "directory.\nThese may contain settings which could override "
                            "customizations which you make.");
  startDetached(dialogVector(text, ""), display);
}

void showSearchPathWarning(Display *display, const std::string &entry) {
  const char *text = gettxt("uxqeldesktop:605",
                            "The following field does not appear at the start of your "
                            "$XUSERFILESEARCHPATH:\n%s\nCustomizations made during this session "
                            "may not be properly observed the next time you login.");
  startDetached(dialogVector(text, entry), display);
}

}  // namespace mirelle_files
