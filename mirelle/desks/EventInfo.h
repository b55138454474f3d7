// libmirelle: one queued text request of the desk-manager protocol sender.
#ifndef MIRELLE_DESKS_EVENTINFO_H
#define MIRELLE_DESKS_EVENTINFO_H

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include "mirelle/mirelle_api.h"

// A finished client message and the text property that travels with it.
// Both belong to the record: destroying it deletes the event, releases the
// property's value through the X library and deletes the property record.
class MIRELLE_API EventInfo {
public:
  // Both pointers null.
  EventInfo();
  ~EventInfo();

  EventInfo(const EventInfo &) = delete;
  EventInfo &operator=(const EventInfo &) = delete;

  XEvent *event;         // allocated with new
  XTextProperty *text;   // allocated with new; value from the X library
};

#endif
