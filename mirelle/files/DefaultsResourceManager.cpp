// DefaultsResourceManager: HOME/.Qelresources and the RESOURCE_MANAGER
// property of the root window.
#include "mirelle/files/ResourceManager.h"

#include "mirelle/files/resource_edit.hpp"

#include <X11/Xatom.h>

#include <cstring>
#include <string>

using mirelle_files::ResourceEdit;

DefaultsResourceManager::DefaultsResourceManager(Display *d, Screen *s, char check)
    : ResourceManager(d, s, check), propertyPresent(0) {
  if (home) {
    std::string path = std::string(home) + "/.Qelresources";
    setFileName(&path[0]);
  }
  propertyPresent = d && XResourceManagerString(d) != nullptr;
}

namespace {

// The property's share of an edit whose file part gave fileResult.
Boolean alsoProperty(DefaultsResourceManager *m, Boolean fileResult, const ResourceEdit &e) {
  if (!fileResult) return 0;
  if (!m->propertyPresent) return 1;
  return mirelle_files::editProperty(m, e);
}

}  // namespace

Boolean DefaultsResourceManager::saveResource(char *name, char *value) {
  if (!name || !value) return 0;
  ResourceEdit e{ResourceEdit::kSave};
  e.name = name;
  e.value = value;
  return alsoProperty(this, ResourceManager::saveResource(name, value), e);
}

Boolean DefaultsResourceManager::saveResource(char *line) {
  ResourceEdit e{ResourceEdit::kSaveLine};
  e.name = line;
  return alsoProperty(this, ResourceManager::saveResource(line), e);
}

Boolean DefaultsResourceManager::saveResources(char **names, char **values) {
  if (!names || !values) return 0;
  ResourceEdit e{ResourceEdit::kSaveList};
  e.names = names;
  e.values = values;
  return alsoProperty(this, ResourceManager::saveResources(names, values), e);
}

Boolean DefaultsResourceManager::saveResources(char **lines) {
  if (!lines) return 0;
  ResourceEdit e{ResourceEdit::kSaveLineList};
  e.names = lines;
  return alsoProperty(this, ResourceManager::saveResources(lines), e);
}

Boolean DefaultsResourceManager::deleteResource(char *name) {
  if (!name) return 0;
  ResourceEdit e{ResourceEdit::kDelete};
  e.name = name;
  return alsoProperty(this, ResourceManager::deleteResource(name), e);
}

Boolean DefaultsResourceManager::deleteResources(char **names) {
  if (!names) return 0;
  ResourceEdit e{ResourceEdit::kDeleteList};
  e.names = names;
  return alsoProperty(this, ResourceManager::deleteResources(names), e);
}

void DefaultsResourceManager::readProperty(char **text) {
  if (!text) return;
  *text = nullptr;
  if (!display) return;
  Atom type = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char *data = nullptr;
  if (XGetWindowProperty(display, root, XA_RESOURCE_MANAGER, 0, 9999999, False, AnyPropertyType,
                         &type, &format, &count, &after, &data) != Success)
    return;
  // Only a text (format 8) is a resource string; Xlib ends the data with a NUL.
  if (type == None || format != 8 || !data) {
    if (data) XFree(data);
    return;
  }
  *text = reinterpret_cast<char *>(data);
}

void DefaultsResourceManager::storeProperty(char *text) {
  if (!display || !text) return;
  long piece = XMaxRequestSize(display) * 4 - 28;
  if (piece <= 0) return;
  const unsigned char *at = reinterpret_cast<const unsigned char *>(text);
  size_t left = std::strlen(text);
  int mode = PropModeReplace;
  while (left > static_cast<size_t>(piece)) {
    XChangeProperty(display, root, XA_RESOURCE_MANAGER, XA_STRING, 8, mode, at, static_cast<int>(piece));
    at += piece;
    left -= static_cast<size_t>(piece);
    mode = PropModeAppend;
  }
  XChangeProperty(display, root, XA_RESOURCE_MANAGER, XA_STRING, 8, mode, at, static_cast<int>(left));
}
