// NkNoteList: the class, its label subgraph, construction and destruction,
// showing, the label and anchor, the note lookups and weights, reordering,
// the pending note, copying and the traversal overrides.  Defines
// NkNoteList::initClass, the constructor and destructor, setVisible,
// setLabel, setAnchor, findNote, getNumNotes, getUndoWeight,
// fullExternalNoteNames, shiftLeft, shiftRight, setPendingNote,
// resolvePendingNote, doAction, GLRender, getBoundingBox, handleEvent,
// rayPick, pick, write, readInstance and copyContents.  Auto-play is in
// note_list_play.cpp, the layout in note_list_layout.cpp.
#include "glossel/notes/NkNoteList.h"

#include <Inventor/SoFullPath.h>
#include <Inventor/actions/SoGLRenderAction.h>
#include <Inventor/actions/SoGetBoundingBoxAction.h>
#include <Inventor/actions/SoHandleEventAction.h>
#include <Inventor/actions/SoRayPickAction.h>
#include <Inventor/actions/SoWriteAction.h>
#include <Inventor/elements/SoCacheElement.h>
#include <Inventor/misc/SoChildList.h>
#include <Inventor/nodes/SoFont.h>
#include <Inventor/nodes/SoMaterial.h>
#include <Inventor/nodes/SoPickStyle.h>
#include <Inventor/nodes/SoSeparator.h>
#include <Inventor/nodes/SoText2.h>
#include <Inventor/nodes/SoTranslation.h>
#include <Inventor/sensors/SoAlarmSensor.h>

#include <cassert>

#include "glossel/notes/NkCommon.h"
#include "glossel/notes/NkNote.h"
#include "glossel/notes/class_fields_guard.hpp"

SO_NODE_SOURCE(NkNoteList);

void NkNoteList::initClass(void) {
  // Coin makes a second type of the same name when a class registers
  // twice.
  if (NkNoteList::classTypeId != SoType::badType()) return;
  SO_NODE_INIT_CLASS(NkNoteList, SoGroup, "Group");
}

NkNoteList::NkNoteList(void) {
  SO_NODE_CONSTRUCTOR(NkNoteList);
  SO_NODE_ADD_FIELD(iconsPerRow, (0));
  SO_NODE_ADD_FIELD(label, (""));

  // The label subgraph: unpickable, never cached above the translation
  // (the layout moves it every frame), the text itself cached.
  labelRoot = new SoSeparator;
  labelRoot->ref();
  labelRoot->renderCaching = SoSeparator::OFF;
  labelRoot->enableNotify(FALSE);
  SoPickStyle *pickStyle = new SoPickStyle;
  pickStyle->style = SoPickStyle::UNPICKABLE;
  labelRoot->addChild(pickStyle);
  labelTranslation = new SoTranslation;
  labelTranslation->enableNotify(FALSE);
  labelRoot->addChild(labelTranslation);
  SoSeparator *inner = new SoSeparator;
  inner->renderCaching = SoSeparator::ON;
  inner->boundingBoxCaching = SoSeparator::ON;
  labelRoot->addChild(inner);
  labelFont = new SoFont;
  labelFont->name = "Helvetica";
  labelFont->size = 20.0f;
  inner->addChild(labelFont);
  inner->addChild(new SoMaterial);
  labelText = new SoText2;
  labelText->string = label.getValue();
  inner->addChild(labelText);
  addChild(labelRoot);

  visible = 0;
  currentNote = nullptr;
  currentIndex = 0;
  lastAutoPlayIndex = -1;
  pendingNote = nullptr;
  finishCB = nullptr;
  finishCBData = nullptr;
  anchorPoint.setValue(0, 0, 0);
  towardViewer = 0.0f;
  sideways = 0.0f;
  offsetsValid = 0;
  lastNumChildren = -1;
  maxIconWidth = 0;
  maxIconHeight = 0;
  objToWindow = SbMatrix::identity();
  nextNoteAlarm = new SoAlarmSensor(NkNoteList::timeForNextNoteCB, this);
}

NkNoteList::~NkNoteList(void) {
  // No note may call a destroyed list back.
  const int n = getNumChildren();
  for (int i = 1; i < n; ++i) {
    SoNode *child = getChild(i);
    if (!child->isOfType(NkNote::getClassTypeId())) continue;
    NkNote *note = static_cast<NkNote *>(child);
    if (note->playDoneData == this) {
      note->playDoneCB = nullptr;
      note->playDoneData = nullptr;
    }
  }
  if (pendingNote != nullptr) setPendingNote(nullptr);
  const int at = findChild(labelRoot);
  if (at >= 0) removeChild(at);
  labelRoot->unref();
  nextNoteAlarm->unschedule();
  delete nextNoteAlarm;
}

void NkNoteList::setVisible(int v) {
  if (v == visible) return;
  visible = v;
  if (v) offsetsValid = 0;
  touch();
}

void NkNoteList::setLabel(const char *s) {
  label.setValue(s != nullptr ? s : "");
  labelText->string = label.getValue();
}

void NkNoteList::setLabel(const SbString &s) {
  label.setValue(s.getLength() > 0 ? s : SbString(""));
  labelText->string = label.getValue();
}

void NkNoteList::setAnchor(SbVec3f &point, float toward, float side) {
  anchorPoint = point;
  towardViewer = toward;
  sideways = side;
}

int NkNoteList::findNote(NkNote *note) {
  if (note == nullptr) return -1;
  const int at = findChild(note);
  return at < 1 ? -1 : at - 1;
}

int NkNoteList::getNumNotes(void) {
  const int n = getNumChildren();
  return n > 0 ? n - 1 : 0;
}

int NkNoteList::getUndoWeight(void) {
  int weight = 1196;
  const int n = getNumChildren();
  for (int i = 1; i < n; ++i) {
    SoNode *child = getChild(i);
    if (child->isOfType(NkNote::getClassTypeId()))
      weight += static_cast<NkNote *>(child)->getUndoWeight();
  }
  return weight;
}

void NkNoteList::fullExternalNoteNames(const char *directory) {
  const int n = getNumChildren();
  for (int i = 1; i < n; ++i) {
    SoNode *child = getChild(i);
    if (!child->isOfType(NkNote::getClassTypeId())) continue;
    NkNote *note = static_cast<NkNote *>(child);
    if (note->dataInTempDir != 0 || note->getDataFilename() == nullptr) continue;
    SbString full;
    note->makeNameFullPath(full, directory);
    note->setDataFilename(full.getString(), 1);
  }
}

namespace {

// Moves note by step child places when the new place is inside the notes.
void shiftNote(NkNoteList *list, NkNote *note, SoFullPath *path, int step) {
  if (note == nullptr) return;
  note->ref();
  const int index = list->findNote(note);
  const int target = index + step;
  if (index >= 0 && target >= 0 && target < list->getNumNotes()) {
    list->removeChild(index + 1);
    list->insertChild(note, target + 1);
  }
  // Callers view plain paths as full paths: append through the base.
  SoPath *plain = path;
  if (plain != nullptr) plain->append(note);
  // A note the caller holds without a reference is not destroyed here.
  note->unrefNoDelete();
  list->offsetsValid = 0;
}

}  // namespace

void NkNoteList::shiftLeft(NkNote *note, SoFullPath *path) { shiftNote(this, note, path, -1); }

void NkNoteList::shiftRight(NkNote *note, SoFullPath *path) { shiftNote(this, note, path, 1); }

void NkNoteList::setPendingNote(NkNote *note) {
  if (note != nullptr) {
    // A note held already is let go first, so that its reference is not
    // lost.
    if (pendingNote != nullptr && pendingNote != note) setPendingNote(nullptr);
    if (pendingNote == note) return;
    note->pendingData = 1;
    note->ref();
    pendingNote = note;
    return;
  }
  if (pendingNote == nullptr) return;
  NkNote *held = pendingNote;
  pendingNote = nullptr;
  held->pendingData = 0;
  held->pendingDataCB = nullptr;
  held->pendingFailedCB = nullptr;
  held->unref();
}

void NkNoteList::resolvePendingNote(int accept) {
  NkNote *note = pendingNote;
  if (note == nullptr) return;
  if (accept) {
    if (note->gatherPendingData(1)) {
      addChild(note);
      note->killPlayer();
    }
    if (note->pendingFailedCB != nullptr) note->pendingFailedCB(note, 0);
  } else {
    if (note->gatherPendingData(0) && note->pendingDataCB != nullptr) note->pendingDataCB(note, 0);
  }
}

void NkNoteList::doAction(SoAction *action) {
  if (visible) inherited::doAction(action);
}

void NkNoteList::GLRender(SoGLRenderAction *action) {
  if (NkCommon::cameraPath == nullptr || NkCommon::cameraPath->getLength() != 2) {
    const SoPath *path = action->getCurPath();
    if (path != nullptr && path->getLength() > 0) NkCommon::updateCameraPath(path->getHead());
  }
  if (!visible) return;
  SoState *state = action->getState();
  const int n = getNumChildren();
  if (!offsetsValid || n != lastNumChildren) computeOffsets(state);
  offsetsValid = 0;
  lastNumChildren = n;
  // The layout follows the camera: no cache above may keep it.
  SoCacheElement::invalidate(state);
  inherited::GLRender(action);
}

void NkNoteList::getBoundingBox(SoGetBoundingBoxAction *action) {
  computeOffsets(action->getState());
  offsetsValid = 1;
  inherited::getBoundingBox(action);
}

void NkNoteList::handleEvent(SoHandleEventAction *action) {
  if (visible) inherited::handleEvent(action);
}

void NkNoteList::rayPick(SoRayPickAction *action) {
  if (visible) inherited::rayPick(action);
}

void NkNoteList::pick(SoPickAction *action) {
  if (visible) inherited::pick(action);
}

void NkNoteList::write(SoWriteAction *action) {
  SoNode *firstChild = getNumChildren() > 0 ? getChild(0) : nullptr;
  assert(firstChild != NULL);
  if (firstChild == nullptr) {
    inherited::write(action);
    return;
  }
  // The label subgraph is made by every list: it stays out of files.  The
  // list holds its own reference, so taking it out keeps it.
  const SbBool notifying = enableNotify(FALSE);
  removeChild(0);
  inherited::write(action);
  insertChild(firstChild, 0);
  enableNotify(notifying);
}

SbBool NkNoteList::readInstance(SoInput *in, unsigned short flags) {
  // Fields a file describes stay with this read, not with the class.
  glossel_notes::ClassFieldsGuard ownFields(this);
  const SbBool ok = inherited::readInstance(in, flags);
  ownFields.restore();
  if (ok) labelText->string = label.getValue();
  return ok;
}

void NkNoteList::copyContents(const SoFieldContainer *from, SbBool copyConnections) {
  // The group's copy brings a copy of the other list's label subgraph
  // before the copied notes: this list keeps its own label subgraph
  // instead, as child 0 in front of the copied notes.
  const SoGroup *source = static_cast<const SoGroup *>(from);
  const int copied = source->getNumChildren();
  inherited::copyContents(from, copyConnections);
  const SbBool notifying = enableNotify(FALSE);
  int drop = getNumChildren() - copied + (copied > 0 ? 1 : 0);
  while (drop-- > 0 && getNumChildren() > 0) removeChild(0);
  insertChild(labelRoot, 0);
  enableNotify(notifying);
  labelText->string = label.getValue();
}
