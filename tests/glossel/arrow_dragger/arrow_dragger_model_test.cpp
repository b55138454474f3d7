// The arrow dragger's type, fields, catalog, resources, handles per style
// (placed by bounding boxes), target list, field sensors and scene files.
#include <Inventor/SoDB.h>
#include <Inventor/SoInput.h>
#include <Inventor/SoOutput.h>
#include <Inventor/actions/SoWriteAction.h>
#include <Inventor/draggers/SoRotateSphericalDragger.h>
#include <Inventor/draggers/SoTranslate1Dragger.h>
#include <Inventor/nodekits/SoNodekitCatalog.h>
#include <Inventor/nodes/SoCube.h>
#include <Inventor/nodes/SoRotation.h>
#include <Inventor/nodes/SoSeparator.h>

#include <string>
#include <vector>

#include "arrow_dragger_support.hpp"
#include "tests/support/scene_text.hpp"

using namespace arrow_dragger_test;

namespace {

TEST(ArrowDraggerClass, RegisteredUnderItsNameWithFieldsInOrder) {
  initAll();
  const SoType t = SoType::fromName("NkArrowDragger");
  ASSERT_EQ(t, NkArrowDragger::getClassTypeId());
  EXPECT_EQ(t.getParent(), SoDragger::getClassTypeId());
  EXPECT_EQ(glossel_manips_test::nodeTypesNamed("NkArrowDragger"), 1);
  NkArrowDragger::initClass();
  EXPECT_EQ(glossel_manips_test::nodeTypesNamed("NkArrowDragger"), 1);

  NkArrowDragger *d = new NkArrowDragger;
  d->ref();
  const SoFieldData *fd = static_cast<SoFieldContainer *>(d)->getFieldData();
  std::vector<std::string> names;
  for (int i = 0; i < fd->getNumFields(); ++i) names.push_back(fd->getFieldName(i).getString());
  // SoDragger's isActive, the kit's part fields, then ours in order.
  std::vector<std::string> ours;
  for (const std::string &n : names)
    if (n == "arrowLength" || n == "rotation" || n == "translation" || n == "scaleFactor" ||
        n == "arrowType")
      ours.push_back(n);
  EXPECT_EQ(ours, (std::vector<std::string>{"arrowLength", "rotation", "translation",
                                             "scaleFactor", "arrowType"}));
  EXPECT_FLOAT_EQ(d->arrowLength.getValue(), 4.0f);
  EXPECT_EQ(d->rotation.getValue(), SbRotation::identity());
  EXPECT_EQ(d->translation.getValue(), SbVec3f(0, 0, 0));
  EXPECT_EQ(d->scaleFactor.getValue(), SbVec3f(1, 1, 1));
  EXPECT_EQ(d->arrowType.getValue(), 0);
  EXPECT_EQ(d->getArrowType(), 0);
  d->unref();
}

TEST(ArrowDraggerClass, CatalogEntriesInOrderAndPlace) {
  initAll();
  NkArrowDragger *d = new NkArrowDragger;
  d->ref();
  const SoNodekitCatalog *cat = d->getNodekitCatalog();
  struct Row {
    const char *part, *type, *parent;
    bool nullByDefault, isPublic;
  };
  const Row rows[] = {
      {"stretcherSep", "Separator", "topSeparator", false, false},
      {"stretcherRotFromRot", "Rotation", "stretcherSep", true, false},
      {"stretcherRotAxis", "Rotation", "stretcherSep", true, false},
      {"stretcher", "Translate1Dragger", "stretcherSep", true, true},
      {"rotatorSep", "Separator", "topSeparator", false, false},
      {"rotatorTrans", "Translation", "rotatorSep", true, false},
      {"rotator", "RotateSphericalDragger", "rotatorSep", true, true},
      {"translatorSep", "Separator", "topSeparator", false, false},
      {"translatorRot", "Rotation", "translatorSep", true, false},
      {"translatorSwitch", "Switch", "translatorSep", false, false},
      {"translator", "Separator", "translatorSwitch", true, true},
      {"translatorActive", "Separator", "translatorSwitch", true, true},
  };
  for (const Row &r : rows) {
    const int n = cat->getPartNumber(r.part);
    ASSERT_GE(n, 0) << r.part;
    EXPECT_EQ(cat->getType(n).getName(), SbName(r.type)) << r.part;
    EXPECT_EQ(cat->getDefaultType(n).getName(), SbName(r.type)) << r.part;
    EXPECT_EQ(cat->getParentName(n), SbName(r.parent)) << r.part;
    EXPECT_EQ(cat->isNullByDefault(n) != FALSE, r.nullByDefault) << r.part;
    EXPECT_EQ(cat->isPublic(n) != FALSE, r.isPublic) << r.part;
    EXPECT_FALSE(cat->isList(n)) << r.part;
  }
  // The three separators stand after the motion matrix under topSeparator,
  // in their order, and before geomSeparator.
  SoSeparator *top = partOf<SoSeparator>(d, "topSeparator");
  ASSERT_NE(top, nullptr);
  EXPECT_EQ(top->findChild(partOf<SoNode>(d, "motionMatrix")), 0);
  EXPECT_EQ(top->findChild(partOf<SoNode>(d, "stretcherSep")), 1);
  EXPECT_LT(top->findChild(partOf<SoNode>(d, "stretcherSep")),
            top->findChild(partOf<SoNode>(d, "rotatorSep")));
  EXPECT_LT(top->findChild(partOf<SoNode>(d, "rotatorSep")),
            top->findChild(partOf<SoNode>(d, "translatorSep")));
  EXPECT_EQ(top->findChild(partOf<SoNode>(d, "translatorSep")), 3);
  EXPECT_EQ(cat->getParentName(cat->getPartNumber("geomSeparator")), SbName("topSeparator"));
  EXPECT_EQ(cat->getRightSiblingName(cat->getPartNumber("translatorSep")),
            SbName("geomSeparator"));
  EXPECT_EQ(partOf<SoNode>(d, "rotatorTrans"), nullptr);
  d->unref();
}

TEST(ArrowDraggerResources, TwentyFourNamesAndNoStretcherFeedback) {
  initAll();
  NkArrowDragger *d = new NkArrowDragger;
  d->ref();
  for (const char *s : {"arrow", "lineArrow", "pushpin"}) {
    for (const char *suffix : {"Rotator", "RotatorActive", "RotatorFeedback",
                               "RotatorFeedbackActive", "Stretcher", "StretcherActive",
                               "Translator", "TranslatorActive"}) {
      const std::string name = std::string(s) + suffix;
      EXPECT_NE(SoNode::getByName(name.c_str()), nullptr) << name;
    }
    for (const char *suffix : {"StretcherFeedback", "StretcherFeedbackActive"}) {
      const std::string name = std::string(s) + suffix;
      EXPECT_EQ(SoNode::getByName(name.c_str()), nullptr) << name;
    }
  }
  for (const char *group :
       {"ARROW_DRAGGER_ROTATOR", "ARROW_DRAGGER_STRETCHER", "ARROW_TRANSLATOR_GROUP",
        "LINE_ARROW_DRAGGER_ROTATOR", "LINE_ARROW_DRAGGER_STRETCHER",
        "LINE_ARROW_TRANSLATOR_GROUP", "PUSHPIN_ROTATOR_GROUP", "PUSHPIN_STRETCHER_GROUP",
        "PUSHPIN_TRANSLATOR_GROUP"})
    EXPECT_NE(SoNode::getByName(group), nullptr) << group;
  // The handle scene: one root with 33 children.
  SoInput in;
  in.setBuffer(NkArrowDragger::geomBuffer, static_cast<size_t>(NkArrowDragger::geomBufferSize));
  SoSeparator *root = SoDB::readAll(&in);
  ASSERT_NE(root, nullptr);
  root->ref();
  EXPECT_EQ(root->getNumChildren(), 33);
  root->unref();
  d->unref();
}

// Values of one handle style: ball offset a, ball radius b, sleeve radius
// c, cone lift e, cone radius f.
struct Style {
  int type;
  float a, b, c, e, f;
};
const Style kStyles[] = {
    {0, 0.23f, 0.3f, 0.15f, 0.35f, 0.3f},
    {1, 0.18f, 0.25f, 0.1f, 0.32f, 0.22f},
    {2, 0.18f, 0.25f, 0.1f, 0.32f, 0.2f},
};

struct HandleCase {
  Style style;
  float scale, length;
  float angle;  // about z
  SbVec3f translation;
};

std::ostream &operator<<(std::ostream &os, const HandleCase &c) {
  return os << "type " << c.style.type << " s " << c.scale << " L " << c.length << " angle "
            << c.angle;
}

// The box in the arrow frame of lo..hi, turned and moved as the dragger.
SbBox3f placedBox(const HandleCase &c, const SbVec3f &lo, const SbVec3f &hi) {
  const SbRotation r(SbVec3f(0, 0, 1), c.angle);
  SbBox3f box;
  for (int i = 0; i < 8; ++i) {
    const SbVec3f corner((i & 1) ? hi[0] : lo[0], (i & 2) ? hi[1] : lo[1], (i & 4) ? hi[2] : lo[2]);
    box.extendBy(rotated(r, corner * c.scale) + c.translation);
  }
  return box;
}

void expectBox(const SbBox3f &got, const SbBox3f &want, float tol, const char *what) {
  for (int i = 0; i < 3; ++i) {
    EXPECT_NEAR(got.getMin()[i], want.getMin()[i], tol) << what << " min " << i;
    EXPECT_NEAR(got.getMax()[i], want.getMax()[i], tol) << what << " max " << i;
  }
}

class ArrowDraggerHandles : public DraggerScene, public ::testing::WithParamInterface<HandleCase> {};

TEST_P(ArrowDraggerHandles, PlacedByLengthScaleAndStyle) {
  const HandleCase &c = GetParam();
  dragger_->setArrowType(c.style.type);
  dragger_->scaleFactor.setValue(c.scale, c.scale, c.scale);
  dragger_->arrowLength.setValue(c.length);
  dragger_->rotation.setValue(SbRotation(SbVec3f(0, 0, 1), c.angle));
  dragger_->translation.setValue(c.translation);
  EXPECT_EQ(dragger_->getArrowType(), c.style.type);

  SoRotateSphericalDragger *rot = partOf<SoRotateSphericalDragger>(dragger_, "rotator");
  SoTranslate1Dragger *st = partOf<SoTranslate1Dragger>(dragger_, "stretcher");
  ASSERT_NE(rot, nullptr);
  ASSERT_NE(st, nullptr);
  const Style &s = c.style;
  const float L = c.length;
  // The ball, centred on the axis at L - a.
  expectBox(boxOf(partOf<SoNode>(rot, "rotator")),
            placedBox(c, SbVec3f(-s.b, L - s.a - s.b, -s.b), SbVec3f(s.b, L - s.a + s.b, s.b)),
            0.01f * c.scale, "ball");
  // The sleeve, 0.5 long, centred at L - 1.25.
  expectBox(boxOf(partOf<SoNode>(st, "translator")),
            placedBox(c, SbVec3f(-s.c, L - 1.5f, -s.c), SbVec3f(s.c, L - 1.0f, s.c)),
            0.01f * c.scale, "sleeve");
  // The cone, apex at e - 0.35, base at e + 0.35.
  expectBox(boxOf(partOf<SoNode>(dragger_, "translator")),
            placedBox(c, SbVec3f(-s.f, s.e - 0.35f, -s.f), SbVec3f(s.f, s.e + 0.35f, s.f)),
            0.01f * c.scale, "cone");
}

std::vector<HandleCase> handleCases() {
  std::vector<HandleCase> v;
  for (const Style &s : kStyles) {
    v.push_back({s, 1.0f, 4.0f, 0.0f, SbVec3f(0, 0, 0)});
    v.push_back({s, 2.0f, 5.0f, 0.0f, SbVec3f(1, -2, 0.5f)});
    v.push_back({s, 0.5f, 3.0f, static_cast<float>(M_PI / 2), SbVec3f(0, 1, 0)});
  }
  return v;
}

INSTANTIATE_TEST_SUITE_P(Styles, ArrowDraggerHandles, ::testing::ValuesIn(handleCases()));

TEST_F(DraggerScene, ArrowTypeOutsideRangeIsSolidAndCurrentValueRebuildsNothing) {
  SoTranslate1Dragger *st = partOf<SoTranslate1Dragger>(dragger_, "stretcher");
  SoNode *solidCone = partOf<SoNode>(dragger_, "translator");
  dragger_->setArrowType(2);
  EXPECT_EQ(dragger_->getArrowType(), 2);
  SoNode *pinCone = partOf<SoNode>(dragger_, "translator");
  SoNode *pinSleeve = partOf<SoNode>(st, "translator");
  EXPECT_NE(pinCone, solidCone);
  dragger_->setArrowType(2);
  EXPECT_EQ(partOf<SoNode>(dragger_, "translator"), pinCone);
  EXPECT_EQ(partOf<SoNode>(st, "translator"), pinSleeve);
  dragger_->setArrowType(5);
  EXPECT_EQ(dragger_->getArrowType(), 0);
  // Back to the solid arrow's cone radius 0.3.
  const SbBox3f cone = boxOf(partOf<SoNode>(dragger_, "translator"));
  EXPECT_NEAR(cone.getMax()[0], 0.3f, 0.01f);
  dragger_->setArrowType(-1);
  EXPECT_EQ(dragger_->getArrowType(), 0);
}

TEST_F(DraggerScene, TargetNodesAreHeldUntilCleared) {
  SoCube *cubes[3];
  for (SoCube *&c : cubes) {
    c = new SoCube;
    c->ref();
    dragger_->addTargetNode(c);
    EXPECT_EQ(c->getRefCount(), 2);
  }
  dragger_->addTargetNode(nullptr);
  dragger_->clearTargetNodes();
  for (SoCube *c : cubes) {
    EXPECT_EQ(c->getRefCount(), 1);
    c->unref();
  }
  dragger_->clearTargetNodes();
}

TEST_F(DraggerScene, FieldsDriveTheChildDraggersAndBack) {
  SoRotateSphericalDragger *rot = partOf<SoRotateSphericalDragger>(dragger_, "rotator");
  const SbRotation quarter(SbVec3f(1, 0, 0), 0.5f);
  dragger_->rotation.setValue(quarter);
  EXPECT_TRUE(rot->rotation.getValue().equals(quarter, 1e-6f));
  // Turning the ball turns the arrow, and the stretcher and cone with it.
  const SbRotation other(SbVec3f(0, 0, 1), -0.7f);
  rot->rotation.setValue(other);
  EXPECT_TRUE(dragger_->rotation.getValue().equals(other, 1e-6f));
  EXPECT_TRUE(partOf<SoRotation>(dragger_, "stretcherRotFromRot")
                  ->rotation.getValue()
                  .equals(other, 1e-6f));
  EXPECT_TRUE(
      partOf<SoRotation>(dragger_, "translatorRot")->rotation.getValue().equals(other, 1e-6f));
  // The motion matrix is the translation.
  dragger_->translation.setValue(1, 2, 3);
  SbMatrix expected;
  expected.setTranslate(SbVec3f(1, 2, 3));
  EXPECT_TRUE(dragger_->getMotionMatrix().equals(expected, 1e-6f));
}

TEST_F(DraggerScene, AttachedPathIsAnOwnCopy) {
  EXPECT_EQ(dragger_->getAttachedPath(), nullptr);
  SoPath *p = new SoPath(harness_->root());
  p->ref();
  p->append(harness_->scene());
  dragger_->setAttachedPath(p);
  ASSERT_NE(dragger_->getAttachedPath(), nullptr);
  EXPECT_NE(dragger_->getAttachedPath(), p);
  EXPECT_TRUE(*dragger_->getAttachedPath() == *p);
  dragger_->setAttachedPath(dragger_->getAttachedPath());
  EXPECT_TRUE(*dragger_->getAttachedPath() == *p);
  dragger_->setAttachedPath(nullptr);
  EXPECT_EQ(dragger_->getAttachedPath(), nullptr);
  p->unref();
}

NkArrowDragger *readDragger(const std::string &text) {
  SoInput in;
  in.setBuffer(text.data(), text.size());
  SoNode *node = nullptr;
  if (!SoDB::read(&in, node) || node == nullptr) return nullptr;
  if (!node->isOfType(NkArrowDragger::getClassTypeId())) return nullptr;
  return static_cast<NkArrowDragger *>(node);
}

// ASCII only: Coin's binary reader refuses a dragger written with its field
// descriptions ("callbackList"), as it does for any extension dragger.
TEST(ArrowDraggerFile, ArrowTypeIsWrittenByNameAndReadBack) {
  initAll();
  for (bool binary : {false}) {
    NkArrowDragger *d = new NkArrowDragger;
    d->ref();
    d->setArrowType(2);
    d->arrowLength.setValue(6.5f);
    const std::string text = suite_test::writtenScene(d, binary);
    if (!binary) {
      EXPECT_NE(text.find("arrowType PUSHPIN"), std::string::npos) << text;
    }
    NkArrowDragger *back = readDragger(text);
    ASSERT_NE(back, nullptr) << binary;
    back->ref();
    EXPECT_EQ(back->getArrowType(), 2);
    EXPECT_FLOAT_EQ(back->arrowLength.getValue(), 6.5f);
    // The handles follow the style read: the pushpin's cone radius 0.2.
    SoGetBoundingBoxAction bb(SbViewportRegion(100, 100));
    bb.apply(partOf<SoNode>(back, "translator"));
    EXPECT_NEAR(bb.getBoundingBox().getMax()[0], 0.2f, 0.01f);
    back->unref();
    d->unref();
  }
}

}  // namespace
