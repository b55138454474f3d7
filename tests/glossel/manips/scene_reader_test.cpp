// The replacement scene reader and the lazy-element dependence: the
// replacements bind in place of Coin's, Coin's reader reaches them, unknown
// nodes and engines keep their classes, the three read errors, VRML 2 and
// PROTOs still read, and scenes of the extension classes read back; the
// mask rule as a table.
#include <Inventor/SoDB.h>
#include <Inventor/SoInput.h>
#include <Inventor/SoOutput.h>
#include <Inventor/actions/SoGetBoundingBoxAction.h>
#include <Inventor/actions/SoWriteAction.h>
#include <Inventor/caches/SoBoundingBoxCache.h>
#include <Inventor/elements/SoCacheElement.h>
#include <Inventor/elements/SoLazyElement.h>
#include <Inventor/misc/SoState.h>
#include <Inventor/engines/SoEngineOutput.h>
#include <Inventor/errors/SoReadError.h>
#include <Inventor/fields/SoSFFloat.h>
#include <Inventor/fields/SoSFVec3f.h>
#include <Inventor/nodes/SoSeparator.h>
#include <Inventor/nodes/SoTranslation.h>
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <cstdlib>
#include <string>
#include <vector>

#include "glossel/manips/lazy_dependence.hpp"
#include "glossel/manips/manips.h"
#include "scene_harness.hpp"

namespace {

class SceneReader : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    glossel_manips_test::initScene();
    SoNewManips::init();
  }
  void SetUp() override { SoReadError::setHandlerCallback(&SceneReader::collect, &errors_); }
  void TearDown() override { SoReadError::setHandlerCallback(NULL, NULL); }
  static void collect(const SoError *e, void *data) {
    static_cast<std::vector<std::string> *>(data)->push_back(e->getDebugString().getString());
  }
  // The first object of a text scene (header added), referenced.
  SoBase *readFirst(const std::string &body, const char *header = "#Inventor V2.1 ascii\n\n") {
    text_ = header + body;
    SoInput in;
    in.setBuffer(text_.data(), text_.size());
    SoBase *base = NULL;
    if (!SoDB::read(&in, base)) return NULL;
    if (base) base->ref();
    return base;
  }
  SoSeparator *readAll(const std::string &text) {
    text_ = text;
    SoInput in;
    in.setBuffer(text_.data(), text_.size());
    SoSeparator *root = SoDB::readAll(&in);
    if (root) root->ref();
    return root;
  }
  // The first line of the single error posted, without Coin's prefix.
  std::string onlyError() {
    if (errors_.size() != 1) return "errors: " + std::to_string(errors_.size());
    std::string s = errors_[0];
    const std::string prefix = "Coin read error: ";
    if (s.compare(0, prefix.size(), prefix) == 0) s = s.substr(prefix.size());
    return s.substr(0, s.find('\n'));
  }
  static std::string written(SoNode *node, bool binary = false) {
    SoOutput out;
    out.setBinary(binary);
    out.setBuffer(malloc(1024), 1024, realloc);
    SoWriteAction wa(&out);
    wa.apply(node);
    void *buf = NULL;
    size_t size = 0;
    out.getBuffer(buf, size);
    std::string s(static_cast<const char *>(buf), size);
    free(buf);
    return s;
  }
  std::vector<std::string> errors_;
  std::string text_;
};

TEST_F(SceneReader, ReplacementsResolveIntoLibglossel) {
  for (const char *symbol : {"_ZN6SoBase5PImpl14createInstanceEP7SoInputRK6SbName",
                             "_ZN6SoBase14createInstanceEP7SoInput6SbNamet",
                             "_ZN15SoGLLazyElement21registerGetDependenceEP7SoStatej"}) {
    void *address = dlsym(RTLD_DEFAULT, symbol);
    ASSERT_NE(address, nullptr) << symbol;
    Dl_info info;
    ASSERT_NE(dladdr(address, &info), 0);
    EXPECT_NE(std::string(info.dli_fname).find("libglossel.so"), std::string::npos) << info.dli_fname;
  }
}

TEST_F(SceneReader, FieldsGiveAnUnknownNodeThatReadsItsFields) {
  SoBase *base = readFirst("Foo { fields [ SFFloat a ] a 1.5 }");
  ASSERT_NE(base, nullptr);
  EXPECT_EQ(base->getTypeId(), SoType::fromName("UnknownNode"));
  // It writes itself under the class name it was read with.
  const std::string text = written(static_cast<SoNode *>(base));
  EXPECT_NE(text.find("Foo {"), std::string::npos) << text;
  SoField *a = static_cast<SoFieldContainer *>(base)->getField("a");
  ASSERT_NE(a, nullptr);
  ASSERT_TRUE(a->isOfType(SoSFFloat::getClassTypeId()));
  EXPECT_EQ(static_cast<SoSFFloat *>(a)->getValue(), 1.5f);
  EXPECT_TRUE(errors_.empty());
  base->unref();
}

TEST_F(SceneReader, InputsGiveAnUnknownEngineThatWritesItselfBack) {
  // Connected to a node's field, so that the engine is written with it.
  SoBase *base =
      readFirst("Translation { translation 0 0 0 = Foo { inputs [ SFVec3f a, SFFloat k ] "
                "outputs [ SFVec3f out ] a 1 2 3 k 4 } . out }");
  ASSERT_NE(base, nullptr);
  ASSERT_TRUE(errors_.empty()) << errors_[0];
  SoTranslation *t = static_cast<SoTranslation *>(base);
  SoEngineOutput *from = NULL;
  ASSERT_TRUE(t->translation.getConnectedEngine(from));
  SoEngine *engine = from->getContainer();
  ASSERT_TRUE(engine->isOfType(SoUnknownEngine::getClassTypeId()));
  EXPECT_STREQ(static_cast<SoUnknownEngine *>(engine)->getClassName(), "Foo");
  SoField *a = engine->getField("a");
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(static_cast<SoSFVec3f *>(a)->getValue(), SbVec3f(1, 2, 3));
  SbName name;
  ASSERT_TRUE(engine->getOutputName(from, name));
  EXPECT_EQ(name, SbName("out"));

  const std::string text = written(t);
  EXPECT_NE(text.find("Foo {"), std::string::npos) << text;
  EXPECT_NE(text.find("inputs [ SFVec3f a, SFFloat k ]"), std::string::npos) << text;
  EXPECT_NE(text.find("outputs [ SFVec3f out ]"), std::string::npos) << text;
  t->unref();

  // And it reads again as it was.
  SoSeparator *again = readAll(text);
  ASSERT_NE(again, nullptr);
  ASSERT_EQ(again->getNumChildren(), 1);
  SoTranslation *t2 = static_cast<SoTranslation *>(again->getChild(0));
  ASSERT_TRUE(t2->translation.getConnectedEngine(from));
  engine = from->getContainer();
  ASSERT_TRUE(engine->isOfType(SoUnknownEngine::getClassTypeId()));
  EXPECT_STREQ(static_cast<SoUnknownEngine *>(engine)->getClassName(), "Foo");
  EXPECT_EQ(static_cast<SoSFVec3f *>(engine->getField("a"))->getValue(), SbVec3f(1, 2, 3));
  EXPECT_EQ(static_cast<SoSFFloat *>(engine->getField("k"))->getValue(), 4.0f);
  again->unref();
}

struct ErrorCase {
  const char *label;
  const char *body;
  const char *message;
};
class SceneReaderErrors : public SceneReader, public ::testing::WithParamInterface<ErrorCase> {};

TEST_P(SceneReaderErrors, PostTheMessageAndGiveNothing) {
  SoBase *base = readFirst(GetParam().body);
  EXPECT_EQ(base, nullptr);
  if (base) base->unref();
  ASSERT_FALSE(errors_.empty());
  EXPECT_EQ(onlyError(), GetParam().message) << errors_[0];
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SceneReaderErrors,
    ::testing::Values(ErrorCase{"UnknownWord", "Foo { bar 1 }", "Unknown class \"Foo\""},
                      ErrorCase{"UnknownEmpty", "Foo { }", "Unknown class \"Foo\""},
                      ErrorCase{"Abstract", "Node { }", "class \"Node\" is an abstract class"},
                      ErrorCase{"Element", "SoHideManipElement { }",
                                "\"SoHideManipElement\" is not an SoBase"}),
    [](const ::testing::TestParamInfo<ErrorCase> &i) { return std::string(i.param.label); });

TEST_F(SceneReader, VrmlTwoWithAProtoStillReads) {
  SoSeparator *root = readAll(
      "#VRML V2.0 utf8\n"
      "PROTO Crate [ field SFVec3f size 1 1 1 ] { Shape { geometry Box { size IS size } } }\n"
      "Transform { translation 1 2 3 children [ Crate { size 2 2 2 } ] }\n");
  ASSERT_NE(root, nullptr);
  EXPECT_TRUE(errors_.empty()) << errors_[0];
  bool transform = false;
  for (int i = 0; i < root->getNumChildren(); ++i)
    if (root->getChild(i)->getTypeId() == SoType::fromName("VRMLTransform")) transform = true;
  EXPECT_TRUE(transform);
  root->unref();
}

// Every extension class but the graph paper: a default graph paper (and
// so a reference-plane dragger showing one) writes its empty face-set part
// as "paperFaceSet NULL", which Coin's reader refuses for any node kit.
TEST_F(SceneReader, ExtensionClassesReadBackAsWrittenInText) {
  SoSeparator *root = new SoSeparator;
  root->ref();
  root->addChild(new SoHideManip);
  SoHideableTransformManip *manip = new SoHideableTransformManip;
  manip->translation.setValue(1, 2, 3);
  root->addChild(manip);
  SoShadow *shadow = new SoShadow;
  shadow->lightDir.setValue(0, 0, -1);
  root->addChild(shadow);
  SoScreenPlaneDragger *plane = new SoScreenPlaneDragger;
  plane->translation.setValue(4, 5, 6);
  root->addChild(plane);
  SoRotateJackDragger *jack = new SoRotateJackDragger;
  jack->rotation.setValue(SbRotation(SbVec3f(0, 1, 0), 0.5f));
  root->addChild(jack);
  SoShadowDragger *shadowDragger = new SoShadowDragger;
  shadowDragger->lightDir.setValue(1, 0, 0);
  root->addChild(shadowDragger);
  SoScreenCompoundDragger *compound = new SoScreenCompoundDragger;
  compound->translation.setValue(7, 8, 9);
  root->addChild(compound);
  root->addChild(new SoGestureDragger);
  SoRefPlaneDragger *refPlane = new SoRefPlaneDragger;
  refPlane->showGraph(FALSE);
  refPlane->translation.setValue(0, 1, 0);
  refPlane->scaleFactor.setValue(2, 1, 3);
  root->addChild(refPlane);
  const std::string text = written(root);
  root->unref();
  SoSeparator *back = readAll(text);
  ASSERT_NE(back, nullptr) << text;
  EXPECT_TRUE(errors_.empty()) << errors_[0];
  // A file of one separator reads as that separator.
  SoGroup *g = back;
  ASSERT_EQ(g->getNumChildren(), 9);
  const char *types[9] = {"HideManip", "HideableTransformManip", "Shadow", "ScreenPlaneDragger",
                          "RotateJackDragger", "ShadowDragger", "ScreenCompoundDragger",
                          "GestureDragger", "RefPlaneDragger"};
  for (int i = 0; i < 9; ++i) ASSERT_EQ(g->getChild(i)->getTypeId(), SoType::fromName(types[i])) << i;
  EXPECT_EQ(static_cast<SoHideableTransformManip *>(g->getChild(1))->translation.getValue(),
            SbVec3f(1, 2, 3));
  EXPECT_EQ(static_cast<SoShadow *>(g->getChild(2))->lightDir.getValue(), SbVec3f(0, 0, -1));
  EXPECT_EQ(static_cast<SoScreenPlaneDragger *>(g->getChild(3))->translation.getValue(),
            SbVec3f(4, 5, 6));
  EXPECT_TRUE(static_cast<SoRotateJackDragger *>(g->getChild(4))
                  ->rotation.getValue()
                  .equals(SbRotation(SbVec3f(0, 1, 0), 0.5f), 1e-6f));
  EXPECT_EQ(static_cast<SoShadowDragger *>(g->getChild(5))->lightDir.getValue(), SbVec3f(1, 0, 0));
  EXPECT_EQ(static_cast<SoScreenCompoundDragger *>(g->getChild(6))->translation.getValue(),
            SbVec3f(7, 8, 9));
  SoRefPlaneDragger *r = static_cast<SoRefPlaneDragger *>(g->getChild(8));
  EXPECT_EQ(r->translation.getValue(), SbVec3f(0, 1, 0));
  EXPECT_EQ(r->scaleFactor.getValue(), SbVec3f(2, 1, 3));
  back->unref();
}

// Binary: Coin writes every part field of an extension node kit, empty
// ones as NULL, and then refuses NULL when reading, and Coin's unknown
// node cannot read its binary body (toolkit limits, Coin alone does the
// same); the plain extension nodes read back, and an unknown node is
// refused with Coin's error instead of read wrongly.
TEST_F(SceneReader, BinaryScenesOfTheExtensionNodesReadBack) {
  SoSeparator *root = new SoSeparator;
  root->ref();
  root->addChild(new SoHideManip);
  SoHideableTransformManip *manip = new SoHideableTransformManip;
  manip->translation.setValue(1, 2, 3);
  manip->scaleFactor.setValue(2, 2, 2);
  root->addChild(manip);
  const std::string bytes = written(root, true);
  ASSERT_EQ(bytes.compare(0, 20, "#Inventor V2.1 binar"), 0);
  SoSeparator *back = readAll(bytes);
  ASSERT_NE(back, nullptr);
  EXPECT_TRUE(errors_.empty()) << errors_[0];
  ASSERT_EQ(back->getNumChildren(), 2);
  EXPECT_EQ(back->getChild(0)->getTypeId(), SoHideManip::getClassTypeId());
  ASSERT_EQ(back->getChild(1)->getTypeId(), SoHideableTransformManip::getClassTypeId());
  SoHideableTransformManip *m = static_cast<SoHideableTransformManip *>(back->getChild(1));
  EXPECT_EQ(m->translation.getValue(), SbVec3f(1, 2, 3));
  EXPECT_EQ(m->scaleFactor.getValue(), SbVec3f(2, 2, 2));
  back->unref();

  SoBase *foo = readFirst("Foo { fields [ SFFloat a ] a 2 }");
  ASSERT_NE(foo, nullptr);
  root->addChild(static_cast<SoNode *>(foo));
  foo->unref();
  const std::string withUnknown = written(root, true);
  root->unref();
  errors_.clear();
  SoSeparator *refused = readAll(withUnknown);
  EXPECT_EQ(refused, nullptr);
  if (refused) refused->unref();
  EXPECT_FALSE(errors_.empty());
}

// ---- the lazy dependence rule -------------------------------------------

struct MaskCase {
  uint32_t bitmask, sent, setHere;
  uint32_t m;
};
class LazyDependence : public ::testing::TestWithParam<MaskCase> {};

TEST_P(LazyDependence, CopiesAndRecordsWhatIsLeft) {
  const MaskCase &c = GetParam();
  glossel_manips::LazyCacheMasks cache;
  cache.sentToGL = c.sent;
  cache.ivDependence = 0x100;
  cache.glDependence = 0x200;
  uint32_t copied = 0;
  int copies = 0;
  const uint32_t m = glossel_manips::registerLazyDependence(c.bitmask, c.setHere, cache,
                                                             [&](uint32_t mask) {
                                                               copied = mask;
                                                               ++copies;
                                                             });
  EXPECT_EQ(m, c.m);
  EXPECT_EQ(copies, c.m ? 1 : 0);
  EXPECT_EQ(copied, c.m);
  EXPECT_EQ(cache.ivDependence, 0x100u | c.m);
  EXPECT_EQ(cache.glDependence, 0x200u);
  EXPECT_EQ(cache.sentToGL, c.sent);
}

INSTANTIATE_TEST_SUITE_P(Table, LazyDependence,
                         ::testing::Values(MaskCase{0x0f, 0x00, 0x00, 0x0f},
                                           MaskCase{0x0f, 0x03, 0x00, 0x0c},
                                           MaskCase{0x0f, 0x00, 0x05, 0x0a},
                                           MaskCase{0x0f, 0x03, 0x0c, 0x00},
                                           MaskCase{0x0f, 0xff, 0x00, 0x00},
                                           MaskCase{0x00, 0x00, 0x00, 0x00},
                                           MaskCase{0x80000001u, 0x1, 0x0, 0x80000000u}));

TEST(LazyDependenceEntry, WithoutAnOpenCacheNothingHappens) {
  glossel_manips_test::initScene();
  typedef void (*Entry)(void *, void *, uint32_t);
  Entry entry = reinterpret_cast<Entry>(
      dlsym(RTLD_DEFAULT, "_ZN15SoGLLazyElement21registerGetDependenceEP7SoStatej"));
  ASSERT_NE(entry, nullptr);
  entry(NULL, NULL, 0xff);  // no element, no state: returns
}

// With a cache open, the entry records the dependence through the cache
// element and leaves the cache valid.  (In this bare state a later change
// of the lazy element does not invalidate the cache even when the element
// is added directly through SoCacheElement, so no more is checked here.)
TEST(LazyDependenceEntry, WithAnOpenCacheTheCacheStaysUsable) {
  glossel_manips_test::initScene();
  typedef void (*Entry)(SoElement *, SoState *, uint32_t);
  Entry entry = reinterpret_cast<Entry>(
      dlsym(RTLD_DEFAULT, "_ZN15SoGLLazyElement21registerGetDependenceEP7SoStatej"));
  ASSERT_NE(entry, nullptr);
  SoTypeList enabled;
  enabled.append(SoCacheElement::getClassTypeId());
  enabled.append(SoLazyElement::getClassTypeId());
  SoGetBoundingBoxAction action(SbViewportRegion(100, 100));
  SoState *state = new SoState(&action, enabled);
  state->push();
  SoBoundingBoxCache *cache = new SoBoundingBoxCache(state);
  cache->ref();
  SoCacheElement::set(state, cache);
  SoElement *lazy = state->getElement(SoLazyElement::getClassStackIndex());
  ASSERT_NE(lazy, nullptr);
  entry(lazy, state, SoLazyElement::DIFFUSE_MASK);
  entry(lazy, state, 0);
  state->pop();
  EXPECT_TRUE(cache->isValid(state));
  cache->unref();
  delete state;
}

}  // namespace
