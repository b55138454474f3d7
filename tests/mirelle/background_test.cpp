// Background descriptions into pixmaps (pixels read back with XGetImage),
// sharing per screen, the pixmap check and the description property.  The
// server has two screens: 0 of depth 24, 1 of depth 16.
#include <gtest/gtest.h>  // before the X headers

#include "mirelle/background/StringToPixmap.h"
#include "tests/mirelle/x_fixture.hpp"
#include "tests/support/xvfb_display.hpp"

#include <X11/Xutil.h>

using x_fixture::Peer;

class BackgroundTest : public ::testing::Test {
protected:
  void SetUp() override {
    dpy = XOpenDisplay(nullptr);
    ASSERT_NE(dpy, nullptr);
    root = DefaultRootWindow(dpy);
  }
  void TearDown() override {
    if (dpy) XCloseDisplay(dpy);
  }
  // The pixel the server gives for a colour name in the default colormap.
  unsigned long pixel(const char *name) {
    XColor c;
    EXPECT_TRUE(XParseColor(peer.dpy(), DefaultColormap(peer.dpy(), 0), name, &c));
    EXPECT_TRUE(XAllocColor(peer.dpy(), DefaultColormap(peer.dpy(), 0), &c));
    return c.pixel;
  }
  // The pixmap's pixels, row by row, read by the peer.
  std::vector<std::vector<unsigned long>> pixels(Pixmap p) {
    Window r;
    int x, y;
    unsigned w, h, b, d;
    std::vector<std::vector<unsigned long>> out;
    XSync(dpy, False);  // the library's requests reach the server first
    if (!XGetGeometry(peer.dpy(), p, &r, &x, &y, &w, &h, &b, &d)) return out;
    XImage *img = XGetImage(peer.dpy(), p, 0, 0, w, h, AllPlanes, ZPixmap);
    if (!img) return out;
    for (unsigned j = 0; j < h; ++j) {
      out.emplace_back();
      for (unsigned i = 0; i < w; ++i) out.back().push_back(XGetPixel(img, int(i), int(j)));
    }
    XDestroyImage(img);
    return out;
  }
  StringToPixmap *make(const std::string &desc, Window w = None) {
    std::string copy = desc;
    return StringToPixmap::create(dpy, w ? w : root, &copy[0]);
  }
  Display *dpy = nullptr;
  Window root = None;
  Peer peer;
};

TEST_F(BackgroundTest, EmptyDescriptionIsRootWeaveBlackOnWhite) {
  StringToPixmap *s = make("");
  ASSERT_EQ(s->kind, 2);
  EXPECT_EQ(s->numPixels, 2);
  // /usr/include/X11/bitmaps/root_weave: 4x4, rows 0x07 0x0d 0x0b 0x0e,
  // least significant bit first.
  const unsigned rows[4] = {0x07, 0x0d, 0x0b, 0x0e};
  auto img = pixels(s->pixmap);
  ASSERT_EQ(img.size(), 4u);
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c)
      EXPECT_EQ(img[r][c], (rows[r] >> c) & 1 ? pixel("black") : pixel("white")) << r << "," << c;
  s->destroy();
}

TEST_F(BackgroundTest, SolidIsOnePixelOfOneColour) {
  StringToPixmap *s = make("-solid red");
  ASSERT_EQ(s->kind, 1);
  EXPECT_EQ(s->numPixels, 1);
  auto img = pixels(s->pixmap);
  ASSERT_EQ(img.size(), 1u);
  ASSERT_EQ(img[0].size(), 1u);
  EXPECT_EQ(img[0][0], pixel("red"));
  s->destroy();
}

struct ModCase {
  const char *desc;
  int x, y;  // the periods the pattern must show
};

class ModTest : public BackgroundTest, public ::testing::WithParamInterface<ModCase> {};

TEST_P(ModTest, LinePattern) {
  StringToPixmap *s = make(GetParam().desc);
  ASSERT_EQ(s->kind, 2);
  auto img = pixels(s->pixmap);
  ASSERT_EQ(img.size(), 16u);
  for (int r = 0; r < 16; ++r)
    for (int c = 0; c < 16; ++c) {
      bool fg = r % GetParam().y == 0 || (15 - c) % GetParam().x == 0;
      EXPECT_EQ(img[r][c], fg ? pixel("blue") : pixel("yellow")) << r << "," << c;
    }
  s->destroy();
}

INSTANTIATE_TEST_SUITE_P(Patterns, ModTest,
                         ::testing::Values(ModCase{"-mod 4 8 -fg blue -bg yellow", 4, 8},
                                           ModCase{"-fg blue -mod 4 0 -bg yellow", 4, 1},
                                           ModCase{"-bg yellow -fg blue -mod x -3", 1, 1}));

TEST_F(BackgroundTest, ModRowsAndColumnsOfFourEight) {
  // Rows 0 and 8 all foreground; elsewhere columns 3, 7, 11 and 15.
  StringToPixmap *s = make("-mod 4 8");
  auto img = pixels(s->pixmap);
  ASSERT_EQ(img.size(), 16u);
  const unsigned long black = pixel("black");
  for (int r = 0; r < 16; ++r)
    for (int c = 0; c < 16; ++c) {
      bool fg = r == 0 || r == 8 || c == 3 || c == 7 || c == 11 || c == 15;
      EXPECT_EQ(img[r][c] == black, fg) << r << "," << c;
    }
  s->destroy();
}

class InvalidTest : public BackgroundTest, public ::testing::WithParamInterface<const char *> {};

TEST_P(InvalidTest, GivesKindZeroWithoutPixmap) {
  StringToPixmap *s = make(GetParam());
  EXPECT_EQ(s->kind, 0);
  EXPECT_EQ(s->pixmap, 0u);
  s->destroy();
}

INSTANTIATE_TEST_SUITE_P(
    Descriptions, InvalidTest,
    ::testing::Values("-solid red -bitmap x", "-fg red -fg blue", "-bg red -bg red", "solid red",
                      "-solid", "-execute", "-execute ", "-mod 4", "-fg", "-bogus", "-solid red -mod 1 1",
                      "-bitmap /nonexistent/file", "-xpm /nonexistent/file", "-solid no-such-colour",
                      "-fg no-such-colour", "-def -gray", "-solid red -execute ls"),
    [](const ::testing::TestParamInfo<const char *> &i) { return "Case" + std::to_string(i.index); });

TEST_F(BackgroundTest, ExecuteKeepsTheCommandVerbatim) {
  StringToPixmap *s = make("-fg red -execute  xsetroot\t-solid 'a  b' ");
  ASSERT_EQ(s->kind, 3);
  EXPECT_STREQ(s->command, " xsetroot\t-solid 'a  b' ");
  EXPECT_EQ(s->pixmap, 0u);
  s->destroy();
}

TEST_F(BackgroundTest, XpmColoursBySymbolicName) {
  x_fixture::TempDir tmp;
  std::string file = tmp / "three.xpm";
  x_fixture::write_file(file,
                        "/* XPM */\nstatic char *three[] = {\n\"3 1 3 1\",\n"
                        "\"a s s1 c blue\",\n\"b s fg c yellow\",\n\"c s s2 c cyan\",\n"
                        "\"abc\"\n};\n");
  StringToPixmap *plain = make("-xpm " + file);
  ASSERT_EQ(plain->kind, 4);
  auto img = pixels(plain->pixmap);
  ASSERT_EQ(img.size(), 1u);
  EXPECT_EQ(img[0], (std::vector<unsigned long>{pixel("blue"), pixel("yellow"), pixel("cyan")}));

  StringToPixmap *coloured = make("-xpm " + file + " -colors red green");
  ASSERT_EQ(coloured->kind, 4);
  img = pixels(coloured->pixmap);
  ASSERT_EQ(img.size(), 1u);
  EXPECT_EQ(img[0], (std::vector<unsigned long>{pixel("red"), pixel("green"), pixel("cyan")}));

  StringToPixmap *fg = make("-xpm " + file + " -fg white -colors magenta");
  img = pixels(fg->pixmap);
  ASSERT_EQ(img.size(), 1u);
  EXPECT_EQ(img[0], (std::vector<unsigned long>{pixel("magenta"), pixel("white"), pixel("cyan")}));
  plain->destroy();
  coloured->destroy();
  fg->destroy();
}

TEST_F(BackgroundTest, SharedPerScreenAndDescription) {
  ASSERT_GE(ScreenCount(dpy), 2);
  StringToPixmap *a = make("-solid red");
  StringToPixmap *b = make("-solid red");
  EXPECT_EQ(a, b);
  EXPECT_EQ(a->refCount, 2);
  StringToPixmap *other = make("-solid red", RootWindow(dpy, 1));
  EXPECT_NE(other, a);
  EXPECT_EQ(other->refCount, 1);
  StringToPixmap *differs = make("-solid  red");  // not the same text
  EXPECT_NE(differs, a);
  StringToPixmap *bad1 = make("-bogus");
  StringToPixmap *bad2 = make("-bogus");
  EXPECT_NE(bad1, bad2) << "invalid objects are not shared";
  for (StringToPixmap *s : {bad2, bad1, differs, other, b}) s->destroy();
  EXPECT_EQ(a->refCount, 1);
  EXPECT_EQ(StringToPixmap::head, a);
  a->destroy();
  EXPECT_EQ(StringToPixmap::head, nullptr);
}

TEST_F(BackgroundTest, ValidPixmapCheck) {
  static int reported;
  reported = 0;
  XErrorHandler old = XSetErrorHandler([](Display *, XErrorEvent *) { return ++reported, 0; });
  int depth = DefaultDepth(dpy, 0);
  Pixmap p = XCreatePixmap(dpy, root, 4, 4, static_cast<unsigned>(depth));
  Pixmap thin = XCreatePixmap(dpy, root, 4, 4, 1);
  EXPECT_TRUE(validBackgroundPixmap(dpy, p, root, depth));
  EXPECT_FALSE(validBackgroundPixmap(dpy, thin, root, depth));
  EXPECT_FALSE(validBackgroundPixmap(dpy, p, RootWindow(dpy, 1), depth));
  XFreePixmap(dpy, p);
  EXPECT_FALSE(validBackgroundPixmap(dpy, p, root, depth));
  EXPECT_EQ(reported, 0) << "the error of the freed pixmap reached the program's handler";
  // Other errors still reach it.
  XFreePixmap(dpy, p);
  XSync(dpy, False);
  EXPECT_EQ(reported, 1);
  XSetErrorHandler(old);
}

TEST_F(BackgroundTest, DescriptionPropertyOfTheDaemonWindow) {
  char desc[] = "-solid  steel blue";
  EXPECT_EQ(setBackgroundDescription(dpy, root, desc), 0) << "no daemon";
  Window daemon = peer.make_window();
  peer.own(x_fixture::selection_for("_QEL_DESKS_BACKGROUND_DAEMON_WINDOW", root), daemon);
  EXPECT_EQ(setBackgroundDescription(dpy, root, desc), 1);
  XSync(dpy, False);
  x_fixture::Property p = peer.read(daemon, "_QEL_DESKS_BACKGROUND_DESCRIPTION");
  EXPECT_EQ(p.type, "STRING");
  EXPECT_EQ(p.format, 8);
  EXPECT_EQ(p.bytes, "-solid  steel blue") << "no terminating NUL";
  char *back = getBackgroundDescription(dpy, daemon);
  ASSERT_NE(back, nullptr);
  EXPECT_STREQ(back, desc);
  XFree(back);

  // Wrong type, too long, missing, or a window that is gone: NULL.
  XChangeProperty(peer.dpy(), daemon, peer.atom("_QEL_DESKS_BACKGROUND_DESCRIPTION"),
                  peer.atom("UTF8_STRING"), 8, PropModeReplace,
                  reinterpret_cast<const unsigned char *>("x"), 1);
  XSync(peer.dpy(), False);
  EXPECT_EQ(getBackgroundDescription(dpy, daemon), nullptr);
  peer.set_string(daemon, "_QEL_DESKS_BACKGROUND_DESCRIPTION", std::string(16385, 'x'));
  EXPECT_EQ(getBackgroundDescription(dpy, daemon), nullptr);
  peer.set_string(daemon, "_QEL_DESKS_BACKGROUND_DESCRIPTION", std::string(16384, 'x'));
  back = getBackgroundDescription(dpy, daemon);
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(std::strlen(back), 16384u);
  XFree(back);
  peer.remove(daemon, "_QEL_DESKS_BACKGROUND_DESCRIPTION");
  EXPECT_EQ(getBackgroundDescription(dpy, daemon), nullptr);
  XDestroyWindow(peer.dpy(), daemon);
  XSync(peer.dpy(), False);
  EXPECT_EQ(getBackgroundDescription(dpy, daemon), nullptr);
}

int main(int argc, char **argv) {
  ::testing::InitGoogleTest(&argc, argv);
  ::testing::AddGlobalTestEnvironment(
      new suite_test::XvfbEnvironment({"1024x768x24", "640x480x16"}));
  return RUN_ALL_TESTS();
}
