// The texts of NkCommon::displayError, and a hook that sees them (hidden;
// defined in display_error.cpp).  Tests without a display read the calls
// through the hook.
#ifndef GLOSSEL_NOTES_ERROR_REPORT_HPP
#define GLOSSEL_NOTES_ERROR_REPORT_HPP

#include <string>

namespace glossel_notes {

struct ErrorTexts {
  // The resource names displayError was called with ("" for none).
  std::string messageName;
  std::string detailName;
  std::string title;
  bool hasMessage = false;
  std::string message;
  bool hasDetail = false;
  std::string detail;
};

// The dialog's texts for these names and arguments: resources of program
// "Glossel" on the Xt component's display (none without one), defaults
// for the missing ones, the first "%s" of each replaced.
ErrorTexts errorTexts(const char *messageName, const char *detailName, const char *messageArg,
                      const char *detailArg);

// Called with the texts of every displayError, before the dialog (null:
// none).
using ErrorHook = void (*)(const ErrorTexts &texts);
void setErrorHook(ErrorHook hook);

// The resource of program "Glossel" by this name on the Xt component's
// display; false without one or without the resource.
bool lookUpText(const char *name, std::string *text);
// text with its first "%s" replaced by argument (nothing when null); every
// other character literal.
std::string substituteFirst(const std::string &text, const char *argument);

}  // namespace glossel_notes

#endif
