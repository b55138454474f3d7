// NkInit::initClasses: it registers the table's classes once, a second
// call adds no type, and a class the application registered first keeps
// its one type.  Each case runs in a fresh child process.
#include <Inventor/SoDB.h>
#include <Inventor/SoInteraction.h>
#include <Inventor/SoType.h>
#include <Inventor/lists/SoTypeList.h>
#include <Inventor/nodes/SoNode.h>
#include <Inventor/nodes/SoShape.h>
#include <Inventor/fields/SoField.h>
#include <gtest/gtest.h>

#include "child_process.hpp"
#include "glossel/manips/SoScreenCompoundDragger.h"
#include "glossel/notes/NkInit.h"
#include "glossel/notes/NkNote.h"
#include "glossel/notes/SoSFDelayedData.h"
#include <Inventor/fields/SoMFUInt32.h>

namespace {

using glossel_notes_test::runInChild;

int countNamed(const char *name) {
  SoTypeList all;
  SoType::getAllDerivedFrom(SoNode::getClassTypeId(), all);
  int n = 0;
  for (int i = 0; i < all.getLength(); ++i)
    if (all[i].getName() == SbName(name)) ++n;
  return n;
}

void initScene() {
  SoDB::init();
  SoInteraction::init();
}

TEST(InitClasses, RegistersTheDraggerOnceOverTwoCalls) {
  EXPECT_EQ(runInChild([] {
              initScene();
              if (!SoScreenCompoundDragger::getClassTypeId().isBad()) return 1;
              NkInit::initClasses();
              const SoType t = SoScreenCompoundDragger::getClassTypeId();
              if (t.isBad()) return 2;
              if (SoType::fromName("ScreenCompoundDragger") != t) return 3;
              NkInit::initClasses();
              if (SoScreenCompoundDragger::getClassTypeId() != t) return 4;
              if (countNamed("ScreenCompoundDragger") != 1) return 5;
              if (countNamed("ScreenPlaneDragger") != 1) return 6;
              return 0;
            }),
            0);
}

TEST(InitClasses, SkipsAClassTheApplicationRegisteredFirst) {
  EXPECT_EQ(runInChild([] {
              initScene();
              SoScreenCompoundDragger::initClass();
              const SoType before = SoScreenCompoundDragger::getClassTypeId();
              if (before.isBad()) return 1;
              NkInit::initClasses();
              if (SoScreenCompoundDragger::getClassTypeId() != before) return 2;
              if (countNamed("ScreenCompoundDragger") != 1) return 3;
              // The class's own initClass, called again afterwards, adds
              // no second type either.
              SoScreenCompoundDragger::initClass();
              if (countNamed("ScreenCompoundDragger") != 1) return 4;
              return 0;
            }),
            0);
}

TEST(InitClasses, RegisteredDraggerMakesInstances) {
  EXPECT_EQ(runInChild([] {
              initScene();
              NkInit::initClasses();
              SoNode *n = static_cast<SoNode *>(
                  SoType::fromName("ScreenCompoundDragger").createInstance());
              if (n == nullptr) return 1;
              n->ref();
              const bool right = n->isOfType(SoScreenCompoundDragger::getClassTypeId());
              n->unref();
              return right ? 0 : 2;
            }),
            0);
}

TEST(InitClasses, RegistersTheNoteBaseAndTheDelayedDataField) {
  EXPECT_EQ(runInChild([] {
              initScene();
              NkInit::initClasses();
              const SoType note = NkNote::getClassTypeId();
              if (note.isBad() || SoType::fromName("NkNote") != note) return 1;
              if (note.canCreateInstance()) return 2;  // abstract: no factory
              if (!note.isDerivedFrom(SoShape::getClassTypeId())) return 3;
              const SoType field = SoSFDelayedData::getClassTypeId();
              if (field.isBad() || field.getName() != SbName("MFUInt32")) return 4;
              // The one name registered twice on purpose: the lookup gives
              // the field's type, whose factory makes the toolkit's field.
              if (SoType::fromName("MFUInt32") != field) return 5;
              SoField *made = static_cast<SoField *>(field.createInstance());
              if (made == nullptr) return 6;
              const bool genuine = made->getTypeId() == SoMFUInt32::getClassTypeId();
              delete made;
              if (!genuine) return 7;
              SoTypeList all;
              SoType::getAllDerivedFrom(SoField::getClassTypeId(), all);
              int named = 0;
              for (int i = 0; i < all.getLength(); ++i) named += all[i].getName() == SbName("MFUInt32");
              return named == 2 ? 0 : 8;
            }),
            0);
}

}  // namespace
