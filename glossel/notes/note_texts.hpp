// The user-visible texts of the note kinds (hidden): X resources of
// program "Glossel" with built-in defaults.  lookUpText and
// substituteFirst are defined in display_error.cpp, resourceText and
// compoundText in note_texts.cpp.  A resource text is never used as a
// format: only its first "%s" is replaced.
#ifndef GLOSSEL_NOTES_NOTE_TEXTS_HPP
#define GLOSSEL_NOTES_NOTE_TEXTS_HPP

#include <string>

namespace glossel_notes {

// The resource of that name on the Xt component's display; false without
// a display or without the resource.
bool lookUpText(const char *name, std::string *text);
// text with its first "%s" (if any) replaced by argument (null: nothing).
std::string substituteFirst(const std::string &text, const char *argument);
// The resource, or fallback when there is none.
std::string resourceText(const char *name, const char *fallback);

}  // namespace glossel_notes

#endif
