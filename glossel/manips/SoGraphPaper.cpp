// SoGraphPaper: the graph-paper node kit and its rebuild.  Defines
// SoGraphPaper::initClass, the constructor and destructor, showPaper,
// setUpConnections and fieldSensorCB.
#include "glossel/manips/SoGraphPaper.h"

#include <Inventor/fields/SoMFInt32.h>
#include <Inventor/nodes/SoCoordinate3.h>
#include <Inventor/nodes/SoDrawStyle.h>
#include <Inventor/nodes/SoFaceSet.h>
#include <Inventor/nodes/SoGroup.h>
#include <Inventor/nodes/SoLineSet.h>
#include <Inventor/nodes/SoMaterial.h>
#include <Inventor/nodes/SoNormal.h>
#include <Inventor/nodes/SoNormalBinding.h>
#include <Inventor/nodes/SoSeparator.h>
#include <Inventor/nodes/SoTranslation.h>
#include <Inventor/sensors/SoFieldSensor.h>
#include <cmath>

#include "glossel/manips/type_registration.hpp"

SO_KIT_SOURCE(SoGraphPaper);

namespace {
// More lines than this in one direction is a spacing too small for the
// rectangle: no grid is drawn rather than millions of lines.
const double kMaxLinesPerDirection = 10000.0;
}  // namespace

void SoGraphPaper::initClass(void) {
  if (SoGraphPaper::classTypeId != SoType::badType()) return;
  GLOSSEL_MANIPS_REGISTER_KIT(SoGraphPaper, SoBaseKit, "GraphPaper");
}

SoGraphPaper::SoGraphPaper(void) {
  SO_KIT_CONSTRUCTOR(SoGraphPaper);

  SO_KIT_ADD_CATALOG_ENTRY(paperSeparator, SoSeparator, TRUE, this, "", FALSE);
  SO_KIT_ADD_CATALOG_ENTRY(paperHeightPlacer, SoTranslation, FALSE, paperSeparator, "", FALSE);
  SO_KIT_ADD_CATALOG_ENTRY(paperAppearance, SoGroup, TRUE, paperSeparator, "", TRUE);
  SO_KIT_ADD_CATALOG_ENTRY(paperCoordinate3, SoCoordinate3, FALSE, paperSeparator, "", FALSE);
  SO_KIT_ADD_CATALOG_ENTRY(paperFaceSet, SoFaceSet, FALSE, paperSeparator, "", FALSE);
  SO_KIT_ADD_CATALOG_ENTRY(lineSeparator, SoSeparator, TRUE, this, "", FALSE);
  SO_KIT_ADD_CATALOG_ENTRY(lineHeightPlacer, SoTranslation, FALSE, lineSeparator, "", FALSE);
  SO_KIT_ADD_CATALOG_ENTRY(lineAppearance, SoGroup, TRUE, lineSeparator, "", TRUE);
  SO_KIT_ADD_CATALOG_ENTRY(lineNormalBinding, SoNormalBinding, FALSE, lineSeparator, "", FALSE);
  SO_KIT_ADD_CATALOG_ENTRY(lineNormal, SoNormal, FALSE, lineSeparator, "", FALSE);
  SO_KIT_ADD_CATALOG_ENTRY(lineCoordinate3, SoCoordinate3, FALSE, lineSeparator, "", FALSE);
  SO_KIT_ADD_CATALOG_ENTRY(lineLineSet, SoLineSet, FALSE, lineSeparator, "", FALSE);

  SO_KIT_ADD_FIELD(left, (-4.0f));
  SO_KIT_ADD_FIELD(right, (4.0f));
  SO_KIT_ADD_FIELD(near, (4.0f));
  SO_KIT_ADD_FIELD(far, (-4.0f));
  SO_KIT_ADD_FIELD(paperHeight, (0.0f));
  SO_KIT_ADD_FIELD(lineHeight, (0.01f));
  SO_KIT_ADD_FIELD(gridSpacing, (1.0f));

  SO_KIT_INIT_INSTANCE();

  SoGroup *paperLook = new SoGroup;
  SoMaterial *paperMaterial = new SoMaterial;
  paperMaterial->diffuseColor.setValue(0.8f, 0.8f, 0.8f);
  paperMaterial->emissiveColor.setValue(0.1f, 0.1f, 0.1f);
  paperLook->addChild(paperMaterial);
  this->setAnyPart("paperAppearance", paperLook);

  SoGroup *lineLook = new SoGroup;
  SoMaterial *lineMaterial = new SoMaterial;
  lineMaterial->diffuseColor.setValue(0.6f, 0.6f, 0.6f);
  lineMaterial->emissiveColor.setValue(0.075f, 0.075f, 0.075f);
  lineLook->addChild(lineMaterial);
  SoDrawStyle *lineStyle = new SoDrawStyle;
  lineStyle->lineWidth.setValue(1.0f);
  lineLook->addChild(lineStyle);
  this->setAnyPart("lineAppearance", lineLook);

  SoNormalBinding *binding = static_cast<SoNormalBinding *>(
      this->getAnyPart("lineNormalBinding", TRUE));
  if (binding) binding->value.setValue(SoNormalBinding::OVERALL);
  SoNormal *normal = static_cast<SoNormal *>(this->getAnyPart("lineNormal", TRUE));
  if (normal) normal->vector.setValue(0.0f, 1.0f, 0.0f);

  SoFieldSensor **sensors[6] = {&this->leftSensor,        &this->rightSensor,
                                &this->nearSensor,        &this->farSensor,
                                &this->paperHeightSensor, &this->lineHeightSensor};
  for (SoFieldSensor **s : sensors) {
    *s = new SoFieldSensor(SoGraphPaper::fieldSensorCB, this);
    (*s)->setPriority(0);
  }

  this->setUpConnections(TRUE, TRUE);
  this->showPaper(FALSE);
}

SoGraphPaper::~SoGraphPaper(void) {
  delete this->leftSensor;
  delete this->rightSensor;
  delete this->nearSensor;
  delete this->farSensor;
  delete this->paperHeightSensor;
  delete this->lineHeightSensor;
}

SbBool SoGraphPaper::setUpConnections(SbBool onOff, SbBool doItAlways) {
  if (!doItAlways && this->connectionsSetUp == onOff) return onOff;
  if (onOff) {
    inherited::setUpConnections(TRUE, FALSE);
    SoGraphPaper::fieldSensorCB(this, NULL);
    this->leftSensor->attach(&this->left);
    this->rightSensor->attach(&this->right);
    this->nearSensor->attach(&this->near);
    this->farSensor->attach(&this->far);
    this->paperHeightSensor->attach(&this->paperHeight);
    this->lineHeightSensor->attach(&this->lineHeight);
    this->connectionsSetUp = TRUE;
    return FALSE;
  }
  this->leftSensor->detach();
  this->rightSensor->detach();
  this->nearSensor->detach();
  this->farSensor->detach();
  this->paperHeightSensor->detach();
  this->lineHeightSensor->detach();
  const SbBool result = inherited::setUpConnections(FALSE, FALSE);
  // Coin's SoBaseKit does not record the state itself.
  this->connectionsSetUp = FALSE;
  return result;
}

namespace {

// One polygon over all the points from the first: startIndex 0 and
// numVertices [-1], each written only when it differs.
void usePolygonOverAllPoints(SoFaceSet *faces) {
  if (faces->startIndex.getValue() != 0) faces->startIndex.setValue(0);
  if (faces->numVertices.getNum() != 1 || faces->numVertices[0] != -1)
    faces->numVertices.setValue(-1);
}

void setTranslationIfDifferent(SoTranslation *placer, float height) {
  const SbVec3f want(0.0f, height, 0.0f);
  if (placer->translation.getValue() != want) placer->translation.setValue(want);
}

// The first grid line at or above a lower bound: the bound itself when it
// lies on a multiple of g below zero, the next multiple above it otherwise.
float firstLine(float bound, float g) {
  const double b = bound, r = std::fmod(b, static_cast<double>(g));
  return static_cast<float>(b < 0.0 ? b - r : b - r + g);
}

// The last grid line at or below an upper bound, likewise.
float lastLine(float bound, float g) {
  const double b = bound, r = std::fmod(b, static_cast<double>(g));
  return static_cast<float>(b > 0.0 ? b - r : b - r - g);
}

// Number of lines from first to last in steps of g (0 when last lies below
// first), or -1 when the count is not finite or too large to draw.
int lineCount(float first, float last, float g) {
  const double n = static_cast<double>((last - first) / g) + 0.5 + 1.0;
  if (!std::isfinite(n) || n >= kMaxLinesPerDirection + 1.0) return -1;
  return n < 1.0 ? 0 : static_cast<int>(n);
}

}  // namespace

void SoGraphPaper::fieldSensorCB(void *kit, SoSensor *) {
  SoGraphPaper *paper = static_cast<SoGraphPaper *>(kit);

  SoTranslation *paperPlacer =
      static_cast<SoTranslation *>(paper->getAnyPart("paperHeightPlacer", FALSE));
  if (paperPlacer) setTranslationIfDifferent(paperPlacer, paper->paperHeight.getValue());
  SoTranslation *linePlacer =
      static_cast<SoTranslation *>(paper->getAnyPart("lineHeightPlacer", FALSE));
  if (linePlacer) setTranslationIfDifferent(linePlacer, paper->lineHeight.getValue());

  const float l = paper->left.getValue(), r = paper->right.getValue();
  const float n = paper->near.getValue(), f = paper->far.getValue();
  const float xmin = l < r ? l : r, xmax = l < r ? r : l;
  const float zmin = n < f ? n : f, zmax = n < f ? f : n;
  const float g = paper->gridSpacing.getValue();

  SoCoordinate3 *paperCoords =
      static_cast<SoCoordinate3 *>(paper->getAnyPart("paperCoordinate3", FALSE));
  if (paperCoords) {
    if (paperCoords->point.getNum() != 4) paperCoords->point.setNum(4);
    SbVec3f *p = paperCoords->point.startEditing();
    p[0].setValue(xmin, 0.0f, zmin);
    p[1].setValue(xmin, 0.0f, zmax);
    p[2].setValue(xmax, 0.0f, zmax);
    p[3].setValue(xmax, 0.0f, zmin);
    paperCoords->point.finishEditing();
  }
  SoFaceSet *faces = static_cast<SoFaceSet *>(paper->getAnyPart("paperFaceSet", FALSE));
  if (faces) usePolygonOverAllPoints(faces);

  // A spacing that is not a positive finite number, or bounds that are not
  // finite, give no grid.
  int nx = 0, nz = 0;
  float gx0 = 0.0f, gz0 = 0.0f;
  if (std::isfinite(g) && g > 0.0f) {
    gx0 = firstLine(xmin, g);
    const float gx1 = lastLine(xmax, g);
    gz0 = firstLine(zmin, g);
    const float gz1 = lastLine(zmax, g);
    nz = lineCount(gz0, gz1, g);
    nx = lineCount(gx0, gx1, g);
    if (nz < 0 || nx < 0) nz = nx = 0;
  }

  SoCoordinate3 *lineCoords =
      static_cast<SoCoordinate3 *>(paper->getAnyPart("lineCoordinate3", FALSE));
  if (lineCoords) {
    const int count = 2 * (nz + nx);
    if (lineCoords->point.getNum() != count) lineCoords->point.setNum(count);
    SbVec3f *p = lineCoords->point.startEditing();
    float z = gz0;
    for (int i = 0; i < nz; ++i, z += g) {
      p[2 * i].setValue(xmin, 0.0f, z);
      p[2 * i + 1].setValue(xmax, 0.0f, z);
    }
    float x = gx0;
    for (int i = nz; i < nz + nx; ++i, x += g) {
      p[2 * i].setValue(x, 0.0f, zmin);
      p[2 * i + 1].setValue(x, 0.0f, zmax);
    }
    lineCoords->point.finishEditing();
  }
  SoLineSet *lines = static_cast<SoLineSet *>(paper->getAnyPart("lineLineSet", FALSE));
  if (lines) {
    if (lines->startIndex.getValue() != 0) lines->startIndex.setValue(0);
    if (lines->numVertices.getNum() != nz + nx) lines->numVertices.setNum(nz + nx);
    int32_t *v = lines->numVertices.startEditing();
    for (int i = 0; i < nz + nx; ++i) {
      if (v[i] != 2) v[i] = 2;
    }
    lines->numVertices.finishEditing();
  }
}

void SoGraphPaper::showPaper(int show) {
  if (show) {
    SoFaceSet *faces = static_cast<SoFaceSet *>(this->getAnyPart("paperFaceSet", TRUE));
    if (faces) usePolygonOverAllPoints(faces);
  } else {
    this->setAnyPart("paperFaceSet", NULL);
  }
}
