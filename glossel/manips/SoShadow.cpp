// SoShadow: the shadow node kit, its paths, the shadowed-object subgraph,
// the sensors and the action and file overrides.  Defines
// SoShadow::initClass, the constructor and destructor, classLightModel,
// classComplexity, setPaths, updateShadowBoxSize, enable, disable,
// setShapeRenderCaching, getShapeRenderCaching,
// getAffectingCoordsIfOutsideTail, getPathToAffectingNode,
// updateShadowedObjectSubgraph, the five sensor callbacks,
// setUpConnections, setDefaultOnNonWritingFields and the overrides other
// than getBoundingBox (the matrices and getBoundingBox are in shadow_projection.cpp).
#include "glossel/manips/SoShadow.h"
#include "glossel/manips/sensor_connections.hpp"

#include <Inventor/SoOutput.h>
#include <Inventor/SoPath.h>
#include <Inventor/actions/SoSearchAction.h>
#include <Inventor/actions/SoWriteAction.h>
#include <Inventor/nodes/SoComplexity.h>
#include <Inventor/nodes/SoCoordinate3.h>
#include <Inventor/nodes/SoCube.h>
#include <Inventor/nodes/SoDrawStyle.h>
#include <Inventor/nodes/SoLightModel.h>
#include <Inventor/nodes/SoMaterial.h>
#include <Inventor/nodes/SoMatrixTransform.h>
#include <Inventor/nodes/SoPickStyle.h>
#include <Inventor/nodes/SoResetTransform.h>
#include <Inventor/nodes/SoSwitch.h>
#include <Inventor/nodes/SoTexture2.h>
#include <Inventor/nodes/SoTransform.h>
#include <Inventor/nodes/SoVertexShape.h>
#include <Inventor/sensors/SoFieldSensor.h>
#include <Inventor/sensors/SoPathSensor.h>

#include "glossel/manips/full_path.hpp"
#include "glossel/manips/shadow_traversal.hpp"
#include "glossel/manips/type_registration.hpp"

SO_KIT_SOURCE(SoShadow);

SoLightModel *SoShadow::classLightModel = NULL;
SoComplexity *SoShadow::classComplexity = NULL;

using glossel_manips::fullContains;
using glossel_manips::fullCopy;
using glossel_manips::fullLength;
using glossel_manips::fullTail;

void SoShadow::initClass(void) {
  if (SoShadow::classTypeId != SoType::badType()) return;
  GLOSSEL_MANIPS_REGISTER_KIT(SoShadow, SoBaseKit, "Shadow");
}

SoShadow::SoShadow(void) {
  SO_KIT_CONSTRUCTOR(SoShadow);

  SO_KIT_ADD_CATALOG_ENTRY(topSeparator, SoSeparator, FALSE, this, "", FALSE);
  SO_KIT_ADD_CATALOG_ENTRY(shadowSwitch, SoSwitch, FALSE, topSeparator, "", FALSE);
  SO_KIT_ADD_CATALOG_ENTRY(pickStyle, SoPickStyle, TRUE, shadowSwitch, "", FALSE);
  SO_KIT_ADD_CATALOG_ENTRY(lightModel, SoLightModel, TRUE, shadowSwitch, "", FALSE);
  SO_KIT_ADD_CATALOG_ENTRY(complexity, SoComplexity, TRUE, shadowSwitch, "", FALSE);
  SO_KIT_ADD_CATALOG_ENTRY(resetTransform, SoResetTransform, FALSE, shadowSwitch, "", FALSE);
  SO_KIT_ADD_CATALOG_ENTRY(shadowXform, SoMatrixTransform, FALSE, shadowSwitch, "", FALSE);
  SO_KIT_ADD_CATALOG_ENTRY(objectXform, SoMatrixTransform, FALSE, shadowSwitch, "", FALSE);
  SO_KIT_ADD_CATALOG_ENTRY(material, SoMaterial, TRUE, shadowSwitch, "", TRUE);
  SO_KIT_ADD_CATALOG_ENTRY(texture2, SoTexture2, TRUE, shadowSwitch, "", FALSE);
  SO_KIT_ADD_CATALOG_ENTRY(shadowedObjectSep, SoSeparator, FALSE, shadowSwitch, "", FALSE);
  SO_KIT_ADD_CATALOG_ENTRY(shadowedObjectCoords, SoCoordinate3, FALSE, shadowedObjectSep, "",
                           FALSE);
  SO_KIT_ADD_CATALOG_ENTRY(shadowedObjectXf, SoTransform, FALSE, shadowedObjectSep, "", FALSE);
  SO_KIT_ADD_CATALOG_ABSTRACT_ENTRY(shadowedObject, SoNode, SoCube, TRUE, shadowedObjectSep, "",
                                    FALSE);

  if (SoShadow::classLightModel == NULL) {
    SoShadow::classLightModel = new SoLightModel;
    SoShadow::classLightModel->ref();
    SoShadow::classLightModel->model.setValue(SoLightModel::BASE_COLOR);
    SoShadow::classLightModel->setOverride(TRUE);
  }
  if (SoShadow::classComplexity == NULL) {
    SoShadow::classComplexity = new SoComplexity;
    SoShadow::classComplexity->ref();
    SoShadow::classComplexity->textureQuality.setValue(0.0f);
    SoShadow::classComplexity->value.setIgnored(TRUE);
  }

  SO_KIT_ADD_FIELD(renderAsBox, (TRUE));
  SO_KIT_ADD_FIELD(lightDir, (0.0f, -1.0f, 0.0f));
  SO_KIT_ADD_FIELD(pickable, (FALSE));
  SO_KIT_ADD_FIELD(projectionPlane, (SbPlane(SbVec3f(0.0f, 1.0f, 0.0f), 0.0f)));
  SO_KIT_ADD_FIELD(pathToObjectField, (NULL));
  SO_KIT_ADD_FIELD(pathToTransformField, (NULL));

  this->objectPath = NULL;
  this->transformPath = NULL;
  this->resetPath = NULL;
  this->resetBefore = TRUE;
  this->heightScale = 0.001f;
  this->traversalDepth = 0;

  SO_KIT_INIT_INSTANCE();

  this->setAnyPart("lightModel", SoShadow::classLightModel);
  this->lightModel.setDefault(TRUE);
  this->setAnyPart("complexity", SoShadow::classComplexity);
  this->complexity.setDefault(TRUE);
  SoMaterial *look = new SoMaterial;
  look->diffuseColor.setValue(0.1f, 0.1f, 0.1f);
  look->transparency.setValue(0.5f);
  look->setOverride(TRUE);
  this->setPart("material", look);
  this->material.setDefault(TRUE);
  SoTexture2 *noTexture = new SoTexture2;
  noTexture->setOverride(TRUE);
  this->setAnyPart("texture2", noTexture);
  this->texture2.setDefault(TRUE);

  this->enabled = TRUE;
  this->objectXformValid = FALSE;
  this->shadowXformValid = FALSE;

  this->pathSensor = new SoPathSensor(SoShadow::pathSensorCB, this);
  this->lightDirSensor = new SoFieldSensor(SoShadow::lightDirFieldSensorCB, this);
  this->pickableSensor = new SoFieldSensor(SoShadow::pickableFieldSensorCB, this);
  this->projPlaneSensor = new SoFieldSensor(SoShadow::projPlaneFieldSensorCB, this);
  this->renderAsBoxSensor = new SoFieldSensor(SoShadow::renderAsBoxFieldSensorCB, this);
  this->pathSensor->setPriority(0);
  this->lightDirSensor->setPriority(0);
  this->pickableSensor->setPriority(0);
  this->projPlaneSensor->setPriority(0);
  this->renderAsBoxSensor->setPriority(0);

  this->setUpConnections(TRUE, TRUE);
}

SoShadow::~SoShadow(void) {
  delete this->pathSensor;
  delete this->lightDirSensor;
  delete this->pickableSensor;
  delete this->projPlaneSensor;
  delete this->renderAsBoxSensor;
  // The paths keep the nodes they reach alive: give them back.
  if (this->objectPath) this->objectPath->unref();
  if (this->transformPath) this->transformPath->unref();
  if (this->resetPath) this->resetPath->unref();
}

SbBool SoShadow::setUpConnections(SbBool onOff, SbBool doItAlways) {
  if (!doItAlways && this->connectionsSetUp == onOff) return onOff;
  if (onOff) {
    inherited::setUpConnections(TRUE, FALSE);
    SoShadow::pickableFieldSensorCB(this, NULL);
    glossel_manips::attachSensor(this->pickableSensor, &this->pickable);
    this->enable();
  } else {
    this->disable();
    glossel_manips::detachSensor(this->pickableSensor);
    inherited::setUpConnections(FALSE, FALSE);
  }
  this->connectionsSetUp = onOff;
  return !onOff;
}

void SoShadow::enable(void) {
  if (!this->enabled) {
    this->objectXformValid = FALSE;
    this->shadowXformValid = FALSE;
  }
  this->enabled = TRUE;
  SoShadow::lightDirFieldSensorCB(this, NULL);
  SoShadow::projPlaneFieldSensorCB(this, NULL);
  SoShadow::pathSensorCB(this, NULL);
  SoShadow::renderAsBoxFieldSensorCB(this, NULL);
  glossel_manips::attachSensor(this->lightDirSensor, &this->lightDir);
  glossel_manips::attachSensor(this->projPlaneSensor, &this->projectionPlane);
  if (this->objectPath && this->pathSensor->getAttachedPath() != this->objectPath)
    this->pathSensor->attach(this->objectPath);
  glossel_manips::attachSensor(this->renderAsBoxSensor, &this->renderAsBox);
  this->updateXformNodes();
}

void SoShadow::disable(void) {
  if (!this->enabled) return;
  this->enabled = FALSE;
  glossel_manips::detachSensor(this->lightDirSensor);
  glossel_manips::detachSensor(this->projPlaneSensor);
  if (this->pathSensor->getAttachedPath()) this->pathSensor->detach();
  glossel_manips::detachSensor(this->renderAsBoxSensor);
}

void SoShadow::setPaths(SoPath *newObjectPath, SoPath *newTransformPath) {
  if (newObjectPath) newObjectPath->ref();
  if (newTransformPath) newTransformPath->ref();
  if (this->objectPath) this->objectPath->unref();
  if (this->transformPath) this->transformPath->unref();
  this->objectPath = newObjectPath;
  this->transformPath = newTransformPath;

  if (this->pathSensor->getAttachedPath()) this->pathSensor->detach();
  SoShadow::pathSensorCB(this, NULL);
  if (this->objectPath && this->pathSensor->getAttachedPath() != this->objectPath)
    this->pathSensor->attach(this->objectPath);

  if (this->resetPath) {
    this->resetPath->unref();
    this->resetPath = NULL;
  }
  if (this->objectPath && this->transformPath) {
    // A transform path through the object's node: the box is measured
    // after the transform node inside the object.
    SoNode *tail = fullTail(this->objectPath);
    const int n = fullLength(this->transformPath);
    int at = -1;
    for (int i = 0; i < n && at < 0; ++i)
      if (this->transformPath->getNode(i) == tail) at = i;
    if (at >= 0) {
      this->resetPath = fullCopy(this->objectPath);
      this->resetPath->ref();
      this->resetBefore = FALSE;
      for (int i = at + 1; i < n; ++i) this->resetPath->append(this->transformPath->getIndex(i));
    }
  }
  if (this->objectPath && this->resetPath == NULL) {
    this->resetPath = fullCopy(this->objectPath);
    this->resetPath->ref();
    this->resetBefore = TRUE;
  }
  if (this->renderAsBox.getValue()) this->computeObjectBboxXform();
}

void SoShadow::updateShadowBoxSize(void) {
  if (this->renderAsBox.getValue()) this->computeObjectBboxXform();
}

void SoShadow::setShapeRenderCaching(SoSeparator::CacheEnabled mode) {
  SoSeparator *sep =
      static_cast<SoSeparator *>(this->getAnyPart("shadowedObjectSep", TRUE, FALSE, FALSE));
  if (sep) sep->renderCaching.setValue(mode);
}

SoSeparator::CacheEnabled SoShadow::getShapeRenderCaching(void) {
  SoSeparator *sep =
      static_cast<SoSeparator *>(this->getAnyPart("shadowedObjectSep", TRUE, FALSE, FALSE));
  if (!sep) return SoSeparator::AUTO;
  return static_cast<SoSeparator::CacheEnabled>(sep->renderCaching.getValue());
}

void SoShadow::pathSensorCB(void *data, SoSensor *) {
  SoShadow *kit = static_cast<SoShadow *>(data);
  if (kit->objectXformValid) {
    kit->objectXformValid = FALSE;
    SoNode *xf = kit->objectXform.getValue();
    if (xf) xf->touch();
  }
  if (kit->renderAsBox.getValue()) return;
  if (kit->objectPath == NULL) {
    kit->setAnyPart("shadowedObjectCoords", NULL);
    kit->setAnyPart("shadowedObject", NULL);
    return;
  }
  SoNode *tail = fullTail(kit->objectPath);
  if (tail != kit->shadowedObject.getValue()) kit->setAnyPart("shadowedObject", tail);
}

void SoShadow::lightDirFieldSensorCB(void *data, SoSensor *) {
  static_cast<SoShadow *>(data)->shadowXformValid = FALSE;
}

void SoShadow::projPlaneFieldSensorCB(void *data, SoSensor *) {
  static_cast<SoShadow *>(data)->shadowXformValid = FALSE;
}

void SoShadow::renderAsBoxFieldSensorCB(void *data, SoSensor *) {
  SoShadow *kit = static_cast<SoShadow *>(data);
  kit->objectXformValid = FALSE;
  kit->updateShadowedObjectSubgraph();
}

void SoShadow::pickableFieldSensorCB(void *data, SoSensor *) {
  SoShadow *kit = static_cast<SoShadow *>(data);
  const bool on = kit->pickable.getValue() != FALSE;
  SoPickStyle *style =
      static_cast<SoPickStyle *>(kit->getAnyPart("pickStyle", TRUE, FALSE, FALSE));
  if (style) style->style.setValue(on ? SoPickStyle::SHAPE : SoPickStyle::UNPICKABLE);
  const SoSeparator::CacheEnabled caching = on ? SoSeparator::OFF : SoSeparator::AUTO;
  const char *seps[2] = {"topSeparator", "shadowedObjectSep"};
  for (const char *name : seps) {
    SoSeparator *sep = static_cast<SoSeparator *>(kit->getAnyPart(name, TRUE, FALSE, FALSE));
    if (sep) sep->boundingBoxCaching.setValue(caching);
  }
  kit->heightScale = on ? 0.01f : 0.001f;
}

void SoShadow::updateShadowedObjectSubgraph(void) {
  if (this->renderAsBox.getValue()) {
    this->computeObjectBboxXform();
    SoMaterial *look = static_cast<SoMaterial *>(this->getAnyPart("material", TRUE, FALSE, FALSE));
    if (look) look->setOverride(FALSE);
    this->material.setDefault(TRUE);
    // A translucent filled cube in the kit's material and an opaque wire
    // frame around it.
    SoSeparator *box = new SoSeparator;
    SoDrawStyle *filled = new SoDrawStyle;
    filled->style.setValue(SoDrawStyle::FILLED);
    box->addChild(filled);
    box->addChild(new SoCube);
    SoDrawStyle *lines = new SoDrawStyle;
    lines->style.setValue(SoDrawStyle::LINES);
    lines->lineWidth.setValue(2.0f);
    box->addChild(lines);
    SoMaterial *frame = new SoMaterial;
    frame->diffuseColor.setValue(0.1f, 0.1f, 0.1f);
    frame->transparency.setValue(0.0f);
    box->addChild(frame);
    box->addChild(new SoCube);
    this->setAnyPart("shadowedObject", box);
    return;
  }
  this->setAnyPart("shadowedObjectXf", NULL);
  if (this->objectPath == NULL) {
    this->setAnyPart("shadowedObject", NULL);
  } else {
    this->setAnyPart("shadowedObject", fullTail(this->objectPath));
    this->setAnyPart("shadowedObjectCoords",
                     this->getAffectingCoordsIfOutsideTail(glossel_manips::asFullPath(this->objectPath)));
  }
  SoMaterial *look = static_cast<SoMaterial *>(this->getAnyPart("material", TRUE, FALSE, FALSE));
  if (look) look->setOverride(TRUE);
  this->material.setDefault(TRUE);
}

SoNode *SoShadow::getAffectingCoordsIfOutsideTail(SoFullPath *fullPath) {
  const SoPath *path = fullPath;
  if (path == NULL || fullLength(path) == 0) return NULL;
  const SbBool searchedChildren = SoBaseKit::isSearchingChildren();
  SoBaseKit::setSearchingChildren(TRUE);
  SoNode *tail = fullTail(path);
  SoPath *shapePath = NULL;
  if (tail->isOfType(SoVertexShape::getClassTypeId())) {
    shapePath = fullCopy(path);
  } else {
    SoSearchAction sa;
    sa.setType(SoShape::getClassTypeId(), TRUE);
    sa.setInterest(SoSearchAction::FIRST);
    sa.setSearchingAll(TRUE);
    sa.apply(tail);
    const SoPath *found = sa.getPath();
    if (found) {
      shapePath = fullCopy(path);
      const int n = fullLength(found);
      for (int i = 1; i < n; ++i) shapePath->append(found->getIndex(i));
    }
  }
  SoNode *result = NULL;
  if (shapePath) {
    shapePath->ref();
    SoPath *coords = this->getPathToAffectingNode(shapePath, SoCoordinate3::getClassTypeId());
    if (coords) {
      coords->ref();
      if (!fullContains(coords, tail)) result = fullTail(coords);
      coords->unref();
    }
    shapePath->unref();
  }
  SoBaseKit::setSearchingChildren(searchedChildren);
  return result;
}

SoPath *SoShadow::getPathToAffectingNode(const SoPath *path, const SoType &type) {
  if (path == NULL) return NULL;
  SoSearchAction sa;
  sa.setType(type, TRUE);
  sa.setInterest(SoSearchAction::ALL);
  sa.setSearchingAll(TRUE);
  sa.apply(const_cast<SoPath *>(path));
  const SoPathList &found = sa.getPaths();
  for (int i = found.getLength() - 1; i >= 0; --i) {
    const SoPath *candidate = found[i];
    const int fork = candidate->findFork(path);
    if (fork < 0) continue;
    const int n = fullLength(candidate);
    for (int j = fork + 1; j < n; ++j) {
      SoNode *node = candidate->getNode(j);
      if (node->isOfType(SoSeparator::getClassTypeId())) break;
      if (node->isOfType(type)) return fullCopy(candidate);
    }
  }
  return NULL;
}

void SoShadow::setDefaultOnNonWritingFields(void) {
  this->pickStyle.setDefault(TRUE);
  this->lightModel.setDefault(TRUE);
  this->resetTransform.setDefault(TRUE);
  this->shadowXform.setDefault(TRUE);
  this->objectXform.setDefault(TRUE);
  this->shadowedObject.setDefault(TRUE);
  // The three inner parts hold only derived state (the switch's child
  // index follows lightDir, the separators' caching follows pickable), set
  // again after a read; written, each would carry all its children (the
  // shadowed object and the matrices) into the file with it.
  this->topSeparator.setDefault(TRUE);
  this->shadowSwitch.setDefault(TRUE);
  this->shadowedObjectSep.setDefault(TRUE);
  // Derived from the paths and renderAsBox as well, and often NULL, which
  // the toolkit's reader does not take back for a part of an extension
  // kit: rebuilt after a read instead (readInstance).
  this->shadowedObjectCoords.setDefault(TRUE);
  this->shadowedObjectXf.setDefault(TRUE);
  inherited::setDefaultOnNonWritingFields();
}

// ---- actions ----

using glossel_manips::ShadowTraversal;

void SoShadow::callback(SoCallbackAction *action) {
  ShadowTraversal t(this->traversalDepth);
  if (t.reentered()) return;
  if (!this->objectXformValid || !this->shadowXformValid) this->updateXformNodes();
  inherited::callback(action);
}

void SoShadow::GLRender(SoGLRenderAction *action) {
  ShadowTraversal t(this->traversalDepth);
  if (t.reentered()) return;
  if (!this->objectXformValid || !this->shadowXformValid) this->updateXformNodes();
  inherited::GLRender(action);
}

void SoShadow::getMatrix(SoGetMatrixAction *action) {
  ShadowTraversal t(this->traversalDepth);
  if (t.reentered()) return;
  if (!this->objectXformValid || !this->shadowXformValid) this->updateXformNodes();
  inherited::getMatrix(action);
}

void SoShadow::handleEvent(SoHandleEventAction *action) {
  ShadowTraversal t(this->traversalDepth);
  if (t.reentered()) return;
  if (!this->objectXformValid || !this->shadowXformValid) this->updateXformNodes();
  inherited::handleEvent(action);
}

void SoShadow::rayPick(SoRayPickAction *action) {
  ShadowTraversal t(this->traversalDepth);
  if (t.reentered()) return;
  if (!this->objectXformValid || !this->shadowXformValid) this->updateXformNodes();
  inherited::rayPick(action);
}

void SoShadow::search(SoSearchAction *action) {
  ShadowTraversal t(this->traversalDepth);
  if (t.reentered()) return;
  if (!this->objectXformValid || !this->shadowXformValid) this->updateXformNodes();
  inherited::search(action);
}

// The toolkit counts the references of a write through addWriteReference
// and calls write only for the writing stage (and for the node the action
// was applied to): the paths go into their fields here, before counting.
void SoShadow::addWriteReference(SoOutput *out, SbBool isFromField) {
  if (!this->objectXformValid || !this->shadowXformValid) this->updateXformNodes();
  const SbBool notifying = this->enableNotify(FALSE);
  this->pathToObjectField.setValue(this->objectPath);
  this->pathToTransformField.setValue(this->transformPath);
  this->enableNotify(notifying);
  // The toolkit marks the parts that are not written only for a kit met
  // as a node of the graph; a kit written as a field value (the part of a
  // shadow dragger) would otherwise carry its object and matrices along.
  this->setDefaultOnNonWritingFields();
  inherited::addWriteReference(out, isFromField);
}

void SoShadow::write(SoWriteAction *action) {
  if (!this->objectXformValid || !this->shadowXformValid) this->updateXformNodes();
  SoOutput *out = action->getOutput();
  // The path fields change without notifying: a notification would reach
  // the paths' heads and the sensors on them, and the scene must not
  // change between the counting and the writing stage.
  if (out->getStage() == SoOutput::COUNT_REFS) {
    const SbBool notifying = this->enableNotify(FALSE);
    this->pathToObjectField.setValue(this->objectPath);
    this->pathToTransformField.setValue(this->transformPath);
    this->enableNotify(notifying);
  }
  inherited::write(action);
  if (out->getStage() == SoOutput::WRITE) {
    const SbBool notifying = this->enableNotify(FALSE);
    this->pathToObjectField.setValue(NULL);
    this->pathToTransformField.setValue(NULL);
    this->enableNotify(notifying);
  }
}

SbBool SoShadow::readInstance(SoInput *in, unsigned short flags) {
  const SbBool ok = inherited::readInstance(in, flags);
  if (ok) {
    this->setPaths(this->pathToObjectField.getValue(), this->pathToTransformField.getValue());
    this->pathToObjectField.setValue(NULL);
    this->pathToTransformField.setValue(NULL);
    // The parts that files leave out: in object mode the coordinates the
    // object takes from outside are found again now that the path is set.
    if (!this->renderAsBox.getValue()) this->updateShadowedObjectSubgraph();
  }
  return ok;
}
