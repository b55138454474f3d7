// The system-command and web-link notes' shared pieces: resource texts,
// icons, the prompt dialog and the rule that turns system commands off.
#include "glossel/notes/prompt_note_support.hpp"

#include <X11/Xlib.h>
#include <Xm/Protocols.h>
#include <Xm/SelectioB.h>
#include <Xm/Xm.h>

#include <cmath>
#include <cstring>

#include "glossel/notes/NkNote.h"
#include "platform/inventor-xt/SoXt.hpp"

namespace glossel_notes {
namespace prompt_notes {

const char *resourceText(const char *name, const char *fallback) {
  Display *display = SoXt::getDisplay();
  if (display == nullptr) return fallback;
  const char *value = XGetDefault(display, "Glossel", name);
  return value != nullptr ? value : fallback;
}

int systemCallsDisabledFor(uid_t realUid, uid_t effectiveUid, gid_t realGid, gid_t effectiveGid) {
  return realUid == 0 || effectiveUid == 0 || realGid == 0 || effectiveGid == 0 ? 1 : 0;
}

namespace {

const int kSize = 24;

struct Rgb {
  unsigned char r, g, b;
};

struct Icon {
  char pixels[kSize * kSize * 3];
  void fill(Rgb c) {
    for (int y = 0; y < kSize; ++y)
      for (int x = 0; x < kSize; ++x) set(x, y, c);
  }
  // y counts from the top; the rows are stored bottom first.
  void set(int x, int y, Rgb c) {
    if (x < 0 || y < 0 || x >= kSize || y >= kSize) return;
    char *p = pixels + 3 * ((kSize - 1 - y) * kSize + x);
    p[0] = static_cast<char>(c.r);
    p[1] = static_cast<char>(c.g);
    p[2] = static_cast<char>(c.b);
  }
  void rect(int x0, int y0, int x1, int y1, Rgb c) {
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x) set(x, y, c);
  }
};

// A screen with a shell prompt "> _".
void paintSystem(Icon &icon, bool active) {
  const Rgb frame = {90, 90, 90};
  const Rgb screen = active ? Rgb{20, 70, 20} : Rgb{10, 10, 10};
  const Rgb glyph = active ? Rgb{120, 255, 120} : Rgb{200, 200, 200};
  icon.fill(frame);
  icon.rect(2, 2, 21, 21, screen);
  for (int i = 0; i < 4; ++i) {
    icon.set(5 + i, 8 + i, glyph);
    icon.set(5 + i, 14 - i, glyph);
  }
  icon.rect(11, 14, 16, 15, glyph);
}

// A globe: a disc with a meridian and an equator.
void paintUrl(Icon &icon, bool active) {
  const Rgb back = {200, 200, 210};
  const Rgb sea = active ? Rgb{60, 140, 255} : Rgb{40, 80, 160};
  const Rgb line = active ? Rgb{255, 255, 120} : Rgb{230, 230, 230};
  icon.fill(back);
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      const double dx = x - 11.5, dy = y - 11.5;
      const double r = std::sqrt(dx * dx + dy * dy);
      if (r <= 10.0) icon.set(x, y, sea);
      if (r <= 10.0 && (std::fabs(dy) < 0.6 || std::fabs(dx) < 0.6 ||
                        std::fabs(std::fabs(dx) - 5.0 * std::sqrt(1 - dy * dy / 100.0)) < 0.6))
        icon.set(x, y, line);
    }
}

Icon *makeIcons() {
  static Icon icons[4];
  paintSystem(icons[0], false);
  paintSystem(icons[1], true);
  paintUrl(icons[2], false);
  paintUrl(icons[3], true);
  return icons;
}

Icon *icons() {
  static Icon *made = makeIcons();
  return made;
}

}  // namespace

char *inactiveIconPixels(IconKind kind) { return icons()[kind == SYSTEM_ICON ? 0 : 2].pixels; }
char *activeIconPixels(IconKind kind) { return icons()[kind == SYSTEM_ICON ? 1 : 3].pixels; }

void setLabel(Widget w, const char *resource, const char *text) {
  XmString s = XmStringCreateLocalized(const_cast<char *>(text));
  XtVaSetValues(w, resource, s, nullptr);
  XmStringFree(s);
}

Widget createPromptDialog(const char *name, const char *title, XtCallbackProc cb, NkNote *note) {
  Widget top = SoXt::getTopLevelWidget();
  if (top == nullptr) return nullptr;
  XmString t = XmStringCreateLocalized(const_cast<char *>(title));
  Arg args[3];
  int n = 0;
  XtSetArg(args[n], XmNautoUnmanage, False);
  ++n;
  XtSetArg(args[n], XmNdialogTitle, t);
  ++n;
  Widget dialog = XmCreatePromptDialog(top, const_cast<char *>(name), args, n);
  XmStringFree(t);
  XtAddCallback(dialog, XmNokCallback, cb, note);
  XtAddCallback(dialog, XmNcancelCallback, cb, note);
  XtAddCallback(dialog, XmNhelpCallback, cb, note);
  Widget shell = XtParent(dialog);
  XtVaSetValues(shell, XmNdeleteResponse, XmDO_NOTHING, nullptr);
  Atom protocols = XmInternAtom(XtDisplay(shell), const_cast<char *>("WM_PROTOCOLS"), False);
  Atom close = XmInternAtom(XtDisplay(shell), const_cast<char *>("WM_DELETE_WINDOW"), False);
  XmAddProtocolCallback(shell, protocols, close, NkNote::windowClosedCB, note);
  return dialog;
}

void showPromptDialog(Widget dialog, const char *prompt, const char *text) {
  setLabel(dialog, XmNselectionLabelString, prompt);
  setLabel(dialog, XmNtextString, text);
  XtManageChild(dialog);
}

SbString compoundText(XmString s) {
  SbString out("");
  if (s == nullptr) return out;
  char *text = nullptr;
  if (XmStringGetLtoR(s, const_cast<char *>(XmFONTLIST_DEFAULT_TAG), &text) && text != nullptr)
    out = text;
  XtFree(text);
  return out;
}

SbString promptDialogText(Widget dialog) {
  XmString s = nullptr;
  XtVaGetValues(dialog, XmNtextString, &s, nullptr);
  SbString out = compoundText(s);
  if (s != nullptr) XmStringFree(s);
  return out;
}

}  // namespace prompt_notes
}  // namespace glossel_notes
