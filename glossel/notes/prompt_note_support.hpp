// What the system-command and web-link notes share (hidden; defined in
// prompt_note_support.cpp): the X resource texts of program "Glossel",
// their 24 by 24 icons, the Motif prompt dialog they edit their one text
// field in, and the load-time rule that turns system commands off.
#ifndef GLOSSEL_NOTES_PROMPT_NOTE_SUPPORT_HPP
#define GLOSSEL_NOTES_PROMPT_NOTE_SUPPORT_HPP

#include <Inventor/SbString.h>
#include <X11/Intrinsic.h>
#include <Xm/Xm.h>
#include <sys/types.h>

class NkNote;

// A namespace of their own: the other note kinds have helpers of the same
// names.
namespace glossel_notes {
namespace prompt_notes {

// The resource `name` of program "Glossel" on the Xt component's display,
// or `fallback` (no display, or no such resource).  The text is the
// resource database's: valid until the database changes.
const char *resourceText(const char *name, const char *fallback);

// 1 when system-command notes must not run: any of the real and effective
// user and group ids is 0.  A setuid- or setgid-root program has a
// non-zero real id but runs with the privilege of its effective one.
int systemCallsDisabledFor(uid_t realUid, uid_t effectiveUid, gid_t realGid, gid_t effectiveGid);

// The icon pairs, 24 by 24 RGB rows bottom first, made once.
enum IconKind { SYSTEM_ICON, URL_ICON };
char *inactiveIconPixels(IconKind kind);
char *activeIconPixels(IconKind kind);

// A Motif prompt dialog named `name` under the application's top-level
// widget, automatic unmanaging off, the title `title`, OK, Cancel and Help
// calling `cb` with the note, the window manager's close request calling
// NkNote::windowClosedCB with the note.  Null without a top-level widget.
Widget createPromptDialog(const char *name, const char *title, XtCallbackProc cb, NkNote *note);

// Sets a prompt dialog's label and text, then manages it.
void showPromptDialog(Widget dialog, const char *prompt, const char *text);

// The text of a compound string in the default character set ("" for
// none).
SbString compoundText(XmString s);

// A prompt dialog's text field.
SbString promptDialogText(Widget dialog);

// Sets a compound-string resource of a widget from a plain text.
void setLabel(Widget w, const char *resource, const char *text);

}  // namespace prompt_notes
}  // namespace glossel_notes

#endif
