// mirelle_files::ResourceEdit: one edit of a resource manager, applied to
// the file's lines and, for the defaults manager, to the property's lines.
#ifndef MIRELLE_FILES_RESOURCE_EDIT_HPP
#define MIRELLE_FILES_RESOURCE_EDIT_HPP

#include "mirelle/files/ResourceManager.h"

namespace mirelle_files {

struct ResourceEdit {
  enum Kind { kSave, kSaveLine, kSaveList, kSaveLineList, kDelete, kDeleteList } kind;
  char *name = nullptr;    // kSave, kDelete: the name; kSaveLine: the line
  char *value = nullptr;   // kSave
  char **names = nullptr;  // the list kinds: names or lines
  char **values = nullptr; // kSaveList
};

// True when the edit's arguments are all there.
bool hasArguments(const ResourceEdit &edit);

// Applies the edit to manager's lines (results of single edits ignored).
void applyEdit(BaseManager *manager, const ResourceEdit &edit);

// Loads manager's file, applies the edit and writes the file back.
Boolean editFile(ResourceManager *manager, const ResourceEdit &edit);

// Applies the edit to the RESOURCE_MANAGER property of manager's root.
Boolean editProperty(DefaultsResourceManager *manager, const ResourceEdit &edit);

}  // namespace mirelle_files

#endif
