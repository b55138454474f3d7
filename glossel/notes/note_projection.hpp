// Window-pixel projection of the note icons and the note list's layout
// (hidden; defined in note_icons.cpp).
#ifndef GLOSSEL_NOTES_NOTE_PROJECTION_HPP
#define GLOSSEL_NOTES_NOTE_PROJECTION_HPP

#include <Inventor/SbLinear.h>
#include <Inventor/SbViewportRegion.h>

namespace glossel_notes {

SbVec3f projectToWindow(const SbVec3f &point, const SbMatrix &matrix,
                        const SbViewportRegion &region);
SbVec3f unprojectFromWindow(const SbVec3f &windowPoint, const SbMatrix &inverse,
                            const SbViewportRegion &region);

}  // namespace glossel_notes

#endif
