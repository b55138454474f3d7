// NkMarker: the class and its catalog, construction and destruction, the
// base forms of the kind operations, the label, selection, showing and
// hiding of the notes, and reading.  Defines NkMarker::initClass, the
// constructor and destructor, getObjectTransform, getDraggerTransform,
// setDefaultNoteAnchor, getDefaultColor, getUndoWeight, getDragger,
// attachDragger, detachDragger, setLabel, getLabel, select, deselect,
// showNotes, hideNotes, deactivate, readInstance, setAnyPart and
// getAnyPart.  Events, the hover
// highlight and rendering are in marker_events.cpp.
#include "glossel/notes/NkMarker.h"

#include <Inventor/SoInput.h>
#include <Inventor/SoInteraction.h>
#include <Inventor/SoPath.h>
#include <Inventor/nodekits/SoNodeKitListPart.h>
#include <Inventor/nodekits/SoNodekitCatalog.h>
#include <Inventor/nodes/SoMaterial.h>
#include <Inventor/nodes/SoTransform.h>

#include <cstring>
#include <string>

#include "glossel/notes/NkNoteList.h"
#include "glossel/notes/class_fields_guard.hpp"

SO_KIT_SOURCE(NkMarker);

void NkMarker::initClass(void) {
  // Coin makes a second type of the same name when a class registers
  // twice.
  if (NkMarker::classTypeId != SoType::badType()) return;
  // The interaction kit is registered with the draggers, not with the
  // database: without it the marker would have no parent catalog.
  if (SoInteractionKit::getClassTypeId() == SoType::badType()) SoInteraction::init();
  SO_KIT_INIT_CLASS(NkMarker, SoInteractionKit, "InteractionKit");
}

NkMarker::NkMarker(void) {
  SO_KIT_CONSTRUCTOR(NkMarker);
  // The catalog names the note list's type: it must be registered.
  if (NkNoteList::getClassTypeId() == SoType::badType()) NkNoteList::initClass();

  SO_KIT_ADD_CATALOG_ENTRY(material, SoMaterial, TRUE, topSeparator, geomSeparator, TRUE);
  SO_KIT_ADD_CATALOG_ENTRY(notes, NkNoteList, TRUE, topSeparator, \x0, TRUE);

  SO_KIT_INIT_INSTANCE();

  selected = 0;
  highlighted = 0;
  drawingHighlight = 0;
  highlightPath = nullptr;
  lastClickTime = 0;
  selectionCB = nullptr;
  selectionCBData = nullptr;
  deselectionCB = nullptr;
  deselectionCBData = nullptr;

  SO_GET_ANY_PART(this, "notes", NkNoteList)->setVisible(0);
}

NkMarker::~NkMarker(void) {
  if (highlightPath != nullptr) highlightPath->unref();
}

SoTransform *NkMarker::getObjectTransform(void) { return new SoTransform; }
SoTransform *NkMarker::getDraggerTransform(void) { return new SoTransform; }
void NkMarker::setDefaultNoteAnchor(void) {}
SbColor *NkMarker::getDefaultColor(void) { return nullptr; }

int NkMarker::getUndoWeight(void) {
  return SO_GET_ANY_PART(this, "notes", NkNoteList)->getUndoWeight() + 188;
}

SoDragger *NkMarker::getDragger(void) { return nullptr; }
void NkMarker::attachDragger(void) {}
void NkMarker::detachDragger(void) {}

void NkMarker::setLabel(const char *s) { SO_GET_ANY_PART(this, "notes", NkNoteList)->setLabel(s); }

void NkMarker::setLabel(const SbString &s) {
  SO_GET_ANY_PART(this, "notes", NkNoteList)->setLabel(s);
}

const SbString &NkMarker::getLabel(void) {
  return SO_GET_ANY_PART(this, "notes", NkNoteList)->label.getValue();
}

void NkMarker::select(void) {
  if (!selected) {
    SO_GET_ANY_PART(this, "notes", NkNoteList)->setVisible(1);
    selected = 1;
    highlighted = 0;
    // A selected marker has no hover highlight: its path goes too.
    if (highlightPath != nullptr) {
      highlightPath->unref();
      highlightPath = nullptr;
    }
  }
  attachDragger();
}

void NkMarker::deselect(void) {
  if (selected) {
    NkNoteList *list = SO_GET_ANY_PART(this, "notes", NkNoteList);
    list->setVisible(0);
    selected = 0;
    if (list->isAutoPlaying()) list->stop();
  }
  detachDragger();
}

void NkMarker::showNotes(void) {
  NkNoteList *list = SO_GET_ANY_PART(this, "notes", NkNoteList);
  if (!list->visible) list->setVisible(1);
}

void NkMarker::hideNotes(void) {
  NkNoteList *list = SO_GET_ANY_PART(this, "notes", NkNoteList);
  if (list->visible) {
    list->stop();
    list->setVisible(0);
  }
}

void NkMarker::deactivate(void) {
  NkNoteList *list = SO_GET_ANY_PART(this, "notes", NkNoteList);
  if (list->visible) list->setVisible(0);
  list->stop();
}

namespace {

// A part name of steps separated by '.', each a name with an optional
// index "[n]"; no step empty.
bool wellFormedPartName(const SbName &name) {
  const char *s = name.getString();
  if (s == nullptr || *s == '\0') return false;
  bool stepHasName = false;
  for (const char *p = s;; ++p) {
    const char c = *p;
    if (c == '.' || c == '\0') {
      if (!stepHasName) return false;
      if (c == '\0') return true;
      stepHasName = false;
    } else if (c == '[') {
      if (!stepHasName) return false;
      ++p;
      if (*p < '0' || *p > '9') return false;
      while (*p >= '0' && *p <= '9') ++p;
      if (*p != ']') return false;
      // The step ends after its index.
      if (p[1] != '.' && p[1] != '\0') return false;
    } else {
      stepHasName = true;
    }
  }
}

// A name that goes on past its first step ("notes.x", "arrow.x") must
// start at a part that holds parts of its own: a node kit, or a list part
// when the step has an index.  Coin's part search takes any part there
// for a kit and crashes on a plain node.
bool firstStepHoldsParts(const SoNodekitCatalog *catalog, const SbName &name) {
  const char *s = name.getString();
  const char *end = std::strpbrk(s, ".[");
  if (end == nullptr) return true;
  const int number = catalog->getPartNumber(SbName(std::string(s, end).c_str()));
  if (number < 0) return true;  // not a part of this kit: Coin refuses it
  const SoType type = catalog->getType(number);
  if (*end == '[') return type.isDerivedFrom(SoNodeKitListPart::getClassTypeId());
  return type.isDerivedFrom(SoBaseKit::getClassTypeId());
}

}  // namespace

SbBool NkMarker::setAnyPart(const SbName &partname, SoNode *from, SbBool anypart) {
  if (!wellFormedPartName(partname) || !firstStepHoldsParts(getNodekitCatalog(), partname)) return FALSE;
  return inherited::setAnyPart(partname, from, anypart);
}

SoNode *NkMarker::getAnyPart(const SbName &partname, SbBool makeifneeded, SbBool leafcheck,
                             SbBool publiccheck) {
  if (!wellFormedPartName(partname) || !firstStepHoldsParts(getNodekitCatalog(), partname)) return nullptr;
  return inherited::getAnyPart(partname, makeifneeded, leafcheck, publiccheck);
}

SbBool NkMarker::readInstance(SoInput *in, unsigned short flags) {
  // Fields a file describes stay with this read, not with the class.
  glossel_notes::ClassFieldsGuard ownFields(this);
  const SbBool ok = inherited::readInstance(in, flags);
  ownFields.restore();
  // A marker whose read failed is destroyed by the reader as it stands:
  // its parts may hold what the file put there, of any type, so nothing
  // more is done to it.
  if (!ok) return ok;
  setDefaultNoteAnchor();
  // Binary files before 2.1 carry one more word after a marker.
  if (in->isBinary() && in->getIVVersion() < 2.1f) {
    int32_t discarded;
    in->read(discarded);
  }
  return ok;
}
