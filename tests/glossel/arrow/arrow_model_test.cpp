// The arrow's class, part and type model and bounding box: registration,
// the type table (and values it refuses), parts after add, remove and
// setType, the boxes of the three types.
#include <Inventor/SbBox3f.h>
#include <Inventor/SoDB.h>
#include <Inventor/actions/SoGetBoundingBoxAction.h>
#include <Inventor/lists/SoFieldList.h>
#include <Inventor/lists/SoTypeList.h>
#include <Inventor/nodes/SoShape.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include "arrow_scene.hpp"
#include "glossel/notes/NkArrow.h"
#include "glossel/notes/NkArrowDetail.h"
#include "glossel/notes/NkInit.h"

namespace {

class ArrowModel : public ::testing::Test {
protected:
  void SetUp() override {
    glossel_arrow_test::initArrows();
    arrow = new NkArrow;
    arrow->ref();
  }
  void TearDown() override { arrow->unref(); }
  NkArrow *arrow = nullptr;
};

struct Dims {
  unsigned short parts;
  float headLength, headRadius, shaftRadius, tailDiameter;
};

void expectDims(NkArrow *a, const Dims &d) {
  EXPECT_EQ(a->parts.getValue(), d.parts);
  EXPECT_FLOAT_EQ(a->headLength.getValue(), d.headLength);
  EXPECT_FLOAT_EQ(a->headRadius.getValue(), d.headRadius);
  EXPECT_FLOAT_EQ(a->shaftRadius.getValue(), d.shaftRadius);
  EXPECT_FLOAT_EQ(a->tailDiameter.getValue(), d.tailDiameter);
}

TEST_F(ArrowModel, RegistersUnderItsNameBelowShape) {
  const SoType t = SoType::fromName("NkArrow");
  ASSERT_FALSE(t.isBad());
  EXPECT_EQ(t, NkArrow::getClassTypeId());
  EXPECT_EQ(t.getParent(), SoShape::getClassTypeId());
  EXPECT_EQ(arrow->getTypeId(), t);
  // The detail type is registered too, so a detail says what it is.
  NkArrowDetail d;
  d.part = NkArrow::SHAFT;
  EXPECT_FALSE(NkArrowDetail::getClassTypeId().isBad());
  EXPECT_TRUE(d.isOfType(SoDetail::getClassTypeId()));
  EXPECT_TRUE(d.isOfType(NkArrowDetail::getClassTypeId()));
  SoDetail *c = d.copy();
  ASSERT_TRUE(c->isOfType(NkArrowDetail::getClassTypeId()));
  EXPECT_EQ(static_cast<NkArrowDetail *>(c)->part, NkArrow::SHAFT);
  delete c;
}

TEST_F(ArrowModel, RegisteredFieldsAreTheThreeInOrder) {
  SoFieldList fields;
  ASSERT_EQ(arrow->getFields(fields), 3);
  SbName name;
  const char *expected[] = {"parts", "type", "length"};
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(arrow->getFieldName(fields[i], name));
    EXPECT_STREQ(name.getString(), expected[i]);
  }
  // The dimensions are fields of no container.
  EXPECT_FALSE(arrow->getFieldName(&arrow->headLength, name));
}

TEST_F(ArrowModel, ANewArrowIsASolidArrowWithHeadAndShaft) {
  EXPECT_EQ(arrow->type.getValue(), NkArrow::ARROW);
  EXPECT_EQ(arrow->getType(), 0);
  EXPECT_FLOAT_EQ(arrow->length.getValue(), 4.0f);
  expectDims(arrow, {3, 1.0f, 0.4f, 0.13f, 0.0f});
  EXPECT_TRUE(arrow->hasPart(NkArrow::HEAD));
  EXPECT_TRUE(arrow->hasPart(NkArrow::SHAFT));
  EXPECT_FALSE(arrow->hasPart(NkArrow::TAIL));
}

TEST_F(ArrowModel, TypesSetTheirPartsAndDimensions) {
  arrow->setType(NkArrow::PUSHPIN);
  EXPECT_EQ(arrow->getType(), 2);
  expectDims(arrow, {6, 0.0f, 0.4f, 0.13f, 0.4f});
  arrow->setType(NkArrow::LINE_ARROW);
  EXPECT_EQ(arrow->getType(), 1);
  expectDims(arrow, {3, 0.0f, 0.8f, 0.13f, 0.0f});
  arrow->setType(NkArrow::ARROW);
  expectDims(arrow, {3, 1.0f, 0.4f, 0.13f, 0.0f});
}

TEST_F(ArrowModel, OtherTypeValuesChangeNothing) {
  arrow->setType(NkArrow::PUSHPIN);
  arrow->addPart(NkArrow::HEAD);
  for (int t : {3, -1, 100}) {
    arrow->setType(t);
    EXPECT_EQ(arrow->getType(), 2) << t;
    expectDims(arrow, {7, 0.0f, 0.4f, 0.13f, 0.4f});
    EXPECT_FALSE(arrow->updateLocalFields(t));
  }
  EXPECT_TRUE(arrow->updateLocalFields(1));
}

TEST_F(ArrowModel, PartsChangeUntilTheNextSetType) {
  arrow->addPart(NkArrow::TAIL);
  EXPECT_EQ(arrow->parts.getValue(), 7);
  arrow->removePart(NkArrow::HEAD);
  EXPECT_EQ(arrow->parts.getValue(), 6);
  EXPECT_FALSE(arrow->hasPart(NkArrow::HEAD));
  arrow->removePart(NkArrow::HEAD);
  EXPECT_EQ(arrow->parts.getValue(), 6);
  arrow->setType(NkArrow::ARROW);
  EXPECT_EQ(arrow->parts.getValue(), 3);
}

struct BoxCase {
  int type;
  float r;
};

class ArrowBox : public ::testing::TestWithParam<BoxCase> {
protected:
  void SetUp() override { glossel_arrow_test::initArrows(); }
};

TEST_P(ArrowBox, BoxDependsOnTypeAndLengthOnly) {
  const BoxCase &c = GetParam();
  NkArrow *a = new NkArrow;
  a->ref();
  a->setType(c.type);
  for (unsigned short parts : {0, 1, 7}) {
    a->parts = parts;
    SoGetBoundingBoxAction bb(SbViewportRegion(100, 100));
    bb.apply(a);
    const SbBox3f box = bb.getBoundingBox();
    EXPECT_FLOAT_EQ(box.getMin()[0], -c.r);
    EXPECT_FLOAT_EQ(box.getMin()[1], 0.0f);
    EXPECT_FLOAT_EQ(box.getMin()[2], -c.r);
    EXPECT_FLOAT_EQ(box.getMax()[0], c.r);
    EXPECT_FLOAT_EQ(box.getMax()[1], 4.0f);
    EXPECT_FLOAT_EQ(box.getMax()[2], c.r);
    const SbVec3f centre = bb.getCenter();
    EXPECT_FLOAT_EQ(centre[0], 0.0f);
    EXPECT_FLOAT_EQ(centre[1], 2.0f);
    EXPECT_FLOAT_EQ(centre[2], 0.0f);
  }
  // A longer arrow reaches further.
  a->length = 6.5f;
  SoGetBoundingBoxAction bb(SbViewportRegion(100, 100));
  bb.apply(a);
  EXPECT_FLOAT_EQ(bb.getBoundingBox().getMax()[1], 6.5f);
  EXPECT_FLOAT_EQ(bb.getCenter()[1], 3.25f);
  a->unref();
}

INSTANTIATE_TEST_SUITE_P(Types, ArrowBox,
                         ::testing::Values(BoxCase{0, 0.4f}, BoxCase{1, 0.8f}, BoxCase{2, 0.2f}));

// NkArrow::initClass registers every annotation class through
// NkInit::initClasses, and NkInit::initClasses alone registers the arrow:
// each in a fresh process.
TEST(ArrowRegistration, InitClassAndInitClassesRegisterEachOther) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        SoDB::init();
        NkInit::initClasses();
        const bool ok = !NkArrow::getClassTypeId().isBad() &&
                        SoType::fromName("NkArrow") == NkArrow::getClassTypeId() &&
                        !NkArrowDetail::getClassTypeId().isBad();
        _exit(ok ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
  EXPECT_EXIT(
      {
        SoDB::init();
        NkArrow::initClass();
        NkArrow::initClass();
        const SoType t = SoType::fromName("ScreenCompoundDragger");
        SoTypeList all;
        SoType::getAllDerivedFrom(SoShape::getClassTypeId(), all);
        int named = 0;
        for (int i = 0; i < all.getLength(); ++i) named += all[i].getName() == SbName("NkArrow");
        _exit(!t.isBad() && named == 1 ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
