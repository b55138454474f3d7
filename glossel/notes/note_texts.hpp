// The user-visible texts of the note kinds (hidden): X resources of
// program "Glossel" with built-in defaults.  lookUpText and
// substituteFirst are defined in display_error.cpp, resourceText and
// compoundText in note_texts.cpp.  A resource text is never used as a
// format: only its first "%s" is replaced.
#ifndef GLOSSEL_NOTES_NOTE_TEXTS_HPP
#define GLOSSEL_NOTES_NOTE_TEXTS_HPP

#include "glossel/notes/error_report.hpp"  // lookUpText, substituteFirst

#include <string>

namespace glossel_notes {

// The resource, or fallback when there is none.
std::string resourceText(const char *name, const char *fallback);

}  // namespace glossel_notes

#endif
