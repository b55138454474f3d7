// gallery_binding_test.cpp: libpictor's gallery stubs as a program sees
// them, linked to the shared libpictor only.  One program, run by three
// CTest entries whose environment puts a different folder on the loader's
// path (GALLERY_BINDING_MODE names which):
//   none  an empty folder: no libthumbra, every stub gives 0;
//   fake  the recording fake of fake_thumbra.cpp: each stub reaches its
//         target with its arguments and the type record in the type field;
//         a second fake without four targets (run by re-executing this
//         program with its folder on the path) gives 0 for those;
//   real  the folder of the real libthumbra: gallery views drawn through
//         fiDrawIcon under a private Xvfb.
// The load happens once per process, so each case runs in a child of its
// own, forked before any gallery call.
#include <gtest/gtest.h>

#include <X11/Xutil.h>
#include <dlfcn.h>
#include <limits.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "pictor/fileicon.h"
#include "pictor/fileicon_records.hpp"
#include "pictor/gallery/gallery.h"
#include "tests/pictor/gallery/fake_thumbra.hpp"
#include "tests/pictor/pictor_test_tools.hpp"
#include "tests/support/xvfb_display.hpp"
#include "tests/thumbra/thumbra_fixtures.hpp"

namespace {

std::string mode() {
  const char *m = std::getenv("GALLERY_BINDING_MODE");
  return m ? m : "";
}

// Whether a "libthumbra.so" is loaded in this process (without loading it).
void *loaded_thumbra() {
  void *h = dlopen("libthumbra.so", RTLD_LAZY | RTLD_NOLOAD);
  if (h) dlclose(h);  // drops only the reference NOLOAD added
  return h;
}

template <typename T>
T *fake_symbol(const char *name) {
  void *h = loaded_thumbra();
  return h ? static_cast<T *>(dlsym(h, name)) : nullptr;
}

// Runs f in a forked child; the child's failures fail the test.
template <typename F>
void in_child(F f) {
  std::fflush(stdout);
  pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    f();
    std::fflush(stdout);
    _exit(::testing::Test::HasFailure() ? 1 : 0);
  }
  int st = 0;
  ASSERT_EQ(waitpid(pid, &st, 0), pid);
  EXPECT_TRUE(WIFEXITED(st) && WEXITSTATUS(st) == 0) << "child status " << st;
}

// A database of three types: "Image" without an "ImageIcon" variable,
// "Overview" with a relative one and "Absolute" with an absolute one.
class Binding : public ::testing::Test {
protected:
  virtual const char *wanted() const = 0;
  void SetUp() override {
    if (mode() != wanted()) GTEST_SKIP() << "runs with GALLERY_BINDING_MODE=" << wanted();
    using namespace pictor_test;
    auto named = [](const char *n) { return TypeSpec{{str(1, n)}, {}}; };
    TypeSpec overview = named("Overview");
    overview.area2 = {list(48, {"ImageIcon", "overview.tif"})};
    TypeSpec absolute = named("Absolute");
    absolute.area2 = {list(48, {"ImageIcon", "/abs/pic.png"})};
    std::string file = dir.file("g.otr");
    FILE *f = std::fopen(file.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::string bytes = build_db({named("Image"), overview, absolute}, {});
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
    db = fiLoadDB(file.c_str());
    ASSERT_NE(db, nullptr);
  }
  void TearDown() override {
    if (db) fiFreeDB(db);
  }
  // A new instance of a type (freed by the child's exit).
  IconInstance *instance(const char *type) {
    IconInstance *i = fiIconTypeFromTypeName(db, type);
    EXPECT_NE(i, nullptr) << type;
    return i;
  }
  fiType *type_of(IconInstance *i) { return &db->types[i->typeIndex - 1]; }
  // Draws the instance into a cleared 220 by 220 pixmap (a 200 by 200 box
  // at 10, 10) and gives the pixel at (x, y) as 0xRRGGBB.
  struct Screen {
    Display *dpy = nullptr;
    Window win = 0;
    GC gc = nullptr;
    Pixmap target = 0;
  };
  static Screen open_screen() {
    Screen s;
    s.dpy = XOpenDisplay(nullptr);
    if (!s.dpy) return s;
    fiRenderX();
    s.win = XCreateSimpleWindow(s.dpy, RootWindow(s.dpy, 0), 0, 0, 220, 220, 0, 0, 0);
    fiXColormapInfo(s.dpy, DefaultColormap(s.dpy, 0), 0);
    s.gc = XCreateGC(s.dpy, s.win, 0, nullptr);
    s.target = XCreatePixmap(s.dpy, s.win, 220, 220, unsigned(DefaultDepth(s.dpy, 0)));
    fiXSetDrawingParameters(s.dpy, s.target, s.win, s.gc, 0, 220);
    fiXScale(2.0f, 2.0f);
    fiXOffset(10, 10);
    return s;
  }
  static unsigned long draw_and_read(const Screen &s, IconInstance *icon, int x, int y) {
    XSetForeground(s.dpy, s.gc, 0x123456);
    XSetFillStyle(s.dpy, s.gc, FillSolid);
    XFillRectangle(s.dpy, s.target, s.gc, 0, 0, 220, 220);
    fiDrawIcon(icon);
    XImage *im = XGetImage(s.dpy, s.target, x, y, 1, 1, AllPlanes, ZPixmap);
    unsigned long p = im ? XGetPixel(im, 0, 0) & 0xFFFFFF : ~0ul;
    if (im) XDestroyImage(im);
    return p;
  }
  std::string grey_png() {
    thumbra_test::Rgb im{50, 50, std::vector<uint8_t>(50 * 50 * 3, 200)};
    EXPECT_TRUE(thumbra_test::write_png(dir.file("a.png"), im));
    return dir.file("a.png");
  }

  thumbra_test::TempDir dir;
  fiFileIconDB *db = nullptr;
};

// ---- no libthumbra on the loader's path ----

class NoLibrary : public Binding {
  const char *wanted() const override { return "none"; }
};

TEST_F(NoLibrary, EveryStubGivesZero) {
  in_child([&] {
    IconInstance *icon = instance("Image");
    ASSERT_NE(icon, nullptr);
    const intptr_t index = icon->typeIndex;
    fiGallerySupportX();
    EXPECT_EQ(fiCreateGalleryView(icon, dir.path().c_str()), 0);
    EXPECT_EQ(icon->galleryView, nullptr);
    EXPECT_EQ(icon->typeIndex, index);
    EXPECT_EQ(fiEnableGalleryView(icon, 1), 0);
    fiGalleryParameters p{1, 2, 3, 0, 1, 2};
    EXPECT_EQ(fiGallerySetParameters(0x7F, &p), 0);
    EXPECT_EQ(fiGalleryGetParameters(&p), 0);
    EXPECT_EQ(p.maxWidth, 1);  // untouched
    EXPECT_EQ(fiGalleryImageIconDirectoryOpen(dir.path().c_str()), nullptr);
    EXPECT_EQ(fiGalleryImageIconDirectoryClose(dir.path().c_str()), 0);
    EXPECT_EQ(loaded_thumbra(), nullptr);
  });
}

TEST_F(NoLibrary, IconsDrawWithoutThumbnails) {
  in_child([&] {
    Screen s = open_screen();
    ASSERT_NE(s.dpy, nullptr);
    fiGallerySupportX();
    IconInstance *icon = instance("Image");
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(fiCreateGalleryView(icon, grey_png().c_str()), 0);
    fiEnableGalleryView(icon, 1);
    EXPECT_EQ(icon->galleryView, nullptr);
    EXPECT_NE(draw_and_read(s, icon, 110, 110), 0xC8C8C8u);  // no thumbnail
    EXPECT_EQ(loaded_thumbra(), nullptr);
    fiFreeIconType(icon);
    XCloseDisplay(s.dpy);
  });
}

// ---- the recording fake ----

class Fake : public Binding {
protected:
  const char *wanted() const override { return "fake"; }
  static int count() {
    int *n = fake_symbol<int>("fakeThumbraCallCount");
    return n ? *n : -1;
  }
  static const FakeThumbraCall &call(int i) {
    static FakeThumbraCall none{};
    auto *calls = fake_symbol<FakeThumbraCall>("fakeThumbraCalls");
    return calls && i < count() ? calls[i] : none;
  }
};

TEST_F(Fake, ZeroFlagAndDirectoryCloseLoadNothing) {
  in_child([&] {
    IconInstance *icon = instance("Image");
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(fiEnableGalleryView(icon, 0), 0);
    EXPECT_EQ(fiGalleryImageIconDirectoryClose("/photos"), 0);
    EXPECT_EQ(loaded_thumbra(), nullptr);
    // A nonzero flag loads and is forwarded; after the load a zero flag is
    // forwarded too.
    fiEnableGalleryView(icon, 1);
    ASSERT_NE(loaded_thumbra(), nullptr);
    fiEnableGalleryView(icon, 0);
    ASSERT_EQ(count(), 2);
    EXPECT_STREQ(call(0).name, "fiEnableGalleryView");
    EXPECT_EQ(call(0).flag, 1);
    EXPECT_EQ(call(1).flag, 0);
  });
}

TEST_F(Fake, DirectoryCloseFirstLoadsNothing) {
  in_child([&] {
    EXPECT_EQ(fiGalleryImageIconDirectoryClose("/photos"), 0);
    EXPECT_EQ(loaded_thumbra(), nullptr);
    EXPECT_NE(fiGalleryImageIconDirectoryOpen("/photos"), nullptr);  // loads
    EXPECT_EQ(fiGalleryImageIconDirectoryClose("/photos"), 5);
    ASSERT_EQ(count(), 2);
    EXPECT_STREQ(call(1).name, "imageIconDirectoryClose");
    EXPECT_STREQ(call(1).path, "/photos");
  });
}

TEST_F(Fake, StubsForwardArgumentsAndResults) {
  in_child([&] {
    fiGallerySupportX();
    EXPECT_EQ(loaded_thumbra(), nullptr);  // nothing at once
    fiGalleryParameters p{1, 2, 3, 0, 1, 2};
    fiGallerySetParameters(0x21, &p);
    ASSERT_EQ(count(), 2);
    EXPECT_STREQ(call(0).name, "fiGallerySupportX");  // called at the load
    EXPECT_STREQ(call(1).name, "fiGallerySetParameters");
    EXPECT_EQ(call(1).mask, 0x21);
    EXPECT_EQ(call(1).parameters, &p);
    fiGalleryParameters q{};
    fiGalleryGetParameters(&q);
    EXPECT_EQ(call(2).parameters, &q);
    EXPECT_EQ(q.maxWidth, 11);
    EXPECT_EQ(q.selectedBorderWidth, 16);
    void *h = fiGalleryImageIconDirectoryOpen("/photos");
    EXPECT_EQ(h, fake_symbol<int>("fakeThumbraDirectory"));
    EXPECT_STREQ(call(3).name, "imageIconDirectoryOpen");
    EXPECT_STREQ(call(3).path, "/photos");
    EXPECT_EQ(fiGalleryImageIconDirectoryClose("/photos"), 5);
    EXPECT_EQ(count(), 5);
  });
}

TEST_F(Fake, SupportXAfterTheLoadIsNotForwarded) {
  in_child([&] {
    fiGalleryParameters q{};
    fiGalleryGetParameters(&q);
    fiGallerySupportX();
    fiGalleryGetParameters(&q);
    ASSERT_EQ(count(), 2);
    EXPECT_STREQ(call(0).name, "fiGalleryGetParameters");
    EXPECT_STREQ(call(1).name, "fiGalleryGetParameters");
  });
}

TEST_F(Fake, TypeRecordIsHandedOverDuringTheCall) {
  in_child([&] {
    IconInstance *icon = instance("Overview");
    ASSERT_NE(icon, nullptr);
    const intptr_t index = icon->typeIndex;
    const intptr_t record = reinterpret_cast<intptr_t>(type_of(icon));
    EXPECT_EQ(fiCreateGalleryView(icon, dir.path().c_str()), 7);  // the target's result
    EXPECT_EQ(icon->typeIndex, index);
    fiEnableGalleryView(icon, 1);
    EXPECT_EQ(icon->typeIndex, index);
    ASSERT_EQ(count(), 2);
    for (int i = 0; i < 2; ++i) {
      EXPECT_EQ(call(i).icon, icon);
      EXPECT_EQ(call(i).typeField, record) << call(i).name;
    }
    // The "ImageIcon" value composed with the typed directory.
    EXPECT_EQ(std::string(call(0).path), dir.path() + "/overview.tif");
  });
}

struct PathCase {
  const char *type;
  const char *path;   // "$DIR" / "$FILE": the scratch folder / a file in it
  const char *image;  // expected; "$CWD" the working directory
};

void PrintTo(const PathCase &c, std::ostream *os) {
  *os << c.type << " at " << (c.path ? c.path : "NULL");
}

class FakePaths : public Fake, public ::testing::WithParamInterface<PathCase> {};

std::string expand(std::string s, const std::string &dir, const std::string &file) {
  char cwd[PATH_MAX];
  const std::string here = getcwd(cwd, sizeof cwd) ? cwd : "";
  for (auto [token, value] : {std::pair<std::string, std::string>{"$DIR", dir}, {"$FILE", file},
                              {"$CWD", here}}) {
    for (size_t at; (at = s.find(token)) != std::string::npos;) s.replace(at, token.size(), value);
  }
  return s;
}

TEST_P(FakePaths, ImagePathReachesTheTarget) {
  const PathCase &c = GetParam();
  in_child([&] {
    const std::string file = dir.file("photo.jpg");
    std::fclose(std::fopen(file.c_str(), "w"));
    IconInstance *icon = instance(c.type);
    ASSERT_NE(icon, nullptr);
    const std::string path = c.path ? expand(c.path, dir.path(), file) : std::string();
    EXPECT_EQ(fiCreateGalleryView(icon, c.path ? path.c_str() : nullptr), 7);
    ASSERT_EQ(count(), 1);
    EXPECT_EQ(call(0).pathNull, 0);  // never NULL: an empty string instead
    EXPECT_EQ(std::string(call(0).path), expand(c.image, dir.path(), file));
  });
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FakePaths,
    ::testing::Values(PathCase{"Image", "$FILE", "$FILE"}, PathCase{"Image", nullptr, ""},
                      PathCase{"Image", "", ""}, PathCase{"Overview", "$DIR", "$DIR/overview.tif"},
                      PathCase{"Overview", "$FILE", "$CWD/overview.tif"},
                      PathCase{"Overview", "$DIR/missing", "$DIR/missing"},
                      PathCase{"Overview", nullptr, "overview.tif"},
                      PathCase{"Absolute", "$DIR", "/abs/pic.png"}));

TEST_F(Fake, InvalidInstancesReachNothing) {
  in_child([&] {
    IconInstance *icon = instance("Image");
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(fiCreateGalleryView(nullptr, "/x.png"), 0);
    const intptr_t index = icon->typeIndex;
    icon->typeIndex = 1000;  // no such type
    EXPECT_EQ(fiCreateGalleryView(icon, "/x.png"), 0);
    EXPECT_EQ(fiEnableGalleryView(icon, 1), 0);
    EXPECT_EQ(icon->typeIndex, 1000);
    icon->typeIndex = index;
    ASSERT_NE(loaded_thumbra(), nullptr);
    EXPECT_EQ(count(), 0);
  });
}

// Re-runs this program with the partial fake's folder on the loader's path.
TEST_F(Fake, MissingTargetsGiveZero) {
  const char *partial = std::getenv("FAKE_THUMBRA_PARTIAL_DIR");
  ASSERT_NE(partial, nullptr);
  in_child([&] {
    setenv("LD_LIBRARY_PATH", partial, 1);
    setenv("GALLERY_BINDING_MODE", "partial", 1);
    execl("/proc/self/exe", "gallery_binding_test", "--gtest_filter=PartialFake.*",
          static_cast<char *>(nullptr));
    ADD_FAILURE() << "exec: " << std::strerror(errno);
  });
}

class PartialFake : public Fake {
  const char *wanted() const override { return "partial"; }
};

TEST_F(PartialFake, MissingTargetsGiveZero) {
  IconInstance *icon = instance("Image");
  ASSERT_NE(icon, nullptr);
  fiGallerySupportX();
  EXPECT_EQ(fiCreateGalleryView(icon, "/x.png"), 0);
  ASSERT_NE(loaded_thumbra(), nullptr);
  fiGalleryParameters p{};
  EXPECT_EQ(fiGallerySetParameters(0x7F, &p), 0);
  EXPECT_EQ(fiGalleryImageIconDirectoryOpen("/photos"), nullptr);
  EXPECT_EQ(fiGalleryImageIconDirectoryClose("/photos"), 0);
  // The targets that are there are still reached.
  EXPECT_EQ(fiGalleryGetParameters(&p), 1);
  EXPECT_EQ(p.maxWidth, 11);
  fiEnableGalleryView(icon, 1);
  ASSERT_EQ(count(), 3);
  EXPECT_STREQ(call(0).name, "fiGallerySupportX");
  EXPECT_STREQ(call(1).name, "fiGalleryGetParameters");
  EXPECT_STREQ(call(2).name, "fiEnableGalleryView");
  fiFreeIconType(icon);
}

// ---- the real library ----

class Real : public Binding {
protected:
  const char *wanted() const override { return "real"; }
};

TEST_F(Real, ViewIsMadeAndDrawnThroughFiDrawIcon) {
  in_child([&] {
    Screen s = open_screen();
    ASSERT_NE(s.dpy, nullptr);
    fiGallerySupportX();
    IconInstance *icon = instance("Image");
    ASSERT_NE(icon, nullptr);
    const intptr_t index = icon->typeIndex;
    ASSERT_EQ(fiCreateGalleryView(icon, grey_png().c_str()), 1);
    EXPECT_NE(icon->galleryView, nullptr);
    EXPECT_EQ(icon->typeIndex, index);
    fiEnableGalleryView(icon, 1);
    EXPECT_EQ(icon->galleryEnabled, 1);
    EXPECT_EQ(draw_and_read(s, icon, 110, 110), 0xC8C8C8u);  // the grey thumbnail
    EXPECT_EQ(draw_and_read(s, icon, 5, 5), 0x123456u);
    // A file that is no image keeps the view.
    GalleryViewRecord *view = icon->galleryView;
    std::fclose(std::fopen(dir.file("t.txt").c_str(), "w"));
    EXPECT_EQ(fiCreateGalleryView(icon, dir.file("t.txt").c_str()), 0);
    EXPECT_EQ(icon->galleryView, view);
    fiFreeIconType(icon);  // frees the view through the render table (ASan)
    XCloseDisplay(s.dpy);
  });
}

TEST_F(Real, SupportXAfterTheLoadMakesViewsThatAreNotDrawn) {
  in_child([&] {
    Screen s = open_screen();
    ASSERT_NE(s.dpy, nullptr);
    fiGalleryParameters p{};
    EXPECT_EQ(fiGalleryGetParameters(&p), 1);  // loads
    fiGallerySupportX();
    IconInstance *icon = instance("Image");
    ASSERT_NE(icon, nullptr);
    ASSERT_EQ(fiCreateGalleryView(icon, grey_png().c_str()), 1);
    fiEnableGalleryView(icon, 1);
    ASSERT_NE(icon->galleryView, nullptr);
    EXPECT_EQ(icon->galleryView->renderTable->renderX, nullptr);
    EXPECT_NE(draw_and_read(s, icon, 110, 110), 0xC8C8C8u);
    fiFreeIconType(icon);
    XCloseDisplay(s.dpy);
  });
}

TEST_F(Real, ParametersAndDirectories) {
  in_child([&] {
    fiGalleryParameters p{};
    EXPECT_EQ(fiGalleryGetParameters(&p), 1);
    EXPECT_EQ(p.maxWidth, 200);
    EXPECT_EQ(p.maxHeight, 200);
    EXPECT_EQ(p.borderWidth, 1);
    EXPECT_EQ(p.selectedBorderWidth, 2);
    fiGalleryParameters q{120, 0, 0, 0, 0, 0};
    EXPECT_EQ(fiGallerySetParameters(0x1, &q), 1);
    EXPECT_EQ(fiGalleryGetParameters(&p), 1);
    EXPECT_EQ(p.maxWidth, 120);
    EXPECT_EQ(p.maxHeight, 200);
    const std::string d = dir.path();
    EXPECT_NE(fiGalleryImageIconDirectoryOpen(d.c_str()), nullptr);
    EXPECT_NE(fiGalleryImageIconDirectoryOpen(d.c_str()), nullptr);
    EXPECT_EQ(fiGalleryImageIconDirectoryClose(d.c_str()), 1);
    EXPECT_EQ(fiGalleryImageIconDirectoryClose(d.c_str()), 0);
    EXPECT_EQ(fiGalleryImageIconDirectoryClose(d.c_str()), 0);  // not open
  });
}

}  // namespace

int main(int argc, char **argv) {
  ::testing::InitGoogleTest(&argc, argv);
  const std::string m = mode();
  if (m == "none" || m == "real")
    ::testing::AddGlobalTestEnvironment(new suite_test::XvfbEnvironment({"640x480x24"}));
  return RUN_ALL_TESTS();
}
