// __getDesktopEnvAtom, __getDesktopUmaskAtom, __getDesktopEnvProperty,
// desktopGetFullEnv, desktopPutFullEnv, desktopFreeFullEnv, desktopGetenv,
// desktopPutenv, saveStringList: the desktop environment property.
#include "mirelle/environment/desktop_env.h"

#include "mirelle/environment/env_entries.hpp"

#include <X11/Xatom.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// Interns name once per process: the first non-zero atom is kept.
Atom cachedAtom(Atom &cache, Display *display, const char *name, int onlyIfExists) {
  if (cache != None) return cache;
  if (!display) return None;
  cache = XInternAtom(display, name, onlyIfExists ? True : False);
  return cache;
}

Atom envAtom = None;
Atom umaskAtom = None;

// The desktop environment's entries; false when there is no property.
bool readEntries(Display *display, std::vector<std::string> &entries) {
  XTextProperty tp{};
  if (!__getDesktopEnvProperty(display, &tp)) return false;
  entries = mirelle_environment::entriesOf(&tp);
  if (tp.value) XFree(tp.value);
  return true;
}

}  // namespace

extern "C" Atom __getDesktopEnvAtom(Display *display, int onlyIfExists) {
  return cachedAtom(envAtom, display, "_QEL_DESKTOP_ENV", onlyIfExists);
}

extern "C" Atom __getDesktopUmaskAtom(Display *display, int onlyIfExists) {
  return cachedAtom(umaskAtom, display, "_QEL_DESKTOP_UMASK", onlyIfExists);
}

extern "C" int __getDesktopEnvProperty(Display *display, XTextProperty *out) {
  if (!display || !out) return 0;
  Atom atom = __getDesktopEnvAtom(display, 1);
  if (atom == None) return 0;
  XTextProperty tp{};
  if (!XGetTextProperty(display, DefaultRootWindow(display), &tp, atom)) return 0;
  if (tp.encoding != XA_STRING || tp.format != 8 || !tp.value) {
    if (tp.value) XFree(tp.value);
    return 0;
  }
  *out = tp;
  return 1;
}

extern "C" XTextProperty *desktopGetFullEnv(Display *display) {
  XTextProperty *record = static_cast<XTextProperty *>(std::calloc(1, sizeof(XTextProperty)));
  if (!record) return nullptr;
  if (!__getDesktopEnvProperty(display, record)) {
    std::free(record);
    return nullptr;
  }
  return record;
}

extern "C" void desktopPutFullEnv(XTextProperty *env) {
  for (const std::string &entry : mirelle_environment::entriesOf(env)) {
    if (entry.find('=') == std::string::npos) continue;
    // The environment keeps the text: it is never freed.
    char *text = strdup(entry.c_str());
    if (text) putenv(text);
  }
}

extern "C" void desktopFreeFullEnv(XTextProperty *env) {
  if (!env) return;
  if (env->value) XFree(env->value);
  std::free(env);
}

extern "C" char *desktopGetenv(Display *display, const char *name, int useProcessEnv) {
  if (!name) return nullptr;
  std::vector<std::string> entries;
  if (readEntries(display, entries)) {
    for (const std::string &entry : entries) {
      std::string entryName;
      if (mirelle_environment::nameOf(entry, entryName) && entryName == name)
        return strdup(entry.c_str() + entryName.size() + 1);
    }
  }
  if (useProcessEnv)
    if (const char *own = std::getenv(name)) return strdup(own);
  return nullptr;
}

extern "C" int saveStringList(Display *display, char **list, int n) {
  if (!display || (!list && n > 0) || n < 0) return 0;
  XTextProperty tp{};
  if (!XStringListToTextProperty(list, n, &tp)) return 0;
  XSetTextProperty(display, DefaultRootWindow(display), &tp, __getDesktopEnvAtom(display, 0));
  if (tp.value) XFree(tp.value);
  XFlush(display);
  return 1;
}

extern "C" int desktopPutenv(Display *display, char *entry, int save) {
  if (!entry || !std::strchr(entry, '=')) return 0;
  if (save) __desktopSaveEnvToFile(entry);
  std::vector<std::string> entries;
  if (!readEntries(display, entries)) {
    saveStringList(display, &entry, 1);
    return 1;
  }
  std::string name;
  mirelle_environment::nameOf(entry, name);
  bool replaced = false;
  for (std::string &have : entries) {
    std::string haveName;
    if (mirelle_environment::nameOf(have, haveName) && haveName == name) {
      have = entry;
      replaced = true;
      break;
    }
  }
  if (!replaced) entries.emplace_back(entry);
  std::vector<char *> list;
  for (std::string &e : entries) list.push_back(&e[0]);
  return saveStringList(display, list.data(), static_cast<int>(list.size()));
}
