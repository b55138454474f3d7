// DeskSender: requests to the desk manager as client messages; text
// requests queued one at a time behind a property on the own window.
#include "mirelle/desks/DeskSender.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>

#include <climits>
#include <cstdio>
#include <cstring>
#include <unistd.h>

const char *DeskSender::DeskSenderAtomStrings[] = {
    "_QEL_DESKS_SWITCH",   "_QEL_DESKS_COPY",    "_QEL_DESKS_ADD",      "_QEL_DESKS_GLOBAL",
    "_QEL_DESKS_LOCAL",    "_QEL_DESKS_PLACEMENT", "_QEL_DESKS_HIDDEN", "_QEL_DESKS_GEOMETRY",
    "_QEL_DESKS_CREATE",   "_QEL_DESKS_DELETE",  "_QEL_DESKS_STATE",    "_QEL_DESKS_ICONIC",
    "_QEL_DESKS_NORMAL",   "_QEL_DESKS_WINDOW",  "_QEL_DESKS_RENAME",   "_QEL_DESKS_SAVE",
    "_QEL_DESKS_HOME",     "_QEL_DESKS_LOWER",   "_QEL_DESKS_RAISE",    "_QEL_DESKS_STACKING"};
const int DeskSender::NumDeskSenderAtomStrings = 20;

Atom DeskSender::_QEL_DESKS_SWITCH = 0, DeskSender::_QEL_DESKS_COPY = 0,
     DeskSender::_QEL_DESKS_ADD = 0, DeskSender::_QEL_DESKS_GLOBAL = 0,
     DeskSender::_QEL_DESKS_LOCAL = 0, DeskSender::_QEL_DESKS_PLACEMENT = 0,
     DeskSender::_QEL_DESKS_HIDDEN = 0, DeskSender::_QEL_DESKS_GEOMETRY = 0,
     DeskSender::_QEL_DESKS_CREATE = 0, DeskSender::_QEL_DESKS_DELETE = 0,
     DeskSender::_QEL_DESKS_STATE = 0, DeskSender::_QEL_DESKS_ICONIC = 0,
     DeskSender::_QEL_DESKS_NORMAL = 0, DeskSender::_QEL_DESKS_WINDOW = 0,
     DeskSender::_QEL_DESKS_RENAME = 0, DeskSender::_QEL_DESKS_SAVE = 0,
     DeskSender::_QEL_DESKS_HOME = 0, DeskSender::_QEL_DESKS_LOWER = 0,
     DeskSender::_QEL_DESKS_RAISE = 0, DeskSender::_QEL_DESKS_STACKING = 0;
Atom DeskSender::_QEL_DESKS_MESSAGE = 0;

namespace {

// The static members in the order of DeskSenderAtomStrings.
Atom *const kAtomSlots[] = {
    &DeskSender::_QEL_DESKS_SWITCH,   &DeskSender::_QEL_DESKS_COPY,
    &DeskSender::_QEL_DESKS_ADD,      &DeskSender::_QEL_DESKS_GLOBAL,
    &DeskSender::_QEL_DESKS_LOCAL,    &DeskSender::_QEL_DESKS_PLACEMENT,
    &DeskSender::_QEL_DESKS_HIDDEN,   &DeskSender::_QEL_DESKS_GEOMETRY,
    &DeskSender::_QEL_DESKS_CREATE,   &DeskSender::_QEL_DESKS_DELETE,
    &DeskSender::_QEL_DESKS_STATE,    &DeskSender::_QEL_DESKS_ICONIC,
    &DeskSender::_QEL_DESKS_NORMAL,   &DeskSender::_QEL_DESKS_WINDOW,
    &DeskSender::_QEL_DESKS_RENAME,   &DeskSender::_QEL_DESKS_SAVE,
    &DeskSender::_QEL_DESKS_HOME,     &DeskSender::_QEL_DESKS_LOWER,
    &DeskSender::_QEL_DESKS_RAISE,    &DeskSender::_QEL_DESKS_STACKING};
static_assert(sizeof kAtomSlots / sizeof kAtomSlots[0] == 20, "one slot per request atom");

// Each word carries a 32-bit value.
long word(unsigned long v) { return static_cast<long>(v & 0xffffffffUL); }

}  // namespace

DeskSender::DeskSender(Display *display, Window managerWindow, Window ownWindow)
    : managerWindow_(managerWindow), ownWindow_(ownWindow), display_(display),
      queue_(new EventList(10)), inFlight_(false) {
  selectOnManager();
  if (_QEL_DESKS_SWITCH == 0) {
    Atom atoms[20];
    if (XInternAtoms(display_, const_cast<char **>(DeskSenderAtomStrings),
                     NumDeskSenderAtomStrings, False, atoms))
      for (int i = 0; i < NumDeskSenderAtomStrings; ++i) *kAtomSlots[i] = atoms[i];
  }
  char host[1014];
  if (gethostname(host, sizeof host) != 0) host[0] = '\0';
  host[sizeof host - 1] = '\0';
  long number = static_cast<long>(getpid());
  char name[1100];
  Atom message = None;
  for (int tries = 0; message == None && tries < 1000; ++tries, ++number) {
    std::snprintf(name, sizeof name, "_QEL_DESK_%s%ld", host, number);
    message = XInternAtom(display_, name, False);
  }
  _QEL_DESKS_MESSAGE = message;
}

void DeskSender::selectOnManager() {
  if (managerWindow_ == 0) return;
  XWindowAttributes attributes;
  if (XGetWindowAttributes(display_, managerWindow_, &attributes))
    XSelectInput(display_, managerWindow_,
                 attributes.your_event_mask | StructureNotifyMask | PropertyChangeMask);
}

void DeskSender::setDeskManager(Window managerWindow, Window ownWindow) {
  managerWindow_ = managerWindow;
  ownWindow_ = ownWindow;
  selectOnManager();
  inFlight_ = false;
  queue_->removeAll();
}

long DeskSender::stateAtom(State state) {
  if (state == StateNormal) return word(_QEL_DESKS_NORMAL);
  if (state == StateIconic) return word(_QEL_DESKS_ICONIC);
  return 0;
}

void DeskSender::sendNow(Atom type, long l0, long l1, long l2, long l3, long l4) {
  if (managerWindow_ == 0) return;
  XEvent event;
  std::memset(&event, 0, sizeof event);
  XClientMessageEvent &m = event.xclient;
  m.type = ClientMessage;
  m.display = display_;
  m.window = managerWindow_;
  m.message_type = type;
  m.format = 32;
  m.data.l[0] = l0;
  m.data.l[1] = l1;
  m.data.l[2] = l2;
  m.data.l[3] = l3;
  m.data.l[4] = l4;
  XSendEvent(display_, managerWindow_, True, 0, &event);
  XFlush(display_);
}

void DeskSender::queueText(char *text, bool compound, Atom type, long l0, long l1, long l2,
                           long l3, long l4) {
  if (managerWindow_ == 0) return;
  char empty[] = "";
  char *list[1] = {text ? text : empty};
  EventInfo *info = new EventInfo;
  info->text = new XTextProperty;
  std::memset(info->text, 0, sizeof *info->text);
  bool converted;
  if (compound)
    converted = XmbTextListToTextProperty(display_, list, 1, XCompoundTextStyle, info->text) >= 0;
  else
    converted = XStringListToTextProperty(list, 1, info->text) != 0;
  if (!converted) {
    delete info;
    return;
  }
  info->event = new XEvent;
  std::memset(info->event, 0, sizeof *info->event);
  XClientMessageEvent &m = info->event->xclient;
  m.type = ClientMessage;
  m.display = display_;
  m.window = managerWindow_;
  m.message_type = type;
  m.format = 32;
  m.data.l[0] = l0;
  m.data.l[1] = l1;
  m.data.l[2] = l2;
  m.data.l[3] = l3;
  m.data.l[4] = l4;
  if (!queue_->append(info)) {
    delete info;
    return;
  }
  sendQueuedEvent();
}

void DeskSender::sendQueuedEvent() {
  if (inFlight_) {
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char *data = nullptr;
    if (XGetWindowProperty(display_, ownWindow_, _QEL_DESKS_MESSAGE, 0, 0, False,
                           AnyPropertyType, &type, &format, &count, &after, &data) == Success) {
      if (data) XFree(data);
      if (type != None) return;
    }
    inFlight_ = false;
  }
  if (queue_->count == 0) return;
  EventInfo *info = queue_->cells[0];
  inFlight_ = true;
  XSetTextProperty(display_, ownWindow_, info->text, _QEL_DESKS_MESSAGE);
  XFlush(display_);
  XSendEvent(display_, managerWindow_, True, 0, info->event);
  XFlush(display_);
  queue_->remove(0);
}

bool DeskSender::handleRawEvent(XEvent *event) {
  if (!event || event->type != PropertyNotify || event->xproperty.atom != _QEL_DESKS_MESSAGE)
    return false;
  if (event->xproperty.state != PropertyDelete) return true;
  inFlight_ = false;
  sendQueuedEvent();
  return true;
}

void DeskSender::switchDesk(unsigned long desk) {
  sendNow(_QEL_DESKS_SWITCH, word(desk), 0, 0, 0, 0);
}
void DeskSender::deleteDesk(unsigned long desk) {
  sendNow(_QEL_DESKS_DELETE, word(desk), 0, 0, 0, 0);
}
void DeskSender::setHome(unsigned long desk) { sendNow(_QEL_DESKS_HOME, word(desk), 0, 0, 0, 0); }
void DeskSender::save() { sendNow(_QEL_DESKS_SAVE, 0, 0, 0, 0, 0); }
void DeskSender::raiseClient(unsigned long first, unsigned long second) {
  sendNow(_QEL_DESKS_STACKING, word(first), word(second), word(_QEL_DESKS_RAISE),
          word(_QEL_DESKS_WINDOW), 0);
}
void DeskSender::lowerClient(unsigned long first, unsigned long second) {
  sendNow(_QEL_DESKS_STACKING, word(first), word(second), word(_QEL_DESKS_LOWER),
          word(_QEL_DESKS_WINDOW), 0);
}
void DeskSender::restoreClient(unsigned long first, unsigned long second) {
  sendNow(_QEL_DESKS_STATE, word(first), word(second), word(_QEL_DESKS_NORMAL),
          word(_QEL_DESKS_WINDOW), 0);
}
void DeskSender::iconifyClient(unsigned long first, unsigned long second) {
  sendNow(_QEL_DESKS_STATE, word(first), word(second), word(_QEL_DESKS_ICONIC),
          word(_QEL_DESKS_WINDOW), 0);
}
void DeskSender::removeClient(unsigned long first, unsigned long second) {
  sendNow(_QEL_DESKS_STATE, word(first), word(second), word(_QEL_DESKS_HIDDEN),
          word(_QEL_DESKS_WINDOW), 0);
}
void DeskSender::copyWindow(unsigned long first, unsigned long second, unsigned long third) {
  sendNow(_QEL_DESKS_COPY, word(first), word(second), word(third), word(_QEL_DESKS_WINDOW), 0);
}
void DeskSender::switchLocal(unsigned long window) {
  sendNow(_QEL_DESKS_PLACEMENT, word(window), word(_QEL_DESKS_LOCAL), 0, 0, 0);
}

void DeskSender::switchGlobal(unsigned long window, State state, char *text) {
  queueText(text, false, _QEL_DESKS_PLACEMENT, word(window), word(_QEL_DESKS_GLOBAL),
            word(ownWindow_), word(_QEL_DESKS_MESSAGE), stateAtom(state));
}
void DeskSender::addWindow(unsigned long first, unsigned long second, State state, char *text) {
  queueText(text, false, _QEL_DESKS_ADD, word(first), word(second), stateAtom(state),
            word(ownWindow_), word(_QEL_DESKS_MESSAGE));
}
void DeskSender::changeGeometry(unsigned long first, unsigned long second, char *geometry) {
  queueText(geometry, false, _QEL_DESKS_GEOMETRY, word(first), word(second), word(ownWindow_),
            word(_QEL_DESKS_MESSAGE), 0);
}
void DeskSender::createDesk(char *name) {
  queueText(name, true, _QEL_DESKS_CREATE, word(ownWindow_), word(_QEL_DESKS_MESSAGE), 0, 0, 0);
}
void DeskSender::copyDesk(unsigned long desk, char *name) {
  queueText(name, true, _QEL_DESKS_CREATE, word(ownWindow_), word(_QEL_DESKS_MESSAGE),
            word(desk), 0, 0);
}
void DeskSender::renameDesk(unsigned long desk, char *name) {
  queueText(name, true, _QEL_DESKS_RENAME, word(desk), word(ownWindow_),
            word(_QEL_DESKS_MESSAGE), 0, 0);
}

DeskSender::~DeskSender() {
  queue_->removeAll();
  delete queue_;
}
