// glossel_notes::resourceText: a text of program "Glossel" or its default.
#include "glossel/notes/note_texts.hpp"

namespace glossel_notes {

std::string resourceText(const char *name, const char *fallback) {
  std::string text;
  if (lookUpText(name, &text)) return text;
  return fallback != nullptr ? fallback : "";
}

}  // namespace glossel_notes
