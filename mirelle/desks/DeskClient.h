// libmirelle: one top-level client window followed for a program that
// shows other programs' windows (a desk overview, for example).
//
// The program hands the window's property notifications to
// handlePropertyChange, the icon window's configure notifications to
// handleIconGeoChange and the window's destruction to handleDestroyEvent,
// and derives to react.  X errors on a window that vanished meanwhile
// reach the program's X error handler.
#ifndef MIRELLE_DESKS_DESKCLIENT_H
#define MIRELLE_DESKS_DESKCLIENT_H

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include "mirelle/desks/ClientList.h"
#include "mirelle/mirelle_api.h"

class MIRELLE_API DeskClient {
public:
  // "WM_STATE" and "COMPOUND_TEXT", interned once per process.
  static Atom _WM_STATE;
  static Atom _COMPOUND_TEXT;

  // Follows window: selects structure and property events on it (together
  // with what this client already selects there when other equals
  // window), reads its class hint ("*****" for both names without one),
  // icon and window names, transient-for hint, and the colour of the
  // resource "<instance>.background" / "<class>.background" (0 when none).
  DeskClient(Display *display, Window window, Window other);

  // Adds client to the transients (not owned).
  virtual void addTransient(DeskClient *client);
  // Re-reads WM_NAME, WM_ICON_NAME or "WM_STATE" when the event names
  // them with a new value; deletions are ignored.
  virtual void handlePropertyChange(XEvent *event);
  // Re-reads WM_NAME; falls back to the class name when it is missing or
  // in another encoding than STRING or COMPOUND_TEXT.
  virtual void handleWindowNameChange();
  // The same for WM_ICON_NAME.
  virtual void handleIconNameChange();
  // The window was destroyed (default: nothing).
  virtual void handleDestroyEvent(XEvent *event);
  // Re-reads "WM_STATE": its icon window and that window's geometry (0
  // without an icon window); selects structure events on the icon window.
  virtual void handleWMStateChange();
  // Re-reads the icon window's geometry (kept when it cannot be read).
  virtual void handleIconGeoChange();

  // Releases names and properties and the transients list (the
  // transient clients stay the program's).
  virtual ~DeskClient();

  DeskClient(const DeskClient &) = delete;
  DeskClient &operator=(const DeskClient &) = delete;

  ClientList *transients;
  Display *display;
  char *iconName;
  char *windowName;
  char *instanceName;
  char *className;
  XTextProperty *iconNameProperty;
  XTextProperty *nameProperty;
  unsigned long color;
  Window window;
  Window transientFor;
  Window iconWindow;
  int iconX, iconY;
  unsigned int iconWidth, iconHeight;

private:
  void readName(Atom property, char **name, XTextProperty **record);
  void lookUpColor();
};

#endif
