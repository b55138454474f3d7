// EventInfo: a queued text request owns its event and its text property.
#include "mirelle/desks/EventInfo.h"

EventInfo::EventInfo() : event(nullptr), text(nullptr) {}

EventInfo::~EventInfo() {
  delete event;
  if (text) {
    if (text->value) XFree(text->value);
    delete text;
  }
}
