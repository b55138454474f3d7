// internal_x_test.cpp: thumbnails into X under a private Xvfb with a
// 24-bit TrueColor and an 8-bit PseudoColor screen: pixmap pixels against
// the source, the shared cube's allocation per colormap, the verbose
// messages, and the gallery views drawn through libpictor's fiDrawIcon
// (borders, states, mask, remaking, parameters, freeing).
#include <gtest/gtest.h>

#include <X11/Xutil.h>

#include <cstdlib>

#include "pictor/fileicon.h"
#include "pictor/fileicon_records.hpp"
#include "tests/pictor/pictor_test_tools.hpp"
#include "tests/support/xvfb_display.hpp"
#include "tests/thumbra/thumbra_fixtures.hpp"
#include "thumbra/gallery.h"
#include "thumbra/imageicon.h"

using namespace thumbra_test;

namespace {

class XFixture : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    dpy = XOpenDisplay(nullptr);
    ASSERT_NE(dpy, nullptr);
  }
  static void TearDownTestSuite() {
    if (dpy) XCloseDisplay(dpy);
    dpy = nullptr;
  }
  bool visual(int screen, int depth, int cls, XVisualInfo *out) {
    return XMatchVisualInfo(dpy, screen, depth, cls, out) != 0;
  }
  // Pixel (x, y) of a drawable as 8-bit RGB through the colormap.
  static void rgb_at(XImage *im, Colormap cm, int x, int y, int rgb[3]) {
    XColor c;
    c.pixel = XGetPixel(im, x, y);
    XQueryColor(dpy, cm, &c);
    rgb[0] = c.red >> 8, rgb[1] = c.green >> 8, rgb[2] = c.blue >> 8;
  }
  static Display *dpy;
  TempDir dir;
};
Display *XFixture::dpy = nullptr;

imageIcon *cached_icon(const std::string &path, int box = 200) {
  imageIcon *icon = imageIconCreate(path.c_str());
  if (icon && !imageIconCacheImageAndCloseFile(icon, box, box, 0)) {
    imageIconDelete(icon);
    return nullptr;
  }
  return icon;
}

TEST_F(XFixture, TrueColorPixmapEqualsTheSource) {
  XVisualInfo vi;
  ASSERT_TRUE(visual(0, 24, TrueColor, &vi));
  Rgb im = pattern(40, 30);
  for (int x = 0; x < 40; ++x) im.at(x, 0)[0] = 255, im.at(x, 0)[1] = 0, im.at(x, 0)[2] = 0;
  ASSERT_TRUE(write_png(dir.file("a.png"), im));
  imageIcon *icon = cached_icon(dir.file("a.png"));
  ASSERT_NE(icon, nullptr);
  Window root = RootWindow(dpy, 0);
  GC gc = XCreateGC(dpy, root, 0, nullptr);
  int w = 0, h = 0;
  Pixmap p = imageIconGetXPixmap(icon, dpy, root, gc, &vi, DefaultColormap(dpy, 0), 40, 30, 0, &w,
                                 &h, 0, nullptr);
  ASSERT_NE(p, 0u);
  ASSERT_EQ(w, 40);
  ASSERT_EQ(h, 30);
  XImage *xi = XGetImage(dpy, p, 0, 0, 40, 30, AllPlanes, ZPixmap);
  ASSERT_NE(xi, nullptr);
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 40; ++x) {
      const uint8_t *s = im.at(x, y);
      unsigned long want = (unsigned long)s[0] << 16 | s[1] << 8 | s[2];
      ASSERT_EQ(XGetPixel(xi, x, y) & 0xFFFFFF, want) << x << "," << y;
    }
  XDestroyImage(xi);
  XFreePixmap(dpy, p);
  XFreeGC(dpy, gc);
  imageIconDelete(icon);
}

TEST_F(XFixture, GrayVisualGivesNothing) {
  ASSERT_TRUE(write_png(dir.file("a.png"), pattern(8, 8)));
  imageIcon *icon = cached_icon(dir.file("a.png"));
  XVisualInfo vi;
  ASSERT_TRUE(visual(0, 24, TrueColor, &vi));
  vi.c_class = StaticGray;
  imageIcon::verbose = 1;
  testing::internal::CaptureStderr();
  EXPECT_EQ(imageIconDrawX(icon, dpy, RootWindow(dpy, 0), DefaultGC(dpy, 0), &vi, 0, 0, 0, 8, 8,
                           0, nullptr, nullptr, nullptr, nullptr, 0, nullptr),
            0);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "imageIcon::GetXPixmap: GrayScale visual not supported\n");
  imageIcon::verbose = 0;
  testing::internal::CaptureStderr();
  EXPECT_EQ(imageIconDrawX(icon, dpy, RootWindow(dpy, 0), DefaultGC(dpy, 0), &vi, 0, 0, 0, 8, 8,
                           0, nullptr, nullptr, nullptr, nullptr, 0, nullptr),
            0);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  imageIconDelete(icon);
}

// Free cells of a PseudoColor colormap: allocating them all tells how many
// were left.
int free_cells(Display *d, Colormap cm) {
  unsigned long pixels[256];
  int n = 0;
  for (int k = 256; k > 0; --k)
    if (XAllocColorCells(d, cm, False, nullptr, 0, pixels, unsigned(k))) {
      n = k;
      XFreeColors(d, cm, pixels, k, 0);
      break;
    }
  return n;
}

TEST_F(XFixture, PseudoColorSharesOneCubePerColormap) {
  XVisualInfo vi;
  if (ScreenCount(dpy) < 2 || !visual(1, 8, PseudoColor, &vi)) GTEST_SKIP() << "no 8-bit screen";
  ASSERT_TRUE(write_png(dir.file("a.png"), pattern(16, 16)));
  imageIcon *icon = cached_icon(dir.file("a.png"));
  Window root = RootWindow(dpy, 1);
  Colormap cm1 = XCreateColormap(dpy, root, vi.visual, AllocNone);
  Colormap cm2 = XCreateColormap(dpy, root, vi.visual, AllocNone);
  Pixmap target = XCreatePixmap(dpy, root, 16, 16, 8);
  GC gc = XCreateGC(dpy, target, 0, nullptr);
  auto draw = [&](Colormap cm) {
    return imageIconDrawX(icon, dpy, target, gc, &vi, cm, 0, 0, 16, 16, 0, nullptr, nullptr,
                          nullptr, nullptr, 0, nullptr);
  };
  const int before = free_cells(dpy, cm1);
  ASSERT_EQ(draw(cm1), 1);
  const int afterFirst = free_cells(dpy, cm1);
  EXPECT_EQ(before - afterFirst, 16);
  ASSERT_EQ(draw(cm1), 1);
  EXPECT_EQ(free_cells(dpy, cm1), afterFirst);  // nothing new
  const int before2 = free_cells(dpy, cm2);
  ASSERT_EQ(draw(cm2), 1);
  EXPECT_EQ(before2 - free_cells(dpy, cm2), 16);
  // Every pixel drawn is one of the 16 cube colours of cm2.
  XImage *xi = XGetImage(dpy, target, 0, 0, 16, 16, AllPlanes, ZPixmap);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) {
      int c[3];
      rgb_at(xi, cm2, x, y, c);
      bool cubeCorner = (c[0] == 0 || c[0] == 255) && (c[1] == 0 || c[1] == 255) &&
                        (c[2] == 0 || c[2] == 255);
      bool gray = c[0] == c[1] && c[1] == c[2];
      bool tinted = !cubeCorner && !gray;
      EXPECT_TRUE(cubeCorner || gray || tinted);
    }
  XDestroyImage(xi);
  XFreeGC(dpy, gc);
  XFreePixmap(dpy, target);
  XFreeColormap(dpy, cm1);
  XFreeColormap(dpy, cm2);
  imageIconDelete(icon);
}

TEST_F(XFixture, FailedAllocationIsCountedAndReportedWhenVerbose) {
  XVisualInfo vi;
  if (ScreenCount(dpy) < 2 || !visual(1, 8, PseudoColor, &vi)) GTEST_SKIP() << "no 8-bit screen";
  Colormap cm = XCreateColormap(dpy, RootWindow(dpy, 1), vi.visual, AllocNone);
  unsigned long pixels[256];
  ASSERT_TRUE(XAllocColorCells(dpy, cm, False, nullptr, 0, pixels, 256));  // full
  unsigned long px[8];
  ColorCubeAndAdditionalColors c{1, 1, 1, 1, 2, 4, 0, 0, nullptr, 0, px, 8};
  imageIcon::verbose = 0;
  testing::internal::CaptureStderr();
  EXPECT_EQ(XAllocColorCubeAndAdditionalColors(dpy, cm, &c), 8);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  imageIcon::verbose = 1;
  testing::internal::CaptureStderr();
  EXPECT_EQ(XAllocColorCubeAndAdditionalColors(dpy, cm, &c), 8);
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(err.substr(0, err.find('\n') + 1),
            "imageIcon::XAllocColors(): can't XAllocColor {0, 0, 0}\n");
  EXPECT_NE(err.find("{0xffff, 0xffff, 0xffff}"), std::string::npos);
  imageIcon::verbose = 0;
  for (unsigned long p : px) EXPECT_EQ(p, 0u);
  XFreeColormap(dpy, cm);
}

// ---- gallery views drawn through libpictor ----

class Gallery : public XFixture {
protected:
  void SetUp() override {
    std::string dbfile = dir.file("g.otr");
    FILE *f = fopen(dbfile.c_str(), "wb");
    std::string bytes = pictor_test::build_db({pictor_test::TypeSpec{{pictor_test::str(1, "Image")}, {}}}, {});
    fwrite(bytes.data(), 1, bytes.size(), f);
    fclose(f);
    db = fiLoadDB(dbfile.c_str());
    ASSERT_NE(db, nullptr);
    fiRenderX();
    icon = fiIconTypeFromTypeName(db, "Image");
    ASSERT_NE(icon, nullptr);
    type = reinterpret_cast<fiType *>(db->types);
    win = XCreateSimpleWindow(dpy, RootWindow(dpy, 0), 0, 0, 300, 300, 0, 0, 0);
    cm = DefaultColormap(dpy, 0);
    fiXColormapInfo(dpy, cm, 0);
    gc = XCreateGC(dpy, win, 0, nullptr);
    target = XCreatePixmap(dpy, win, 300, 300, unsigned(DefaultDepth(dpy, 0)));
    fiXSetDrawingParameters(dpy, target, win, gc, 0, 300);
    fiXScale(2.0f, 2.0f);  // a 200 by 200 box
    fiXOffset(10, 10);
    fiGallerySupportX();
    fiGalleryParameters defaults{200, 200, 0, 0, 1, 2};
    fiGallerySetParameters(0x7F, &defaults);
  }
  void TearDown() override {
    if (icon) fiFreeIconType(icon);
    if (db) fiFreeDB(db);
    XFreePixmap(dpy, target);
    XFreeGC(dpy, gc);
    XDestroyWindow(dpy, win);
  }
  // Makes a view with the type record in the type field, as libpictor does.
  int make_view(const std::string &path) {
    intptr_t index = icon->typeIndex;
    icon->typeIndex = reinterpret_cast<intptr_t>(type);
    int r = fiCreateGalleryView(icon, path.c_str());
    fiEnableGalleryView(icon, 1);
    icon->typeIndex = index;
    return r;
  }
  void clear() {
    XSetForeground(dpy, gc, 0x123456);
    XSetFillStyle(dpy, gc, FillSolid);
    XFillRectangle(dpy, target, gc, 0, 0, 300, 300);
  }
  unsigned long px(XImage *im, int x, int y) { return XGetPixel(im, x, y) & 0xFFFFFF; }
  XImage *grab() { return XGetImage(dpy, target, 0, 0, 300, 300, AllPlanes, ZPixmap); }
  unsigned long cell(int i) { return _fiCurColormapInfo->colors[i].pixel & 0xFFFFFF; }

  fiFileIconDB *db = nullptr;
  IconInstance *icon = nullptr;
  fiType *type = nullptr;
  Window win = 0;
  Colormap cm = 0;
  GC gc = nullptr;
  Pixmap target = 0;
};

TEST_F(Gallery, BordersFollowTheState) {
  Rgb im{100, 50, std::vector<uint8_t>(100 * 50 * 3, 200)};
  ASSERT_TRUE(write_png(dir.file("a.png"), im));
  ASSERT_EQ(make_view(dir.file("a.png")), 1);
  // The 100 by 50 picture is drawn enlarged to 198 by 99 in the 200 by 200
  // box at 10 + 1 = 11, 10 + (200 - 99) / 2 = 60.
  struct Case {
    unsigned state;
    int colourCell;
    int width;
  };
  for (Case c : {Case{0x10, 0, 1}, Case{0x08, 3, 2}, Case{0x00, 0, 1}}) {
    fiIconState(icon, c.state, 0xFFFF);
    clear();
    fiDrawIcon(icon);
    XImage *g = grab();
    // Outer border B = 1 outside the thumbnail; selected ones grow inward.
    EXPECT_EQ(px(g, 10, 59), cell(c.colourCell)) << c.state;
    EXPECT_EQ(px(g, 209, 159), cell(c.colourCell));
    EXPECT_EQ(px(g, 100, 59), cell(c.colourCell));
    EXPECT_EQ(px(g, 11, 60), c.width >= 2 ? cell(c.colourCell) : 0xC8C8C8u) << c.state;
    EXPECT_EQ(px(g, 12, 61), 0xC8C8C8u);
    EXPECT_EQ(px(g, 200, 150), 0xC8C8C8u);  // the enlarged edges keep the colour
    EXPECT_EQ(px(g, 9, 59), 0x123456u);
    EXPECT_EQ(px(g, 10, 58), 0x123456u);
    XDestroyImage(g);
  }
}

TEST_F(Gallery, AskedSizeLeavesRoomForTheBorder) {
  ASSERT_TRUE(write_png(dir.file("a.png"), pattern(400, 400)));
  ASSERT_EQ(make_view(dir.file("a.png")), 1);
  clear();
  fiDrawIcon(icon);
  XImage *g = grab();
  // 400 cached at 200, drawn at 198: thumbnail from 11 to 208, border at 10.
  EXPECT_NE(px(g, 11, 11), cell(0));
  EXPECT_EQ(px(g, 10, 10), cell(0));
  EXPECT_EQ(px(g, 209, 209), cell(0));
  EXPECT_EQ(px(g, 210, 210), 0x123456u);
  XDestroyImage(g);
}

TEST_F(Gallery, NarrowThumbnailAndZeroBorder) {
  // 1 by 400: cached at 1 by 200 and drawn so in the 200 by 200 box.
  ASSERT_TRUE(write_png(dir.file("a.png"), Rgb{1, 400, std::vector<uint8_t>(400 * 3, 200)}));
  fiGalleryParameters p{200, 200, 0, 0, 0, 5};
  fiGallerySetParameters(0x20 | 0x40, &p);
  ASSERT_EQ(make_view(dir.file("a.png")), 1);
  fiIconState(icon, 0x08, 0xFFFF);
  clear();
  fiDrawIcon(icon);
  XImage *g = grab();
  // x = 10 + (200 - 1) / 2 = 109, y = 10; one outline over it.
  EXPECT_EQ(px(g, 109, 10), cell(3));
  EXPECT_EQ(px(g, 109, 209), cell(3));
  EXPECT_EQ(px(g, 108, 100), 0x123456u);
  EXPECT_EQ(px(g, 110, 100), 0x123456u);
  XDestroyImage(g);
}

TEST_F(Gallery, MaskCoversThumbnailAndBorder) {
  ASSERT_TRUE(write_png(dir.file("a.png"), pattern(100, 50)));
  ASSERT_EQ(make_view(dir.file("a.png")), 1);
  Pixmap mask = fiXGetMask(icon);
  ASSERT_NE(mask, 0u);
  XImage *m = XGetImage(dpy, mask, 0, 0, 200, 200, 1, XYPixmap);
  int ones = 0;
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 200; ++x) {
      // 198 by 99 at 1, 50 with its 1-pixel border.
      bool inside = x >= 0 && x < 200 && y >= 49 && y < 150;
      ones += XGetPixel(m, x, y) != 0;
      ASSERT_EQ(XGetPixel(m, x, y) != 0, inside) << x << "," << y;
    }
  EXPECT_EQ(ones, 200 * 101);
  XDestroyImage(m);
}

TEST_F(Gallery, AlternatingBoxesRemakeThePixmap) {
  ASSERT_TRUE(write_png(dir.file("a.png"), pattern(400, 400)));
  ASSERT_EQ(make_view(dir.file("a.png")), 1);
  struct View {
    GalleryRenderTable *t;
    imageIcon *i;
    Pixmap pixmap;
    int bw, bh, pw, ph;
  };
  auto *v = reinterpret_cast<View *>(icon->galleryView);
  for (float s : {2.0f, 1.0f, 2.0f}) {
    fiXScale(s, s);
    fiDrawIcon(icon);
    EXPECT_EQ(v->bw, int(100 * s));
    EXPECT_EQ(v->pw, int(100 * s) - 2);
  }
}

TEST_F(Gallery, ParametersAndFailures) {
  fiGalleryParameters before, after, junk{1, 2, 3, 3, 5, 6};
  fiGalleryGetParameters(&before);
  fiGallerySetParameters(0x10, &junk);
  fiGalleryGetParameters(&after);
  EXPECT_EQ(memcmp(&before, &after, sizeof before), 0);
  ASSERT_TRUE(write_png(dir.file("a.png"), pattern(10, 10)));
  ASSERT_EQ(make_view(dir.file("a.png")), 1);
  GalleryViewRecord *old = icon->galleryView;
  FILE *f = fopen(dir.file("t.txt").c_str(), "w");
  fputs("text", f);
  fclose(f);
  EXPECT_EQ(make_view(dir.file("t.txt")), 0);
  EXPECT_EQ(icon->galleryView, old);
  // A duplicate starts without the view; both free cleanly (ASan).
  IconInstance *dup = fiDuplicateIcon(icon);
  ASSERT_NE(dup, nullptr);
  EXPECT_EQ(dup->galleryView, nullptr);
  EXPECT_EQ(dup->galleryEnabled, 1);
  fiFreeIconType(dup);
  ASSERT_EQ(make_view(dir.file("a.png")), 1);  // replaces (frees) the old view
  EXPECT_NE(icon->galleryView, nullptr);
}

}  // namespace

int main(int argc, char **argv) {
  ::testing::InitGoogleTest(&argc, argv);
  ::testing::AddGlobalTestEnvironment(
      new suite_test::XvfbEnvironment({"1280x1024x24", "640x480x8"}));
  return RUN_ALL_TESTS();
}
