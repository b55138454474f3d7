// The sequencer's marker list and player dialog "MarkerListDialog" and the
// button callback every sequencer button shares.  Defines
// NkMarkerSequencer::showMarkerList, updateMarkerList, showAuthoringUI,
// buildMarkerList, buildColorButton, setNamesInList, createStrings,
// destroyStrings, highlightMarker, listPickCB, windowClosedCB,
// shellStructureNotifyCB and iconCB, and glossel_notes::sequencerItem.
#include <X11/Shell.h>
#include <X11/xpm.h>
#include <Xm/Form.h>
#include <Xm/LabelG.h>
#include <Xm/List.h>
#include <Xm/MwmUtil.h>
#include <Xm/Protocols.h>
#include <Xm/PushB.h>
#include <Xm/PushBG.h>
#include <Xm/RowColumn.h>
#include <Xm/Xm.h>

#include <cstdint>
#include <initializer_list>

#include "glossel/notes/NkCommon.h"
#include "glossel/notes/NkMarker.h"
#include "glossel/notes/NkMarkerSequencer.h"
#include "glossel/notes/NkNoteList.h"
#include "glossel/notes/sequencer_internal.hpp"
#include "platform/inventor-xt/SoXt.hpp"
#include "platform/motif-ext/motif_ext.hpp"

using glossel_notes::sequencerIndex;
using glossel_notes::sequencerNotes;

namespace {

const char kDefaultTitle[] = "Marker List & Player";
const char kUnnamed[] = "<unnamed marker>";

// The three pixmaps of a pixmap button, freed with the button.
struct ButtonPixmaps {
  Display *display;
  Pixmap normal, locate, insensitive;
};

void freePixmaps(Widget, XtPointer data, XtPointer) {
  ButtonPixmaps *p = static_cast<ButtonPixmaps *>(data);
  if (p->normal != 0) XFreePixmap(p->display, p->normal);
  if (p->locate != 0) XFreePixmap(p->display, p->locate);
  if (p->insensitive != 0) XFreePixmap(p->display, p->insensitive);
  delete p;
}

// A pixmap of the XPM data for button b, with the colour symbols given.
Pixmap makePixmap(Widget b, const char *const *xpm, XpmColorSymbol *symbols, unsigned int count) {
  Display *d = XtDisplay(b);
  XpmAttributes attributes = {};
  Visual *visual = nullptr;
  Colormap colormap = 0;
  int depth = 0;
  XtVaGetValues(b, XmNcolormap, &colormap, XmNdepth, &depth, nullptr);
  visual = DefaultVisualOfScreen(XtScreen(b));
  attributes.valuemask = XpmColorSymbols | XpmColormap | XpmDepth | XpmVisual;
  attributes.colorsymbols = symbols;
  attributes.numsymbols = count;
  attributes.colormap = colormap;
  attributes.depth = static_cast<unsigned int>(depth);
  attributes.visual = visual;
  Pixmap pixmap = 0;
  if (XpmCreatePixmapFromData(d, RootWindowOfScreen(XtScreen(b)), const_cast<char **>(xpm), &pixmap,
                              nullptr, &attributes) != XpmSuccess)
    pixmap = 0;
  XpmFreeAttributes(&attributes);
  return pixmap;
}

Widget labelGadget(const char *name, Widget form) {
  // No label string of its own: the gadget shows its name.
  return XtVaCreateManagedWidget(name, xmLabelGadgetClass, form, XmNmarginWidth, 0, nullptr);
}

// The controls that only authoring (edit mode 2) shows.
const int kAuthoringSlots[] = {14, 15, glossel_notes::kSlotDelete, glossel_notes::kSlotReorderLabel};

}  // namespace

namespace glossel_notes {

XmString sequencerItem(NkMarker *marker) {
  const char *label = marker != nullptr ? marker->getLabel().getString() : "";
  return XmStringCreateLocalized(const_cast<char *>(label[0] != '\0' ? label : kUnnamed));
}

}  // namespace glossel_notes

void NkMarkerSequencer::showMarkerList(void) {
  if (widgets[glossel_notes::kSlotShell] == nullptr) buildMarkerList();
  else setNamesInList();
  if (widgets[glossel_notes::kSlotShell] == nullptr) return;  // no top-level widget
  listShown = 1;
  showAuthoringUI(NkCommon::editMode == 2);
  SoXt::show(widgets[glossel_notes::kSlotShell]);
}

void NkMarkerSequencer::updateMarkerList(void) {
  if (listShown) setNamesInList();
}

void NkMarkerSequencer::showAuthoringUI(int on) {
  Widget list = widgets[glossel_notes::kSlotList];
  if (!listShown || list == nullptr) return;
  Widget scrolled = XtParent(list);
  for (int slot : kAuthoringSlots) {
    Widget w = widgets[slot];
    if (w == nullptr) continue;
    if (on) XtManageChild(w);
    else XtUnmanageChild(w);
  }
  if (on)
    XtVaSetValues(scrolled, XmNbottomAttachment, XmATTACH_WIDGET, XmNbottomWidget,
                  widgets[glossel_notes::kSlotReorderLabel], XmNbottomOffset, 3, nullptr);
  else
    XtVaSetValues(scrolled, XmNbottomAttachment, XmATTACH_WIDGET, XmNbottomWidget,
                  widgets[glossel_notes::kSlotPlayerLabel], XmNbottomOffset, 20, nullptr);
}

void NkMarkerSequencer::buildMarkerList(void) {
  Widget top = SoXt::getTopLevelWidget();
  if (top == nullptr) return;
  Display *display = XtDisplay(top);
  const char *title = XGetDefault(display, "Glossel", "title_list");
  if (title == nullptr) title = kDefaultTitle;

  Widget shell = XtVaCreatePopupShell(
      "MarkerListDialog", topLevelShellWidgetClass, top, XmNtitle, title, XmNiconName, title,
      XmNmwmDecorations, MWM_DECOR_BORDER | MWM_DECOR_RESIZEH | MWM_DECOR_TITLE | MWM_DECOR_MENU,
      XmNmwmFunctions, MWM_FUNC_RESIZE | MWM_FUNC_MOVE | MWM_FUNC_CLOSE,
      // The window manager's close hides the dialog; showMarkerList shows
      // the same one again.
      XmNdeleteResponse, XmUNMAP, nullptr);
  widgets[glossel_notes::kSlotShell] = shell;
  XmAddWMProtocolCallback(shell, XmInternAtom(display, const_cast<char *>("WM_DELETE_WINDOW"), False),
                          windowClosedCB, this);
  XtAddEventHandler(top, StructureNotifyMask, False, shellStructureNotifyCB, this);

  Widget form = XtVaCreateManagedWidget("markerListForm", xmFormWidgetClass, shell, nullptr);
  Widget listLabel = labelGadget("Marker List", form);
  XtVaSetValues(listLabel, XmNleftAttachment, XmATTACH_FORM, XmNleftOffset, 10, XmNtopAttachment,
                XmATTACH_FORM, XmNtopOffset, 2, nullptr);

  // The player buttons, from the bottom up.
  Widget row0 = XtVaCreateManagedWidget("vcrRow0", xmRowColumnWidgetClass, form, XmNorientation,
                                        XmVERTICAL, XmNmarginWidth, 0, XmNmarginHeight, 0,
                                        XmNleftAttachment, XmATTACH_FORM, XmNleftOffset, 10,
                                        XmNbottomAttachment, XmATTACH_FORM, XmNbottomOffset, 10, nullptr);
  for (int code : {4, 6, 9}) buildColorButton(row0, code, glossel_notes::sequencerButtonImage(code));
  Widget row1 = XtVaCreateManagedWidget("vcrRow1", xmRowColumnWidgetClass, form, XmNorientation,
                                        XmVERTICAL, XmNmarginWidth, 0, XmNmarginHeight, 0,
                                        XmNleftAttachment, XmATTACH_WIDGET, XmNleftWidget, row0,
                                        XmNleftOffset, 8, XmNbottomAttachment, XmATTACH_FORM,
                                        XmNbottomOffset, 10, nullptr);
  for (int code : {5, 7, 8}) buildColorButton(row1, code, glossel_notes::sequencerButtonImage(code));
  Widget playerLabel = labelGadget("Marker Player", form);
  XtVaSetValues(playerLabel, XmNleftAttachment, XmATTACH_FORM, XmNleftOffset, 10, XmNbottomAttachment,
                XmATTACH_WIDGET, XmNbottomWidget, row0, XmNbottomOffset, 3, nullptr);
  widgets[glossel_notes::kSlotPlayerLabel] = playerLabel;

  // The reorder and delete controls.
  Widget up = buildColorButton(form, 14, glossel_notes::sequencerButtonImage(14));
  XtVaSetValues(up, XmNleftAttachment, XmATTACH_FORM, XmNleftOffset, 10, XmNbottomAttachment,
                XmATTACH_WIDGET, XmNbottomWidget, playerLabel, XmNbottomOffset, 20, nullptr);
  Widget down = buildColorButton(form, 15, glossel_notes::sequencerButtonImage(15));
  XtVaSetValues(down, XmNleftAttachment, XmATTACH_WIDGET, XmNleftWidget, up, XmNleftOffset, 5,
                XmNbottomAttachment, XmATTACH_WIDGET, XmNbottomWidget, playerLabel, XmNbottomOffset, 20,
                nullptr);
  Widget del = XtVaCreateManagedWidget(
      "Delete", xmPushButtonGadgetClass, form, XmNuserData, this, XmNrightAttachment, XmATTACH_FORM,
      XmNrightOffset, 10,
      // Its top on the move-down button's top, which itself sits 20 above
      // "Marker Player".  A bottom attachment besides makes Motif's form
      // loop on contradictory constraints (the dialog grows thousands of
      // pixels high).
      XmNtopAttachment, XmATTACH_OPPOSITE_WIDGET, XmNtopWidget, down, nullptr);
  XtAddCallback(del, XmNactivateCallback, iconCB,
                reinterpret_cast<XtPointer>(static_cast<intptr_t>(glossel_notes::kSlotDelete)));
  widgets[glossel_notes::kSlotDelete] = del;
  Widget reorder = labelGadget("Reorder", form);
  XtVaSetValues(reorder, XmNleftAttachment, XmATTACH_FORM, XmNleftOffset, 10, XmNbottomAttachment,
                XmATTACH_WIDGET, XmNbottomWidget, up, XmNbottomOffset, 0, nullptr);
  widgets[glossel_notes::kSlotReorderLabel] = reorder;

  Arg args[6];
  Cardinal n = 0;
  XtSetArg(args[n], XmNselectionPolicy, XmBROWSE_SELECT), ++n;
  XtSetArg(args[n], XmNlistMarginWidth, 0), ++n;
  XtSetArg(args[n], XmNlistMarginHeight, 0), ++n;
  // The size is the scrolled window's: a list that asks for a height of
  // its own between two attachments makes the form's constraints
  // contradict each other.
  XtSetArg(args[n], XmNlistSizePolicy, XmCONSTANT), ++n;
  Widget list = XmCreateScrolledList(form, const_cast<char *>("markerList"), args, n);
  XtVaSetValues(XtParent(list), XmNwidth, 150, XmNheight, 141, XmNleftAttachment, XmATTACH_FORM,
                XmNleftOffset, 10, XmNrightAttachment, XmATTACH_FORM, XmNrightOffset, 10,
                XmNtopAttachment, XmATTACH_WIDGET, XmNtopWidget, listLabel, XmNtopOffset, 3,
                XmNbottomAttachment, XmATTACH_WIDGET, XmNbottomWidget, reorder, XmNbottomOffset, 3,
                nullptr);
  XtAddCallback(list, XmNbrowseSelectionCallback, listPickCB, this);
  XtManageChild(list);
  widgets[glossel_notes::kSlotList] = list;
  setNamesInList();
}

Widget NkMarkerSequencer::buildColorButton(Widget parent, int code, const char *const *xpmData) {
  Widget b = XtVaCreateManagedWidget("", xmPushButtonWidgetClass, parent, XmNuserData, this,
                                     XmNmarginWidth, 0, XmNmarginHeight, 0, nullptr);
  Arg highlight[1];
  XtSetArg(highlight[0], QeNpixmapLocateHighlight, True);
  QeSetValues(b, highlight, 1);
  XtAddCallback(b, XmNactivateCallback, iconCB, reinterpret_cast<XtPointer>(static_cast<intptr_t>(code)));
  if (code >= 0 && code < glossel_notes::kSequencerSlots) widgets[code] = b;
  if (xpmData == nullptr) return b;

  Pixel background = 0;
  XtVaGetValues(b, XmNbackground, &background, nullptr);
  XpmColorSymbol symbols[2] = {};
  symbols[0].name = const_cast<char *>("background");
  symbols[0].value = nullptr;
  symbols[0].pixel = background;
  ButtonPixmaps *p = new ButtonPixmaps{XtDisplay(b), 0, 0, 0};
  p->normal = makePixmap(b, xpmData, symbols, 1);
  symbols[0].pixel = QeGetLocatePixel(b, background);
  p->locate = makePixmap(b, xpmData, symbols, 1);
  symbols[0].pixel = background;
  symbols[1].name = const_cast<char *>("other");
  symbols[1].value = const_cast<char *>("#707070");
  p->insensitive = makePixmap(b, xpmData, symbols, 2);
  XtAddCallback(b, XmNdestroyCallback, freePixmaps, p);
  XtVaSetValues(b, XmNlabelType, XmPIXMAP, XmNlabelPixmap, p->normal != 0 ? p->normal : XmUNSPECIFIED_PIXMAP,
                XmNlabelInsensitivePixmap, p->insensitive != 0 ? p->insensitive : XmUNSPECIFIED_PIXMAP,
                nullptr);
  Arg locate[1];
  XtSetArg(locate[0], QeNlocatePixmap, p->locate != 0 ? p->locate : XmUNSPECIFIED_PIXMAP);
  QeSetValues(b, locate, 1);
  return b;
}

XmString *NkMarkerSequencer::createStrings(int *count) {
  const int n = getNumMarkers();
  *count = n;
  if (n == 0) return nullptr;
  XmString *strings = new XmString[n];
  for (int i = 0; i < n; ++i) strings[i] = glossel_notes::sequencerItem(getMarker(i));
  return strings;
}

void NkMarkerSequencer::destroyStrings(XmString *strings, int count) {
  if (strings == nullptr) return;
  for (int i = 0; i < count; ++i) XmStringFree(strings[i]);
  delete[] strings;
}

void NkMarkerSequencer::setNamesInList(void) {
  Widget list = widgets[glossel_notes::kSlotList];
  if (list == nullptr) return;
  int count = 0;
  XmString *strings = createStrings(&count);
  if (count > 0) XtVaSetValues(list, XmNitems, strings, XmNitemCount, count, nullptr);
  else XmListDeleteAllItems(list);
  destroyStrings(strings, count);
  highlightMarker(sequencerIndex(this, currentIndex));
}

void NkMarkerSequencer::highlightMarker(int i) {
  Widget list = widgets[glossel_notes::kSlotList];
  if (list == nullptr) return;
  if (i == -1) XmListDeselectAllItems(list);
  else XmListSelectPos(list, i + 1, False);
}

void NkMarkerSequencer::listPickCB(Widget w, XtPointer clientData, XtPointer callData) {
  NkMarkerSequencer *seq = static_cast<NkMarkerSequencer *>(clientData);
  const XmListCallbackStruct *cb = static_cast<XmListCallbackStruct *>(callData);
  int *positions = nullptr;
  int selected = 0;
  if (XmListGetSelectedPos(w, &positions, &selected) && selected > 0) {
    const int position = positions[0];
    XtFree(reinterpret_cast<char *>(positions));
    seq->pickMarker(position - 1);
  } else if (cb != nullptr) {
    seq->unpickMarker(cb->item_position - 1);
  }
}

void NkMarkerSequencer::windowClosedCB(Widget, XtPointer clientData, XtPointer) {
  static_cast<NkMarkerSequencer *>(clientData)->listShown = 0;
}

void NkMarkerSequencer::shellStructureNotifyCB(Widget, XtPointer clientData, XEvent *event, Boolean *) {
  NkMarkerSequencer *seq = static_cast<NkMarkerSequencer *>(clientData);
  Widget shell = seq->widgets[glossel_notes::kSlotShell];
  if (shell == nullptr || !XtIsRealized(shell)) return;
  if (event->type == UnmapNotify && seq->listShown) {
    XUnmapWindow(XtDisplay(shell), XtWindow(shell));
    seq->hiddenWithMainWindow = 1;
  } else if (event->type == MapNotify && seq->hiddenWithMainWindow) {
    XMapWindow(XtDisplay(shell), XtWindow(shell));
    seq->hiddenWithMainWindow = 0;
  }
}

void NkMarkerSequencer::iconCB(Widget w, XtPointer clientData, XtPointer) {
  XtPointer user = nullptr;
  XtVaGetValues(w, XmNuserData, &user, nullptr);
  NkMarkerSequencer *seq = static_cast<NkMarkerSequencer *>(user);
  if (seq == nullptr) return;
  int code = static_cast<int>(reinterpret_cast<intptr_t>(clientData));
  if (code == 2) {
    seq->showMarkerList();
    return;
  }
  const int count = seq->getNumMarkers();
  if (count == 0) return;
  if (code == 0) code = 7;
  if (code == 1) code = 6;
  const int cur = sequencerIndex(seq, seq->currentIndex);
  const int last = sequencerIndex(seq, seq->lastPlayedIndex);
  switch (code) {
    case 4:  // previous
      seq->killLastPlay();
      seq->hideNotes(cur);
      seq->pickMarker(cur > 0 ? cur - 1 : count - 1);
      seq->lastPlayedIndex = -1;
      break;
    case 5:  // next
      seq->killLastPlay();
      seq->hideNotes(cur);
      seq->pickMarker(cur < count - 1 ? cur + 1 : 0);
      seq->lastPlayedIndex = -1;
      break;
    case 6: {  // stop
      NkNoteList *notes = sequencerNotes(seq, cur);
      if (notes != nullptr) notes->stop();
      seq->lastPlayedIndex = -1;
      break;
    }
    case 7:  // play one
      seq->playAllFlag = 0;
      seq->playNextMarker();
      break;
    case 8:  // play all
      seq->playAllFlag = 1;
      seq->playNextMarker();
      break;
    case 9:  // reset
      seq->killLastPlay();
      seq->hideNotes(cur);
      seq->lastPlayedIndex = -1;
      seq->pickMarker(0);
      break;
    case 12: {  // Delete
      if (cur == -1) break;
      NkMarker *m = seq->getMarker(cur);
      if (m != nullptr) m->ref();
      if (seq->deleteCB != nullptr && m != nullptr) seq->deleteCB(seq->deleteCBData, m);
      // The hook may have changed the list: the marker goes from where it
      // is now.
      const int at = m != nullptr ? seq->findMarker(m) : cur;
      seq->removeMarker(at);
      if (m != nullptr) m->unref();
      if (cur == last) seq->lastPlayedIndex = -1;
      seq->setCurrentIndex(-1);
      break;
    }
    case 14:  // move up
      if (cur <= 0) break;
      seq->moveMarker(cur, cur - 1);
      if (cur == last) seq->lastPlayedIndex = cur - 1;
      seq->setCurrentIndex(cur - 1);
      break;
    case 15:  // move down
      if (cur == -1 || cur >= count - 1) break;
      seq->moveMarker(cur, cur + 1);
      seq->lastPlayedIndex = cur + 1;
      seq->setCurrentIndex(cur + 1);
      break;
    default:  // 3, 10, 11, 13: no button
      break;
  }
}
