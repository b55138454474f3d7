// libmirelle: a desktop program's picture of the window manager's desks.
//
// The desk manager (another program) keeps on the root window
// "_QEL_DESKS_MANAGER" (its window), and on that window "_QEL_DESKS_MANAGER",
// "_QEL_DESKS_ALL" (the desk ids), "_QEL_DESKS_CURRENT" and
// "_QEL_DESKS_HOME", all WINDOW, format 32; each desk window carries its
// name as the text property "_QEL_DESKS_NAME".  DeskManager reads them and
// follows their changes through the events the program passes to
// handleDeskEvent (every property and destroy notification of the root,
// the manager window and the desk windows).  Programs derive from it and
// override the hooks.
#ifndef MIRELLE_DESKS_DESKMANAGER_H
#define MIRELLE_DESKS_DESKMANAGER_H

#include <X11/Xlib.h>

#include "mirelle/desks/DeskList.h"
#include "mirelle/mirelle_api.h"

class MIRELLE_API DeskManager {
public:
  // The property atoms, interned once per process by the first manager.
  static const char *DeskManagerAtomsStrings[];
  static const int NumDeskManagerAtomsStrings;  // 5
  static Atom _QEL_DESKS_MANAGER, _QEL_DESKS_NAME, _QEL_DESKS_CURRENT, _QEL_DESKS_ALL,
      _QEL_DESKS_HOME;

  // Selects property and structure events on the screen's root and reads
  // the desk manager's state, when one runs.
  DeskManager(Display *display, Screen *screen);

  // The current (home) desk id as last read, 0 when there is none.
  unsigned long getCurrentDesk();
  unsigned long getHomeDesk();
  // A new array (the caller frees it with free) of the known desk ids in
  // list order, and their number; an empty list gives *count 0.
  void getDesks(unsigned long **ids, int *count);
  // Attaches data to a known desk (nothing for an unknown one).
  void clientData(unsigned long desk, void *data);
  // The data attached to a known desk, null for an unknown one.
  void *clientData(unsigned long desk);

  // Reads the manager's state under IgnoreErrors (the program's handler is
  // put back afterwards); true when a live manager window was found.
  // Desks already known stay; new ids are added.
  bool initializeDesks();
  // Follows a property change on the manager window: 1 when consumed.
  int handleDeskManagerPropertyChange(XEvent *event);
  // Follows a property change on a known desk window.
  int handleDeskPropertyChange(XEvent *event);
  // A destroyed window other than the manager's: 1, nothing changes.
  int handleDeskDestroyNotify(XEvent *event);
  // An X error handler that ignores the error (returns 0).
  static int IgnoreErrors(Display *display, XErrorEvent *error);

  // The desk's name ("_QEL_DESKS_NAME" in the locale's encoding), a copy
  // the caller frees with free; null when missing or unconvertible.
  virtual char *getDeskName(unsigned long desk);
  // The dispatcher: 1 when the event was consumed, else 0.
  virtual int handleDeskEvent(XEvent *event);
  // Replays the known state through the hooks (desks in list order, then
  // the current desk, then the home desk); only while running.
  virtual void synthStartup();
  // A desk appeared (default: selects structure and property events on it).
  virtual void handleNewDesk(unsigned long desk);
  // A desk went away (default: nothing).
  virtual void handleDeleteDesk(unsigned long desk, void *data);
  // A desk's name changed (default: nothing).
  virtual void handleDeskNameChange(unsigned long desk, void *data);
  // The current desk changed; data null for a desk not listed (yet)
  // (default: nothing).
  virtual void handleSwitchDesk(unsigned long desk, void *data);
  // The home desk changed; data null for a desk not listed (yet)
  // (default: nothing).
  virtual void handleHomeDeskChange(unsigned long desk, void *data);
  // The root names a (new) desk manager: up to three tries, 2 s apart, to
  // read it, then synthStartup when found.  Blocks up to 6 s.
  virtual void handleDeskManagerStart();
  // The manager window was destroyed: every desk is forgotten (no hooks,
  // attached data not freed).
  virtual void handleDeskManagerQuit();
  // Any other property change on a desk window (default: 0).
  virtual int handleDeskProperty(unsigned long desk, void *data, unsigned long atom,
                                 XEvent *event);

  // Deletes the desk records; event selections stay.
  virtual ~DeskManager();

  DeskManager(const DeskManager &) = delete;
  DeskManager &operator=(const DeskManager &) = delete;

protected:
  Display *display_;
  bool running_;
  Screen *screen_;
  Window root_;
  int currentIndex_;
  int homeIndex_;
  int deskCount_;
  DeskList *desks_;
  Window managerWindow_;
  Window currentDesk_;
  Window homeDesk_;

private:
  bool readDesks();
  void *dataAt(int index);
  void lookUpIndexes();
  void selectOn(Window window);
};

#endif
