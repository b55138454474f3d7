// Tests of icon instances: defaults, state and colour calls, the hand-over
// into the database record, lifetimes, stale handles and the render switch
// before a back-end is chosen.
#include <cerrno>
#include <cstdlib>
#include <gtest/gtest.h>

#include "pictor/fileicon_records.hpp"
#include "tests/pictor/pictor_test_tools.hpp"

using namespace pictor_test;

namespace {

class InstanceTest : public ::testing::Test {
protected:
  void SetUp() override {
    TypeSpec a, b;
    a.area1 = {str(1, "A")};
    a.area2 = {raw(36, "\x1a")};
    b.area1 = {str(1, "B")};
    db = fiLoadDB(dir.write("i.otr", build_db({a, b}, {})).c_str());
    ASSERT_NE(db, nullptr);
    _fiColormapType = 0;
  }
  void TearDown() override {
    if (db) fiFreeDB(db);
  }
  TempDir dir;
  fiFileIconDB *db = nullptr;
};

TEST_F(InstanceTest, NewInstanceDefaults) {
  IconInstance *i = allocateIcon(db->firstType);
  ASSERT_NE(i, nullptr);
  EXPECT_EQ(i->color0, 8.0f);
  EXPECT_EQ(i->color1, -127.0f);
  EXPECT_EQ(i->color2, 0.0f);
  EXPECT_EQ(i->defaultColors, 1);
  EXPECT_EQ(i->state, 0u);
  EXPECT_EQ(i->typeIndex, 1);
  EXPECT_EQ(db->firstType->useCount, 1);
  EXPECT_EQ(allocateIcon(nullptr), nullptr);
  EXPECT_EQ(allocateIcon(reinterpret_cast<fiType *>(db)), nullptr);
  fiFreeIconType(i);
  EXPECT_EQ(db->firstType->useCount, 0);
}

TEST_F(InstanceTest, StateMaskRestores) {
  IconInstance *i = allocateIcon(db->firstType);
  fiIconState(i, 0x11, 0xFF);
  fiIconState(i, 0x2, 0x2);
  EXPECT_EQ(i->state, 0x13u);
  fiIconState(i, 0, 0x2);
  EXPECT_EQ(i->state, 0x11u);
  fiFreeIconType(i);
}

TEST(ColorDecoding, MixHalves) {
  EXPECT_EQ(fiDecodeColor0(-0x37), 7);
  EXPECT_EQ(fiDecodeColor1(-0x37), 3);
  EXPECT_EQ(fiDecodeColor0(0), 0);
  EXPECT_EQ(fiDecodeColor1(-0x21), 2);
  EXPECT_EQ(fiDecodeColor0(INT32_MIN), 0);  // no overflow on negation
}

struct FillCase {
  uint32_t state;
  int colormapType;
  float c0, c1, c2;
};

class FillTest : public InstanceTest, public ::testing::WithParamInterface<FillCase> {};

TEST_P(FillTest, DefaultColoursFollowStateAndColormap) {
  IconInstance *i = allocateIcon(db->firstType);
  fiIconState(i, GetParam().state, ~0u);
  _fiColormapType = GetParam().colormapType;
  _fiFillIconDb(i);
  EXPECT_EQ(db->iconState, GetParam().state);
  EXPECT_EQ(db->iconColor0, GetParam().c0);
  EXPECT_EQ(db->iconColor1, GetParam().c1);
  EXPECT_EQ(db->iconColor2, GetParam().c2);
  _fiColormapType = 0;
  fiFreeIconType(i);
}

INSTANTIATE_TEST_SUITE_P(States, FillTest,
                         ::testing::Values(FillCase{0x22, 0, 8, 4, 0}, FillCase{0x42, 0, 8, -63, 0},
                                           FillCase{0x0A, 0, 8, 8, 0}, FillCase{0x0C, 0, 8, 3, 0},
                                           FillCase{0x04, 0, 8, 7, 0}, FillCase{0x01, 0, 8, -127, 0},
                                           FillCase{0x22, 1, 0, 3, 2}));

TEST_F(InstanceTest, SetColoursAreUsedAsSet) {
  IconInstance *i = allocateIcon(db->firstType);
  fiIconColors(i, 5, -33, 9);
  EXPECT_EQ(i->defaultColors, 0);
  _fiColormapType = 1;
  _fiFillIconDb(i);
  EXPECT_EQ(db->iconColor0, 5.0f);
  EXPECT_EQ(db->iconColor1, -33.0f);
  EXPECT_EQ(db->iconColor2, 9.0f);
  fiUseDefaultIconColors(i);
  EXPECT_EQ(i->defaultColors, 1);
  IconInstance *d = fiDuplicateIcon(i);
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->color1, -33.0f);
  EXPECT_EQ(d->defaultColors, 1);
  EXPECT_EQ(db->firstType->useCount, 2);
  fiFreeIconType(d);
  fiFreeIconType(i);
}

TEST_F(InstanceTest, OnlyTheLastInstanceClearsTheTypesPixmaps) {
  fiRenderX();  // the X back-end's clear slot (no display: records only)
  IconInstance *a = allocateIcon(db->firstType);
  IconInstance *b = fiDuplicateIcon(a);
  db->firstType->pixmapCache = static_cast<IconCacheEntry *>(calloc(1, sizeof(IconCacheEntry)));
  db->firstType->maskCache = static_cast<IconCacheEntry *>(calloc(1, sizeof(IconCacheEntry)));
  fiFreeIconType(a);
  EXPECT_NE(db->firstType->pixmapCache, nullptr);
  fiFreeIconType(b);
  EXPECT_EQ(db->firstType->pixmapCache, nullptr);
  EXPECT_EQ(db->firstType->maskCache, nullptr);
  fiRenderNone();
}

int g_freedViews = 0;
void countFree(IconInstance *icon) {
  ++g_freedViews;
  icon->galleryView = nullptr;
}

TEST_F(InstanceTest, GalleryViewIsReleasedOnceAndNotDuplicated) {
  GalleryRenderTable table{};
  table.freeView = countFree;
  GalleryViewRecord view{&table};
  IconInstance *a = allocateIcon(db->firstType);
  a->galleryView = &view;
  a->galleryEnabled = 1;
  IconInstance *b = fiDuplicateIcon(a);
  EXPECT_EQ(b->galleryView, nullptr);
  EXPECT_EQ(b->galleryEnabled, 1);
  g_freedViews = 0;
  fiFreeIconType(a);
  fiFreeIconType(b);
  EXPECT_EQ(g_freedViews, 1);
}

TEST_F(InstanceTest, StaleAndForeignHandlesGetTheirCodes) {
  IconInstance *i = allocateIcon(db->firstType);
  fiFreeIconType(i);
  struct Case {
    void (*call)(void *);
    int code;
  };
  const Case cases[] = {
      {[](void *p) { fiFreeIconType(static_cast<IconInstance *>(p)); }, 138},
      {[](void *p) { fiIconState(static_cast<IconInstance *>(p), 1, 1); }, 138},
      {[](void *p) { fiIconColors(static_cast<IconInstance *>(p), 1, 2, 3); }, 138},
      {[](void *p) { fiUseDefaultIconColors(static_cast<IconInstance *>(p)); }, 138},
      {[](void *p) { EXPECT_EQ(fiDuplicateIcon(static_cast<IconInstance *>(p)), nullptr); }, 138},
  };
  int local = 0;
  for (void *p : {static_cast<void *>(i), static_cast<void *>(&local), static_cast<void *>(db)}) {
    for (const Case &c : cases) {
      errno = 0;
      c.call(p);
      EXPECT_EQ(errno, c.code);
    }
  }
  errno = 0;
  fiFreeDB(reinterpret_cast<fiFileIconDB *>(&local));
  EXPECT_EQ(errno, 135);
  fiFreeIconType(nullptr);  // nothing
}

TEST_F(InstanceTest, InstanceOutlivingItsDatabaseCanStillBeFreed) {
  IconInstance *i = allocateIcon(db->firstType);
  fiFreeDB(db);
  db = nullptr;
  fiFileIconDB *d = nullptr;
  fiType *t = nullptr;
  EXPECT_EQ(_fiGetIconInfo(i, &d, &t), 0);
  EXPECT_EQ(d, nullptr);
  EXPECT_EQ(fiDuplicateIcon(i), nullptr);
  errno = 0;
  fiFreeIconType(i);
  EXPECT_EQ(errno, 0);
}

TEST_F(InstanceTest, InvalidTypeIndexMakesTheInstanceInvalid) {
  IconInstance *i = allocateIcon(db->firstType);
  fiFileIconDB *d;
  fiType *t;
  EXPECT_EQ(_fiGetIconInfo(i, &d, &t), 1);
  EXPECT_EQ(t, db->firstType);
  for (intptr_t bad : {(intptr_t)0, (intptr_t)3, (intptr_t)-1}) {
    i->typeIndex = bad;
    EXPECT_EQ(_fiGetIconInfo(i, &d, &t), 0);
  }
  i->typeIndex = 2;
  db->firstType->next->typeValid = 0;
  EXPECT_EQ(_fiGetIconInfo(i, &d, &t), 0);
  db->firstType->next->typeValid = 1;
  i->typeIndex = 1;
  fiFreeIconType(i);
}

TEST(RenderSwitchDeathTest, DrawingBeforeABackEndExits) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(fiDrawIcon(nullptr), ::testing::ExitedWithCode(1),
              "^Icon Library: You must call either fiRenderGl\\(\\), fiRenderX\\(\\) or "
              "fiRenderNone\\(\\)\n\tbefore using the icon library\n$");
  EXPECT_EXIT(interpret(nullptr, nullptr, nullptr, nullptr), ::testing::ExitedWithCode(1),
              "You must call");
}

TEST(RenderSwitch, LoadingChoosesTheNoDrawingBackEnd) {
  TempDir dir;
  TypeSpec a;
  a.area1 = {str(1, "A")};
  fiFileIconDB *db = fiLoadDB(dir.write("r.otr", build_db({a}, {})).c_str());
  ASSERT_NE(db, nullptr);
  EXPECT_NE(_fiRenderSwitch, &dummyRenderSwitch);
  fiRenderX();
  EXPECT_EQ(_fiRenderSwitch, &xRenderSwitch);
  fiFileIconDB *again = fiLoadDB(dir.write("r2.otr", build_db({a}, {})).c_str());
  EXPECT_EQ(_fiRenderSwitch, &xRenderSwitch);  // a chosen back-end stays
  fiRenderNone();
  EXPECT_EQ(_fiRenderSwitch, &noneRenderSwitch);
  fiFreeDB(again);
  fiFreeDB(db);
}

TEST(RenderSwitchDeathTest, NoDrawingBackEndRefusesToDraw) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  fiRenderNone();
  EXPECT_EXIT(fiDrawIcon(nullptr), ::testing::ExitedWithCode(1),
              "^icon library: attempt to draw icon in no-render mode\n$");
}

}  // namespace
