// glossel_manips::restartDragGesture (hidden): ends a dragger's current
// gesture and begins a new one at a given world point, in the middle of a
// drag, as the draggers do when a modifier key changes.
//
// The toolkit's releaseGrabber/setGrabber run no finish or start callbacks,
// and its adequate-motion test measures from a start locater position that
// only a button press sets; this helper does both by hand: the grab is
// released, the finish callbacks run, the starting point becomes
// worldStart and the start locater position the event's, the grab is taken
// again and the start callbacks run (which save the start parameters).
// The dragger's cached path, emptied by the finish step, is restored, and
// the event is marked handled.  With keepGrab, a caller that holds the
// toolkit's grab keeps it instead of releasing and retaking it.
#ifndef GLOSSEL_MANIPS_DRAGGER_RESTART_HPP
#define GLOSSEL_MANIPS_DRAGGER_RESTART_HPP

#include <Inventor/SbVec3f.h>

class SoDragger;
class SoHandleEventAction;

namespace glossel_manips {

// Restarts dragger's gesture during the event that action is handling.
void restartDragGesture(SoDragger *dragger, SoHandleEventAction *action,
                        const SbVec3f &worldStart, bool keepGrab = false);

}  // namespace glossel_manips

#endif
