// Edits an external text note whose data file is named on the command
// line, on the display DISPLAY names, and reports what the user is shown,
// one line each: the error dialog's text (newlines as " | "), the edit
// mode, the dialog's title, whether the text can be edited, the OK
// button's label, whether Cancel is shown, and the text.  The tests run
// it as an unprivileged user, for files that user cannot write.
#include <X11/Intrinsic.h>
#include <X11/Xresource.h>
#include <Xm/MessageB.h>
#include <Xm/Text.h>
#include <Xm/Xm.h>

#include <Inventor/SoDB.h>

#include <cstdio>
#include <string>

#include "glossel/notes/NkInit.h"
#include "glossel/notes/NkTextNote.h"
#include "platform/inventor-xt/SoXt.hpp"
#include "tests/glossel/notes/support/xt_test_support.hpp"

namespace {

void wake(XtPointer done, XtIntervalId *) { *static_cast<bool *>(done) = true; }

void pump(int ms) {
  XtAppContext context = SoXt::getAppContext();
  bool done = false;
  XtAppAddTimeOut(context, static_cast<unsigned long>(ms), wake, &done);
  while (!done) XtAppProcessEvent(context, XtIMAll);
}

// Newlines of the texts shown as " | ", to keep each report on one line.
std::string textOf(Widget w, const char *name) {
  return notes_test_support::stringResource(w, name, " | ");
}

}  // namespace

int main(int argc, char **argv) {
  if (argc != 2) return 2;
  if (SoXt::init("notesDriver", "NotesDriver") == nullptr) return 3;
  Display *display = SoXt::getDisplay();
  XrmDatabase db = XrmGetDatabase(display);
  XrmPutLineResource(&db, "Glossel.noPermissionMsg: You may not change %s");
  XrmPutLineResource(&db, "Glossel.permissionDeniedMsg: Permission denied");
  NkInit::initClasses();
  NkTextNote *note = new NkTextNote;
  note->ref();
  note->dataExternal = 1;
  note->ownsDataFile = 0;
  note->filename.setValue(argv[1]);
  note->edit();
  pump(100);
  Widget error = XtNameToWidget(SoXt::getTopLevelWidget(), "*errorDialog");
  std::printf("error: %s\n", error != nullptr ? textOf(error, XmNmessageString).c_str() : "");
  std::printf("mode: %s\n", note->isEditing() ? "edit" : note->isPlaying() ? "read" : "none");
  if (note->noteDialog != nullptr) {
    char *title = nullptr;
    XtVaGetValues(XtParent(note->noteDialog), XmNtitle, &title, nullptr);
    Boolean editable = True;
    XtVaGetValues(note->textWidget, XmNeditable, &editable, nullptr);
    char *text = XmTextGetString(note->textWidget);
    std::printf("title: %s\n", title != nullptr ? title : "");
    std::printf("editable: %s\n", editable ? "yes" : "no");
    std::printf("ok: %s\n", textOf(note->noteDialog, XmNokLabelString).c_str());
    std::printf("cancel: %s\n",
                XtIsManaged(XmMessageBoxGetChild(note->noteDialog, XmDIALOG_CANCEL_BUTTON))
                    ? "shown"
                    : "hidden");
    std::printf("text: %s", text);
    XtFree(text);
  }
  std::fflush(stdout);
  note->unref();
  return 0;
}
