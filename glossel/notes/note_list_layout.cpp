// NkNoteList's layout in window pixels: computeOffsets.
#include <Inventor/SbViewVolume.h>
#include <Inventor/elements/SoModelMatrixElement.h>
#include <Inventor/elements/SoProjectionMatrixElement.h>
#include <Inventor/elements/SoViewVolumeElement.h>
#include <Inventor/elements/SoViewingMatrixElement.h>
#include <Inventor/elements/SoViewportRegionElement.h>
#include <Inventor/nodes/SoFont.h>
#include <Inventor/nodes/SoTranslation.h>

#include "glossel/notes/NkNote.h"
#include "glossel/notes/NkNoteList.h"
#include "glossel/notes/note_projection.hpp"

using glossel_notes::projectToWindow;
using glossel_notes::unprojectFromWindow;

namespace {

// A direction of world space in the object space of the inverse model
// matrix, normalised.  Directions take no translation: a translated
// marker's block must still start toward the viewer and to the right.
SbVec3f objectDirection(const SbMatrix &inverseModel, const SbVec3f &world) {
  SbVec3f d;
  inverseModel.multDirMatrix(world, d);
  d.normalize();
  return d;
}

}  // namespace

void NkNoteList::computeOffsets(SoState *state) {
  const SbMatrix &model = SoModelMatrixElement::get(state);
  objToWindow = model * SoViewingMatrixElement::get(state) * SoProjectionMatrixElement::get(state);
  const SbMatrix inverse = objToWindow.inverse();
  viewport = SoViewportRegionElement::get(state);

  const SbViewVolume &volume = SoViewVolumeElement::get(state);
  const SbMatrix inverseModel = model.inverse();
  const SbVec3f rightObj = objectDirection(inverseModel, volume.lrf - volume.llf);
  const SbVec3f backObj = objectDirection(inverseModel, -volume.getProjectionDirection());
  const SbVec3f startPoint = anchorPoint + backObj * towardViewer + rightObj * sideways;

  const int n = getNumChildren();
  maxIconWidth = 0;
  maxIconHeight = 0;
  for (int i = 1; i < n; ++i) {
    SoNode *child = getChild(i);
    if (!child->isOfType(NkNote::getClassTypeId())) continue;
    const NkNote *note = static_cast<const NkNote *>(child);
    if (note->iconWidth > maxIconWidth) maxIconWidth = note->iconWidth;
    if (note->iconHeight > maxIconHeight) maxIconHeight = note->iconHeight;
  }

  const int perRow = iconsPerRow.getValue();
  const int notes = getNumNotes();
  int rows, columns;
  if (perRow < 1) {
    rows = 1;
    columns = notes;
  } else {
    columns = perRow;
    rows = notes / perRow + (notes % perRow != 0 ? 1 : 0);
  }
  const bool labelled = label.getValue().getLength() > 0;
  const float fontSize = labelFont->size.getValue();
  const int rowStep = maxIconHeight + 4;

  SbVec3f s = projectToWindow(startPoint, objToWindow, viewport);
  s[1] += static_cast<float>((rows - 1) * rowStep);
  if (labelled) s[1] += fontSize;
  int k = 0;
  for (int i = 1; i < n; ++i) {
    SoNode *child = getChild(i);
    if (!child->isOfType(NkNote::getClassTypeId())) continue;
    NkNote *note = static_cast<NkNote *>(child);
    const int dx = (maxIconWidth - note->iconWidth) / 2;
    const int dy = (maxIconHeight - note->iconHeight) / 2;
    note->setOffset(unprojectFromWindow(
        SbVec3f(s[0] + static_cast<float>(dx), s[1] + static_cast<float>(dy), s[2]), inverse,
        viewport));
    if (columns > 0 && findNote(note) % columns == columns - 1) {
      ++k;
      s = projectToWindow(startPoint, objToWindow, viewport);
      s[1] += static_cast<float>((rows - k - 1) * rowStep);
      if (labelled) s[1] += fontSize;
    } else {
      s[0] += static_cast<float>(maxIconWidth + 4);
    }
  }
  if (labelled) {
    labelTranslation->translation =
        unprojectFromWindow(projectToWindow(startPoint, objToWindow, viewport), inverse, viewport);
  }
}
