// Restarting a drag gesture mid-drag (see dragger_restart.hpp).  Defines
// glossel_manips::restartDragGesture.
#include "glossel/manips/dragger_restart.hpp"

#include <Inventor/SoPath.h>
#include <Inventor/actions/SoHandleEventAction.h>
#include <Inventor/draggers/SoDragger.h>
#include <Inventor/events/SoEvent.h>

namespace glossel_manips {

namespace {

// Reaches SoDragger's protected operations for any dragger: the member
// pointers named through this subclass have SoDragger's own type.  The
// class is never instantiated.
class DraggerAccess : public SoDragger {
public:
  static void finishCallbacks(SoDragger *d) { SoDragger::childFinishCB(d, d); }
  static void startCallbacks(SoDragger *d) { SoDragger::childStartCB(d, d); }
  static void setStartLocater(SoDragger *d, SbVec2s p) {
    void (SoDragger::*f)(SbVec2s) = &DraggerAccess::setStartLocaterPosition;
    (d->*f)(p);
  }
  static void clearActiveChild(SoDragger *d) {
    void (SoDragger::*f)(SoDragger *) = &DraggerAccess::setActiveChildDragger;
    (d->*f)(NULL);
  }
  static void restoreCache(SoDragger *d, const SoPath *path) {
    void (SoDragger::*f)(const SoPath *) = &DraggerAccess::updateDraggerCache;
    (d->*f)(path);
  }
};

}  // namespace

void restartDragGesture(SoDragger *dragger, SoHandleEventAction *action,
                        const SbVec3f &worldStart, bool keepGrab) {
  SoPath *pathToDragger = dragger->createPathToThis();
  if (pathToDragger) pathToDragger->ref();
  const bool grab = !keepGrab || action->getGrabber() != dragger;
  if (grab) action->releaseGrabber();
  DraggerAccess::finishCallbacks(dragger);
  dragger->setStartingPoint(worldStart);
  if (const SoEvent *event = action->getEvent())
    DraggerAccess::setStartLocater(dragger, event->getPosition());
  if (grab) action->setGrabber(dragger);
  // childStartCB takes the dragger as its own active child: clear that.
  DraggerAccess::startCallbacks(dragger);
  DraggerAccess::clearActiveChild(dragger);
  if (pathToDragger) {
    DraggerAccess::restoreCache(dragger, pathToDragger);
    pathToDragger->unref();
  }
  action->setHandled();
}

}  // namespace glossel_manips
