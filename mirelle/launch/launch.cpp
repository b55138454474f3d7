// desktopLaunch, desktopLaunch2: starting a user's command line with the
// desktop environment, its output handed to the output daemon.
#include "mirelle/launch/launch.h"

#include "mirelle/environment/desktop_env.h"
#include "mirelle/environment/env_entries.hpp"
#include "mirelle/launch/fernd_channels.hpp"
#include "mirelle/windows/well_known.h"
#include "platform/helpreq/helpreq.hpp"
#include "platform/paths/paths.hpp"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

extern char **environ;

namespace {

// Whether the launch-effect wrapper is executable, learnt once.
bool openburstInstalled(const std::string &path) {
  static int installed = -1;
  if (installed < 0) installed = access(path.c_str(), X_OK) == 0 ? 1 : 0;
  return installed == 1;
}

void writeText(int fd, const char *text) {
  size_t n = std::strlen(text);
  while (n > 0) {
    ssize_t w = write(fd, text, n);
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) return;
    text += w;
    n -= static_cast<size_t>(w);
  }
}

}  // namespace

extern "C" int desktopLaunch(Display *display, char *command, char *label, char *shell) {
  return desktopLaunch2(display, command, label, shell, 0);
}

extern "C" int desktopLaunch2(Display *display, char *command, char *label, char *shell, int flags) {
  if (!command) return -1;
  int mask = 0;
  bool haveMask = false;
  XTextProperty *env = nullptr;
  Window daemon = 0;
  if (display) {
    haveMask = desktopGetUmask(display, &mask) == 1;
    env = desktopGetFullEnv(display);
    char stem[] = "_QEL_FERND_CONNECTION";
    daemon = getWindowByProperty(display, DefaultRootWindow(display), stem);
  }
  mirelle_launch::Channels channels;
  bool useDaemon = daemon && mirelle_launch::prepareChannels(display, daemon, channels);

  // Everything the child needs is built here: between fork and exec it
  // only makes system calls.
  const std::string shellPath = shell ? shell : "/bin/sh";
  const std::string openburst = platform_paths::resolve("/usr/lib/desktop/openburst");
  const std::string holdmap = platform_paths::resolve("/usr/lib/desktop/holdmap");
  const bool viaOpenburst = (flags & 1) && openburstInstalled(openburst);
  const std::vector<std::string> openburstArgv = {openburst, shellPath, "-c", command};
  const std::vector<std::string> holdmapArgv = {holdmap, shellPath, "-c", command};
  const std::vector<std::string> shellArgv = {shellPath, "-c", command};
  std::vector<char *> openburstArgs = helpreq::c_argv(openburstArgv);
  std::vector<char *> holdmapArgs = helpreq::c_argv(holdmapArgv);
  std::vector<char *> shellArgs = helpreq::c_argv(shellArgv);
  std::vector<std::string> envStrings;
  std::vector<char *> envp;
  if (env) {
    envStrings = mirelle_environment::appliedEnvironment(mirelle_environment::entriesOf(env));
    envp = helpreq::c_argv(envStrings);
  }
  char *const *childEnv = env ? envp.data() : environ;

  pid_t pid = fork();
  if (pid == 0) {
    setpgid(0, 0);
    if (useDaemon) mirelle_launch::takeChannels(channels);
    helpreq::close_inherited_fds();
    ioctl(0, TIOCNOTTY);
    close(0);
    if (open("/dev/null", O_RDONLY) < 0) {
      const char *why = strerrordesc_np(errno);
      writeText(2, "/dev/null: ");
      writeText(2, why ? why : "error");
      writeText(2, "\n");
      _exit(1);
    }
    if (haveMask) umask(static_cast<mode_t>(mask));
    if (viaOpenburst) execve(openburstArgs[0], openburstArgs.data(), childEnv);
    if (access(holdmapArgs[0], X_OK) == 0) execve(holdmapArgs[0], holdmapArgs.data(), childEnv);
    execve(shellArgs[0], shellArgs.data(), childEnv);
    _exit(127);
  }
  if (pid > 0 && useDaemon) mirelle_launch::appendRecord(display, daemon, label, channels);
  if (useDaemon) mirelle_launch::closeChannels(channels);
  desktopFreeFullEnv(env);
  return pid < 0 ? -1 : pid;
}
