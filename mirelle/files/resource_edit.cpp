// mirelle_files::applyEdit, editFile, editProperty: the edits shared by the
// resource managers.
#include "mirelle/files/resource_edit.hpp"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

namespace mirelle_files {

bool hasArguments(const ResourceEdit &e) {
  switch (e.kind) {
  case ResourceEdit::kSave: return e.name && e.value;
  case ResourceEdit::kSaveLine:
  case ResourceEdit::kDelete: return e.name != nullptr;
  case ResourceEdit::kSaveList: return e.names && e.values;
  case ResourceEdit::kSaveLineList:
  case ResourceEdit::kDeleteList: return e.names != nullptr;
  }
  return false;
}

namespace {

void saveLine(BaseManager *manager, const char *line) {
  char *name = nullptr;
  char *value = nullptr;
  if (!manager->parseResourceLine(line, &name, &value)) return;
  manager->searchAndReplace(name, value);
  std::free(name);
  std::free(value);
}

}  // namespace

void applyEdit(BaseManager *manager, const ResourceEdit &e) {
  switch (e.kind) {
  case ResourceEdit::kSave: manager->searchAndReplace(e.name, e.value); break;
  case ResourceEdit::kSaveLine: saveLine(manager, e.name); break;
  case ResourceEdit::kSaveList:
    for (size_t i = 0; e.names[i] && e.values[i]; ++i) manager->searchAndReplace(e.names[i], e.values[i]);
    break;
  case ResourceEdit::kSaveLineList:
    for (size_t i = 0; e.names[i]; ++i) saveLine(manager, e.names[i]);
    break;
  case ResourceEdit::kDelete: manager->searchAndRemove(e.name); break;
  case ResourceEdit::kDeleteList:
    for (size_t i = 0; e.names[i]; ++i) manager->searchAndRemove(e.names[i]);
    break;
  }
}

Boolean editFile(ResourceManager *manager, const ResourceEdit &e) {
  if (!manager->fileName) return 0;
  if (!hasArguments(e)) {
    errno = EINVAL;
    return 0;
  }
  manager->readFile(manager->fileName);
  applyEdit(manager, e);
  return manager->writeFile(manager->fileName);
}

Boolean editProperty(DefaultsResourceManager *manager, const ResourceEdit &e) {
  char *text = nullptr;
  manager->readProperty(&text);
  if (text) {
    // A last line without its newline is kept: readString takes only
    // complete lines.
    std::string whole = text;
    XFree(text);
    if (!whole.empty() && whole.back() != '\n') whole += '\n';
    if (!manager->readString(&whole[0])) return 0;  // the property stays as it is
  } else {
    manager->lines->removeAll();
  }
  applyEdit(manager, e);
  char *edited = nullptr;
  if (!manager->createString(&edited)) return 0;
  manager->storeProperty(edited);
  std::free(edited);
  XFlush(manager->display);
  return 1;
}

}  // namespace mirelle_files
