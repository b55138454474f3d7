// Tests of the X back-end under a private Xvfb with a 24-bit TrueColor
// screen (":N.0") and an 8-bit PseudoColor screen (":N.1"): colour
// indexes, offsets, pixel maps, the pixmap cache, the gallery hand-over,
// masks, and colormap registration.  Pixels are read back with XGetImage.
// GoogleTest before Xlib, whose macros (None, Bool) clash with it.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <cstdlib>
#include <string>

#include "pictor/fileicon_records.hpp"
#include "pictor/x_state.hpp"
#include "tests/pictor/pictor_test_tools.hpp"
#include "tests/support/xvfb_display.hpp"

using namespace pictor_test;

namespace {

std::string g_display;

class TwoScreenServer : public ::testing::Environment {
public:
  void SetUp() override {
    server_ = new suite_test::XvfbDisplay(std::vector<std::string>{"320x240x24", "320x240x8"});
    ASSERT_TRUE(server_->error().empty()) << server_->error();
    g_display = server_->display();
    setenv("DISPLAY", g_display.c_str(), 1);
  }
  void TearDown() override { delete server_; }

private:
  suite_test::XvfbDisplay *server_ = nullptr;
};

// Forgets the back-end's per-display state (the test's connection goes,
// and with it the server resources the state names).
void reset_x_state() {
  auto &st = pictor_x::st;
  if (st.maskgc && st.dpy) XFreeGC(st.dpy, st.maskgc);
  st.dpy = nullptr;
  st.lastRef = 0;
  st.maskgc = nullptr;
  st.pixmapInitialized = 0;
  stipplePixmap = shadowStipplePixmap = nullStipplePixmap = 0;
  while (ColormapInfo *c = st.colormapInfo) {
    st.colormapInfo = c->next;
    free(c);
  }
  _fiCurColormapInfo = nullptr;
  _fiColormapType = 0;
}

// A square program: colour `color`, the whole 100 by 100 square filled.
std::string square_program(int color) {
  Asm a;
  a.pushf((float)color).op(15).op(10);
  for (auto [x, y] : {std::pair{0, 0}, {100, 0}, {100, 100}, {0, 100}})
    a.pushf((float)x).pushf((float)y).op(62);
  return a.op(25).op(26).bytes();
}

std::string pixmap_program(const std::string &pixels) {
  Asm a;
  a.pushf(0).pushf(71).pushf(2).pushf(2).pushf(0).with(71, 0).op(97).op(26);
  (void)pixels;
  return a.bytes();
}

class XTest : public ::testing::Test {
protected:
  void SetUp() override {
    dpy = XOpenDisplay(g_display.c_str());
    ASSERT_NE(dpy, nullptr);
    int s = DefaultScreen(dpy);
    win = XCreateSimpleWindow(dpy, RootWindow(dpy, s), 0, 0, 200, 200, 0, 0, 0);
    gc = XCreateGC(dpy, win, 0, nullptr);
    target = XCreatePixmap(dpy, win, 120, 120, (unsigned)DefaultDepth(dpy, s));
    fiRenderX();
    fiXColormapInfo(dpy, DefaultColormap(dpy, s), 0);
    fiXUseGLCoordinates(0);
    fiXSetDrawingParameters(dpy, target, win, gc, kWhite, 200);
    fiXScale(1.0f, 1.0f);
    fiXOffset(0, 0);
    fiUseIconCache(0);
    clear(kWhite);
  }
  void TearDown() override {
    if (!dpy) return;
    for (IconInstance *i : icons) fiFreeIconType(i);
    if (db) fiFreeDB(db);
    reset_x_state();
    XCloseDisplay(dpy);
  }
  void clear(unsigned long pixel) {
    XSetFillStyle(dpy, gc, FillSolid);
    XSetForeground(dpy, gc, pixel);
    XFillRectangle(dpy, target, gc, 0, 0, 120, 120);
  }
  unsigned long pixel(Drawable d, int x, int y) {
    XImage *im = XGetImage(dpy, d, x, y, 1, 1, AllPlanes, ZPixmap);
    unsigned long p = XGetPixel(im, 0, 0);
    XDestroyImage(im);
    return p;
  }
  unsigned long cell(int i) { return _fiCurColormapInfo->colors[i].pixel; }
  void load(std::vector<TypeSpec> types) {
    db = fiLoadDB(dir.write("x.otr", build_db(types, {})).c_str());
    ASSERT_NE(db, nullptr);
  }
  IconInstance *instance(int index) {
    fiType *t = db->firstType;
    while (t->index != index) t = t->next;
    icons.push_back(allocateIcon(t));
    return icons.back();
  }
  static TypeSpec type(const std::string &name, const std::string &code, const std::string &pool = {}) {
    TypeSpec t;
    t.area1 = {str(1, name)};
    if (!code.empty()) t.area2.push_back(raw(36, code));
    if (!pool.empty()) t.area2.push_back(raw(38, pool));
    return t;
  }

  static constexpr unsigned long kWhite = 0xFFFFFF;
  Display *dpy = nullptr;
  Window win = 0;
  GC gc = nullptr;
  Pixmap target = 0;
  TempDir dir;
  fiFileIconDB *db = nullptr;
  std::vector<IconInstance *> icons;
};

TEST_F(XTest, StandardCellsAreTheTableColours) {
  EXPECT_EQ(cell(1), 0xFF0000u);
  EXPECT_EQ(cell(2), 0x00FF00u);
  EXPECT_EQ(cell(9), 0xC67171u);
  EXPECT_EQ(xdepth, 24);
  EXPECT_EQ(_fiColormapType, 0);
}

TEST_F(XTest, ColourIndexes) {
  struct Case {
    int index;
    unsigned long even, odd;  // pixel at (x, y) with x + y even / odd, rows 0 and 1
    unsigned long row1;
  };
  const unsigned long red = 0xFF0000, green = 0x00FF00, black = 0;
  const Case cases[] = {
      {-1, kWhite, kWhite, kWhite},  // nothing drawn
      {0x41, red, red, kWhite},      // colour 1 on every other row
      {-0x21, red, green, green},    // checkerboard of cells 1 and 2
      {0, black, black, black},      // colour 0 mixed with itself
      {2, green, green, green},
  };
  for (const Case &c : cases) {
    clear(kWhite);
    _fiWithStdXColor(dpy, gc, c.index);
    XFillRectangle(dpy, target, gc, 0, 0, 16, 16);
    EXPECT_EQ(pixel(target, 0, 0), c.even) << c.index;
    EXPECT_EQ(pixel(target, 1, 0), c.odd) << c.index;
    EXPECT_EQ(pixel(target, 0, 1), c.row1) << c.index;
    EXPECT_EQ(pixel(target, 2, 2), c.even) << c.index;
  }
}

TEST_F(XTest, GlOffsets) {
  fiXSetDrawingParameters(dpy, target, win, gc, kWhite, 200);
  fiXUseGLCoordinates(1);
  fiXScale(0.5f, 0.5f);
  fiXOffset(10, 20);
  EXPECT_EQ(pictor_x::st.originx, 10);
  EXPECT_EQ(pictor_x::st.originy, 130);
  fiXAddOffset(4, 4);
  EXPECT_EQ(pictor_x::st.originx, 12);
  EXPECT_EQ(pictor_x::st.originy, 128);
  float sx, sy;
  fiXGetScale(&sx, &sy);
  EXPECT_EQ(sx, 0.5f);
  fiXUseGLCoordinates(0);
  fiXOffset(10, 20);
  EXPECT_EQ(pictor_x::st.originy, 20);
}

TEST_F(XTest, TwoByTwoPixelMapGivesBlocksOf29) {
  // Top row "x1" "2y", bottom row "3z" "wi": the checkerboard picks '1',
  // '2' on top and '3', 'i' (transparent) below.
  load({type("Map", pixmap_program(""), std::string("x12y3zwi\0", 9))});
  IconInstance *i = instance(1);
  fiDrawIcon(i);
  const unsigned long red = cell(1), green = cell(2), yellow = cell(3);
  EXPECT_EQ(pixel(target, 0, 0), red);
  EXPECT_EQ(pixel(target, 28, 28), red);
  EXPECT_EQ(pixel(target, 29, 0), green);
  EXPECT_EQ(pixel(target, 57, 28), green);
  EXPECT_EQ(pixel(target, 58, 0), kWhite);
  EXPECT_EQ(pixel(target, 0, 29), yellow);
  EXPECT_EQ(pixel(target, 28, 57), yellow);
  EXPECT_EQ(pixel(target, 29, 29), kWhite);  // 'i' leaves the drawable alone
  EXPECT_EQ(pixel(target, 0, 58), kWhite);
}

TEST_F(XTest, ShortPixelMapStringDrawsNothing) {
  load({type("Map", pixmap_program(""), std::string("x12y3zw\0", 8))});
  fiDrawIcon(instance(1));
  EXPECT_EQ(pixel(target, 0, 0), kWhite);
}

TEST_F(XTest, OneKeyOnePixmapAndStatesOutsideTheCache) {
  load({type("Sq", square_program(1)), type("Other", square_program(2))});
  fiUseIconCache(1);
  fiXScale(0.5f, 0.5f);
  IconInstance *i = instance(1);
  fiDrawIcon(i);
  fiType *t = db->firstType;
  ASSERT_NE(t->pixmapCache, nullptr);
  Pixmap first = t->pixmapCache->pixmap;
  EXPECT_EQ(pixel(target, 10, 10), cell(1));
  EXPECT_EQ(pixel(target, 60, 10), kWhite);  // 50 by 50 at scale 0.5
  fiDrawIcon(i);
  EXPECT_EQ(t->pixmapCache->pixmap, first);
  fiXSetDrawingParameters(dpy, target, win, gc, 0x000000, 200);
  fiDrawIcon(i);
  EXPECT_NE(t->pixmapCache->pixmap, first);
  EXPECT_EQ(t->pixmapCache->background, 0u);
  // State 0x02 is inside the initial bypass mask, 0x01 is not.
  IconInstance *o = instance(2);
  fiType *ot = t->next;
  fiIconState(o, 0x02, ~0u);
  fiDrawIcon(o);
  EXPECT_EQ(ot->pixmapCache, nullptr);
  EXPECT_EQ(pixel(target, 10, 10), cell(2));
  fiIconState(o, 0x01, ~0u);
  fiDrawIcon(o);
  EXPECT_NE(ot->pixmapCache, nullptr);
}

IconInstance *g_seenIcon;
intptr_t g_seenIndex;
int declineRender(IconInstance *icon, int, int, int, int, Display *, Drawable, Window, GC, int) {
  g_seenIcon = icon;
  g_seenIndex = icon->typeIndex;
  return 0;
}
int acceptRender(IconInstance *, int, int, int, int, Display *, Drawable, Window, GC, int) { return 1; }

TEST_F(XTest, GalleryRenderFirstWithTheTypeInTheIndex) {
  load({type("Sq", square_program(1))});
  GalleryRenderTable table{};
  table.renderX = declineRender;
  GalleryViewRecord view{&table};
  IconInstance *i = instance(1);
  i->galleryView = &view;
  i->galleryEnabled = 1;
  fiDrawIcon(i);
  EXPECT_EQ(g_seenIcon, i);
  EXPECT_EQ(g_seenIndex, reinterpret_cast<intptr_t>(db->firstType));
  EXPECT_EQ(i->typeIndex, 1);
  EXPECT_EQ(pixel(target, 10, 10), cell(1));  // fell back to the program
  clear(kWhite);
  table.renderX = acceptRender;
  fiDrawIcon(i);
  EXPECT_EQ(pixel(target, 10, 10), kWhite);
  i->galleryView = nullptr;
}

TEST_F(XTest, UnknownProgramDrawsTypesWithoutOne) {
  load({type("Bare", ""), type("Unknown", square_program(2))});
  fiDrawIcon(instance(1));
  EXPECT_EQ(pixel(target, 10, 10), cell(2));
  EXPECT_EQ(db->defaultType, db->firstType->next);
}

TEST_F(XTest, InvalidInstanceDrawsNothing) {
  load({type("Sq", square_program(1))});
  IconInstance *i = instance(1);
  i->typeIndex = 5;
  fiDrawIcon(i);
  EXPECT_EQ(pixel(target, 10, 10), kWhite);
  EXPECT_EQ(fiXGetPixmap(i), 0u);
  EXPECT_EQ(fiXGetMask(i), 0u);
  i->typeIndex = 1;
}

TEST_F(XTest, PixmapAndMaskOfAnIcon) {
  Asm half;
  half.pushf(1).op(15).op(10);
  for (auto [x, y] : {std::pair{0, 0}, {50, 0}, {50, 100}, {0, 100}}) half.pushf((float)x).pushf((float)y).op(62);
  half.op(25).op(26);
  load({type("Half", half.bytes())});
  IconInstance *i = instance(1);
  fiXDrawUsingMask(1);
  EXPECT_EQ(fiXGetUseMask(), 1);
  Pixmap p = fiXGetPixmap(i);
  ASSERT_NE(p, 0u);
  EXPECT_EQ(pixel(p, 10, 10), cell(1));
  EXPECT_EQ(pixel(p, 80, 10), kWhite);
  Pixmap m = fiXGetMask(i);
  ASSERT_NE(m, 0u);
  EXPECT_EQ(pixel(m, 10, 10), 1u);
  EXPECT_EQ(pixel(m, 80, 10), 0u);
  // A cached draw through the mask leaves the rest of the drawable alone.
  clear(0x0000FF);
  fiUseIconCache(1);
  fiXOffset(10, 10);
  fiDrawIcon(i);
  EXPECT_EQ(pixel(target, 15, 15), cell(1));
  EXPECT_EQ(pixel(target, 90, 15), 0x0000FFu);
  fiXDrawUsingMask(0);
}

TEST_F(XTest, UnregisteredColormapIsRegisteredOnTheSpot) {
  int s = DefaultScreen(dpy);
  Colormap cmap = XCreateColormap(dpy, RootWindow(dpy, s), DefaultVisual(dpy, s), AllocNone);
  XSetWindowAttributes a;
  a.colormap = cmap;
  Window w = XCreateWindow(dpy, RootWindow(dpy, s), 0, 0, 10, 10, 0, CopyFromParent, InputOutput,
                           CopyFromParent, CWColormap, &a);
  fiXSetDrawingParameters(dpy, target, w, gc, kWhite, 10);
  ASSERT_NE(_fiCurColormapInfo, nullptr);
  EXPECT_EQ(_fiCurColormapInfo->colormap, cmap);
  EXPECT_EQ(_fiCurColormapInfo->colormapType, 0);
  EXPECT_EQ(_fiCurColormapInfo->visual, DefaultVisual(dpy, s));
}

// ---- the 8-bit PseudoColor screen ----

const char *fakeVendor(Display *) { return "Orvanemultimedia graphics"; }

class PseudoColorTest : public ::testing::Test {
protected:
  void SetUp() override {
    dpy = XOpenDisplay((g_display + ".1").c_str());
    ASSERT_NE(dpy, nullptr);
    ASSERT_EQ(DefaultVisual(dpy, DefaultScreen(dpy))->c_class, PseudoColor);
    saved = pictor_x::vendorString;
  }
  void TearDown() override {
    if (!dpy) return;
    pictor_x::vendorString = saved;
    reset_x_state();
    XCloseDisplay(dpy);
  }
  Colormap fresh() {
    int s = DefaultScreen(dpy);
    return XCreateColormap(dpy, RootWindow(dpy, s), DefaultVisual(dpy, s), AllocNone);
  }
  // Writable cells 0 to 7 holding the standard colours (one changed).
  Colormap with_table(int differing) {
    Colormap c = fresh();
    unsigned long pixels[8];
    EXPECT_TRUE(XAllocColorCells(dpy, c, False, nullptr, 0, pixels, 8));
    const unsigned short table[8][3] = {{0, 0, 0},           {0xFFFF, 0, 0},      {0, 0xFFFF, 0},
                                        {0xFFFF, 0xFFFF, 0}, {0, 0, 0xFFFF},      {0xFFFF, 0, 0xFFFF},
                                        {0, 0xFFFF, 0xFFFF}, {0xFFFF, 0xFFFF, 0xFFFF}};
    XColor cols[8];
    for (int i = 0; i < 8; ++i) {
      EXPECT_EQ(pixels[i], (unsigned long)i);
      cols[i].pixel = (unsigned long)i;
      cols[i].red = table[i][0];
      cols[i].green = table[i][1];
      cols[i].blue = table[i][2];
      cols[i].flags = DoRed | DoGreen | DoBlue;
    }
    if (differing >= 0) cols[differing].blue ^= 0x1111;
    XStoreColors(dpy, c, cols, 8);
    return c;
  }
  // Whether `n` more writable cells are free (nothing else was allocated).
  bool free_cells(Colormap c, unsigned n) {
    std::vector<unsigned long> p(n);
    return XAllocColorCells(dpy, c, False, nullptr, 0, p.data(), n) != 0;
  }
  ColormapInfo *record(Colormap c) {
    for (ColormapInfo *i = pictor_x::st.colormapInfo; i; i = i->next)
      if (i->colormap == c) return i;
    return nullptr;
  }
  Display *dpy = nullptr;
  const char *(*saved)(Display *) = nullptr;
};

TEST_F(PseudoColorTest, TypeZeroAllocatesSixteenCells) {
  Colormap c = fresh();
  fiXColormapInfo(dpy, c, 0);
  ColormapInfo *r = record(c);
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->colorsQueried, 0);
  XColor back[16];
  for (int i = 0; i < 16; ++i) back[i].pixel = r->colors[i].pixel;
  XQueryColors(dpy, c, back, 16);
  EXPECT_EQ(back[9].red, 0xC6C6);
  EXPECT_EQ(back[9].green, 0x7171);
  EXPECT_EQ(back[15].blue, 0xAAAA);
  EXPECT_FALSE(free_cells(c, 256 - 15));  // 16 distinct colours took 16 cells
  EXPECT_TRUE(free_cells(c, 256 - 16));
}

TEST_F(PseudoColorTest, VendorSeamWithTheTableAllocatesNothing) {
  pictor_x::vendorString = fakeVendor;
  Colormap c = with_table(-1);
  fiXColormapInfo(dpy, c, 0);
  ColormapInfo *r = record(c);
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->colorsQueried, 1);
  for (int i = 0; i < 16; ++i) EXPECT_EQ(r->colors[i].pixel, (unsigned long)i);
  EXPECT_EQ(r->colors[1].red, 0xFFFF);
  EXPECT_TRUE(free_cells(c, 256 - 8));
  // A second registration with another type changes nothing.
  fiXColormapInfo(dpy, c, 3);
  EXPECT_EQ(record(c), r);
  EXPECT_EQ(r->colormapType, 0);
}

TEST_F(PseudoColorTest, OneDifferingPixelAllocatesAll) {
  pictor_x::vendorString = fakeVendor;
  Colormap c = with_table(3);
  fiXColormapInfo(dpy, c, 0);
  ColormapInfo *r = record(c);
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->colorsQueried, 0);
  EXPECT_FALSE(free_cells(c, 256 - 8));
}

TEST_F(PseudoColorTest, TypesOneAndThree) {
  Colormap c1 = fresh(), c3 = with_table(-1);
  fiXColormapInfo(dpy, c1, 1);
  fiXColormapInfo(dpy, c3, 3);
  ColormapInfo *r1 = record(c1), *r3 = record(c3);
  ASSERT_TRUE(r1 && r3);
  EXPECT_EQ(r1->colors[0].pixel, 0u);
  EXPECT_EQ(r1->colors[5].pixel, r1->colors[1].pixel);
  EXPECT_EQ(r1->colors[7].red, 0xFFFF);  // copy of cell 3, yellow
  EXPECT_EQ(r1->colors[7].blue, 0);
  EXPECT_EQ(r3->colorsQueried, 1);
  EXPECT_EQ(r3->colors[4].pixel, 4u);
  EXPECT_EQ(r3->colors[4].blue, 0xFFFF);
}

}  // namespace

int main(int argc, char **argv) {
  ::testing::InitGoogleTest(&argc, argv);
  ::testing::AddGlobalTestEnvironment(new TwoScreenServer);
  return RUN_ALL_TESTS();
}
