// __desktopSaveEnvToFile, __desktopSaveUmaskToFile: the desktopenv shell
// fragment, sourced by the user's login shell.
#include "mirelle/environment/desktop_env.h"

#include "mirelle/files/SessionManager.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {

// The desktopenv manager, made on first use and kept once it has a file.
SessionManager *desktopEnvManager() {
  static SessionManager *manager = nullptr;
  if (manager) return manager;
  char name[] = "desktopenv";
  // Kept for the process once it has a file; retried on the next save
  // while the desktop directory cannot be had.
  static SessionManager *made = nullptr;
  if (!made) made = new SessionManager(name);
  else made->setFileName(name);
  if (!made->fileName) return nullptr;
  manager = made;
  return manager;
}

// A name the shell takes as a variable name and nothing else.
bool isShellName(const std::string &name) {
  if (name.empty()) return false;
  for (size_t i = 0; i < name.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(name[i]);
    bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
    bool digit = c >= '0' && c <= '9';
    if (!letter && !(digit && i > 0)) return false;
  }
  return true;
}

}  // namespace

extern "C" int __desktopSaveEnvToFile(char *entry) {
  if (!entry) return 0;
  const char *eq = std::strchr(entry, '=');
  if (!eq) return 0;
  std::string name(entry, static_cast<size_t>(eq - entry));
  std::string value(eq + 1);
  // The file is sourced by a shell: only a plain variable name, and a
  // value that stays on its keyed line, go into it.
  if (!isShellName(name) || value.find('\n') != std::string::npos) return 0;
  std::string command = name + "=\"";
  for (char c : value) {
    if (c == '\\' || c == '"' || c == '$' || c == '`') command += '\\';
    command += c;
  }
  command += "\"; export " + name;
  SessionManager *manager = desktopEnvManager();
  if (!manager) return 0;
  return manager->saveCommand(&name[0], &command[0]);
}

extern "C" int __desktopSaveUmaskToFile(int mask) {
  char command[32];
  std::snprintf(command, sizeof command, "umask %o", static_cast<unsigned>(mask));
  SessionManager *manager = desktopEnvManager();
  if (!manager) return 0;
  char key[] = "umask";
  return manager->saveCommand(key, command);
}
