// The simple error dialog: SoXt::createSimpleErrorDialog.
#include "platform/inventor-xt/SoXt.hpp"

#include <Xm/MessageB.h>
#include <Xm/Xm.h>

namespace {

void destroyShell(XtPointer shell, XtIntervalId *) { XtDestroyWidget(static_cast<Widget>(shell)); }

// The answer unmanages the dialog (automatic unmanaging); the dialog goes
// from the next turn of the loop, once the button's own code is done with
// it.
void answered(Widget dialog, XtPointer, XtPointer) {
  XtAppAddTimeOut(XtWidgetToApplicationContext(dialog), 0, destroyShell, XtParent(dialog));
}

}  // namespace

void SoXt::createSimpleErrorDialog(Widget widget, const char *title, const char *message,
                                   const char *detail) {
  if (widget == nullptr) return;
  XmString titleText = XmStringCreateLocalized(const_cast<char *>(title != nullptr ? title : ""));
  XmString text = XmStringCreateLocalized(const_cast<char *>(message != nullptr ? message : ""));
  if (detail != nullptr) {
    text = XmStringConcatAndFree(text, XmStringSeparatorCreate());
    text = XmStringConcatAndFree(text, XmStringCreateLocalized(const_cast<char *>(detail)));
  }
  Arg args[4];
  int n = 0;
  XtSetArg(args[n], XmNdialogTitle, titleText);
  ++n;
  XtSetArg(args[n], XmNmessageString, text);
  ++n;
  XtSetArg(args[n], XmNdialogStyle, XmDIALOG_APPLICATION_MODAL);
  ++n;
  XtSetArg(args[n], XmNautoUnmanage, True);
  ++n;
  Widget dialog = XmCreateErrorDialog(widget, const_cast<char *>("errorDialog"), args, n);
  XmStringFree(titleText);
  XmStringFree(text);
  XtUnmanageChild(XmMessageBoxGetChild(dialog, XmDIALOG_CANCEL_BUTTON));
  XtUnmanageChild(XmMessageBoxGetChild(dialog, XmDIALOG_HELP_BUTTON));
  XtAddCallback(dialog, XmNokCallback, answered, nullptr);
  XtManageChild(dialog);
}
