// libmirelle: the client side of the desk-manager request protocol.
//
// Every request is one client message (format 32, words l[0]..l[4]) sent
// to the desk manager's window.  Requests that carry text (createDesk,
// copyDesk, renameDesk, changeGeometry, addWindow, switchGlobal) put the
// text in the property _QEL_DESKS_MESSAGE on the sender's own window and
// name that window and atom in the message; the manager reads and deletes
// the property, which acknowledges the request.  One text request is in
// flight at a time; later ones wait in a queue.
//
// The program selects PropertyChangeMask on its own window and hands every
// event of that window to handleRawEvent.  While the manager window is 0
// nothing is sent and text requests are dropped.
#ifndef MIRELLE_DESKS_DESKSENDER_H
#define MIRELLE_DESKS_DESKSENDER_H

#include <X11/Xlib.h>

#include "mirelle/desks/EventList.h"
#include "mirelle/mirelle_api.h"

class MIRELLE_API DeskSender {
public:
  // The window state sent with addWindow and switchGlobal (the X window
  // state numbers); any other value sends no state (0).
  enum State { StateNormal = 1, StateIconic = 3 };

  // The request atoms, interned once per process by the first sender.
  static const char *DeskSenderAtomStrings[];
  static const int NumDeskSenderAtomStrings;  // 20
  static Atom _QEL_DESKS_SWITCH, _QEL_DESKS_COPY, _QEL_DESKS_ADD, _QEL_DESKS_GLOBAL,
      _QEL_DESKS_LOCAL, _QEL_DESKS_PLACEMENT, _QEL_DESKS_HIDDEN, _QEL_DESKS_GEOMETRY,
      _QEL_DESKS_CREATE, _QEL_DESKS_DELETE, _QEL_DESKS_STATE, _QEL_DESKS_ICONIC,
      _QEL_DESKS_NORMAL, _QEL_DESKS_WINDOW, _QEL_DESKS_RENAME, _QEL_DESKS_SAVE, _QEL_DESKS_HOME,
      _QEL_DESKS_LOWER, _QEL_DESKS_RAISE, _QEL_DESKS_STACKING;
  // The message property: "_QEL_DESK_" followed by the host name and a
  // number (the process id, raised until interning gives an atom).
  static Atom _QEL_DESKS_MESSAGE;

  // Targets managerWindow (0: none yet) from ownWindow; selects
  // structure and property events on the manager window.
  DeskSender(Display *display, Window managerWindow, Window ownWindow);

  // Re-targets the sender: queued text requests are dropped, unsent, and
  // nothing counts as in flight any more.
  void setDeskManager(Window managerWindow, Window ownWindow);

  // Immediate requests (operands are passed through unchanged).
  void switchDesk(unsigned long desk);
  void deleteDesk(unsigned long desk);
  void setHome(unsigned long desk);
  void save();
  void raiseClient(unsigned long first, unsigned long second);
  void lowerClient(unsigned long first, unsigned long second);
  void restoreClient(unsigned long first, unsigned long second);
  void iconifyClient(unsigned long first, unsigned long second);
  void removeClient(unsigned long first, unsigned long second);
  void copyWindow(unsigned long first, unsigned long second, unsigned long third);
  void switchLocal(unsigned long window);

  // Text requests: the text travels as STRING (switchGlobal, addWindow,
  // changeGeometry) or COMPOUND_TEXT (createDesk, copyDesk, renameDesk).
  // A text that cannot be converted is not queued; NULL counts as "".
  void switchGlobal(unsigned long window, State state, char *text);
  void addWindow(unsigned long first, unsigned long second, State state, char *text);
  void changeGeometry(unsigned long first, unsigned long second, char *geometry);
  void createDesk(char *name);
  void copyDesk(unsigned long desk, char *name);
  void renameDesk(unsigned long desk, char *name);

  // True when event is a property notification of the message atom (the
  // caller need not look at it further); a deletion acknowledges the text
  // request in flight and sends the next one.  False for anything else.
  bool handleRawEvent(XEvent *event);

  // Sends the oldest queued text request unless one is in flight (a
  // request whose property has vanished unnoticed no longer counts).
  virtual void sendQueuedEvent();

  // Drops queued requests; a message property already written stays.
  virtual ~DeskSender();

  DeskSender(const DeskSender &) = delete;
  DeskSender &operator=(const DeskSender &) = delete;

protected:
  Window managerWindow_;
  Window ownWindow_;
  Display *display_;
  EventList *queue_;
  bool inFlight_;

private:
  void selectOnManager();
  void sendNow(Atom type, long l0, long l1, long l2, long l3, long l4);
  void queueText(char *text, bool compound, Atom type, long l0, long l1, long l2, long l3,
                 long l4);
  long stateAtom(State state);
};

#endif
