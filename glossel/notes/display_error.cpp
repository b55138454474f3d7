// The annotation library's error dialog: NkCommon::displayError, and the
// hidden hook that records its calls for tests.
#include "glossel/notes/NkCommon.h"

#include <X11/Xlib.h>

#include <cstdio>
#include <string>

#include "glossel/notes/error_report.hpp"
#include "platform/inventor-xt/SoXt.hpp"

namespace glossel_notes {

namespace {
ErrorHook g_hook = nullptr;
constexpr char kProgram[] = "Glossel";
constexpr char kTitleName[] = "title_display_error";
constexpr char kDefaultTitle[] = "Glossel : Error Dialog";
constexpr char kDefaultMessage[] = "Unknown error occurred";
}  // namespace

void setErrorHook(ErrorHook hook) { g_hook = hook; }

bool lookUpText(const char *name, std::string *text) {
  Display *display = SoXt::getDisplay();
  if (display == nullptr || name == nullptr) return false;
  const char *value = XGetDefault(display, kProgram, name);
  if (value == nullptr) return false;
  *text = value;
  return true;
}

std::string substituteFirst(const std::string &text, const char *argument) {
  const std::size_t at = text.find("%s");
  if (at == std::string::npos) return text;
  return text.substr(0, at) + (argument != nullptr ? argument : "") + text.substr(at + 2);
}

ErrorTexts errorTexts(const char *messageName, const char *detailName, const char *messageArg,
                      const char *detailArg) {
  ErrorTexts t;
  t.messageName = messageName != nullptr ? messageName : "";
  t.detailName = detailName != nullptr ? detailName : "";
  std::string text;
  if (messageName != nullptr) {
    t.hasMessage = true;
    t.message = substituteFirst(lookUpText(messageName, &text) ? text : kDefaultMessage, messageArg);
  }
  if (detailName != nullptr && lookUpText(detailName, &text)) {
    t.hasDetail = true;
    t.detail = substituteFirst(text, detailArg);
  }
  t.title = lookUpText(kTitleName, &text) ? text : kDefaultTitle;
  return t;
}

}  // namespace glossel_notes

void NkCommon::displayError(const char *messageName, const char *detailName, const char *messageArg,
                            const char *detailArg) {
  const glossel_notes::ErrorTexts t =
      glossel_notes::errorTexts(messageName, detailName, messageArg, detailArg);
  if (glossel_notes::g_hook != nullptr) glossel_notes::g_hook(t);
  Widget top = SoXt::getTopLevelWidget();
  if (top == nullptr) {
    // No display to show a dialog on: one line on stderr.
    std::string line = t.title + ": " + t.message;
    if (t.hasDetail) line += " " + t.detail;
    std::fprintf(stderr, "%s\n", line.c_str());
    return;
  }
  SoXt::createSimpleErrorDialog(top, t.title.c_str(), t.hasMessage ? t.message.c_str() : "",
                                t.hasDetail ? t.detail.c_str() : nullptr);
}
